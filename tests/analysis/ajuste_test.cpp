// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ajuste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace talvek {
namespace {

constexpr double T = 0.2;

struct Proceso {
    Tipo_Modelo tipo;
    double K, tau, theta;   // tau unused for the integrating process
    double tendencia;       // units/s before and after the step
    double ruido;           // half-width of uniform noise, units
    double base = 40;
    double du = 10;
    int antes = 300, despues = 2700;
};

Datos_Escalon Simula(const Proceso& p, unsigned semilla = 1) {
    std::mt19937_64 g(semilla);
    std::uniform_real_distribution<double> U(-p.ruido, p.ruido);
    Datos_Escalon d;
    d.T = T;
    d.Indice_Escalon = static_cast<std::size_t>(p.antes);
    d.Salida_Antes = 50;
    d.Salida_Despues = 50 + p.du;
    d.Rango = 100;
    const Modelo_Proceso m{p.tipo, p.K, p.tau, p.theta, 0, 0};
    for (int i = 0; i < p.antes + p.despues; ++i) {
        const double t = i < p.antes ? 0 : (i - p.antes + 1) * T;
        d.Medida.push_back(p.base + p.tendencia * i * T + Respuesta_Modelo(m, t, p.du) + (p.ruido > 0 ? U(g) : 0));
    }
    return d;
}

class Ajuste_Modelo : public ::testing::TestWithParam<Proceso> {};

TEST_P(Ajuste_Modelo, RecoversTheSimulatedProcessWithinFivePercent) {
    const Proceso& p = GetParam();
    const Resultado_Ajuste r = Ajusta_Escalon(Simula(p));
    ASSERT_TRUE(r.Modelo) << r.Rechazo.Texto;
    EXPECT_EQ(r.Modelo->Tipo, p.tipo);
    EXPECT_NEAR(r.Modelo->Ganancia, p.K, 0.05 * std::fabs(p.K));
    if (p.tipo == Tipo_Modelo::Primer_Orden) {
        EXPECT_NEAR(r.Modelo->Constante_Tiempo, p.tau, 0.05 * p.tau);
    }
    EXPECT_NEAR(r.Modelo->Tiempo_Muerto, p.theta, 0.05 * p.theta);
    EXPECT_GT(r.Modelo->R2, 0.95);
    EXPECT_NEAR(r.Tendencia, p.tendencia, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Procesos, Ajuste_Modelo,
    ::testing::Values(
        Proceso{Tipo_Modelo::Primer_Orden, 2, 30, 6, 0, 0.3},
        // Not at rest before the step, negative gain, long dead time.
        Proceso{Tipo_Modelo::Primer_Orden, -0.5, 60, 20, 0.004, 0.1},
        // Fast process, dead time of a few scans.
        Proceso{Tipo_Modelo::Primer_Orden, 1.2, 8, 4, 0, 0.2},
        // A level with a pump: no self-regulation.
        Proceso{Tipo_Modelo::Integrador, 0.01, 0, 8, 0, 0.05, 20, 5, 300, 1500},
        Proceso{Tipo_Modelo::Integrador, -0.02, 0, 30, 0.002, 0.1, 60, 4, 300, 1500}));

struct Rechazo {
    const char* nombre;
    Datos_Escalon datos;
    const char* contiene;
};

Datos_Escalon Con(Datos_Escalon d, auto cambio) {
    cambio(d);
    return d;
}

class Ajuste_Rechazo : public ::testing::TestWithParam<Rechazo> {};

TEST_P(Ajuste_Rechazo, RefusesWithAMessage) {
    const Resultado_Ajuste r = Ajusta_Escalon(GetParam().datos);
    EXPECT_FALSE(r.Modelo);
    EXPECT_NE(std::string(r.Rechazo.Texto).find(GetParam().contiene), std::string::npos) << r.Rechazo.Texto;
}

const Proceso Normal{Tipo_Modelo::Primer_Orden, 2, 30, 6, 0, 0.3};

INSTANTIATE_TEST_SUITE_P(
    Casos, Ajuste_Rechazo,
    ::testing::Values(
        Rechazo{"no_response", Simula({Tipo_Modelo::Primer_Orden, 0.002, 30, 6, 0, 0.3}), "no respondió"},
        Rechazo{"into_the_limit",
                Con(Simula({Tipo_Modelo::Primer_Orden, 8, 30, 6, 0, 0.3}),
                    [](Datos_Escalon& d) {
                        for (double& v : d.Medida) v = std::min(v, 100.0);
                    }),
                "límite"},
        Rechazo{"stopped_before_settling", Simula({Tipo_Modelo::Primer_Orden, 2, 30, 6, 0, 0.1, 40, 10, 300, 150}),
                "antes de que la medida se asentara"},
        Rechazo{"too_few_samples", Simula({Tipo_Modelo::Primer_Orden, 2, 30, 6, 0, 0.3, 40, 10, 300, 10}),
                "demasiado pronto"},
        Rechazo{"step_of_zero", Con(Simula(Normal), [](Datos_Escalon& d) { d.Salida_Despues = d.Salida_Antes; }),
                "es 0"},
        Rechazo{"output_beyond_100", Con(Simula(Normal), [](Datos_Escalon& d) { d.Salida_Despues = 101; }),
                "fuera de 0..100"},
        Rechazo{"not_a_number", Con(Simula(Normal), [](Datos_Escalon& d) { d.Medida[500] = std::nan(""); }),
                "no es un número"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace talvek
