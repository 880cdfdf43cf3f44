// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/controlador.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/elementos.h"

namespace talvek {
namespace {

constexpr double T = 0.2;

// Reverse-acting P+I controller in automatic, no derivative.
Controlador Base() {
    Controlador c;
    c.Rango = 100;
    c.Banda_Proporcional = 100;
    c.Tiempo_Reajuste = 1;
    c.Tiempo_Avance = 0;
    c.Ganancia_Derivada = 10;
    c.Automatico = true;
    c.Realimentacion = 50;
    c.Consigna = 55;
    c.Medida = 50;
    return c;
}

struct Caso_Posicional {
    bool directa;
    double realimentacion, consigna, medida, salida;
};

class Posicional : public ::testing::TestWithParam<Caso_Posicional> {};

TEST_P(Posicional, ProportionalStepAndOutputLimits) {
    const auto& k = GetParam();
    for (auto paso : {Pid_Posicional, Pid_Interactivo}) {
        Controlador c = Base();
        c.Accion = k.directa;
        c.Realimentacion = k.realimentacion;
        c.Consigna = k.consigna;
        c.Medida = k.medida;
        Display_Controlador p;
        paso(c, p);
        EXPECT_DOUBLE_EQ(c.Salida, k.salida);
    }
}

INSTANTIATE_TEST_SUITE_P(Figuras, Posicional,
                         ::testing::Values(Caso_Posicional{false, 50, 55, 50, 55},   // reverse
                                           Caso_Posicional{true, 50, 55, 50, 45},    // direct
                                           Caso_Posicional{false, 100, 80, 50, 100}, // 130 cut
                                           Caso_Posicional{false, 0, 30, 50, 0}));   // -20 cut

TEST(Posicional, SetPointCutToRangeOnlyFromAbove) {
    Controlador c = Base();
    Display_Controlador p;
    c.Consigna = 120;
    Pid_Posicional(c, p);
    EXPECT_EQ(c.Consigna, 100);
    c.Consigna = -5;
    Pid_Posicional(c, p);
    EXPECT_EQ(c.Consigna, -5);
}

TEST(Posicional, SetPointTrackingInManualWritesTheBoxWithTwoDecimals) {
    Controlador c = Base();
    c.Automatico = false;
    c.Tracking_Consigna = true;
    c.Medida = 42.5;
    Display_Controlador p;
    Pid_Posicional(c, p);
    EXPECT_EQ(c.Consigna, 42.5);
    EXPECT_EQ(p.Caja_Consigna.Escrituras, 1u);
    EXPECT_EQ(p.Caja_Consigna.Valor, 42.5);
    EXPECT_EQ(p.Caja_Consigna.Patron, Formato::Dos_Decimales);
    EXPECT_EQ(p.Caja_Salida.Escrituras, 0u) << "the output box is written in automatic only";

    c.Tracking_Consigna = false;
    Pid_Posicional(c, p);
    EXPECT_EQ(p.Caja_Consigna.Escrituras, 1u) << "the set-point box keeps what the operator typed";
    c.Remoto = true;
    Pid_Posicional(c, p);
    EXPECT_EQ(p.Caja_Consigna.Escrituras, 2u);
}

TEST(Posicional, ManualToAutomaticIsBumpless) {
    for (auto paso : {Pid_Posicional, Pid_Interactivo}) {
        // Measurement on the set point: the first automatic output is exact.
        Controlador c = Base();
        c.Automatico = false;
        c.Salida = 37;
        c.Medida = c.Consigna = 50;
        Display_Controlador p;
        paso(c, p);
        EXPECT_EQ(c.Salida, 37);
        c.Automatico = true;
        paso(c, p);
        EXPECT_EQ(c.Salida, 37);

        // With an error too: the output is formed from the reset state
        // before this step's reset lag moves it.
        c = Base();
        c.Automatico = false;
        c.Salida = 37;
        c.Medida = 40;
        c.Consigna = 50;
        paso(c, p);
        c.Automatico = true;
        paso(c, p);
        EXPECT_EQ(c.Salida, 37);
        paso(c, p);
        EXPECT_NEAR(c.Salida, 37 + T * 10 / (60 + T), 1e-12) << "then the reset acts";
    }
}

TEST(Posicional, PreloadPullsTheResetWhileSaturatedHigh) {
    Controlador c = Base();
    c.Salida = 100;
    c.Realimentacion = 100;
    c.Precarga = 60;
    c.Consigna = c.Medida = 50;
    Display_Controlador p;
    Pid_Posicional(c, p);
    EXPECT_EQ(c.Entrada_Reajuste, 60);
    EXPECT_NEAR(c.Realimentacion, 100 + T * (60 - 100) / (60 + T), 1e-12);

    c.Salida = 99.9;  // not above 99.9: no preload
    c.Realimentacion = 99.9;
    Pid_Posicional(c, p);
    EXPECT_EQ(c.Entrada_Reajuste, 99.9);
}

TEST(Posicional, OutputTrackingHoldsAndReleasesWithoutBump) {
    Controlador c = Base();
    c.Tracking = true;
    c.Valor_Tracking = 25;
    c.Consigna = c.Medida = 50;
    Display_Controlador p;
    for (int i = 0; i < 5; ++i) {
        Pid_Posicional(c, p);
        EXPECT_EQ(c.Salida, 25);
    }
    c.Tracking = false;
    Pid_Posicional(c, p);
    EXPECT_EQ(c.Salida, 25);
}

TEST(Posicional, WithoutRateTimeBothPositionalFormsAgree) {
    Controlador a = Base(), b = Base();
    Display_Controlador pa, pb;
    for (int i = 0; i < 200; ++i) {
        a.Medida = b.Medida = 50 + 10 * std::sin(i * 0.1);
        Pid_Posicional(a, pa);
        Pid_Interactivo(b, pb);
        ASSERT_EQ(a.Medida_Filtrada, a.Medida);
        ASSERT_EQ(a.Salida, b.Salida) << "step " << i;
    }
}

TEST(Posicional, DerivativeShareEntersTheResetOnlyInTheNonInteractiveForm) {
    Controlador a = Base();
    a.Tiempo_Avance = 1;
    a.Medida_Filtrada = 50;
    a.Medida = 52;
    Controlador b = a;
    Display_Controlador p;
    Pid_Posicional(a, p);
    Pid_Interactivo(b, p);
    EXPECT_EQ(b.Entrada_Reajuste, 0);  // the previous Salida
    EXPECT_LT(a.Entrada_Reajuste, 0);  // plus Dc, negative for a rising measurement
    EXPECT_LT(a.Realimentacion, b.Realimentacion);
}

TEST(Posicional, GaugesAndBoxes) {
    Controlador c = Base();
    c.Medida = 150;
    c.Consigna = 50;
    Display_Controlador p;
    Pid_Posicional(c, p);
    EXPECT_EQ(p.Caja_Medida.Valor, 150);
    EXPECT_EQ(p.Caja_Medida.Patron, Formato::Un_Decimal);
    EXPECT_EQ(p.Barra_Medida, 100);
    EXPECT_EQ(p.Barra_Consigna, 50);
    EXPECT_EQ(p.Caja_Salida.Escrituras, 1u);
    EXPECT_EQ(p.Barra_Salida, c.Salida);
}

TEST(Incremental, ConstantErrorIntegratesAndAStepMovesAtOnce) {
    Controlador c = Base();
    c.Automatico = false;
    c.Salida = 20;
    c.Consigna = 60;
    c.Medida = 50;
    Display_Controlador p;
    Pid_Incremental(c, p);  // manual: the history aligns
    c.Automatico = true;
    for (int i = 0; i < 3; ++i) {
        const double antes = c.Salida;
        Pid_Incremental(c, p);
        EXPECT_NEAR(c.Salida - antes, 10 * T / 60, 1e-12);
    }
    const double antes = c.Salida;
    c.Consigna = 65;
    Pid_Incremental(c, p);
    EXPECT_NEAR(c.Salida - antes, 5 + 15 * T / 60, 1e-12);

    c.Accion = true;
    const double antes_directa = c.Salida;
    Pid_Incremental(c, p);
    EXPECT_NEAR(c.Salida - antes_directa, -15 * T / 60, 1e-12);
}

TEST(Incremental, DerivativeIncrementIsCutTo100) {
    // Kc Td / T = 300 times a second difference of +-1: uncut it would be
    // +-300; cut it is +-100. Start outputs are chosen so the two differ.
    for (double segunda : {1.0, -1.0}) {
        Controlador c = Base();
        c.Tiempo_Avance = 1;
        c.Consigna = c.Medida = 50;
        c.Error_Anterior = 0;
        c.Medida_Anterior = c.Medida_Anterior2 = 50 - segunda;
        c.Salida = 50 + 100 * segunda;
        Display_Controlador p;
        Pid_Incremental(c, p);
        EXPECT_NEAR(c.Salida, 50, 1e-12);
    }
}

TEST(Incremental, SetPointBoxWithOneDecimalOnlyInRemote) {
    Controlador c = Base();
    Display_Controlador p;
    Pid_Incremental(c, p);
    EXPECT_EQ(p.Caja_Consigna.Escrituras, 0u);
    c.Remoto = true;
    Pid_Incremental(c, p);
    EXPECT_EQ(p.Caja_Consigna.Escrituras, 1u);
    EXPECT_EQ(p.Caja_Consigna.Patron, Formato::Un_Decimal);
}

TEST(Limitadores, CutAtTheirBounds) {
    EXPECT_EQ(Limita_Porcentaje(100.5), 100);
    EXPECT_EQ(Limita_Porcentaje(-0.1), 0);
    EXPECT_EQ(Limita_Porcentaje(42), 42);
    EXPECT_EQ(Limita_Simetrico(150), 100);
    EXPECT_EQ(Limita_Simetrico(-150), -100);
    EXPECT_EQ(Limita_Simetrico(-99), -99);
}

// Broken invariants must never put NaN or infinity into a record.
struct Caso_Roto {
    const char* nombre;
    double banda, rango, n, reajuste, avance;
    double amplitud = 20;  // of the measurement's swing
};

constexpr double Sub = std::numeric_limits<double>::denorm_min();
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

class Invariante_Roto : public ::testing::TestWithParam<Caso_Roto> {};

bool Finito(const Controlador& c) {
    for (double v : {c.Medida, c.Medida_Anterior, c.Medida_Anterior2, c.Rango, c.Consigna, c.Error_Actual,
                     c.Error_Anterior, c.Salida, c.Medida_Filtrada, c.Realimentacion, c.Entrada_Reajuste}) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

TEST_P(Invariante_Roto, StaysFinite) {
    const auto& k = GetParam();
    for (auto paso : {Pid_Posicional, Pid_Interactivo, Pid_Incremental}) {
        Controlador c = Base();
        c.Banda_Proporcional = k.banda;
        c.Rango = k.rango;
        c.Ganancia_Derivada = k.n;
        c.Tiempo_Reajuste = k.reajuste;
        c.Tiempo_Avance = k.avance;
        Display_Controlador p;
        const auto guardas = No_Finitos_Detenidos();
        for (int i = 0; i < 500; ++i) {
            c.Medida = k.amplitud * std::sin(i * 0.3) + (k.amplitud > 1000 ? 0 : 50);
            c.Automatico = i % 100 > 10;
            paso(c, p);
            ASSERT_TRUE(Finito(c)) << k.nombre << " step " << i;
            ASSERT_TRUE(std::isfinite(p.Barra_Medida) && std::isfinite(p.Barra_Consigna));
            ASSERT_GE(c.Salida, 0);
            ASSERT_LE(c.Salida, 100);
        }
        // The floors and limits keep it finite, not the last-resort guard.
        EXPECT_EQ(No_Finitos_Detenidos(), guardas) << k.nombre;
    }
}

INSTANTIATE_TEST_SUITE_P(Guardas, Invariante_Roto,
                         ::testing::Values(Caso_Roto{"band0", 0, 100, 10, 1, 0.5},
                                           Caso_Roto{"bandneg", -5, 100, 10, 1, 0.5},
                                           Caso_Roto{"range0", 100, 0, 10, 1, 0.5},
                                           Caso_Roto{"rangeneg", 100, -10, 10, 1, 0},
                                           Caso_Roto{"rangetiny", 100, 1e-320, 10, 1, 0},
                                           Caso_Roto{"n0_rate0", 100, 100, 0, 1, 0},
                                           Caso_Roto{"n0_rate", 100, 100, 0, 1, 0.5},
                                           Caso_Roto{"reset0", 100, 100, 10, 0, 0},
                                           Caso_Roto{"resetneg", 100, 100, 10, -1, 0},
                                           Caso_Roto{"bandsubnormal", Sub, 100, 10, 1, 0.5},
                                           Caso_Roto{"band1e300", 1e-300, 100, 10, 1, 0.5},
                                           Caso_Roto{"bandhuge", 1e308, 100, 10, 1, 0.5},
                                           Caso_Roto{"bandnan", Nan, 100, 10, 1, 0.5},
                                           Caso_Roto{"resetsubnormal", 100, 100, 10, Sub, 0.5},
                                           Caso_Roto{"resetnan", 100, 100, 10, Nan, 0.5},
                                           Caso_Roto{"ratehuge", 100, 100, 10, 1, 1e308},
                                           Caso_Roto{"ratenan", 100, 100, 10, 1, Nan},
                                           Caso_Roto{"nsubnormal", 100, 100, Sub, 1, 0.5},
                                           Caso_Roto{"nhuge", 100, 100, 1e6, 1, 60},
                                           Caso_Roto{"rangesubnormal", 100, Sub, 10, 1, 0.5},
                                           Caso_Roto{"range1e300", 100, 1e-300, 10, 1, 0.5},
                                           Caso_Roto{"allextreme", Sub, 1e-300, 1e6, Sub, 1e308, 1e6}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// Typed 1e308 as the rate in automatic (exercise 6's incremental form): the
// step reads it as 60 minutes and the output stays a number.
TEST(Incremental, AHugeRateTimeActsAsSixtyMinutes) {
    Controlador a = Base(), b = Base();
    a.Tiempo_Avance = 1e308;
    b.Tiempo_Avance = 60;
    Display_Controlador p;
    for (int i = 0; i < 75; ++i) {
        a.Medida = b.Medida = 50 + 20 * std::sin(i * 0.3);
        Pid_Incremental(a, p);
        Pid_Incremental(b, p);
        ASSERT_EQ(a.Salida, b.Salida) << i;
    }
}

// A NaN reaching a step is a fault upstream: the record keeps its last
// finite values, the stop is counted, and the controller carries on once
// the measurement is a number again.
TEST(Guarda, ANaNMeasurementIsHeldOffAndCounted) {
    for (auto paso : {Pid_Posicional, Pid_Interactivo, Pid_Incremental}) {
        Controlador c = Base();
        Display_Controlador p;
        paso(c, p);
        const Controlador antes = c;
        const auto guardas = No_Finitos_Detenidos();
        c.Medida = Nan;
        paso(c, p);
        EXPECT_GT(No_Finitos_Detenidos(), guardas);
        EXPECT_TRUE(std::isnan(c.Medida));  // the input itself is not the step's to change
        EXPECT_EQ(c.Salida, antes.Salida);
        EXPECT_EQ(c.Realimentacion, antes.Realimentacion);
        EXPECT_EQ(c.Medida_Anterior, antes.Medida_Anterior);
        c.Medida = 50;
        paso(c, p);
        EXPECT_TRUE(Finito(c));
    }
}

// Whatever number of the record is not finite before a step, the step
// either replaces it (a field it overwrites without reading) and leaves the
// record finite, or is undone whole: every number left as it was, bit for
// bit, with the stop counted. A field the step never touches undoes it too.
TEST(Guarda, ANonFiniteFieldIsReplacedOrTheWholeStepIsUndone) {
    using Campo = double Controlador::*;
    const Campo campos[] = {&Controlador::Medida,          &Controlador::Medida_Anterior,
                            &Controlador::Medida_Anterior2, &Controlador::Consigna,
                            &Controlador::Error_Actual,     &Controlador::Error_Anterior,
                            &Controlador::Salida,           &Controlador::Medida_Filtrada,
                            &Controlador::Realimentacion,   &Controlador::Entrada_Reajuste};
    for (auto paso : {Pid_Posicional, Pid_Interactivo, Pid_Incremental}) {
        for (const Campo campo : campos) {
            for (const double malo : {Nan, std::numeric_limits<double>::infinity()}) {
                Controlador c = Base();
                c.Tiempo_Avance = 0.1;
                Display_Controlador p;
                paso(c, p);
                c.Medida = 52;
                c.*campo = malo;
                const Controlador antes = c;
                const auto guardas = No_Finitos_Detenidos();
                paso(c, p);
                if (Finito(c)) continue;
                EXPECT_GT(No_Finitos_Detenidos(), guardas);
                for (const Campo k : campos) {
                    const double a = antes.*k, d = c.*k;
                    EXPECT_EQ(std::memcmp(&a, &d, sizeof a), 0);
                }
            }
        }
    }
}

TEST(Limitadores, NaNGivesTheLowerOrMiddleValueAndIsCounted) {
    const auto guardas = No_Finitos_Detenidos();
    EXPECT_EQ(Limita_Porcentaje(Nan), 0);
    EXPECT_EQ(Limita_Simetrico(Nan), 0);
    EXPECT_EQ(Limita_Porcentaje(std::numeric_limits<double>::infinity()), 100);
    EXPECT_EQ(No_Finitos_Detenidos(), guardas + 2);
}

}  // namespace
}  // namespace talvek
