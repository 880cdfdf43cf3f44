// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/resultados.h"

#include <gtest/gtest.h>

#include "../ayudas.h"
#include "ayudas_historia.h"

namespace talvek {
namespace {

// What a migration keeps of an older file: the tables it does not change,
// and every row with the columns it had.
std::vector<std::string> Volcado(const std::string& ruta) {
    prueba::Sql s(ruta);
    std::vector<std::string> v =
        s.Filas("SELECT type, name, sql FROM sqlite_master WHERE name IN ('codes', 'clave_maestra') ORDER BY name");
    for (const char* t : {"rowid, fecha, valor1, valor2, valor3, valor4 FROM datos", "rowid, * FROM codes",
                          "rowid, * FROM clave_maestra"})
        for (auto& f : s.Filas(std::string("SELECT ") + t)) v.push_back(std::string(t) + ":" + f);
    return v;
}

Registro_Tarea Resultado(std::string alumno, int segundo, double puntuacion) {
    Registro_Tarea r;
    r.Alumno = std::move(alumno);
    r.Ejercicio = 2;
    r.Titulo = "Puesta en marcha de la cascada";
    r.Archivo = "/usr/share/talvek/tareas/cascada-sintonia.txt";
    r.Inicio = {2026, 12, 15, 10, 0, segundo};
    r.Fin = {2026, 12, 15, 10, 10, segundo};
    r.Segundos = 600;
    r.Puntuacion = puntuacion;
    r.Informe = "{\"puntuacion\": 50.0}";
    return r;
}

struct Resultados : ::testing::Test {
    prueba::Directorio_Temporal dir;
    std::string ruta = dir / "historia.mdb";
};

TEST_F(Resultados, InitdbMakesTheTableAndResultsReadBackNewestFirst) {
    prueba::Nueva_Base(ruta);
    EXPECT_EQ(prueba::Sql(ruta).Uno("SELECT count(*) FROM sqlite_master WHERE name LIKE 'resultados%'"), "2");
    EXPECT_TRUE(Lee_Resultados(ruta, 10).empty());
    Guarda_Resultado(ruta, Resultado("Ana", 1, 50));
    Guarda_Resultado(ruta, Resultado("Luis 'el de \"Aux\"'", 2, 100));
    const auto v = Lee_Resultados(ruta, 10);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].Datos.Alumno, "Luis 'el de \"Aux\"'");
    EXPECT_EQ(v[1].Datos.Alumno, "Ana");
    const Registro_Tarea& r = v[1].Datos;
    EXPECT_EQ(r.Ejercicio, 2);
    EXPECT_EQ(r.Titulo, "Puesta en marcha de la cascada");
    EXPECT_EQ(r.Inicio.Segundo, 1);
    EXPECT_EQ(r.Fin.Minuto, 10);
    EXPECT_DOUBLE_EQ(r.Puntuacion, 50);
    EXPECT_EQ(r.Informe, "{\"puntuacion\": 50.0}");
    EXPECT_EQ(Lee_Resultados(ruta, 1).size(), 1u);
}

TEST_F(Resultados, AnOlderFileGetsTheTableAndKeepsEverythingElse) {
    prueba::Base_Version(ruta, 0);  // made before the results existed
    prueba::Sql(ruta).Ejecuta("INSERT INTO datos VALUES ('2026-12-15 09:00:00', 1.5, 2, 3, 4)");
    const auto antes = Volcado(ruta);
    Guarda_Resultado(ruta, Resultado("Ana", 1, 50));
    EXPECT_EQ(Volcado(ruta), antes);
    EXPECT_EQ(prueba::Sql(ruta).Uno("SELECT count(*) FROM resultados_tareas"), "1");
    EXPECT_EQ(prueba::Integridad(ruta), "ok");
}

TEST_F(Resultados, AMissingFileIsAFailureWithThePath) {
    try {
        Guarda_Resultado(dir / "no-existe.mdb", Resultado("Ana", 1, 50));
        FAIL() << "no failure";
    } catch (const Fallo_Base_Datos& e) {
        EXPECT_NE(std::string(e.what()).find("no-existe.mdb"), std::string::npos);
    }
}

}  // namespace
}  // namespace talvek
