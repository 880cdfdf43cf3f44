// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/exportar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace talvek {
namespace {

// A field is quoted only when it holds a comma, a quote, a line feed or a carriage return. Quotes
// inside are doubled, so a lone quote becomes four. Spaces and non-ASCII letters pass as they are,
// and an empty field stays empty.
TEST(Campo_Csv, QuotesOnlyWhatMustBeQuoted) {
    struct Caso {
        std::string_view campo, csv;
    };
    for (const auto& k : {Caso{"", ""}, Caso{"LT1001", "LT1001"}, Caso{" con espacios ", " con espacios "},
                          Caso{"a,b", "\"a,b\""}, Caso{"dijo \"sí\"", "\"dijo \"\"sí\"\"\""}, Caso{"\"", "\"\"\"\""},
                          Caso{"línea\nnueva", "\"línea\nnueva\""}, Caso{"cr\r", "\"cr\r\""},
                          Caso{"contraseña cambiada", "contraseña cambiada"}}) {
        std::string t;
        Agrega_Campo_Csv(t, k.campo);
        EXPECT_EQ(t, k.csv) << k.campo;
    }
}

TEST(Numero_Csv, ShortestRoundTripWithAPointAndEmptyForNonFinite) {
    struct Caso {
        double v;
        std::string_view csv;
    };
    // The output is the shortest text that reads back the same double, with '.' as the decimal
    // mark. Negative zero keeps its sign. Exponents keep at least two digits, as in e-08 and
    // e+300. NaN and both infinities give an empty field.
    for (const auto& k : {Caso{0, "0"}, Caso{-0.0, "-0"}, Caso{55, "55"}, Caso{0.1, "0.1"}, Caso{-2.5e-8, "-2.5e-08"},
                          Caso{1.0 / 3, "0.3333333333333333"}, Caso{1e300, "1e+300"},
                          Caso{std::numeric_limits<double>::quiet_NaN(), ""}, Caso{INFINITY, ""},
                          Caso{-INFINITY, ""}}) {
        std::string t;
        Agrega_Numero_Csv(t, k.v);
        EXPECT_EQ(t, k.csv) << k.v;
    }
}

TEST(Linea_Accion, OneRecordPerActionWithMissingValuesEmpty) {
    Fila_Accion f;
    // The six numbers are year, month, day, hour, minute and second, printed as an ISO-style
    // timestamp.
    f.Fecha = {2026, 12, 15, 9, 5, 7};
    f.Datos.Tiempo_Simulado = 12.4;
    f.Datos.Ejercicio = 1;
    f.Datos.Ventana = "f_LIC";
    f.Datos.Nombre = "LIC1001.Consigna";
    f.Datos.Despues = 62.5;
    std::string t;
    Linea_Accion(t, f);
    // Fields follow the header's order. The unset before and button values leave empty fields, the
    // unset origin prints alumno, and every record ends in CRLF.
    EXPECT_EQ(t, "2026-12-15T09:05:07,12.4,1,f_LIC,LIC1001.Consigna,,62.5,,alumno\r\n");
    EXPECT_EQ(Cabecera_Acciones(), "fecha,tiempo_simulado,ejercicio,ventana,nombre,antes,despues,boton,origen\r\n");
}

TEST(Linea_Resultado, OneRecordPerTaskResultWithItsFieldsQuoted) {
    Registro_Tarea r;
    r.Alumno = "Pérez, Ana";
    r.Ejercicio = 2;
    r.Titulo = "Puesta en marcha de la \"cascada\"";
    r.Archivo = "/tareas/cascada-sintonia.txt";
    r.Inicio = {2026, 12, 15, 9, 5, 7};
    r.Fin = {2026, 12, 15, 9, 15, 7};
    r.Segundos = 600;
    r.Puntuacion = 87.5;
    std::string t;
    Linea_Resultado(t, r);
    // The student name is quoted for its comma and the title for its quotes, which are doubled.
    // The path needs no quoting.
    EXPECT_EQ(t, "\"Pérez, Ana\",2,\"Puesta en marcha de la \"\"cascada\"\"\",/tareas/cascada-sintonia.txt,"
                 "2026-12-15T09:05:07,2026-12-15T09:15:07,600,87.5\r\n");
}

}  // namespace
}  // namespace talvek
