// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elementos.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

namespace talvek {
namespace {

Retardo Con_Cuentas(int n, int l) {
    Retardo r;
    Inicia_Retardo(r, static_cast<std::int16_t>(n), static_cast<std::int16_t>(l));
    return r;
}

TEST(Retardo, DeadTimeOfTwoSeconds) {
    Retardo r = Con_Cuentas(11, 1);
    r.Entrada = 5;
    for (int paso = 1; paso <= 20; ++paso) {
        EXPECT_EQ(Avanza_Retardo(r), paso <= 10 ? 0 : 5) << "step " << paso;
    }
}

TEST(Retardo, LagTakesATenthOfTheGapPerStep) {
    Retardo r = Con_Cuentas(1, 10);
    r.Entrada = 10;
    EXPECT_EQ(Avanza_Retardo(r), 1.0);
    EXPECT_EQ(Avanza_Retardo(r), 1.9);
    EXPECT_EQ(Avanza_Retardo(r), 2.71);
}

TEST(Retardo, FilledLineStaysInSteadyState) {
    Retardo r = Con_Cuentas(40, 7);
    Llena_Retardo(r, 7);
    r.Entrada = 7;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Avanza_Retardo(r), 7);
}

TEST(Retardo, CountsAreCutToTheirLimits) {
    Retardo r = Con_Cuentas(300, 0);
    EXPECT_EQ(r.Muestras_Retardo, 299);
    EXPECT_EQ(r.Muestras_Lag, 1);
    r.Muestras_Retardo = 5000;
    r.Muestras_Lag = -3;
    r.Entrada = 1;
    for (int i = 0; i < 298; ++i) ASSERT_EQ(Avanza_Retardo(r), 0) << i;
    EXPECT_EQ(Avanza_Retardo(r), 1);  // 298 samples: the longest dead time
    EXPECT_EQ(r.Muestras_Retardo, 299);
    EXPECT_EQ(r.Muestras_Lag, 1);
}

// The line as a plain array shifted on every step.
struct Linea_Desplazada {
    std::array<double, 301> linea{};
    double salida = 0;
    double Avanza(double entrada, int n, int l) {
        linea[static_cast<std::size_t>(n)] = entrada;
        for (int i = 0; i <= n; ++i) linea[static_cast<std::size_t>(i)] = linea[static_cast<std::size_t>(i + 1)];
        salida = salida + (linea[0] - salida) / l;
        return salida;
    }
};

TEST(Retardo, BehavesLikeTheShiftedArrayWhenCountsChangeMidRun) {
    std::mt19937 g(7);
    Retardo r = Con_Cuentas(20, 3);
    Linea_Desplazada ref;
    for (int paso = 0; paso < 20000; ++paso) {
        if (paso % 97 == 0) {
            r.Muestras_Retardo = static_cast<std::int16_t>(1 + g() % 299);
            r.Muestras_Lag = static_cast<std::int16_t>(1 + g() % 5);
        }
        r.Entrada = static_cast<double>(g() % 1000);
        Avanza_Retardo(r);
        ref.Avanza(r.Entrada, r.Muestras_Retardo, r.Muestras_Lag);
        ASSERT_EQ(r.Salida_Retardo, ref.salida) << "step " << paso;
    }
    for (int i = 0; i <= 300; ++i) ASSERT_EQ(r.Linea(i), ref.linea[static_cast<std::size_t>(i)]) << "slot " << i;
}

struct Caso_Redondeo {
    double x, esperado;
};

class Redondeo : public ::testing::TestWithParam<Caso_Redondeo> {};

TEST_P(Redondeo, ThreeDecimals) { EXPECT_EQ(Redondea_Milesimas(GetParam().x), GetParam().esperado); }

INSTANTIATE_TEST_SUITE_P(Casos, Redondeo,
                         ::testing::Values(Caso_Redondeo{1.23456, 1.235}, Caso_Redondeo{-1.23456, -1.235},
                                           Caso_Redondeo{0.0625, 0.063},    // exactly halfway: away from zero
                                           Caso_Redondeo{-0.0625, -0.063},
                                           Caso_Redondeo{1.0005, 1.0},      // 1.000499999... in binary
                                           Caso_Redondeo{0.0015, 0.002},    // 0.001500000...03 in binary
                                           Caso_Redondeo{96.37910, 96.379}, Caso_Redondeo{0, 0},
                                           Caso_Redondeo{1e13, 1e13}));

TEST(Redondeo, MatchesACorrectlyRoundingTextPattern) {
    std::mt19937_64 g(11);
    std::uniform_real_distribution<double> d(-1000, 1000);
    char texto[64];
    for (int i = 0; i < 200000; ++i) {
        // Values near a half-thousandth are where a plain x * 1000 goes wrong.
        const double x = i % 2 ? d(g) : (std::floor(d(g) * 1000) + 0.5) / 1000;
        std::snprintf(texto, sizeof texto, "%.3f", x);
        const double esperado = std::strtod(texto, nullptr);
        if (std::fabs(x * 1000 - std::trunc(x * 1000)) == 0.5 && std::fma(x, 1000, -x * 1000) == 0) continue;  // true tie
        ASSERT_EQ(Redondea_Milesimas(x), esperado) << texto << " from " << x;
    }
}

TEST(Llag, LeadThenSettle) {
    Llag l;
    l.T1 = 2;
    l.T2 = 4;
    l.Maximo = 100;
    l.Entrada = 10;
    EXPECT_EQ(Avanza_Llag(l), 5);
    EXPECT_EQ(Avanza_Llag(l), 5.25);
    for (int i = 0; i < 2000; ++i) Avanza_Llag(l);
    EXPECT_NEAR(l.Salida_Llag, 10, 1e-9);
}

TEST(Llag, OutputHeldAtMaximoAndTimesAtLeastOne) {
    Llag l;
    l.T1 = 0.5;
    l.T2 = -2;
    l.Maximo = 20;
    l.Salida_Llag = 20;
    l.Entrada_Anterior = 20;
    for (double x = 21; x < 40; x += 1) {
        l.Entrada = x;
        EXPECT_EQ(Avanza_Llag(l), 20);
    }
    EXPECT_EQ(l.T1, 1);
    EXPECT_EQ(l.T2, 1);
}

TEST(Valor_Limitado, Limits) {
    Valor_Limitado v{150, 100};
    EXPECT_EQ(Limita_Rango(v), 100);
    EXPECT_EQ(v.Valor, 100);
    v.Valor = -4;
    EXPECT_EQ(Limita_Rango(v), 0);
    EXPECT_EQ(Limita_Maximo(v, -3), -3);
    EXPECT_EQ(Limita_Maximo(v, 130), 100);
}

// A non-finite value reaching an element is a fault upstream: the element
// holds its last finite value, counts the stop, and follows again once the
// input is a number.
TEST(No_Finitos, ElementsHoldTheirLastFiniteValue) {
    for (double malo : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()}) {
        const auto guardas = No_Finitos_Detenidos();
        Retardo r = Con_Cuentas(3, 2);
        Llena_Retardo(r, 4);
        Llag l;
        l.Maximo = 100;
        l.Entrada = l.Entrada_Anterior = l.Salida_Llag = 4;
        for (int i = 0; i < 10; ++i) {
            r.Entrada = l.Entrada = malo;
            EXPECT_EQ(Avanza_Retardo(r), 4) << malo;
            EXPECT_EQ(Avanza_Llag(l), 4) << malo;
        }
        EXPECT_EQ(No_Finitos_Detenidos(), guardas + 20) << malo;
        r.Entrada = l.Entrada = 6;
        for (int i = 0; i < 200; ++i) {
            Avanza_Retardo(r);
            Avanza_Llag(l);
        }
        EXPECT_NEAR(r.Salida_Retardo, 6, 1e-9);
        EXPECT_NEAR(l.Salida_Llag, 6, 1e-9);
    }
    Valor_Limitado v{std::numeric_limits<double>::quiet_NaN(), 100};
    EXPECT_EQ(Limita_Rango(v), 0);
}

}  // namespace
}  // namespace talvek
