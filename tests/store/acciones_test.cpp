// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/acciones.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "../ayudas.h"
#include "ayudas_historia.h"
#include "logic/visor_acciones.h"
#include "store/historia.h"

namespace talvek {
namespace {

// The tables exactly as talvek-initdb made them before the action log
// existed, with a few rows in each.
void Base_Anterior(const std::string& ruta) {
    // Version 0 has no acciones table and no user_version stamp, so the datos rows carry only the
    // five original columns: a timestamp and four values.
    prueba::Base_Version(ruta, 0);
    prueba::Sql s(ruta);
    s.Ejecuta("INSERT INTO datos VALUES ('2026-12-15 09:00:00', 1.5, 2, 3, 4)");
    s.Ejecuta("INSERT INTO datos VALUES ('2026-12-15 09:00:01', 1.25, 2, 3, 4)");
}

// What a migration keeps of an older file: the tables it does not change,
// and every row with the columns it had.
std::vector<std::string> Volcado(const std::string& ruta) {
    prueba::Sql s(ruta);
    // Only the schema of codes and clave_maestra is compared, because migration is allowed to
    // change datos. The datos columns are named one by one so that columns added later do not show
    // up in the dump.
    std::vector<std::string> v =
        s.Filas("SELECT type, name, sql FROM sqlite_master WHERE name IN ('codes', 'clave_maestra') ORDER BY name");
    for (const char* t : {"rowid, fecha, valor1, valor2, valor3, valor4 FROM datos", "rowid, * FROM codes",
                          "rowid, * FROM clave_maestra"})
        for (auto& f : s.Filas(std::string("SELECT ") + t)) v.push_back(std::string(t) + ":" + f);
    return v;
}

// An operator's change of one value in window f_LIC. Boton stays empty and Origen keeps its
// default. The simulated time is 1.0 unless given.
Accion Cambio(int ejercicio, std::string nombre, double antes, double despues, double t = 1.0) {
    Accion a;
    a.Tiempo_Simulado = t;
    a.Ejercicio = ejercicio;
    a.Ventana = "f_LIC";
    a.Nombre = std::move(nombre);
    a.Antes = antes;
    a.Despues = despues;
    return a;
}

struct Diario : ::testing::Test {
    // Each test gets its own directory, so files never leak between tests. The fixed clock gives
    // every row the same stamp unless a test sets reloj.hora.
    prueba::Directorio_Temporal dir;
    std::string ruta = dir / "historia.mdb";
    prueba::Reloj_Fijo reloj;
};

TEST_F(Diario, AnOlderFileGetsTheTableAndKeepsEverythingElse) {
    Base_Anterior(ruta);
    const auto antes = Volcado(ruta);
    // Checking for the table first proves that the table seen later was made by Abrir, not by the
    // helper.
    ASSERT_EQ(prueba::Sql(ruta).Uno("SELECT count(*) FROM sqlite_master WHERE name = 'acciones'"), "0");
    {
        Diario_Acciones d(ruta, reloj);
        // Abrir must add the table to the older file; the Anota that follows writes into that
        // table.
        d.Abrir();
        d.Anota(Cambio(1, "LIC1001.Consigna", 50, 55));
    }
    // A second opening finds the table and changes nothing.
    Diario_Acciones(ruta, reloj).Abrir();
    // The unchanged tables and the old rows are identical after both openings.
    EXPECT_EQ(Volcado(ruta), antes);
    // Exactly one row: the second Abrir neither duplicated the row nor dropped it.
    EXPECT_EQ(prueba::Sql(ruta).Uno("SELECT count(*) FROM acciones"), "1");
    EXPECT_EQ(prueba::Integridad(ruta), "ok");
}

TEST_F(Diario, InitdbMakesTheTableAndTheReaderFindsItEmpty) {
    prueba::Nueva_Base(ruta);
    EXPECT_EQ(prueba::Sql(ruta).Uno("SELECT count(*) FROM sqlite_master WHERE name LIKE 'acciones%'"), "4");  // the table and its three indexes
    Cursor_Acciones c(ruta);
    // An empty filter with no anchor key asks for the newest page. A file straight from initdb
    // gives no rows.
    EXPECT_TRUE(c.Anteriores({}, std::nullopt, 10).empty());
}

TEST_F(Diario, EveryRowIsCommittedAndReadsBackWhole) {
    prueba::Nueva_Base(ruta);
    Diario_Acciones d(ruta, reloj);
    std::vector<Accion> escritas;
    escritas.push_back(Cambio(1, "LIC1001.Consigna", 50, 55.25, 12.2));
    // A button press with neither Antes nor Despues, to check that missing values stay missing.
    Accion boton;
    boton.Ejercicio = 5;
    boton.Ventana = "Diagrama";
    boton.Nombre = "Iniciar_Proceso";
    boton.Boton = "Iniciar_Proceso";
    escritas.push_back(boton);
    Accion escenario = Cambio(2, "FIC1001.Salida", 10, 20);
    // A scenario action with only Despues, to check Origen and a one-sided change.
    escenario.Origen = Origen_Accion::Escenario;
    escenario.Antes.reset();
    escritas.push_back(escenario);
    // NaN and infinity, plus a window name with a comma, quotes and a newline. The text must come
    // back byte for byte.
    Accion raro = Cambio(1, "Nivel", std::numeric_limits<double>::quiet_NaN(), INFINITY);
    raro.Ventana = "ventana, con \"comillas\"\n";
    escritas.push_back(raro);
    for (const Accion& a : escritas) {
        d.Anota(a);
        // Committed: another connection sees the row at once.
        EXPECT_EQ(prueba::Sql(ruta).Uno("SELECT ventana FROM acciones ORDER BY id DESC LIMIT 1"), a.Ventana);
    }
    // Anteriores returns newest first, so row i of the page is the (n-1-i)th row written.
    const auto filas = Cursor_Acciones(ruta).Anteriores({}, std::nullopt, 10);
    ASSERT_EQ(filas.size(), escritas.size());
    for (std::size_t i = 0; i < escritas.size(); ++i) {
        const Accion& e = escritas[escritas.size() - 1 - i];
        const Accion& l = filas[i].Datos;
        // Every row shares the fixed clock's stamp, so the order within a second rests on the row
        // id alone.
        EXPECT_EQ(filas[i].Clave.Fecha, "2026-12-15 09:05:07");
        EXPECT_EQ(l.Tiempo_Simulado, e.Tiempo_Simulado);
        EXPECT_EQ(l.Ejercicio, e.Ejercicio);
        EXPECT_EQ(l.Ventana, e.Ventana);
        EXPECT_EQ(l.Nombre, e.Nombre);
        EXPECT_EQ(l.Boton, e.Boton);
        EXPECT_EQ(l.Origen, e.Origen);
        // Non-finite values are stored as missing.
        EXPECT_EQ(l.Antes, e.Antes && std::isfinite(*e.Antes) ? e.Antes : std::nullopt);
        EXPECT_EQ(l.Despues, e.Despues && std::isfinite(*e.Despues) ? e.Despues : std::nullopt);
    }
}

TEST_F(Diario, FailuresAreThrownWithThePath) {
    // No file at all: the program never creates one.
    EXPECT_THROW(Diario_Acciones(ruta, reloj).Abrir(), Fallo_Base_Datos);
    // A failed open leaves no empty file behind.
    EXPECT_FALSE(std::filesystem::exists(ruta));

    prueba::Nueva_Base(ruta);
    Diario_Acciones d(ruta, reloj);
    d.Anota(Cambio(1, "LIC1001.Consigna", 1, 2));
    // The file moves away under an open log. The next write must fail, naming the original path
    // and the moved-file message, rather than write elsewhere.
    std::filesystem::rename(ruta, dir / "otro.mdb");
    try {
        d.Anota(Cambio(1, "LIC1001.Consigna", 2, 3));
        FAIL() << "no failure";
    } catch (const Fallo_Base_Datos& e) {
        EXPECT_EQ(e.Ruta(), ruta);
        EXPECT_EQ(e.Mensaje(), Mensaje_Archivo_Movido);
    }
}

TEST_F(Diario, AReadOnlyOlderFileIsAFailureNotASilentLoss) {
    // Permission bits do not stop root, so the test would pass for the wrong reason.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes any file";
    Base_Anterior(ruta);
    // Read-only: Abrir needs to add the acciones table, and it must throw instead of carrying on
    // without a log.
    std::filesystem::permissions(ruta, std::filesystem::perms::owner_read);
    EXPECT_THROW(Diario_Acciones(ruta, reloj).Abrir(), Fallo_Base_Datos);
}

// Pages through the real cursor: one exercise or all, a span, there and back.
struct Paginas : Diario {
    Paginas() {
        prueba::Nueva_Base(ruta);
        Diario_Acciones d(ruta, reloj);
        // 10 rows, one second apart; exercises alternate 1, 2; two rows
        // share each even second to test the order within a second.
        for (int i = 0; i < 10; ++i) {
            // i / 2 * 2 pairs the rows: i = 4 and 5 both give second 4, so N4 and N5 share a
            // stamp, and N5 is newer only by id. Odd i are exercise 2 and even i are exercise 1.
            reloj.hora = {2026, 12, 15, 10, 0, i / 2 * 2};
            d.Anota(Cambio(1 + i % 2, "N" + std::to_string(i), i, i + 1));
        }
    }
    static std::string Nombres(const std::vector<Fila_Accion>& p) {
        std::string t;
        for (const auto& f : p) t += f.Datos.Nombre + " ";
        return t;
    }
};

TEST_F(Paginas, NewestFirstForwardAndBack) {
    Cursor_Acciones c(ruta);
    // Pages of 4 over 10 rows give 4, 4 and 2 rows.
    Visor_Acciones v(c, 4);
    v.Filtra({});
    EXPECT_EQ(Nombres(v.Pagina()), "N9 N8 N7 N6 ");
    EXPECT_TRUE(v.Hay_Mas_Antiguas());
    EXPECT_FALSE(v.Hay_Mas_Recientes());
    v.Mas_Antiguas();
    EXPECT_EQ(Nombres(v.Pagina()), "N5 N4 N3 N2 ");
    v.Mas_Antiguas();
    EXPECT_EQ(Nombres(v.Pagina()), "N1 N0 ");
    EXPECT_FALSE(v.Hay_Mas_Antiguas());
    // Asking for older rows from the oldest page leaves the page as it is.
    v.Mas_Antiguas();
    EXPECT_EQ(Nombres(v.Pagina()), "N1 N0 ");
    v.Mas_Recientes();
    EXPECT_EQ(Nombres(v.Pagina()), "N5 N4 N3 N2 ");
    EXPECT_TRUE(v.Hay_Mas_Recientes());
    v.Mas_Recientes();
    EXPECT_EQ(Nombres(v.Pagina()), "N9 N8 N7 N6 ");
    EXPECT_FALSE(v.Hay_Mas_Recientes());
}

TEST_F(Paginas, FiltersByExerciseAndSpan) {
    Cursor_Acciones c(ruta);
    Visor_Acciones v(c, 3);
    // Exercise 2 is the odd rows: five in all, so a page of three and then a page of two.
    v.Filtra({2, std::nullopt, std::nullopt});
    EXPECT_EQ(Nombres(v.Pagina()), "N9 N7 N5 ");
    v.Mas_Antiguas();
    EXPECT_EQ(Nombres(v.Pagina()), "N3 N1 ");
    // 10:00:02 to 10:00:06, both ends included.
    v.Filtra({0, Fecha_Hora{2026, 12, 15, 10, 0, 2}, Fecha_Hora{2026, 12, 15, 10, 0, 6}});
    EXPECT_EQ(Nombres(v.Pagina()), "N7 N6 N5 ");
    v.Mas_Antiguas();
    EXPECT_EQ(Nombres(v.Pagina()), "N4 N3 N2 ");
    EXPECT_FALSE(v.Hay_Mas_Antiguas());
    // Exercise 1 from second 3 keeps the even rows stamped at seconds 4, 6 and 8, which are N4, N6
    // and N8.
    v.Filtra({1, Fecha_Hora{2026, 12, 15, 10, 0, 3}, std::nullopt});
    EXPECT_EQ(Nombres(v.Pagina()), "N8 N6 N4 ");
    // No row has exercise 3, so the page is empty.
    v.Filtra({3, std::nullopt, std::nullopt});
    EXPECT_EQ(Nombres(v.Pagina()), "");
}

// A page is one index seek: the planner searches an index for every
// statement the cursor runs, never scans the table.
TEST_F(Paginas, EveryPageIsAnIndexSearch) {
    prueba::Sql s(ruta);
    // Each statement has the shape of one cursor page: a row-value anchor (fecha, id), one open
    // end of the span and a limit, newest-first and oldest-first, with and without an exercise.
    for (const char* sql :
         {"SELECT * FROM acciones WHERE (fecha, id) < ('x', 1) AND fecha >= '' ORDER BY fecha DESC, id DESC LIMIT 5",
          "SELECT * FROM acciones WHERE ejercicio = 1 AND (fecha, id) < ('x', 1) AND fecha >= '' "
          "ORDER BY fecha DESC, id DESC LIMIT 5",
          "SELECT * FROM acciones WHERE (fecha, id) > ('x', 1) AND fecha <= 'z' ORDER BY fecha, id LIMIT 5",
          "SELECT * FROM acciones WHERE ejercicio = 1 AND (fecha, id) > ('x', 1) AND fecha <= 'z' "
          "ORDER BY fecha, id LIMIT 5"}) {
        const auto plan = s.Filas(std::string("EXPLAIN QUERY PLAN ") + sql);
        // A plan with a second row, such as a temporary sort for ORDER BY, fails here even if the
        // first row is an index search.
        ASSERT_EQ(plan.size(), 1u) << sql;
        EXPECT_NE(plan[0].find("SEARCH acciones USING INDEX"), std::string::npos) << sql << "\n" << plan[0];
    }
}

TEST_F(Paginas, TheExportWalkGoesOldestFirstAndCounts) {
    Recorrido_Acciones r(ruta, {2, std::nullopt, std::nullopt});
    // Total counts the filtered rows before any of them is read.
    EXPECT_EQ(r.Total(), 5);
    std::string t;
    Fila_Accion f;
    while (r.Siguiente(f)) t += f.Datos.Nombre + " ";
    EXPECT_EQ(t, "N1 N3 N5 N7 N9 ");
    // Once exhausted, the walk keeps returning false.
    EXPECT_FALSE(r.Siguiente(f));
}

}  // namespace
}  // namespace talvek
