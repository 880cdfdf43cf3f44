// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/level/model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../ayudas.h"
#include "model/ciclo.h"
#include "model/comun/alarmas.h"

namespace talvek {
namespace {

// Each test gets a fresh prueba::Programa, exercise and recording consumer. SetUp opens the
// exercise before the body runs, so the plant values a test sets are set on an exercise that is
// already open.
class Nivel : public ::testing::Test {
protected:
    void SetUp() override { Abre_Ejercicio(prog.estado, e, c); }
    // Each scan goes through Ejecuta_Ciclo, which hands its samples to c. An n of zero or less
    // runs nothing.
    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) Ejecuta_Ciclo(e, c);
    }
    Planta_Nivel& p() { return prog.estado.Nivel; }
    Controlador& lic() { return prog.estado.LIC1001; }

    prueba::Programa prog;
    // e is built from prog.estado, so prog must stay declared before e: members are initialised in
    // declaration order.
    Ejercicio_Nivel e{prog.estado};
    prueba::Consumidor_Registro c;
};

TEST_F(Nivel, RestsAtHalfWithoutAction) {
    Ciclos(300);
    EXPECT_EQ(p().LT1001, 50);
    // This is exact double equality: the level has to rest on 0.5 itself, not merely near it.
    EXPECT_EQ(p().Nivel, 0.5);
    EXPECT_EQ(lic().Salida, 0);
    // The 55 in the last history row is the set point that InitialisationKeepsTheKeptValues
    // expects Inicializa to give.
    EXPECT_EQ(c.historia.back(), (std::array<double, 4>{50, 55, 0, 0}));
}

TEST_F(Nivel, FullValveGivesItsFlowAndTheLevelRisesAtTheExpectedRate) {
    p().Altura_Util = 100;  // room to rise without reaching the top
    lic().Salida = 100;
    Ciclos(300);
    // Traced: sqrt(5) = 2.23607, times 50 is 111.80, over 1.16 is 96.38. The next check pins the
    // formula itself, so a slip in it fails before the plant is checked.
    const double esperado = 50 * std::sqrt(5.0) / 1.16;
    EXPECT_NEAR(esperado, 96.38, 0.005);
    EXPECT_NEAR(p().Caudal_Valvula, esperado, 0.002);
    // One more scan after the 300 measures the rise of the level in a single scan.
    const double antes = p().Nivel;
    Ciclos(1);
    EXPECT_NEAR(p().Nivel - antes, 0.0273, 0.00005);
}

// Linea_Entrada alone recomputes the inlet flows without a whole scan. At 2 % the equal-percentage
// law gives exactly 0; at 100 % it agrees with the linear law to a ratio of 0.99998.
TEST_F(Nivel, EqualPercentageCharacteristic) {
    p().Caracteristica_Iso = true;
    p().Apertura_Valvula = 2;
    e.Linea_Entrada();
    EXPECT_EQ(p().Caudal_Valvula, 0);
    p().Apertura_Valvula = 100;
    e.Linea_Entrada();
    const double iso = p().Caudal_Valvula;
    p().Caracteristica_Iso = false;
    e.Linea_Entrada();
    EXPECT_NEAR(iso / p().Caudal_Valvula, 0.99998, 0.000005);
}

TEST_F(Nivel, NoPressureDropNoInflow) {
    // With equal pressures there is no inflow, even with valve and bypass at 80 %.
    p().Presion_2 = p().Presion_1;
    p().Apertura_Valvula = 80;
    p().Apertura_Bypass = 80;
    e.Linea_Entrada();
    EXPECT_EQ(p().Caudal_Entrada, 0);
    p().Presion_2 = 9;
    e.Linea_Entrada();
    EXPECT_EQ(p().Caudal_Valvula, 0);
    EXPECT_EQ(p().Caudal_Bypass, 0);
}

