// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/historia.h"

#include <gtest/gtest.h>

#include <vector>

#include "../ayudas.h"
#include "ayudas_historia.h"

namespace talvek {
namespace {

using prueba::Mensajes_Guion;

struct Almacen : ::testing::Test {
    Almacen() { prueba::Nueva_Base(ruta); }
    // The values of `datos` in append order, first column of each row.
    std::vector<std::string> Primeras() { return prueba::Sql(ruta).Filas("SELECT valor1 FROM datos ORDER BY rowid"); }

    prueba::Directorio_Temporal dir;
    std::string ruta = dir / "historia.mdb";
    prueba::Reloj_Fijo reloj;
};

// A capture schedule: from second `desde` on, the period is `periodo`.
struct Cambio {
    int desde;
    std::int16_t periodo;
};
struct Caso_Captura {
    const char* nombre;
    std::vector<Cambio> cambios;
    int segundos;
    std::vector<int> con_fila;  // seconds (1-based calls) that write a row
};
void PrintTo(const Caso_Captura& k, std::ostream* os) { *os << k.nombre; }

class Captura : public Almacen, public ::testing::WithParamInterface<Caso_Captura> {};

TEST_P(Captura, RowsComeWhenTheCounterReachesThePeriod) {
    const auto& k = GetParam();
    Historia h(ruta, reloj);
    h.Abrir_Historia();
    std::int32_t contador = 0;
    std::int16_t periodo = 1;
    std::vector<int> con_fila;
    for (int s = 1; s <= k.segundos; ++s) {
        for (const auto& c : k.cambios) {
            if (c.desde == s) periodo = c.periodo;
        }
        if (prueba::Anotar_Historia(h, contador, periodo, {double(s), 0, 0, 0})) con_fila.push_back(s);
    }
    EXPECT_EQ(con_fila, k.con_fila);
    std::vector<std::string> esperadas;
    for (int s : k.con_fila) esperadas.push_back(std::to_string(s) + ".0");
    EXPECT_EQ(Primeras(), esperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Captura,
    ::testing::Values(Caso_Captura{"P1_FirstRowInSecondTwo", {{1, 1}}, 5, {2, 3, 4, 5}},
                      Caso_Captura{"P5_Seconds6_11_16", {{1, 5}}, 16, {6, 11, 16}},
                      Caso_Captura{"P60_FirstRowInSecond61", {{1, 60}}, 62, {61}},
                      // 60 s for 30 s leaves the counter at 30: the change to 1 s writes at once.
                      Caso_Captura{"P60To1AtCounter30", {{1, 60}, {31, 1}}, 33, {31, 32, 33}},
                      // No reset on a change: counter 3 already reaches the new period 2.
                      Caso_Captura{"P5To2KeepsTheCounter", {{1, 5}, {4, 2}}, 9, {4, 6, 8}},
                      Caso_Captura{"P1To30WaitsForTheCounter", {{1, 1}, {3, 30}}, 33, {2, 32}}),
    [](const ::testing::TestParamInfo<Caso_Captura>& caso) { return std::string(caso.param.nombre); });

TEST_F(Almacen, ARowHoldsTheClockTimeAndTheFourValuesUnscaled) {
    Historia h(ruta, reloj);
    h.Abrir_Historia();
    std::int32_t contador = 1;
    ASSERT_TRUE(prueba::Anotar_Historia(h, contador, 1, {96.379103567, -0.5, 1e300, 0}));
    EXPECT_EQ(contador, 1);
    h.Cerrar_Historia();
    Cursor_Historia c(ruta);
    const auto f = c.Fila();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Valor, (std::array<double, 4>{96.379103567, -0.5, 1e300, 0}));
    EXPECT_EQ(Texto_Fecha(f->Fecha), "2026-12-15 09:05:07");
    EXPECT_EQ(prueba::Sql(ruta).Uno("SELECT fecha FROM datos"), "2026-12-15 09:05:07");
}

TEST(Fecha, TextAndBack) {
    const Fecha_Hora f{2024, 2, 29, 23, 59, 58};
    EXPECT_EQ(Texto_Fecha(f), "2024-02-29 23:59:58");
    const Fecha_Hora g = Lee_Fecha("2024-02-29 23:59:58");
    EXPECT_EQ(Texto_Fecha(g), "2024-02-29 23:59:58");
    for (const char* malo : {"", "2024-02-29", "2024-02-29T23:59:58", "2024-0x-29 23:59:58", "abcd-ef-gh ij:kl:mn"}) {
        EXPECT_EQ(Texto_Fecha(Lee_Fecha(malo)), Texto_Fecha(Fecha_Hora{})) << malo;
    }
}

// Writes `n` rows with first values desde, desde + 1, ...
void Escribe(Historia& h, int desde, int n) {
    std::int32_t contador = 1;
    for (int i = 0; i < n; ++i) ASSERT_TRUE(prueba::Anotar_Historia(h, contador, 1, {double(desde + i), 0, 0, 0}));
}

// Opening tells whether the table holds rows, for the caller to ask
// "Quiere iniciar una nueva historia ?".
TEST_F(Almacen, AnEmptyTableGivesNothingToAsk) {
    Historia h(ruta, reloj);
    EXPECT_FALSE(h.Abrir_Historia());
    EXPECT_FALSE(h.Abrir_Historia());
}

TEST_F(Almacen, YesEmptiesTheTableWhoeverWroteItAndNewRowsStartAfresh) {
    {
        Historia otro_ejercicio(ruta, reloj);
        otro_ejercicio.Abrir_Historia();
        Escribe(otro_ejercicio, 1, 3);
        otro_ejercicio.Cerrar_Historia();
    }
    Historia h(ruta, reloj);
    ASSERT_TRUE(h.Abrir_Historia());
    h.Nueva_Historia();
    EXPECT_EQ(prueba::Cuenta(ruta), 0);
    Escribe(h, 10, 2);
    EXPECT_EQ(Primeras(), (std::vector<std::string>{"10.0", "11.0"}));
}

TEST_F(Almacen, NoKeepsTheRowsAndAppendsAfterThem) {
    Historia h(ruta, reloj);
    h.Abrir_Historia();
    Escribe(h, 1, 2);
    // Opening again (another exercise) replaces the connection; the rows
    // stay unless the caller starts a new history.
    EXPECT_TRUE(h.Abrir_Historia());
    Escribe(h, 3, 2);
    EXPECT_EQ(Primeras(), (std::vector<std::string>{"1.0", "2.0", "3.0", "4.0"}));
}

TEST_F(Almacen, AClosedHistoryWritesNothingButTheCounterRuns) {
    Historia h(ruta, reloj);
    std::int32_t contador = 0;
    EXPECT_FALSE(prueba::Anotar_Historia(h, contador, 1, {1, 2, 3, 4}));
    EXPECT_FALSE(prueba::Anotar_Historia(h, contador, 1, {1, 2, 3, 4}));
    EXPECT_EQ(contador, 1);
    EXPECT_EQ(prueba::Cuenta(ruta), 0);
}

// ---------------------------------------------------------------------------
// The viewer's cursor

struct Lector : Almacen {
    // `n` rows with first values 1..n, written and closed.
    void Con_Filas(int n) {
        Historia h(ruta, reloj);
        h.Abrir_Historia();
        Escribe(h, 1, n);
    }
    // Where the cursor stands: "BOF", "EOF", "BOF+EOF" or the row's first value.
    static std::string Donde(const Cursor_Historia& c) {
        if (c.Antes_Del_Primero() && c.Despues_Del_Ultimo()) return "BOF+EOF";
        if (c.Antes_Del_Primero()) return c.Fila() ? "?" : "BOF";
        if (c.Despues_Del_Ultimo()) return c.Fila() ? "?" : "EOF";
        return c.Fila() ? std::to_string(int(c.Fila()->Valor[0])) : "?";
    }
};

TEST_F(Lector, AnEmptyTableStandsBeforeTheFirstAndAfterTheLast) {
    Cursor_Historia c(ruta);
    EXPECT_EQ(Donde(c), "BOF+EOF");
    c.Mover_Ultimo();
    EXPECT_EQ(Donde(c), "BOF+EOF");
    c.Mover_Anterior();
    c.Mover_Siguiente();
    EXPECT_EQ(Donde(c), "BOF+EOF");
}

TEST_F(Lector, WalksBothWaysAndStopsAtBothEnds) {
    Con_Filas(4);
    Cursor_Historia c(ruta);
    std::vector<std::string> camino{Donde(c)};  // opens on the first row
    c.Mover_Ultimo();
    camino.push_back(Donde(c));
    for (int i = 0; i < 5; ++i) {
        c.Mover_Anterior();
        camino.push_back(Donde(c));
    }
    c.Mover_Anterior();  // nothing before the first row
    camino.push_back(Donde(c));
    for (int i = 0; i < 6; ++i) {
        c.Mover_Siguiente();
        camino.push_back(Donde(c));
    }
    c.Mover_Anterior();  // back from after the last row: the last row
    camino.push_back(Donde(c));
    EXPECT_EQ(camino, (std::vector<std::string>{"1", "4", "3", "2", "1", "BOF", "BOF", "BOF", "1", "2", "3", "4",
                                                "EOF", "EOF", "4"}));
}

TEST_F(Lector, ASingleRowIsBothFirstAndLast) {
    Con_Filas(1);
    Cursor_Historia c(ruta);
    c.Mover_Ultimo();
    EXPECT_EQ(Donde(c), "1");
    c.Mover_Anterior();
    EXPECT_EQ(Donde(c), "BOF");
    c.Mover_Siguiente();
    EXPECT_EQ(Donde(c), "1");
    c.Mover_Siguiente();
    EXPECT_EQ(Donde(c), "EOF");
}

TEST_F(Lector, ReadsWhileTheExerciseWritesAndSeesNewRowsWhenPlacedAgain) {
    Historia h(ruta, reloj);
    h.Abrir_Historia();
    Escribe(h, 1, 3);
    Cursor_Historia c(ruta);
    c.Mover_Ultimo();
    c.Mover_Anterior();
    Escribe(h, 4, 2);  // the writer is never held up by the reader
    EXPECT_EQ(Donde(c), "2");
    c.Mover_Siguiente();
    c.Mover_Siguiente();
    EXPECT_EQ(Donde(c), "EOF");  // rows 4 and 5 came after the cursor was placed
    c.Mover_Ultimo();
    EXPECT_EQ(Donde(c), "5");
}

TEST_F(Lector, ANewHistoryUnderTheCursorLeavesItOnNothing) {
    Con_Filas(3);
    Cursor_Historia c(ruta);
    c.Mover_Ultimo();
    Historia h(ruta, reloj);
    ASSERT_TRUE(h.Abrir_Historia());
    h.Nueva_Historia();
    c.Mover_Anterior();
    EXPECT_EQ(Donde(c), "BOF");
    c.Mover_Ultimo();
    EXPECT_EQ(Donde(c), "BOF+EOF");
    Escribe(h, 7, 1);
    c.Mover_Ultimo();
    EXPECT_EQ(Donde(c), "7");
}

}  // namespace
}  // namespace talvek

namespace talvek {
namespace {

TEST(Ruta_Historia, BesideTheRunningProgram) {
    const std::filesystem::path r = Ruta_Historia_Aplicacion();
    EXPECT_EQ(r.filename(), "historia.mdb");
    EXPECT_TRUE(std::filesystem::exists(r.parent_path() / "talvek_store_tests"));
}

}  // namespace
}  // namespace talvek
