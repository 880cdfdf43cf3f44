// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "analysis/mapa.h"
#include "analysis/nivel_set2.h"

namespace talvek {
namespace {

using prueba::Nivel_Set2;

Ajustes_Mapa Pequeno() {
    Ajustes_Mapa a;
    a.Bandas = 3;
    a.Reajustes = 2;
    a.Respuesta.Duracion = 120;
    a.Robustez = true;
    return a;
}

// Each cell is the single run of its tuning, with the same load step and
// the same noise, whatever the thread that ran it.
TEST(Calcula_Mapa, EachCellAgreesWithASingleRunOfItsTuning) {
    const Resultado_Mapa m = Calcula_Mapa(Nivel_Set2, "LIC-1001", Pequeno());
    ASSERT_FALSE(m.Rechazo) << m.Rechazo.Texto;
    ASSERT_TRUE(m.Modelo);
    EXPECT_FALSE(m.Cancelado);
    EXPECT_EQ(m.Respuesta.Perturbacion, "Velocidad_Bomba");
    ASSERT_EQ(m.Celdas.size(), 6u);
    EXPECT_DOUBLE_EQ(m.Avance, 0.3);  // the slice at the present rate
    for (int j = 0; j < m.Reajustes; ++j) {
        for (int i = 0; i < m.Bandas; ++i) {
            const Celda_Mapa& c = m.Celda(i, j);
            EXPECT_EQ(c.Ajuste.Banda, m.Banda[static_cast<std::size_t>(i)]);
            EXPECT_EQ(c.Ajuste.Reajuste, m.Reajuste[static_cast<std::size_t>(j)]);
            Respuesta_Sintonia s = Simula_Sintonia(Nivel_Set2, "LIC1001", c.Ajuste, m.Respuesta, false);
            Mide_Ms(s, m.Lineal);
            ASSERT_TRUE(c.Hecha);
            EXPECT_EQ(c.IAE_Consigna, s.F.IAE);
            EXPECT_EQ(c.IAE_Carga, s.F_Carga.IAE);
            EXPECT_EQ(c.IAE, s.F.IAE + s.F_Carga.IAE);
            EXPECT_EQ(c.Sobreimpulso, s.F.Sobreimpulso);
            EXPECT_EQ(c.Ms, s.Ms);
            EXPECT_EQ(c.Inestable, s.Inestable);
            ASSERT_TRUE(c.Robusta);
            if (c.Inestable) {
                EXPECT_FALSE(*c.Robusta);
            }
        }
    }
    // The present tuning sits on the map; the grid's ends are log-spaced.
    ASSERT_FALSE(m.Marcas.empty());
    EXPECT_EQ(m.Marcas[0].Nombre, "Actual");
    EXPECT_TRUE(m.Marcas[0].Dentro);
    EXPECT_NEAR(m.Banda[1], std::sqrt(m.Banda[0] * m.Banda[2]), 1e-9 * m.Banda[1]);
    EXPECT_GT(m.Marcas.size(), 1u);  // the rules' rows
}

TEST(Calcula_Mapa, CancelLeavesTheCellsNotBegunUndone) {
    std::atomic<bool> cancelar{false};
    int llamadas = 0;
    Ajustes_Mapa a = Pequeno();
    a.Hilos = 1;
    const Resultado_Mapa m = Calcula_Mapa(Nivel_Set2, "LIC1001", a, &cancelar, [&](int hechas, int total) {
        ++llamadas;
        EXPECT_EQ(total, 6);
        if (hechas == 2) cancelar = true;
    });
    EXPECT_TRUE(m.Cancelado);
    EXPECT_EQ(llamadas, 2);
    int hechas = 0;
    for (const Celda_Mapa& c : m.Celdas) hechas += c.Hecha;
    EXPECT_EQ(hechas, 2);
    EXPECT_GT(m.Celdas.back().Ajuste.Banda, 0);  // an undone cell still knows its tuning
}

// The smallest band is a gain of 1000: the loop is unstable on the model and
// rings against the valve's ends on the plant; the cell says so with finite
// numbers.
TEST(Calcula_Mapa, AHugeGainGivesAFiniteUnstableCell) {
    Ajustes_Mapa a = Pequeno();
    a.Banda_Minima = 0.1;
    a.Banda_Maxima = 0.2;
    a.Reajuste_Minimo = 0.02;
    a.Reajuste_Maximo = 0.05;
    const Resultado_Mapa m = Calcula_Mapa(Nivel_Set2, "LIC1001", a);
    ASSERT_FALSE(m.Rechazo) << m.Rechazo.Texto;
    for (const Celda_Mapa& c : m.Celdas) {
        EXPECT_TRUE(c.Inestable);
        EXPECT_FALSE(c.Ms);
        EXPECT_TRUE(std::isfinite(c.IAE));
        EXPECT_FALSE(*c.Robusta);
        if (c.Sobreimpulso) {
            EXPECT_TRUE(std::isfinite(*c.Sobreimpulso));
        }
    }
    EXPECT_FALSE(m.Marcas[0].Dentro);  // band 120 lies far off this map
}

TEST(Calcula_Mapa, BadSettingsAreRefusedBeforeAnyRun) {
    struct Caso {
        int bandas, reajustes;
        double b0, b1;
    };
    const Caso casos[] = {{1, 5, 0, 0}, {5, 101, 0, 0}, {5, 5, 10, 5}, {5, 5, -1, 5}, {5, 5, std::nan(""), 5},
                          {5, 5, 1, std::numeric_limits<double>::infinity()}};
    for (const Caso& c : casos) {
        Ajustes_Mapa a;
        a.Bandas = c.bandas;
        a.Reajustes = c.reajustes;
        a.Banda_Minima = c.b0;
        a.Banda_Maxima = c.b1;
        int copias = 0;
        const Resultado_Mapa m = Calcula_Mapa([&] { ++copias; return Nivel_Set2(); }, "LIC1001", a);
        EXPECT_TRUE(m.Rechazo) << c.bandas << " " << c.b0;
        EXPECT_EQ(copias, 0);
    }
    EXPECT_TRUE(Calcula_Mapa(Nivel_Set2, "TIC9999", Pequeno()).Rechazo);
}

}  // namespace
}  // namespace talvek
