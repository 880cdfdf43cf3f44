// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/ritmo.h"

#include <gtest/gtest.h>

#include <random>

namespace talvek {
namespace {

constexpr std::int64_t ms = 1'000'000;

class Reloj_Falso final : public Reloj_Monotono {
public:
    std::int64_t Nanosegundos() override { return t; }
    std::int64_t t = 1'000 * ms;  // any origin
};

// Runs every scan due now, as the screen's pacing does; returns how many.
std::int64_t Corre(Ritmo& r) {
    std::int64_t n = r.Debidos();
    for (std::int64_t i = 0; i < n; ++i) r.Hecho();
    return n;
}

class Ritmo_Test : public ::testing::Test {
protected:
    Ritmo_Test() { ritmo.Arranca(); }
    void Avanza_ms(std::int64_t m) { reloj.t += m * ms; }
    Reloj_Falso reloj;
    Ritmo ritmo{reloj};
};

TEST_F(Ritmo_Test, AtX1EachScanIsDueOnePeriodAfterTheOneBefore) {
    EXPECT_EQ(ritmo.Velocidad(), 1);
    EXPECT_FALSE(ritmo.Congelado());
    EXPECT_EQ(ritmo.Espera(), 200 * ms);
    Avanza_ms(199);
    EXPECT_EQ(Corre(ritmo), 0);
    Avanza_ms(1);
    EXPECT_EQ(Corre(ritmo), 1);
    EXPECT_EQ(ritmo.Espera(), 200 * ms);
    // Run 30 ms late: the next keeps its own due time, 170 ms away.
    Avanza_ms(230);
    EXPECT_EQ(Corre(ritmo), 1);
    EXPECT_EQ(ritmo.Espera(), 170 * ms);
}

TEST_F(Ritmo_Test, LateScansRunAtOnceWithoutShiftingTheLaterOnes) {
    Avanza_ms(650);  // scans due at 200, 400 and 600 ms
    EXPECT_EQ(Corre(ritmo), 3);
    EXPECT_EQ(ritmo.Espera(), 150 * ms);
    // Exactly 1 s behind is still caught up.
    Avanza_ms(150 + 1000);  // due at 800 .. 1800
    EXPECT_EQ(Corre(ritmo), 6);
}

TEST_F(Ritmo_Test, MoreThanOneSecondBehindDropsTheBacklog) {
    Avanza_ms(200 + 1001);  // the first scan is 1001 ms late
    EXPECT_EQ(Corre(ritmo), 1);
    // Pacing starts again from now.
    EXPECT_EQ(ritmo.Espera(), 200 * ms);
    Avanza_ms(200);
    EXPECT_EQ(Corre(ritmo), 1);
}

TEST_F(Ritmo_Test, ASpeedChangeRestartsThePacingFromThatMoment) {
    Avanza_ms(150);
    ASSERT_TRUE(ritmo.Pon_Velocidad(10));
    EXPECT_EQ(ritmo.Espera(), 20 * ms);
    Avanza_ms(1000);
    EXPECT_EQ(Corre(ritmo), 50);
    // Choosing the speed it already has changes nothing.
    Avanza_ms(10);
    ASSERT_TRUE(ritmo.Pon_Velocidad(10));
    EXPECT_EQ(ritmo.Espera(), 10 * ms);
    ASSERT_TRUE(ritmo.Pon_Velocidad(50));
    Avanza_ms(100);
    EXPECT_EQ(Corre(ritmo), 25);
    // Back to x1 from x50 does not run the scans due at x50.
    ASSERT_TRUE(ritmo.Pon_Velocidad(1));
    EXPECT_EQ(Corre(ritmo), 0);
    EXPECT_EQ(ritmo.Espera(), 200 * ms);
}

TEST_F(Ritmo_Test, OnlyTheListedSpeedsAreTaken) {
    for (int v : {3, -1, 100, 20}) {
        EXPECT_FALSE(ritmo.Pon_Velocidad(v)) << v;
        EXPECT_EQ(ritmo.Velocidad(), 1);
    }
    for (int v : Velocidades) EXPECT_TRUE(ritmo.Pon_Velocidad(v)) << v;
}

TEST_F(Ritmo_Test, FrozenNothingIsDueAndResumingStartsAPeriodLater) {
    ritmo.Congela();
    Avanza_ms(5000);
    EXPECT_EQ(Corre(ritmo), 0);
    EXPECT_EQ(ritmo.Espera(), -1);
    // A speed chosen while frozen takes effect on resuming.
    ASSERT_TRUE(ritmo.Pon_Velocidad(5));
    EXPECT_EQ(ritmo.Debidos(), 0);
    ritmo.Continua();
    EXPECT_EQ(ritmo.Espera(), 40 * ms);
    Avanza_ms(40);
    EXPECT_EQ(Corre(ritmo), 1);
    // Resuming when not frozen does not restart the pacing.
    Avanza_ms(30);
    ritmo.Continua();
    EXPECT_EQ(ritmo.Espera(), 10 * ms);
}

TEST_F(Ritmo_Test, AtMaximaEveryScanIsDueAtOnce) {
    ASSERT_TRUE(ritmo.Pon_Velocidad(Velocidad_Maxima));
    EXPECT_EQ(ritmo.Debidos(), Ritmo::Sin_Limite);
    EXPECT_EQ(ritmo.Espera(), 0);
    for (int i = 0; i < 1000; ++i) ritmo.Hecho();
    ritmo.Congela();
    EXPECT_EQ(ritmo.Debidos(), 0);
    ritmo.Continua();
    ASSERT_TRUE(ritmo.Pon_Velocidad(1));
    EXPECT_EQ(ritmo.Debidos(), 0);
    EXPECT_EQ(ritmo.Espera(), 200 * ms);
}

TEST_F(Ritmo_Test, ReopeningStartsAtX1NotFrozen) {
    ASSERT_TRUE(ritmo.Pon_Velocidad(50));
    ritmo.Congela();
    ritmo.Arranca();
    EXPECT_EQ(ritmo.Velocidad(), 1);
    EXPECT_FALSE(ritmo.Congelado());
    EXPECT_EQ(ritmo.Espera(), 200 * ms);
}

// An hour at x1 on a loaded machine: every wake-up comes up to 150 ms late,
// and now and then a scan takes 60 ms. The count does not drift.
TEST_F(Ritmo_Test, AnHourOfLateWakeUpsGivesEighteenThousandScans) {
    std::mt19937 azar(7);
    std::uniform_int_distribution<std::int64_t> tarde(0, 150 * ms), lento(0, 20);
    const std::int64_t fin = reloj.t + 3600'000 * ms;
    std::int64_t n = 0;
    while (true) {
        const std::int64_t e = ritmo.Espera();
        if (reloj.t + e > fin) break;
        reloj.t += e + tarde(azar);
        for (std::int64_t d = ritmo.Debidos(); d > 0; --d) {
            ritmo.Hecho();
            ++n;
            if (lento(azar) == 0) reloj.t += 60 * ms;
        }
    }
    EXPECT_NEAR(static_cast<double>(n), 18000, 1);
}

TEST(Texto_Tiempo_Simulado, HoursMinutesSeconds) {
    const struct {
        std::int64_t ciclos;
        const char* texto;
    } casos[] = {{0, "0:00:00"},       {4, "0:00:00"},          {5, "0:00:01"},          {300, "0:01:00"},
                 {18000, "1:00:00"},   {5 * 35999, "9:59:59"}, {5 * 360059, "100:00:59"}, {-5, "0:00:00"}};
    for (const auto& c : casos) EXPECT_EQ(Texto_Tiempo_Simulado(c.ciclos), c.texto) << c.ciclos;
}

class Reloj_Fijo final : public Reloj {
public:
    Fecha_Hora Ahora() override { return f; }
    Fecha_Hora f{2026, 5, 4, 3, 2, 1};
};

TEST(Reloj_Simulacion, ReadsTheOpeningMomentPlusTheSimulatedTime) {
    Reloj_Fijo real;
    Reloj_Simulacion r(real);
    // Before an exercise opens: the real clock.
    EXPECT_EQ(Texto_Hora(r.Ahora()), "03:02:01");
    r.Abre({2024, 2, 28, 23, 59, 59}, 900);
    EXPECT_EQ(r.Ahora().Segundo, 59);
    r.Pon_Ciclos(1);  // 59.9 + 0.2 s
    Fecha_Hora f = r.Ahora();
    EXPECT_EQ((std::array{f.Anio, f.Mes, f.Dia, f.Hora, f.Minuto, f.Segundo}), (std::array{2024, 2, 29, 0, 0, 0}));
    // A simulated day and an hour later, past the month's end.
    r.Pon_Ciclos(5 * (86400 + 3600));
    f = r.Ahora();
    EXPECT_EQ((std::array{f.Anio, f.Mes, f.Dia, f.Hora, f.Minuto, f.Segundo}), (std::array{2024, 3, 1, 0, 59, 59}));
    // The real clock moving does not move it.
    real.f.Hora = 9;
    EXPECT_EQ(r.Ahora().Hora, 0);
}

TEST(Reloj_Simulacion, StampsNeverGoBackwardsWhenTheRunIsPutBackOrAnotherExerciseOpens) {
    Reloj_Fijo real;
    Reloj_Simulacion r(real);
    r.Abre({2024, 5, 1, 20, 0, 0}, 0);
    r.Pon_Ciclos(5 * 352);  // 20:05:52
    EXPECT_EQ(Texto_Hora(r.Ahora()), "20:05:52");
    // Back to a situation at 0:02:31: the next scans stamp after 20:05:52.
    r.Vuelve_A(5 * 151);
    std::string antes = "20:05:52";
    for (int k = 1; k <= 4; ++k) {
        r.Pon_Ciclos(5 * (151 + k));
        const std::string t = Texto_Hora(r.Ahora());
        EXPECT_GT(t, antes);
        antes = t;
    }
    EXPECT_EQ(antes, "20:05:57");
    // An exercise opened at a real time before the latest stamp follows it.
    r.Abre({2024, 5, 1, 20, 1, 0}, 0);
    r.Pon_Ciclos(1);
    EXPECT_EQ(Texto_Hora(r.Ahora()), "20:05:58");
}

}  // namespace
}  // namespace talvek
