// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "logic/analisis_lazo.h"

namespace talvek {
namespace {

Controlador Lazo_En(double medida, double consigna, double banda) {
    Controlador c;
    c.Rango = 100;
    c.Medida = medida;
    c.Consigna = consigna;
    c.Salida = 40;
    c.Banda_Proporcional = banda;
    c.Tiempo_Reajuste = 0.5;
    return c;
}

TEST(Analisis_Lazo, SetPointStepsAndResetsCloseSpansKeepingTheLatestThreeWithTheirTuning) {
    Analisis_Lazo a;
    double t = 0;
    // Four spans: three set-point steps, then "Reiniciar"; each span with
    // its own band and an error of 1 unit for 10 s.
    for (int tramo = 0; tramo < 4; ++tramo) {
        for (int k = 0; k < 51; ++k, t += 0.2) a.Ciclo(Lazo_En(50, 51 + tramo, 100 + tramo), t);
    }
    a.Reinicia(Lazo_En(50, 54, 103));
    ASSERT_EQ(a.Anteriores().size(), 3u);
    EXPECT_EQ(a.Anteriores()[0].Banda, 103);  // the latest first
    EXPECT_EQ(a.Anteriores()[2].Banda, 101);
    for (const Tramo_Lazo& s : a.Anteriores()) {
        EXPECT_EQ(s.Muestras.size(), 51u);
        EXPECT_EQ(s.Muestras.front().T, 0);
        EXPECT_NEAR(s.F.Duracion, 10, 1e-9);
    }
    // The spans opened by a step have step figures; the error is the step's.
    EXPECT_TRUE(a.Anteriores()[1].F.Es_Escalon);
    EXPECT_NEAR(a.Anteriores()[2].F.IAE, 20, 1e-9);
    EXPECT_TRUE(a.Actual().Muestras.empty());
    a.Ciclo(Lazo_En(50, 54, 103), t);
    EXPECT_EQ(a.Actual().Inicio, t);
}

// A cascade slave in remote: its set point moves at every scan, yet only
// the operator's changes (in local) open a span.
TEST(Analisis_Lazo, ARemoteSetPointOpensNoSpan) {
    Analisis_Lazo a;
    double t = 0;
    for (int k = 0; k < 100; ++k, t += 0.2) {
        Controlador c = Lazo_En(50, 50 + 0.01 * k, 100);
        c.Remoto = true;
        a.Ciclo(c, t);
    }
    EXPECT_EQ(a.Cerrados(), 0u);
    EXPECT_NEAR(a.Lee().Duracion, 99 * 0.2, 1e-9);
    a.Ciclo(Lazo_En(50, 60, 100), t);  // back in local, a step
    EXPECT_EQ(a.Cerrados(), 1u);
}

// A span is labelled with the tuning it ran with; a change during it is
// told, and does not relabel it.
TEST(Analisis_Lazo, ASpanKeepsTheTuningItBeganWithAndTellsAChange) {
    Analisis_Lazo a;
    double t = 0;
    for (int k = 0; k < 50; ++k, t += 0.2) a.Ciclo(Lazo_En(50, 51, 100), t);
    for (int k = 0; k < 5; ++k, t += 0.2) a.Ciclo(Lazo_En(50, 51, 40), t);  // retuned, then a step
    a.Ciclo(Lazo_En(50, 55, 40), t);
    ASSERT_EQ(a.Anteriores().size(), 1u);
    EXPECT_EQ(a.Anteriores()[0].Banda, 100);
    EXPECT_TRUE(a.Anteriores()[0].Cambiada);
    EXPECT_EQ(a.Actual().Banda, 40);
    EXPECT_FALSE(a.Actual().Cambiada);
}

// The algorithm labels the span too: one that changed during it is told,
// and the closed span keeps the one it ran with.
TEST(Analisis_Lazo, ASpanKeepsTheAlgorithmItRanWith) {
    struct Caso {
        const char* despues;  // the algorithm after 20 scans
        bool cambiada;
    };
    for (const Caso c : {Caso{"No Inter. Posicional", false}, Caso{"No Inter. Incremental", true}}) {
        Analisis_Lazo a;
        double t = 0;
        for (int k = 0; k < 40; ++k, t += 0.2)
            a.Ciclo(Lazo_En(50, 51, 100), t, k < 20 ? "No Inter. Posicional" : c.despues);
        a.Ciclo(Lazo_En(50, 55, 100), t, "Inter. Posicional");  // a step closes it
        ASSERT_EQ(a.Anteriores().size(), 1u);
        EXPECT_EQ(a.Anteriores()[0].Algoritmo, "No Inter. Posicional");
        EXPECT_EQ(a.Anteriores()[0].Cambiada, c.cambiada);
        EXPECT_EQ(a.Actual().Algoritmo, "Inter. Posicional");
        const std::string s = Texto_Figuras("C-1001", a.Anteriores()[0], "%", Formato_Numero{});
        EXPECT_NE(s.find("Algoritmo: No Inter. Posicional\n"), std::string::npos) << s;
        EXPECT_EQ(s.find("cambiada durante el tramo") != std::string::npos, c.cambiada) << s;
    }
}

// The window's settling band reads the span in progress and the closed ones.
TEST(Analisis_Lazo, TheSettlingBandReadsEverySpan) {
    Analisis_Lazo a;
    double t = 0;
    const auto respuesta = [&](double desde, double hasta) {
        // A first order, tau 10 s, from `desde` to the set point `hasta`.
        for (int k = 0; k < 1000; ++k, t += 0.2)
            a.Ciclo(Lazo_En(hasta + (desde - hasta) * std::exp(-k * 0.2 / 10), hasta, 100), t);
    };
    a.Ciclo(Lazo_En(50, 50, 100), t);
    respuesta(50, 60);
    respuesta(60, 70);
    ASSERT_EQ(a.Anteriores().size(), 2u);  // the first scan's span, and the step to 60
    EXPECT_NEAR(*a.Anteriores()[0].F.Tiempo_Establecimiento, 10 * std::log(50.0), 0.25);
    a.Pon_Banda(0.05);
    EXPECT_NEAR(*a.Anteriores()[0].F.Tiempo_Establecimiento, 10 * std::log(20.0), 0.25);
    EXPECT_NEAR(*a.Lee().Tiempo_Establecimiento, 10 * std::log(20.0), 0.25);
    a.Pon_Banda(0);  // no narrower than the narrowest band
    EXPECT_EQ(a.Banda(), Medidor_Figuras::Banda_Minima);
}

TEST(Analisis_Lazo, ALongSpanIsThinnedAndStillCoversItsWholeTime) {
    Analisis_Lazo a;
    const int n = 3 * static_cast<int>(Analisis_Lazo::Maximo_Muestras);
    for (int k = 0; k < n; ++k) a.Ciclo(Lazo_En(50, 50, 100), 0.2 * k);
    const auto& m = a.Actual().Muestras;
    EXPECT_LE(m.size(), Analisis_Lazo::Maximo_Muestras);
    EXPECT_GT(m.back().T, 0.2 * (n - 10));
    for (std::size_t i = 1; i < m.size(); ++i) ASSERT_LT(m[i - 1].T, m[i].T);
}

TEST(Analisis_Lazo, NonFiniteScansAreSkipped) {
    Analisis_Lazo a;
    Controlador c = Lazo_En(50, 50, 100);
    c.Medida = std::numeric_limits<double>::quiet_NaN();
    a.Ciclo(c, 0);
    EXPECT_TRUE(a.Actual().Muestras.empty());
    EXPECT_EQ(a.Lee().IAE, 0);
}

TEST(Texto_Figuras, MissingFiguresShowADashAndTheTuningFollows) {
    Tramo_Lazo t;
    t.F.IAE = 12.345;
    t.F.Error_Remanente = -0.5;
    t.Banda = 120;
    t.Reajuste = 0.45;
    const std::string s = Texto_Figuras("LIC-1001", t, "°C", Formato_Numero{});
    EXPECT_NE(s.find("IAE: 12.3 °C·s\n"), std::string::npos) << s;
    EXPECT_NE(s.find("Sobreimpulso: —\n"), std::string::npos) << s;
    EXPECT_NE(s.find("Error remanente: -0.500 °C\n"), std::string::npos) << s;
    EXPECT_NE(s.find("Banda proporcional: 120 %\nTiempo de reajuste: 0.45 min\n"), std::string::npos) << s;
}

}  // namespace
}  // namespace talvek
