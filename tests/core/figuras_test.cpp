// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/figuras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <random>

namespace talvek {
namespace {

constexpr double T = 0.2;

// Feeds one scan at rest (r = 0, y = 0), then the set point 1 and y(t) for
// `segundos`; returns the figures of the step's span.
Figuras Escalon(const std::function<double(double)>& y, double segundos, Ajustes_Figuras a = {}) {
    Medidor_Figuras m(a);
    m.Actualiza(0, 0, 0);
    const auto n = static_cast<int>(std::lround(segundos / T));
    for (int k = 0; k <= n; ++k) m.Actualiza(y(k * T), 1, 0);
    return m.Lee();
}

double Primer_Orden(double t) { return 1 - std::exp(-t / 10); }

constexpr double Zeta = 0.3;
double Segundo_Orden(double t) {
    const double wd = std::sqrt(1 - Zeta * Zeta);
    return 1 - std::exp(-Zeta * t) * (std::cos(wd * t) + Zeta / wd * std::sin(wd * t));
}

// The last time |y - 1| > band, found on a fine grid.
double Establecimiento_Fino(const std::function<double(double)>& y, double hasta, double banda) {
    double ultimo = 0;
    for (double t = 0; t <= hasta; t += 1e-4) {
        if (std::fabs(y(t) - 1) > banda) ultimo = t;
    }
    return ultimo;
}

// The first time y reaches `nivel`, found on a fine grid.
double Cruce_Fino(const std::function<double(double)>& y, double nivel) {
    double t = 0;
    while (y(t) < nivel) t += 1e-5;
    return t;
}

double Subida_Fina(const std::function<double(double)>& y) { return Cruce_Fino(y, 0.9) - Cruce_Fino(y, 0.1); }

struct Esperado {
    const char* nombre;
    std::function<double(double)> y;
    double segundos;
    double iae, ise, itae;  // NaN: not checked
    std::optional<double> subida, sobreimpulso, pico, establecimiento, decaimiento;
};

class Figuras_Escalon : public ::testing::TestWithParam<Esperado> {};

TEST_P(Figuras_Escalon, MatchClosedFormResponses) {
    const Esperado& c = GetParam();
    const Figuras f = Escalon(c.y, c.segundos);
    ASSERT_TRUE(f.Es_Escalon);
    const auto cerca = [](double v, double ref, double rel) { EXPECT_NEAR(v, ref, rel * std::fabs(ref) + 1e-9); };
    if (!std::isnan(c.iae)) cerca(f.IAE, c.iae, 1e-3);
    if (!std::isnan(c.ise)) cerca(f.ISE, c.ise, 1e-3);
    if (!std::isnan(c.itae)) cerca(f.ITAE, c.itae, 1e-3);
    const auto compara = [&](const std::optional<double>& v, const std::optional<double>& ref, double tol,
                             const char* que) {
        ASSERT_EQ(v.has_value(), ref.has_value()) << que;
        if (ref) {
            EXPECT_NEAR(*v, *ref, tol) << que;
        }
    };
    compara(f.Tiempo_Subida, c.subida, 0.02, "rise");
    compara(f.Sobreimpulso, c.sobreimpulso, 0.1, "overshoot");
    compara(f.Tiempo_Pico, c.pico, 0.02, "peak");
    compara(f.Tiempo_Establecimiento, c.establecimiento, 0.02, "settling");
    compara(f.Razon_Decaimiento, c.decaimiento, 0.01, "decay");
}

const double wd = std::sqrt(1 - Zeta * Zeta);
const double OS = std::exp(-Zeta * std::numbers::pi / wd);
const double NaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Respuestas, Figuras_Escalon,
    ::testing::Values(
        // First order, tau 10 s: IAE = tau, ISE = tau/2, ITAE = tau^2,
        // rise tau ln 9, settling tau ln 50, never above the set point.
        Esperado{"first order", Primer_Orden, 400, 10, 5, 100, 10 * std::log(9.0), 0.0, std::nullopt,
                 10 * std::log(50.0), std::nullopt},
        // Underdamped second order, wn 1, zeta 0.3: overshoot exp(-zeta pi /
        // sqrt(1 - zeta^2)), peak at pi / wd, decay ratio overshoot^2.
        Esperado{"second order", Segundo_Orden, 60, NaN, NaN, NaN, Subida_Fina(Segundo_Orden), 100 * OS, std::numbers::pi / wd,
                 Establecimiento_Fino(Segundo_Orden, 60, 0.02), OS * OS},
        // Sustained oscillation: peaks, but it never settles and never decays.
        Esperado{"undamped", [](double s) { return 1 - std::cos(s); }, 60, NaN, NaN, NaN,
                 std::acos(0.1) - std::acos(0.9), 100.0,
                 std::numbers::pi, std::nullopt, 1.0}),
    [](const auto& caso) {
        std::string n = caso.param.nombre;
        for (char& ch : n) if (ch == ' ') ch = '_';
        return n;
    });

TEST(Medidor_Figuras, RampErrorIntegratesInClosedForm) {
    // e = a t with a fixed set point, u = c t: IAE = a t^2 / 2, ISE =
    // a^2 t^3 / 3, ITAE = a t^3 / 3, travel = c t, no reversal.
    const double a = 0.5, c = 2, fin = 100;
    Medidor_Figuras m;
    for (int k = 0; k <= 500; ++k) m.Actualiza(-a * k * T, 0, c * k * T);
    const Figuras f = m.Lee();
    EXPECT_FALSE(f.Es_Escalon);
    EXPECT_NEAR(f.IAE, a * fin * fin / 2, 1e-9);
    EXPECT_NEAR(f.ISE, a * a * fin * fin * fin / 3, 1e-3 * a * a * fin * fin * fin / 3);
    EXPECT_NEAR(f.ITAE, a * fin * fin * fin / 3, 1e-3 * a * fin * fin * fin / 3);
    EXPECT_NEAR(f.Recorrido, c * fin, 1e-9);
    EXPECT_EQ(f.Inversiones, 0);
    EXPECT_FALSE(f.Tiempo_Subida);
    EXPECT_DOUBLE_EQ(*f.Error_Remanente, a * fin);
}

TEST(Medidor_Figuras, NoiseGivesItsExpectedFigures) {
    // y = r + U(-h, h): E|e| = h/2, E e^2 = h^2/3. u iid U(0, 1): E|du| = 1/3
    // and, with no dead band, two scans in three are a turning point.
    std::mt19937_64 g(7);
    std::uniform_real_distribution<double> U(0, 1);
    const double h = 2;
    const int n = 200000;
    Medidor_Figuras m({.Zona_Muerta = 0});
    for (int k = 0; k <= n; ++k) m.Actualiza(50 + h * (2 * U(g) - 1), 50, U(g));
    const Figuras f = m.Lee();
    const double t = n * T;
    EXPECT_NEAR(f.IAE / t, h / 2, 0.01);
    EXPECT_NEAR(f.ISE / t, h * h / 3, 0.02);
    EXPECT_NEAR(f.Recorrido / n, 1.0 / 3, 0.005);
    EXPECT_NEAR(static_cast<double>(f.Inversiones) / n, 2.0 / 3, 0.005);
}

TEST(Medidor_Figuras, SetPointChangeOpensANewSpan) {
    Medidor_Figuras m;
    EXPECT_FALSE(m.Actualiza(0, 0, 0));
    EXPECT_TRUE(m.Actualiza(0, 1, 0));
    for (int k = 0; k < 10; ++k) EXPECT_FALSE(m.Actualiza(0, 1, 0));
    EXPECT_GT(m.Lee().IAE, 0);
    EXPECT_TRUE(m.Actualiza(0.5, 2, 0));
    const Figuras f = m.Lee();
    EXPECT_EQ(f.IAE, 0);
    EXPECT_EQ(f.Inicio, 0.5);
    EXPECT_EQ(f.Consigna_Final, 2);
    EXPECT_TRUE(f.Es_Escalon);

    // With new spans off, the whole run is one span.
    Medidor_Figuras todo({.Nuevo_Tramo_Con_Consigna = false});
    todo.Actualiza(0, 0, 0);
    for (int k = 0; k < 10; ++k) EXPECT_FALSE(todo.Actualiza(0, k, 0));
    EXPECT_FALSE(todo.Lee().Es_Escalon);
    EXPECT_NEAR(todo.Lee().IAE, 40.5 * T, 1e-12);
}

TEST(Medidor_Figuras, AStepOfZeroHasNoStepFigures) {
    Medidor_Figuras m({.Umbral_Consigna = 0.01});
    m.Actualiza(5, 5, 0);
    m.Actualiza(5, 5.005, 0);  // below the threshold: no new span
    for (int k = 0; k < 100; ++k) m.Actualiza(5 + 0.01 * std::sin(k), 5.005, 0);
    const Figuras f = m.Lee();
    EXPECT_FALSE(f.Es_Escalon);
    EXPECT_FALSE(f.Sobreimpulso);
    EXPECT_FALSE(f.Tiempo_Establecimiento);
    EXPECT_FALSE(f.Razon_Decaimiento);
}

TEST(Medidor_Figuras, SettlingBandIsConfigurable) {
    const Figuras f = Escalon(Primer_Orden, 400, {.Banda = 0.05});
    EXPECT_NEAR(*f.Tiempo_Establecimiento, 10 * std::log(20.0), 0.02);
}

// One recording read with any band gives that band's settling time, and
// the overshoot of a response that only entered a wide band.
TEST(Medidor_Figuras, ARecordingIsReadWithAnySettlingBand) {
    Medidor_Figuras m;
    m.Actualiza(0, 0, 0);
    for (int k = 0; k <= 300; ++k) m.Actualiza(Segundo_Orden(k * T), 1, 0);
    for (double banda : {0.005, 0.01, 0.02, 0.05, 0.1, 0.3}) {
        const Figuras f = m.Lee(banda);
        ASSERT_TRUE(f.Tiempo_Establecimiento) << banda;
        EXPECT_NEAR(*f.Tiempo_Establecimiento, Establecimiento_Fino(Segundo_Orden, 60, banda), 0.02) << banda;
    }
    EXPECT_EQ(m.Lee().Tiempo_Establecimiento, m.Lee(0.02).Tiempo_Establecimiento);

    // A first order stopped at x = 0.97: settled and with an overshoot (0)
    // in a 5 % band, neither in the 2 % one.
    Medidor_Figuras p;
    p.Actualiza(0, 0, 0);
    for (int k = 0; Primer_Orden(k * T) < 0.97; ++k) p.Actualiza(Primer_Orden(k * T), 1, 0);
    EXPECT_NEAR(*p.Lee(0.05).Tiempo_Establecimiento, 10 * std::log(20.0), 0.02);
    EXPECT_EQ(*p.Lee(0.05).Sobreimpulso, 0);
    EXPECT_FALSE(p.Lee(0.02).Tiempo_Establecimiento);
    EXPECT_FALSE(p.Lee(0.02).Sobreimpulso);
}

// The peak time needs a peak above the noise: measurement noise around a
// response that never overshoots gives none, a real overshoot under the
// same noise keeps its time.
TEST(Medidor_Figuras, PeakTimeOnlyForAnOvershootBeyondTheNoise) {
    struct Caso {
        const char* nombre;
        std::function<double(double)> y;
        std::optional<double> pico;
    };
    for (const Caso& c : {Caso{"first order", Primer_Orden, std::nullopt},
                          Caso{"second order", Segundo_Orden, std::numbers::pi / wd}}) {
        std::mt19937_64 g(11);
        std::uniform_real_distribution<double> U(-0.02, 0.02);
        Medidor_Figuras m;
        m.Actualiza(0, 0, 0);
        for (int k = 0; k <= 400 * 5; ++k) m.Actualiza(c.y(k * T) + U(g), 1, 0);
        const Figuras f = m.Lee();
        ASSERT_TRUE(f.Sobreimpulso) << c.nombre;
        ASSERT_EQ(f.Tiempo_Pico.has_value(), c.pico.has_value()) << c.nombre;
        if (c.pico) {
            EXPECT_NEAR(*f.Tiempo_Pico, *c.pico, 0.4) << c.nombre;
        }
    }
}

// Reversals count turns beyond the dead band (0.5 % of output): rounding
// wiggles on a smooth output count none; a 2 % triangle counts every turn;
// a 0.4 % one none.
TEST(Medidor_Figuras, OutputReversalsHaveADeadBand) {
    const auto triangulo = [](double amplitud) {
        return [amplitud](double t) {
            const double f = std::fmod(t, 20) / 10;
            return 50 + amplitud * (f <= 1 ? f : 2 - f);
        };
    };
    struct Caso {
        const char* nombre;
        std::function<double(int)> u;
        std::int64_t inversiones;
    };
    for (const Caso& c :
         {Caso{"smooth", [](int k) { return 50 + 10 * (1 - std::exp(-k * T / 20)) + (k % 2 ? 1e-12 : -1e-12); }, 0},
          Caso{"triangle 2 %", [&](int k) { return triangulo(2)(k * T); }, 9},
          Caso{"triangle 0.4 %", [&](int k) { return triangulo(0.4)(k * T); }, 0}}) {
        Medidor_Figuras m;
        for (int k = 0; k <= 500; ++k) m.Actualiza(50, 50, c.u(k));
        EXPECT_EQ(m.Lee().Inversiones, c.inversiones) << c.nombre;
    }
}

TEST(Medidor_Figuras, NonFiniteScansAreSkipped) {
    Medidor_Figuras m;
    m.Actualiza(0, 0, 0);
    m.Actualiza(0, 1, 0);
    m.Actualiza(std::numeric_limits<double>::quiet_NaN(), 1, 0);
    m.Actualiza(0, std::numeric_limits<double>::infinity(), 0);
    m.Actualiza(0.5, 1, 0);
    const Figuras f = m.Lee();
    EXPECT_TRUE(std::isfinite(f.IAE));
    EXPECT_DOUBLE_EQ(f.Duracion, T);
    EXPECT_DOUBLE_EQ(f.IAE, T * (1 + 0.5) / 2);
}

}  // namespace
}  // namespace talvek
