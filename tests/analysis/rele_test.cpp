// SPDX-License-Identifier: GPL-3.0-or-later
// The relay test on exercise 6, whose process is known exactly: a line of n
// samples and a lag of L samples, so the ultimate gain and period of the
// sampled loop are those of K (1/L) z^-n / (1 - (1 - 1/L) z^-1).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

#include "analysis/rele.h"
#include "model/catalogo.h"

namespace talvek {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double T = 0.2;

struct Proceso_Seis {
    double K;
    int n, L;
};

// The exact ultimate point: where the phase of the process reaches -180.
struct Ultimo {
    double Ku, Pu;
};

Ultimo Ultimo_Exacto(const Proceso_Seis& p) {
    const double a = 1 - 1.0 / p.L;
    const auto fase = [&](double w) {
        return -w * T * p.n - std::atan2(a * std::sin(w * T), 1 - a * std::cos(w * T));
    };
    double lo = 1e-6, hi = Pi / T;
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (lo + hi);
        (fase(m) > -Pi ? lo : hi) = m;
    }
    const double w = 0.5 * (lo + hi);
    const std::complex<double> G =
        p.K / p.L * std::polar(1.0, -w * T * p.n) / (1.0 - a * std::polar(1.0, -w * T));
    return {1 / std::abs(G), 2 * Pi / w};
}

// Exercise 6 with process `p`, at rest in manual with the measurement near 50.
std::unique_ptr<Copia_Simulacion> Comparacion(const Proceso_Seis& p) {
    auto c = Sesion::Crea(6);
    c->Abre();
    c->Estado().Comparacion.Ganancia = p.K;
    c->Estado().Comparacion.Proceso.Muestras_Retardo = static_cast<std::int16_t>(p.n);
    c->Estado().Comparacion.Proceso.Muestras_Lag = static_cast<std::int16_t>(p.L);
    c->Estado().TIC2001.Salida = 50 / p.K - 5;
    for (int k = 0; k < 5000; ++k) c->Ciclo();
    return c;
}

class Rele_Comparacion : public ::testing::TestWithParam<Proceso_Seis> {};

// Relay amplitude 5 %; the process is noise-free, so the hysteresis is the
// floor of 0.05 % of the range, 0.05 units.
TEST_P(Rele_Comparacion, GivesTheExactUltimateGainAndPeriodWithinTenPercent) {
    const Proceso_Seis p = GetParam();
    auto c = Comparacion(p);
    const auto l = Lazo::Busca(c->Nombres(), "C-1001");
    ASSERT_TRUE(l);
    const Resultado_Rele r = Prueba_Rele(*c, *l, {.Amplitud = 5});
    ASSERT_FALSE(r.Rechazo) << r.Rechazo.Texto;
    EXPECT_DOUBLE_EQ(r.Histeresis, 0.05);
    const Ultimo u = Ultimo_Exacto(p);
    EXPECT_NEAR(r.Ku, u.Ku, 0.1 * u.Ku);
    EXPECT_NEAR(r.Pu, u.Pu, 0.1 * u.Pu);
    // The relay ran about its reference and left the loop in manual.
    EXPECT_NEAR(r.Referencia, 50, 0.5);
    EXPECT_EQ(l->Automatico->Lee(), 0);
}

INSTANTIATE_TEST_SUITE_P(Procesos, Rele_Comparacion,
                         ::testing::Values(Proceso_Seis{1, 55, 150},   // as the exercise opens: 10.8 s, 30 s
                                           Proceso_Seis{2, 26, 300},   // lag-dominant: 5 s, 60 s
                                           Proceso_Seis{0.8, 101, 50}  // dead-time dominant: 20 s, 10 s
                                           ));

struct Caso_Rechazo {
    const char* Que;
    double Amplitud;
    bool Rampa, Abierto;
    const char* Texto;  // the start of the reason
};

class Rele_Rechazo : public ::testing::TestWithParam<Caso_Rechazo> {};

TEST_P(Rele_Rechazo, RefusesWithItsReason) {
    const Caso_Rechazo k = GetParam();
    auto c = Comparacion({1, 55, 150});
    c->Estado().Comparacion.Rampa = k.Rampa;
    c->Estado().Comparacion.Lazo_Abierto = k.Abierto;
    const auto l = Lazo::Busca(c->Nombres(), "C1001");
    const Resultado_Rele r = Prueba_Rele(*c, *l, {.Amplitud = k.Amplitud, .Maximo = 600});
    ASSERT_TRUE(r.Rechazo) << k.Que;
    EXPECT_TRUE(std::string_view(r.Rechazo.Texto).starts_with(k.Texto)) << k.Que << ": " << r.Rechazo.Texto;
    EXPECT_TRUE(Tabla_Rele(r, 1.0).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Rele_Rechazo,
    ::testing::Values(Caso_Rechazo{"output out of range", 60, false, false, "La salida del relé saldría"},
                      Caso_Rechazo{"a ramp that never turns", 5, true, false, "La medida llegó al límite"},
                      Caso_Rechazo{"loop switch open", 5, false, true, "El lazo no llegó a oscilar"},
                      Caso_Rechazo{"no amplitude", 0, false, false, "La amplitud del relé"}));

// The rules: AMIGO's frequency form only with the static gain, and every row
// converted for the loop's algorithm (the interacting one: a PI row's band
// is 100 / Kc).
TEST(Tabla_Rele, HasAmigoOnlyWithTheStaticGain) {
    Resultado_Rele r;
    r.Ku = 5;
    r.Pu = 40;
    r.Rango = 100;
    r.Algoritmo = Algoritmo_Pid::Interactivo;
    const auto sin = Tabla_Rele(r, std::nullopt);
    const auto con = Tabla_Rele(r, 1.0);
    ASSERT_EQ(sin.size(), 4u);
    ASSERT_EQ(con.size(), 5u);
    EXPECT_EQ(con.back().Regla.Regla, "AMIGO (frecuencia)");
    // kappa = 1 / (1 * 5) = 0.2.
    EXPECT_NEAR(con.back().Regla.Ideal.Ti, 0.6 * 40 / 1.4, 1e-12);
    EXPECT_NEAR(sin[0].Campos.Banda_Proporcional, 100 / (0.45 * 5), 1e-9);
    EXPECT_FALSE(sin[0].Campos.Accion);
    // An integrating process: kappa 0.
    EXPECT_NEAR(Tabla_Rele(r, 0.0).back().Regla.Ideal.Kc, 0.3 * 5, 1e-12);
}

}  // namespace
}  // namespace talvek