// Both exercises on the tank share the law; a flow no double holds is none,
// whichever rounding the exercise keeps.
TEST(Ley_Valvula, AFlowTooLargeForADoubleIsNoFlowInEitherRounding) {
    // Both roundings of the division go through the same three calls and must give the same
    // answers.
    for (const auto d : {Division_Valvula::Por_Inverso, Division_Valvula::Directa}) {
        // With 1e308 among the arguments the flow cannot be held in a double, so both outputs must
        // come back as 0.
        const Caudales_Valvula iso = Ley_Valvula(50, true, 1e6, 1e308, 1e6, 7, 2, d);
        EXPECT_EQ(iso.Valvula, 0);
        EXPECT_EQ(iso.Bypass, 0);
        const Caudales_Valvula lin = Ley_Valvula(50, false, 100, 0, 0, 7, 2, d);
        // The sqrt(5) matches the difference 7 − 2 of the sixth and seventh arguments. With those
        // two equal, as in the next call, the valve gives 0.
        EXPECT_NEAR(lin.Valvula, 50 * std::sqrt(5.0) / 1.16, 1e-12);
        EXPECT_EQ(Ley_Valvula(50, false, 100, 10, 100, 2, 2, d).Valvula, 0);
    }
}

// FT1001 is clipped to its range of 50, while Caudal_Entrada keeps the full flow of about 96.38.
TEST_F(Nivel, InletTransmitterCutToItsRangeWhileTheTankGetsTheWholeFlow) {
    p().Rango_FT1001 = 50;
    p().Apertura_Valvula = 100;
    e.Linea_Entrada();
    EXPECT_EQ(p().FT1001, 50);
    EXPECT_GT(p().Caudal_Entrada, 96);
}

// A pump at full speed drains the tank. Delivery stops at a reading of 1 and starts again only
// above 10.
TEST_F(Nivel, PumpCutsOutAtOnePercentAndWaitsForTen) {
    p().Bomba_Marcha = true;
    p().Velocidad_Bomba = 100;
    Ciclos(50);
    EXPECT_GT(p().Caudal_Salida, 50);
    EXPECT_TRUE(p().Bomba_Aspirando);
    // The guard bounds the drain loop at 10000 scans in case the reading never falls to 1.
    int guarda = 0;
    while (p().LT1001 > 1 && ++guarda < 10000) Ciclos(1);
    // One more scan is needed before the cut-out shows in the flow and in the suction flag.
    Ciclos(1);
    EXPECT_EQ(p().Caudal_Salida, 0);
    EXPECT_FALSE(p().Bomba_Aspirando);

    p().Nivel = 0.05;  // 5 %: between the thresholds, still stopped
    Ciclos(20);
    EXPECT_EQ(p().Caudal_Salida, 0);
    // Nivel 0.05 reads as 5, as 0.5 read as 50: with no noise set, LT1001 is the level times 100.
    EXPECT_EQ(p().LT1001, 5);
    p().Nivel = 0.15;  // above 10 %: delivers again
    Ciclos(2);
    EXPECT_GT(p().Caudal_Salida, 0);
}

// Without the raised Altura_Util of the rising test, 400 scans at full valve reach the top. There
// the level is held exactly at Altura_Util and the reading at 100.
TEST_F(Nivel, FullTankHoldsAtTheTopWithTheHighAlarm) {
    lic().Salida = 100;
    Ciclos(400);
    EXPECT_EQ(p().Nivel, p().Altura_Util);
    EXPECT_EQ(p().LT1001, 100);
    EXPECT_TRUE(p().Alarma_Nivel_Alto);
}

// This test uses a state of its own, built on a Generador_Uniforme and prog.reloj. With
// Ruido_LT1001 at 10 around a true 50, every reading stays in [45, 55), and over 5000 scans both
// ends come within 0.5 of those edges.
TEST_F(Nivel, NoiseStaysWithinItsBand) {
    Generador_Uniforme azar;
    Estado_Programa estado(azar, prog.reloj);
    Ejercicio_Nivel ej(estado);
    Abre_Ejercicio(estado, ej, c);
    estado.Nivel.Ruido_LT1001 = 10;
    double menor = 100, mayor = 0;
    for (int i = 0; i < 5000; ++i) {
        Ejecuta_Ciclo(ej, c);
        menor = std::min(menor, estado.Nivel.LT1001);
        mayor = std::max(mayor, estado.Nivel.LT1001);
    }
    EXPECT_GE(menor, 45);
    EXPECT_LT(mayor, 55);
    EXPECT_LT(menor, 45.5);
    EXPECT_GT(mayor, 54.5);
}

