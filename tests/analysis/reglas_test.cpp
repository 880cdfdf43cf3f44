// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/reglas.h"

#include <gtest/gtest.h>

#include <string>

#include "core/controlador.h"

namespace talvek {
namespace {

struct Esperada {
    const char* regla;
    const char* tipo;
    double Kc, Ti, Td;
};

const Regla_Sintonia* Busca(const std::vector<Regla_Sintonia>& v, const std::string& regla, const std::string& tipo) {
    for (const auto& r : v) {
        if (r.Regla == regla && r.Tipo == tipo) return &r;
    }
    return nullptr;
}

// A first-order process K = 1 (range 100, so Kn = 1), tau = 10 s,
// theta = 2 s, tau_c = theta; the values worked out from each rule's
// published formulas.
TEST(Reglas_Sintonia, FirstOrderRulesGiveTheirWorkedValues) {
    const Modelo_Proceso m{Tipo_Modelo::Primer_Orden, 1, 10, 2, 1, 0};
    const auto v = Reglas_Sintonia(m, 100, 0);
    const Esperada tabla[] = {
        {"SIMC", "PI", 2.5, 10, 0},
        {"Lambda", "PI", 2.5, 10, 0},
        {"IMC", "PID", 22.0 / 6, 11, 20.0 / 22},
        {"Ziegler-Nichols", "PI", 4.5, 6.66, 0},
        {"Ziegler-Nichols", "PID", 6, 4, 1},
        {"Cohen-Coon", "PI", 4.58333, 4.70769, 0},
        {"Cohen-Coon", "PID", 6.91667, 4.54795, 0.701754},
        {"AMIGO", "PI", 1.20556, 7.76522, 0},
        {"AMIGO", "PID", 2.45, 5.86667, 0.943396},
    };
    ASSERT_EQ(v.size(), std::size(tabla));
    for (const Esperada& e : tabla) {
        const Regla_Sintonia* r = Busca(v, e.regla, e.tipo);
        ASSERT_TRUE(r) << e.regla << ' ' << e.tipo;
        EXPECT_NEAR(r->Ideal.Kc, e.Kc, 1e-4) << e.regla << ' ' << e.tipo;
        EXPECT_NEAR(r->Ideal.Ti, e.Ti, 1e-4) << e.regla << ' ' << e.tipo;
        EXPECT_NEAR(r->Ideal.Td, e.Td, 1e-4) << e.regla << ' ' << e.tipo;
    }
}

// Integrating process Kv = 0.1 units/s/% on a range of 200 (Kvn = 0.05 1/s),
// theta = 4 s, tau_c = 4 s.
TEST(Reglas_Sintonia, IntegratingRulesGiveTheirWorkedValues) {
    const Modelo_Proceso m{Tipo_Modelo::Integrador, 0.1, 0, 4, 1, 0};
    const auto v = Reglas_Sintonia(m, 200, 4);
    const Esperada tabla[] = {
        {"SIMC", "PI", 2.5, 32, 0},
        {"Lambda", "PI", 12.0 / (0.05 * 64), 12, 0},
        {"Ziegler-Nichols", "PI", 4.5, 13.32, 0},
        {"Ziegler-Nichols", "PID", 6, 8, 2},
        {"AMIGO", "PI", 1.75, 53.6, 0},
        {"AMIGO", "PID", 2.25, 32, 2},
    };
    ASSERT_EQ(v.size(), std::size(tabla));
    for (const Esperada& e : tabla) {
        const Regla_Sintonia* r = Busca(v, e.regla, e.tipo);
        ASSERT_TRUE(r) << e.regla << ' ' << e.tipo;
        EXPECT_NEAR(r->Ideal.Kc, e.Kc, 1e-9) << e.regla << ' ' << e.tipo;
        EXPECT_NEAR(r->Ideal.Ti, e.Ti, 1e-9) << e.regla << ' ' << e.tipo;
        EXPECT_NEAR(r->Ideal.Td, e.Td, 1e-9) << e.regla << ' ' << e.tipo;
    }
}

TEST(Reglas_Sintonia, NoDeadTimeActsAsHalfAScan) {
    const auto v = Reglas_Sintonia({Tipo_Modelo::Primer_Orden, 1, 10, 0, 1, 0}, 100, 0);
    const Regla_Sintonia* zn = Busca(v, "Ziegler-Nichols", "PID");
    ASSERT_TRUE(zn);
    EXPECT_NEAR(zn->Ideal.Kc, 1.2 * 10 / 0.1, 1e-9);
}

struct Conversion {
    const char* nombre;
    Pid_Ideal ideal;
    Algoritmo_Pid algoritmo;
    double rango;
    bool positiva;
    double banda, reajuste, avance;
    bool accion, con_nota;
};

class Convierte_Campos : public ::testing::TestWithParam<Conversion> {};

TEST_P(Convierte_Campos, GivesTheControllersFieldsAndUnits) {
    const Conversion& c = GetParam();
    const Campos_Sintonia f = Convierte(c.ideal, c.algoritmo, c.rango, c.positiva);
    EXPECT_NEAR(f.Banda_Proporcional, c.banda, 1e-3);
    EXPECT_NEAR(f.Tiempo_Reajuste, c.reajuste, 1e-5);
    EXPECT_NEAR(f.Tiempo_Avance, c.avance, 1e-5);
    EXPECT_EQ(f.Accion, c.accion);
    EXPECT_EQ(!f.Nota.empty(), c.con_nota) << f.Nota;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Convierte_Campos,
    ::testing::Values(
        // Pid_Posicional: s = sqrt(1 - 8 Td / Ti) = sqrt(1/3).
        Conversion{"positional", {2, 120, 10}, Algoritmo_Pid::Posicional, 100, true, 100 / 1.5773503, 1.5773503,
                   0.2113249, false, false},
        Conversion{"positional_pi_unchanged", {2, 60, 0}, Algoritmo_Pid::Posicional, 100, true, 50, 1, 0, false,
                   false},
        // Ti < 8 Td: the rate is cut to Ti / 8 (s = 0), noted.
        Conversion{"positional_without_equivalent", {2, 60, 10}, Algoritmo_Pid::Posicional, 100, true, 100, 0.5,
                   0.25, false, true},
        // Series form: s = sqrt(1 - 4 Td / Ti) = sqrt(1/3).
        Conversion{"interacting", {2, 60, 10}, Algoritmo_Pid::Interactivo, 100, true, 100 / 1.5773503, 0.7886751,
                   0.2113249, false, false},
        Conversion{"interacting_pi_unchanged", {2, 60, 0}, Algoritmo_Pid::Interactivo, 100, true, 50, 1, 0, false,
                   false},
        Conversion{"interacting_without_series_form", {2, 20, 10}, Algoritmo_Pid::Interactivo, 100, true, 100, 10.0 / 60,
                   10.0 / 60, false, true},
        // The incremental step works on the error in units: band = range / Kc.
        Conversion{"incremental", {2, 60, 10}, Algoritmo_Pid::Incremental, 200, true, 100, 1, 10.0 / 60, false, false},
        Conversion{"negative_gain_direct_action", {2, 60, 0}, Algoritmo_Pid::Posicional, 100, false, 50, 1, 0, true,
                   false},
        Conversion{"cut_to_the_faceplate", {0.01, 0.5, 7200}, Algoritmo_Pid::Incremental, 100, true, 1000, 0.02, 60,
                   false, true}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// An open-loop ramp of the measurement (set point still, derivative filter
// N = 10) through each step routine with the fields converted from one ideal
// PID: every algorithm must act as that PID on the measurement, whose output
// from the ramp's start is
//   u(t) = u0 - Kc a (t + t^2 / (2 Ti) + Td)   (the filter's lag long gone),
// so its slope per unit of ramp is -Kc (1 + t / Ti). The filter's lag and the
// sampling leave about 1 % of the change; the fields as the rule gave them,
// unconverted, would be 11 % off for Pid_Posicional.
struct Rampa {
    const char* nombre;
    Algoritmo_Pid algoritmo;
};

class Rampa_Abierta : public ::testing::TestWithParam<Rampa> {};

TEST_P(Rampa_Abierta, ConvertedFieldsActAsTheIdealPidOnTheMeasurement) {
    const Pid_Ideal ideal{2, 120, 10};
    const Campos_Sintonia f = Convierte(ideal, GetParam().algoritmo, 100, true);
    ASSERT_TRUE(f.Nota.empty()) << f.Nota;
    Controlador c;
    c.Rango = 100;
    c.Consigna = c.Medida = c.Medida_Filtrada = 50;
    c.Salida = 60;
    c.Banda_Proporcional = f.Banda_Proporcional;
    c.Tiempo_Reajuste = f.Tiempo_Reajuste;
    c.Tiempo_Avance = f.Tiempo_Avance;
    c.Ganancia_Derivada = 10;
    Display_Controlador d;
    const auto paso = [&] {
        switch (GetParam().algoritmo) {
            case Algoritmo_Pid::Posicional: Pid_Posicional(c, d); break;
            case Algoritmo_Pid::Interactivo: Pid_Interactivo(c, d); break;
            case Algoritmo_Pid::Incremental: Pid_Incremental(c, d); break;
        }
    };
    for (int k = 0; k < 5; ++k) paso();  // manual: the state lines up
    c.Automatico = true;
    const double a = 0.05, T = 0.2;  // units (= % of the range) per second
    std::vector<double> u{c.Salida};
    for (int k = 1; k <= 300; ++k) {
        c.Medida = 50 + a * T * k;
        paso();
        u.push_back(c.Salida);
    }
    const auto prevista = [&](double t) { return 60 - ideal.Kc * a * (t + t * t / (2 * ideal.Ti) + ideal.Td); };
    for (int k : {100, 200, 300}) {
        const double t = k * T;
        EXPECT_NEAR(u[static_cast<std::size_t>(k)], prevista(t), 0.02 * (60 - prevista(t))) << "t = " << t;
    }
    const double pendiente = (u[200] - u[100]) / (20 * a);
    EXPECT_NEAR(pendiente, -ideal.Kc * (1 + 30 / ideal.Ti), 0.02) << GetParam().nombre;
}

INSTANTIATE_TEST_SUITE_P(Algoritmos, Rampa_Abierta,
                         ::testing::Values(Rampa{"positional", Algoritmo_Pid::Posicional},
                                           Rampa{"interacting", Algoritmo_Pid::Interactivo},
                                           Rampa{"incremental", Algoritmo_Pid::Incremental}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace talvek
