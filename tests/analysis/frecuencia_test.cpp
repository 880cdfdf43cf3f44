// SPDX-License-Identifier: GPL-3.0-or-later
// The loop's frequency response and margins: the transfer functions against
// the step routines and the process element they stand for, the margins
// against the closed forms of the continuous loop, and the gain margin
// against the stability limit of the simulated exercise 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/copia.h"
#include "analysis/frecuencia.h"
#include "core/controlador.h"
#include "core/elementos.h"
#include "model/catalogo.h"

namespace talvek {
namespace {

using Complejo = std::complex<double>;
constexpr double Pi = std::numbers::pi;

Modelo_Proceso Primer_Orden(double K, double tau, double theta) {
    Modelo_Proceso m;
    m.Ganancia = K;
    m.Constante_Tiempo = tau;
    m.Tiempo_Muerto = theta;
    return m;
}

Modelo_Proceso Integrador(double Kv, double theta) {
    Modelo_Proceso m;
    m.Tipo = Tipo_Modelo::Integrador;
    m.Ganancia = Kv;
    m.Tiempo_Muerto = theta;
    return m;
}

// --- The controller's u/y against the step routine itself ---------------

struct Caso_Controlador {
    Algoritmo_Pid Algoritmo;
    double Banda, Reajuste, Avance, N;
    bool Accion;
    int Muestras_Periodo;  // of the measurement's sine
};

class Controlador_Z_Rutina : public ::testing::TestWithParam<Caso_Controlador> {};

// A sine on the measurement through the real step routine: the output's
// fundamental over whole periods, after the start has died away, is the
// transfer function's value at that frequency.
TEST_P(Controlador_Z_Rutina, MatchesTheStepRoutineDrivenByASine) {
    const Caso_Controlador k = GetParam();
    Controlador c;
    c.Rango = 200;
    c.Consigna = 100;
    c.Medida = 100;
    c.Salida = 50;
    c.Automatico = true;
    c.Banda_Proporcional = k.Banda;
    c.Tiempo_Reajuste = k.Reajuste;
    c.Tiempo_Avance = k.Avance;
    c.Ganancia_Derivada = k.N;
    c.Accion = k.Accion;
    c.Medida_Anterior = c.Medida_Anterior2 = c.Medida_Filtrada = 100;
    c.Realimentacion = c.Entrada_Reajuste = 50;
    Display_Controlador d;
    // Small enough that the output never reaches its limits.
    const double amplitud = 0.5 * std::min(1.0, k.Banda / 100);
    const int n = k.Muestras_Periodo;
    const double w = 2 * Pi / (n * 0.2);
    const int arranque = 40 * n, periodos = 10;
    Complejo Y = 0, U = 0;
    for (int i = 0; i < arranque + periodos * n; ++i) {
        c.Medida = 100 + amplitud * std::sin(w * 0.2 * i);
        switch (k.Algoritmo) {
            case Algoritmo_Pid::Posicional: Pid_Posicional(c, d); break;
            case Algoritmo_Pid::Interactivo: Pid_Interactivo(c, d); break;
            case Algoritmo_Pid::Incremental: Pid_Incremental(c, d); break;
        }
        ASSERT_GT(c.Salida, 0.5);
        ASSERT_LT(c.Salida, 99.5);
        if (i >= arranque) {
            const Complejo e = std::polar(1.0, -w * 0.2 * i);
            Y += c.Medida * e;
            U += c.Salida * e;
        }
    }
    const Lazo_Lineal l{{}, 200, k.Algoritmo, k.Banda, k.Reajuste, k.Avance, k.N, k.Accion, 0.2};
    const Complejo esperado = Controlador_Z(l, std::polar(1.0, w * 0.2));
    EXPECT_LT(std::abs(U / Y - esperado), 1e-6 * std::abs(esperado)) << U / Y << " against " << esperado;
}

INSTANTIATE_TEST_SUITE_P(
    Rutinas, Controlador_Z_Rutina,
    ::testing::Values(Caso_Controlador{Algoritmo_Pid::Posicional, 150, 0.5, 0, 10, false, 50},
                      Caso_Controlador{Algoritmo_Pid::Posicional, 150, 0.5, 0.1, 10, false, 50},
                      Caso_Controlador{Algoritmo_Pid::Posicional, 80, 0.2, 0.05, 4, true, 12},
                      Caso_Controlador{Algoritmo_Pid::Interactivo, 150, 0.5, 0.1, 10, false, 50},
                      Caso_Controlador{Algoritmo_Pid::Interactivo, 300, 2, 0.2, 10, true, 200},
                      Caso_Controlador{Algoritmo_Pid::Incremental, 600, 0.5, 0, 10, false, 50},
                      Caso_Controlador{Algoritmo_Pid::Incremental, 900, 0.5, 0.02, 10, true, 30},
                      // A band below the faceplate's limit acts as the limit.
                      Caso_Controlador{Algoritmo_Pid::Posicional, 0.01, 60, 0, 10, false, 50}));

// --- The process, sampled through the hold --------------------------------

// The step response of the continuous model at t.
double Escalon_Continuo(const Modelo_Proceso& m, double t) {
    if (t <= m.Tiempo_Muerto) return 0;
    const double s = t - m.Tiempo_Muerto;
    return m.Tipo == Tipo_Modelo::Integrador ? m.Ganancia * s : m.Ganancia * (1 - std::exp(-s / m.Constante_Tiempo));
}

class Proceso_Z_Muestreo : public ::testing::TestWithParam<Modelo_Proceso> {};

// P(z) is the z-transform of the pulse response of the held input, the
// differences of the sampled step response; summed on a circle of radius
// 1.01, where the series converges even for an integrating process.
TEST_P(Proceso_Z_Muestreo, IsTheTransformOfTheSampledStepResponse) {
    const Modelo_Proceso m = GetParam();
    const Lazo_Lineal l{m, 100};
    for (double w : {0.01, 0.3, 2.0, 15.0}) {
        const Complejo z = std::polar(1.01, w * 0.2);
        Complejo suma = 0, zk = 1;
        double previo = 0;
        for (int k = 1; k < 6000; ++k) {
            zk /= z;
            const double s = Escalon_Continuo(m, 0.2 * k);
            suma += (s - previo) * zk;
            previo = s;
        }
        const Complejo p = Proceso_Z(l, z);
        EXPECT_LT(std::abs(p - suma), 1e-9 * std::max(1.0, std::abs(p))) << "w " << w;
    }
}

INSTANTIATE_TEST_SUITE_P(Modelos, Proceso_Z_Muestreo,
                         ::testing::Values(Primer_Orden(1.5, 20, 0), Primer_Orden(1.5, 20, 3.0),
                                           Primer_Orden(-0.7, 8, 3.07), Primer_Orden(2, 0.5, 0.13),
                                           Integrador(0.02, 4.0), Integrador(-0.01, 2.55)));

// Exercise 6's process element (a line of n samples and a lag of L) is the
// first order with theta = (n - 1) T and exp(-T / tau) = 1 - 1 / L.
TEST(Proceso_Z, IsExerciseSixsProcessElement) {
    Retardo r;
    Inicia_Retardo(r, 55, 150);
    const double T = 0.2;
    const Modelo_Proceso m = Primer_Orden(1, -T / std::log(1 - 1.0 / 150), 54 * T);
    const int n = 80;
    const double w = 2 * Pi / (n * T);
    Complejo X = 0, Y = 0;
    for (int i = 0; i < 400 * n; ++i) {
        // The output the controller wrote after scan i - 1 enters at scan i.
        const double u = 50 + 10 * std::sin(w * T * (i - 1));
        r.Entrada = u;
        Avanza_Retardo(r);
        if (i >= 300 * n) {
            X += u * std::polar(1.0, -w * T * (i - 1));
            Y += r.Salida_Retardo * std::polar(1.0, -w * T * i);
        }
    }
    const Complejo p = Proceso_Z({m, 100}, std::polar(1.0, w * T));
    EXPECT_LT(std::abs(Y / X - p), 1e-6 * std::abs(p));
}

// --- Margins against the continuous loop's closed forms -------------------

// A PI on K e^(-theta s) / (tau s + 1) (tau = 0: Kv e^(-theta s) / s), with
// the gain Kc in percent per percent. Sampling at 1 ms brings the sampled
// loop within a fraction of a percent of the continuous one.
struct Caso_Continuo {
    bool Integrador;
    double K, tau, theta, Kc, Ti;
};

struct Continuo {
    Caso_Continuo c;
    Complejo L(double w) const {
        const Complejo s(0, w);
        const Complejo P = c.Integrador ? c.K / s : c.K / (c.tau * s + 1.0);
        return c.Kc * (1.0 + 1.0 / (c.Ti * s)) * P * std::exp(-c.theta * s);
    }
    // |L| = 1 solved as a quadratic in x = w^2.
    double Wc() const {
        const double g2 = c.Kc * c.Kc * c.K * c.K, Ti2 = c.Ti * c.Ti;
        if (c.Integrador) {  // Ti x^2 = g2 (1 + Ti2 x) ... as Ti2 x^2 - g2 Ti2 x - g2 = 0
            const double x = (g2 * Ti2 + std::sqrt(g2 * g2 * Ti2 * Ti2 + 4 * Ti2 * g2)) / (2 * Ti2);
            return std::sqrt(x);
        }
        const double a = c.tau * c.tau * Ti2, b = Ti2 - g2 * Ti2, cc = -g2;
        return std::sqrt((-b + std::sqrt(b * b - 4 * a * cc)) / (2 * a));
    }
    // The continuous phase, unwrapped.
    double Fase(double w) const {
        return -Pi / 2 + std::atan(w * c.Ti) - (c.Integrador ? Pi / 2 : std::atan(w * c.tau)) - w * c.theta;
    }
    double W180() const {
        double a = 1e-6, b = 10;
        for (int i = 0; i < 200; ++i) {
            const double m = 0.5 * (a + b);
            (Fase(m) > -Pi ? a : b) = m;
        }
        return 0.5 * (a + b);
    }
    double Ms() const {
        double mejor = 0;
        for (int i = 0; i <= 200000; ++i) {
            const double w = 1e-4 * std::pow(10.0, 6.0 * i / 200000);
            mejor = std::max(mejor, 1 / std::abs(1.0 + L(w)));
        }
        return mejor;
    }
};

class Margenes_Continuos : public ::testing::TestWithParam<Caso_Continuo> {};

TEST_P(Margenes_Continuos, AgreeWithTheClosedFormsWhenTheSamplingIsFast) {
    const Caso_Continuo k = GetParam();
    const Continuo c{k};
    const Modelo_Proceso m = k.Integrador ? Integrador(k.K, k.theta) : Primer_Orden(k.K, k.tau, k.theta);
    // Range 100: a unit of the measurement is a percent, and the band is 100 / Kc.
    const Lazo_Lineal l{m, 100, Algoritmo_Pid::Interactivo, 100 / k.Kc, k.Ti / 60, 0, 10, false, 0.001};
    const Margenes r = Calcula_Margenes(l);
    ASSERT_TRUE(r.Estable);
    const double wc = c.Wc(), w180 = c.W180();
    const double pm = 180 + c.Fase(wc) * 180 / Pi;
    ASSERT_TRUE(r.Wc && r.Fase && r.W180 && r.Ganancia && r.Retardo);
    EXPECT_NEAR(*r.Wc, wc, 0.01 * wc);
    EXPECT_NEAR(*r.Fase, pm, 0.01 * pm);
    EXPECT_NEAR(*r.Retardo, pm * Pi / 180 / wc, 0.01 * pm * Pi / 180 / wc);
    EXPECT_NEAR(*r.W180, w180, 0.01 * w180);
    const double gm = 1 / std::abs(c.L(w180));
    EXPECT_NEAR(*r.Ganancia, gm, 0.01 * gm);
    const double ms = c.Ms();
    EXPECT_NEAR(r.Ms, ms, 0.01 * ms);
    EXPECT_NEAR(Ms_Sintonia(m, 100, Algoritmo_Pid::Interactivo, 100 / k.Kc, k.Ti / 60, 0, false, 10, 0.001), r.Ms,
                1e-12);
}

INSTANTIATE_TEST_SUITE_P(Lazos, Margenes_Continuos,
                         ::testing::Values(
                             // Ti = tau cancels the lag: wc = Kc K / tau, PM = 90 - wc theta, w180 = pi / (2 theta).
                             Caso_Continuo{false, 1, 30, 10, 1.5, 30},
                             Caso_Continuo{false, 2, 30, 10, 0.5, 12},
                             Caso_Continuo{false, 0.8, 5, 12, 0.4, 8},
                             Caso_Continuo{false, 1.2, 60, 3, 6, 20},
                             Caso_Continuo{true, 0.01, 0, 6, 4, 60},
                             Caso_Continuo{true, 0.05, 0, 2, 1.5, 30}));

// The cancelled case in closed form as a check of the check.
TEST(Margenes_Continuos, PoleZeroCancellationHasItsTextbookMargins) {
    const Continuo c{{false, 1, 30, 10, 1.5, 30}};
    EXPECT_NEAR(c.Wc(), 1.5 / 30, 1e-12);
    EXPECT_NEAR(c.W180(), Pi / 20, 1e-9);
    EXPECT_NEAR(1 / std::abs(c.L(c.W180())), (Pi / 20) * 30 / 1.5, 1e-9);
}

// --- Stability --------------------------------------------------------------

struct Caso_Estabilidad {
    Modelo_Proceso Modelo;
    double Banda;
    bool Accion;
    bool Estable;
};

class Estabilidad : public ::testing::TestWithParam<Caso_Estabilidad> {};

TEST_P(Estabilidad, TheNyquistCountTellsStableFromUnstable) {
    const Caso_Estabilidad k = GetParam();
    const Margenes m = Calcula_Margenes({k.Modelo, 100, Algoritmo_Pid::Posicional, k.Banda, 0.5, 0, 10, k.Accion});
    EXPECT_EQ(m.Estable, k.Estable);
    EXPECT_EQ(m.Polos_Inestables > 0, !k.Estable);
    if (m.Estable) {
        EXPECT_GT(*m.Ganancia, 1);
        EXPECT_GT(*m.Fase, 0);
    } else {
        EXPECT_TRUE(std::isinf(Ms_Sintonia(k.Modelo, 100, Algoritmo_Pid::Posicional, k.Banda, 0.5, 0, k.Accion)));
    }
}

INSTANTIATE_TEST_SUITE_P(Lazos, Estabilidad,
                         ::testing::Values(Caso_Estabilidad{Primer_Orden(1, 30, 10.8), 300, false, true},
                                           Caso_Estabilidad{Primer_Orden(1, 30, 10.8), 20, false, false},
                                           // The wrong action runs away whatever the band.
                                           Caso_Estabilidad{Primer_Orden(1, 30, 10.8), 300, true, false},
                                           Caso_Estabilidad{Primer_Orden(-1, 30, 10.8), 300, true, true},
                                           Caso_Estabilidad{Integrador(0.01, 5), 200, false, true},
                                           Caso_Estabilidad{Integrador(0.01, 5), 2, false, false}));

// --- The gain margin against the simulated exercise 6 ---------------------

// Exercise 6 at rest at output 50 % (measurement 55), under `algoritmo`.
std::unique_ptr<Copia_Simulacion> Comparacion_En_Reposo(double algoritmo) {
    auto c = Sesion::Crea(6);
    c->Abre();
    c->Nombres().Busca("Algoritmo")->Escribe(algoritmo);
    c->Estado().TIC2001.Salida = 50;
    for (int k = 0; k < 3000; ++k) c->Ciclo();
    return c;
}

struct Oscilacion {
    double Razon;    // peak-to-peak over the last periods / over earlier ones
    double Periodo;  // s
};

// The loop closed with band `banda` after a set-point kick of 1: how the
// oscillation grows or dies from one 200 s window to the next (early, before
// a growing one reaches the output's limits), and its period from the
// upward mean crossings.
Oscilacion Oscila(double algoritmo, double banda, double reajuste, double avance) {
    auto c = Comparacion_En_Reposo(algoritmo);
    Controlador& k = c->Estado().TIC2001;
    k.Banda_Proporcional = banda;
    k.Tiempo_Reajuste = reajuste;
    k.Tiempo_Avance = avance;
    k.Consigna = c->Estado().Comparacion.Medida_Proceso;
    c->Nombres().Busca("C1001.Automatico")->Escribe(1);
    k.Consigna += 1;
    std::vector<double> y;
    for (int i = 0; i < 3000; ++i) {
        c->Ciclo();
        y.push_back(c->Estado().Comparacion.Medida_Proceso);
    }
    const auto pp = [&](std::size_t a, std::size_t b) {
        const auto [mn, mx] = std::minmax_element(y.begin() + static_cast<std::ptrdiff_t>(a),
                                                  y.begin() + static_cast<std::ptrdiff_t>(b));
        return *mx - *mn;
    };
    std::vector<std::size_t> cruces;
    double media = 0;
    for (std::size_t i = 1000; i < y.size(); ++i) media += y[i];
    media /= static_cast<double>(y.size() - 1000);
    for (std::size_t i = 1001; i < y.size(); ++i) {
        if (y[i - 1] < media && y[i] >= media) cruces.push_back(i);
    }
    const double periodo = cruces.size() > 1
                               ? 0.2 * static_cast<double>(cruces.back() - cruces.front()) /
                                     static_cast<double>(cruces.size() - 1)
                               : 0;
    return {pp(2000, 3000) / pp(1000, 2000), periodo};
}

struct Caso_Limite {
    double Algoritmo;  // 1 incremental, 2 positional, 3 interacting
    double Banda, Reajuste, Avance;
};

class Limite_Simulado : public ::testing::TestWithParam<Caso_Limite> {};

// The gain scaled by the gain margin brings the loop to the edge: 5 % below
// it the oscillation dies, 5 % above it grows, and it runs at w180.
TEST_P(Limite_Simulado, TheGainMarginIsTheSimulatedStabilityLimit) {
    const Caso_Limite k = GetParam();
    const double T = 0.2;
    const Modelo_Proceso m = Primer_Orden(1, -T / std::log(1 - 1.0 / 150), 54 * T);
    const Algoritmo_Pid a = k.Algoritmo == 1   ? Algoritmo_Pid::Incremental
                            : k.Algoritmo == 2 ? Algoritmo_Pid::Posicional
                                               : Algoritmo_Pid::Interactivo;
    const Margenes r = Calcula_Margenes({m, 100, a, k.Banda, k.Reajuste, k.Avance, 10, false});
    ASSERT_TRUE(r.Estable);
    ASSERT_TRUE(r.Ganancia && r.W180);
    const double limite = k.Banda / *r.Ganancia;
    const Oscilacion abajo = Oscila(k.Algoritmo, limite * 1.05, k.Reajuste, k.Avance);
    const Oscilacion justo = Oscila(k.Algoritmo, limite, k.Reajuste, k.Avance);
    const Oscilacion arriba = Oscila(k.Algoritmo, limite / 1.05, k.Reajuste, k.Avance);
    EXPECT_LT(abajo.Razon, 0.9);
    EXPECT_GT(arriba.Razon, 1.1);
    EXPECT_NEAR(justo.Razon, 1, 0.03);
    const double periodo = 2 * Pi / *r.W180;
    EXPECT_NEAR(justo.Periodo, periodo, 0.05 * periodo);
}

INSTANTIATE_TEST_SUITE_P(Comparacion, Limite_Simulado,
                         ::testing::Values(Caso_Limite{3, 300, 0.5, 0}, Caso_Limite{2, 300, 0.5, 0.1},
                                           Caso_Limite{3, 200, 1, 0.1}, Caso_Limite{1, 250, 0.4, 0.05}));

}  // namespace
}  // namespace talvek