// Estado_Alarma is 2 while an alarm is new, 1 once it is acknowledged and 0 with no lines left. At
// 2 the lamp changes between checks; at 1 it stays lit.
TEST_F(Nivel, AlarmListAndLamp) {
    Ciclos(5);
    ASSERT_EQ(Textos_Alarmas(e.Alarmas().Lineas), (std::vector<std::string>{"09:05:07 LV-1001 0%"}));
    EXPECT_EQ(prog.estado.Estado_Alarma, 2);
    const bool lampara = e.Display().Lampara_Alarma;
    Ciclos(5);
    EXPECT_NE(e.Display().Lampara_Alarma, lampara) << "a new alarm blinks";
    Reconoce_Alarmas(prog.estado);
    EXPECT_EQ(prog.estado.Estado_Alarma, 1);
    Ciclos(10);
    EXPECT_TRUE(e.Display().Lampara_Alarma);

    // A level of 0.95 raises the high alarm, which then heads the list at index 0.
    p().Nivel = 0.95;
    Ciclos(5);
    EXPECT_TRUE(e.Alarmas().Lampara_Alto);
    EXPECT_EQ(Texto_Linea_Alarma(e.Alarmas().Lineas[0]), "09:05:07 Nivel Alto");
    EXPECT_EQ(prog.estado.Estado_Alarma, 1) << "a new condition does not blink again";

    // At half level with the controller output at 10, 50 scans clear every line, the alarm state
    // and the lamp.
    p().Nivel = 0.5;
    lic().Salida = 10;
    Ciclos(50);
    EXPECT_TRUE(e.Alarmas().Lineas.empty());
    EXPECT_EQ(prog.estado.Estado_Alarma, 0);
    EXPECT_FALSE(e.Display().Lampara_Alarma);
}

// Inicializa keeps the preload, tracking value, suction flag and reading it finds, but sets the
// set point to 55 and the proportional band to 400.
TEST_F(Nivel, InitialisationKeepsTheKeptValues) {
    lic().Precarga = 12;
    lic().Valor_Tracking = 34;
    p().Bomba_Aspirando = true;
    p().LT1001 = 71;
    e.Inicializa();
    EXPECT_EQ(lic().Precarga, 12);
    EXPECT_EQ(lic().Valor_Tracking, 34);
    EXPECT_TRUE(p().Bomba_Aspirando);
    EXPECT_EQ(p().LT1001, 71);
    EXPECT_EQ(lic().Consigna, 55);
    EXPECT_EQ(lic().Banda_Proporcional, 400);
}

struct Caso_Planta_Rota {
    const char* nombre;
    double diametro, altura, rango_lt, rango_ft1, rango_ft2;
};

class Planta_Rota : public Nivel, public ::testing::WithParamInterface<Caso_Planta_Rota> {};

// Each case runs 2000 scans with the pump on and the controller in automatic. The ASSERT stops at
// the first value that is not finite, and its message names the case and the scan.
TEST_P(Planta_Rota, StaysFinite) {
    const auto& k = GetParam();
    p().Diametro = k.diametro;
    p().Altura_Util = k.altura;
    p().Rango_LT1001 = k.rango_lt;
    p().Rango_FT1001 = k.rango_ft1;
    p().Rango_FT1002 = k.rango_ft2;
    p().Bomba_Marcha = true;
    p().Velocidad_Bomba = 60;
    lic().Automatico = true;
    for (int i = 0; i < 2000; ++i) {
        Ciclos(1);
        for (double v : {p().Nivel, p().LT1001, p().FT1001, p().FT1002, p().Caudal_Salida, lic().Salida,
                         lic().Realimentacion, lic().Medida_Filtrada}) {
            ASSERT_TRUE(std::isfinite(v)) << k.nombre << " scan " << i;
        }
    }
}

// The name generator takes nombre as it stands, so each name must be unique and made only of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casos, Planta_Rota,
                         ::testing::Values(Caso_Planta_Rota{"diameter0", 0, 1, 100, 100, 100},
                                           Caso_Planta_Rota{"diameterneg", -1, 1, 100, 100, 100},
                                           Caso_Planta_Rota{"height0", 0.5, 0, 100, 100, 100},
                                           Caso_Planta_Rota{"heightneg", 0.5, -2, 100, 100, 100},
                                           Caso_Planta_Rota{"ranges0", 0.5, 1, 0, 0, 0},
                                           Caso_Planta_Rota{"rangesneg", 0.5, 1, -10, -10, -10}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace talvek
