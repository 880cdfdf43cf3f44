// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reactor/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../ayudas.h"
#include "model/ciclo.h"

namespace talvek {
namespace {

// 80 + 51 + 20 + 51 + 51 = 253, the tick at which StepTimings finds step 6: filling to level 80,
// then steps 2 to 5 in turn.
constexpr int Hasta_Calentamiento = 80 + 51 + 20 + 51 + 51;  // ticks from "Iniciar proceso" to heating

class Reactor : public ::testing::Test {
protected:
    void SetUp() override { Abre_Ejercicio(prog.estado, e, c); }
    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) Ejecuta_Ciclo(e, c);
    }
    // Runs until the step is `paso`, at most `tope` ticks; returns the ticks run.
    int Hasta_Paso(std::int16_t paso, int tope) {
        // When the step is never reached, this returns tope, so a caller that compares with an
        // exact count sees the failure.
        int n = 0;
        while (p().Paso_Actual != paso && n < tope) {
            Ciclos(1);
            ++n;
        }
        return n;
    }
    // Heating, with "Catalizador" just enabled.
    void Calienta_Hasta_Catalizador() {
        e.Iniciar_Proceso();
        Ciclos(Hasta_Calentamiento);
        ASSERT_EQ(p().Paso_Actual, 6);
        // Step 6 is reached exactly at Hasta_Calentamiento ticks. The wait for the catalyst button
        // after that is bounded at 5000 ticks.
        int n = 0;
        while (!s().Catalizador_Habilitado && ++n < 5000) Ciclos(1);
        ASSERT_TRUE(s().Catalizador_Habilitado);
    }
    // Holds the reactor at temperature t from the next tick on.
    void Fija_Temperatura(double t) {
        // Heat content and both delay lines are set to t, so TT1001 reads t at once. Every heat
        // source and loss is zeroed so nothing moves it. The check that the line settles at
        // exactly 100 relies on this.
        p().Contenido_Calor = t;
        Llena_Retardo(p().Linea_Temperatura, t);
        Llena_Retardo(p().Linea_Calor, 0);
        p().Caudal_Vapor = p().Caudal_Agua = 0;
        p().Bloqueo_Vapor = p().Bloqueo_Agua = false;
        p().Calor_Reaccion = 0;
        p().Coeficiente_Perdidas = 0;
    }
    Planta_Reactor& p() { return prog.estado.Reactor; }
    Controlador& tic() { return prog.estado.TIC2001; }
    const Display_Reactor& s() const { return e.Display(); }

    prueba::Programa prog;
    Ejercicio_Reactor e{prog.estado};
    prueba::Consumidor_Registro c;
};

// True only when all seven lamps are red.
bool Todas_Rojas(const Lamparas_Reactor& l) {
    for (auto k : {l.Producto_Final, l.Bloqueo_Agua, l.Producto_Inicial, l.Bloqueo_Vapor, l.Reactivo, l.Catalizador,
                   l.Agitador}) {
        if (k != Color_Reactor::Rojo) return false;
    }
    return true;
}

TEST_F(Reactor, OpensStoppedAtFullOutputWithNoSteam) {
    EXPECT_EQ(p().Paso_Actual, 0);
    // Opening leaves step 0, a blank countdown, an empty gauge and the liquid top at 250.
    EXPECT_EQ(s().Texto_Paso, "Sistema parado");
    EXPECT_EQ(s().Cuenta_Atras, " ");
    EXPECT_EQ(s().Progreso, 0);
    EXPECT_EQ(s().Cima_Liquido, 250);
    EXPECT_TRUE(s().Iniciar_Habilitado);
    EXPECT_FALSE(s().Catalizador_Habilitado);
    EXPECT_TRUE(s().Situacion_Habilitado);
    EXPECT_FALSE(s().Camisa_Solida);
    EXPECT_TRUE(Todas_Rojas(e.Lamparas()));
    EXPECT_EQ(tic().Rango, 300);
    EXPECT_EQ(tic().Banda_Proporcional, 80);
    EXPECT_EQ(tic().Tiempo_Reajuste, 5);
    EXPECT_EQ(tic().Precarga, 100);
    EXPECT_TRUE(tic().Automatico);
    EXPECT_FALSE(tic().Accion);

    Ciclos(200);
    EXPECT_EQ(p().TT1001, 25);
    EXPECT_EQ(tic().Salida, 100);
    EXPECT_EQ(s().Texto_TICV_A, "100 %");
    EXPECT_EQ(s().Texto_TICV_B, "0 %");
    EXPECT_EQ(p().Caudal_Vapor, 0);
    EXPECT_EQ(s().Lampara_Salida, Color_Reactor::Rojo);
    EXPECT_EQ(s().Color_Camisa, Color_Reactor::Gris);
    EXPECT_EQ(s().Hora, "09:05:07");
    EXPECT_EQ(e.Forma_Plumas().Escala, (std::array<double, 4>{300, 300, 100, 100}));
    // The 160 is the set point that InitialSituationFromAnyStep expects after Situacion_Inicial.
    EXPECT_EQ(c.historia.back(), (std::array<double, 4>{25, 160, 100, 0}));
    // The trend row fits value / Escala × 2000, rounded: 25/300 × 2000 = 166.7 → 167, 160/300 ×
    // 2000 = 1066.7 → 1067, and 100/100 × 2000 = 2000.
    EXPECT_EQ(c.tendencia.back(), (std::array<std::int16_t, 4>{167, 1067, 2000, 0}));
}

// Abre_Ejercicio leaves the remote and set-point tracking flags, the reaction heat, the heat
// content and the condition counter as it found them.
TEST(Reactor_Programa, KeepsWhatItDoesNotSetAndReopensWithTheDesignScreen) {
    prueba::Programa prog;
    prog.estado.TIC2001.Remoto = true;
    prog.estado.TIC2001.Tracking_Consigna = true;
    prog.estado.Reactor.Calor_Reaccion = 5;
    prog.estado.Reactor.Contenido_Calor = 7;
    prog.estado.Reactor.Contador_Condicion = 3;
    Ejercicio_Reactor e(prog.estado);
    prueba::Consumidor_Registro c;
    Abre_Ejercicio(prog.estado, e, c);
    EXPECT_TRUE(prog.estado.TIC2001.Remoto);
    EXPECT_TRUE(prog.estado.TIC2001.Tracking_Consigna);
    EXPECT_EQ(prog.estado.Reactor.Calor_Reaccion, 5);
    EXPECT_EQ(prog.estado.Reactor.Contenido_Calor, 7);
    EXPECT_EQ(prog.estado.Reactor.Contador_Condicion, 3);

    // A screen closed in heating, "Catalizador" enabled, jacket solid:
    // opened again, it is stopped, with the button off and the jacket clear.
    e.Iniciar_Proceso();
    // One tick past Hasta_Calentamiento, so step 6 has run once and made the jacket solid.
    for (int i = 0; i < Hasta_Calentamiento + 1; ++i) Ejecuta_Ciclo(e, c);
    ASSERT_EQ(prog.estado.Reactor.Paso_Actual, 6);
    ASSERT_TRUE(e.Display().Camisa_Solida);
    Cierra_Ejercicio(prog.estado);
    // Closing and reopening returns the reactor to step 0 and 25 degrees, with the catalyst button
    // off.
    Abre_Ejercicio(prog.estado, e, c);
    EXPECT_EQ(prog.estado.Reactor.Paso_Actual, 0);
    EXPECT_FALSE(e.Display().Camisa_Solida);
    EXPECT_FALSE(e.Display().Catalizador_Habilitado);
    EXPECT_EQ(prog.estado.Reactor.TT1001, 25);
}

// The level rises 1 per tick in step 1, reaching 80 at tick 80, and stays at 80 through step 2. It
// then climbs from 80 to 100 in step 3, over ticks 131 to 151 (99 at 150), and holds at 100.
TEST_F(Reactor, StepTimings) {
    struct Caso {
        int ticks;  // since "Iniciar proceso"
        std::int16_t paso;
        double nivel;
    };
    e.Iniciar_Proceso();
    EXPECT_EQ(s().Texto_Paso, "Llenando producto inicial");
    EXPECT_EQ(e.Lamparas().Producto_Inicial, Color_Reactor::Verde);
    int hechos = 0;
    for (const auto& k : {Caso{79, 1, 79}, Caso{80, 2, 80}, Caso{130, 2, 80}, Caso{131, 3, 80}, Caso{150, 3, 99},
                          Caso{151, 4, 100}, Caso{201, 4, 100}, Caso{202, 5, 100}, Caso{252, 5, 100},
                          Caso{253, 6, 100}}) {
        // Runs only the ticks since the previous case.
        Ciclos(k.ticks - hechos);
        hechos = k.ticks;
        EXPECT_EQ(p().Paso_Actual, k.paso) << k.ticks;
        EXPECT_EQ(p().Nivel_Reactor, k.nivel) << k.ticks;
    }
    EXPECT_EQ(s().Texto_Paso, "Calentando");
    EXPECT_EQ(e.Lamparas().Bloqueo_Agua, Color_Reactor::Verde);
    EXPECT_EQ(e.Lamparas().Bloqueo_Vapor, Color_Reactor::Verde);
    EXPECT_EQ(e.Lamparas().Agitador, Color_Reactor::Verde);
    EXPECT_TRUE(s().Camisa_Solida);
}

// Countdown halves round to the even neighbour: 7.5 → 8, 6.5 → 6, 9.5 → 10, 8.5 → 8. In step 1 the
// liquid top is 250 − 0.8 × progress: 5 → 246, 80 → 186.
TEST_F(Reactor, CountdownGaugeAndLiquidWhileFillingAndAddingReagent) {
    struct Caso {
        int ticks;  // since "Iniciar proceso"
        const char* cuenta;
        std::int16_t progreso;
        double cima;
    };
    e.Iniciar_Proceso();
    int hechos = 0;
    for (const auto& k : {Caso{5, "8", 5, 246}, Caso{10, "7", 10, 242}, Caso{15, "6", 15, 238},  // 7.5 -> 8, 6.5 -> 6
                          Caso{80, "0", 80, 186},      // advanced at L = 80
                          Caso{81, "10", 80, 186},     // (50 - 1) / 5 = 9.8
                          Caso{131, "10", 80, 186},    // reagent entered, C = 0
                          Caso{132, "10", 5, 169},     // 9.5 -> 10
                          Caso{134, "8", 15, 167},     // 8.5 -> 8
                          Caso{151, "10", 0, 150}}) {  // advanced at C = 100: the gauge takes C = 0
        Ciclos(k.ticks - hechos);
        hechos = k.ticks;
        EXPECT_EQ(s().Cuenta_Atras, k.cuenta) << k.ticks;
        EXPECT_EQ(s().Progreso, k.progreso) << k.ticks;
        EXPECT_DOUBLE_EQ(s().Cima_Liquido, k.cima) << k.ticks;
    }
    // Filling and adding reagent leave the heat content at 25 and the heat line at 0.
    EXPECT_EQ(p().Contenido_Calor, 25);
    EXPECT_EQ(p().Linea_Calor.Salida_Retardo, 0);
}

// Iniciar_Proceso acts only at step 0: at step 2, and at a step 4 forced by hand, it changes
// nothing.
TEST_F(Reactor, StartOnlyFromTheStoppedState) {
    e.Iniciar_Proceso();
    Ciclos(100);
    ASSERT_EQ(p().Paso_Actual, 2);
    EXPECT_FALSE(s().Iniciar_Habilitado);
    e.Iniciar_Proceso();
    EXPECT_EQ(p().Paso_Actual, 2);
    // Even with the button enabled, a click away from step 0 does nothing.
    e.Situacion_Inicial();
    // Situacion_Inicial has just enabled the button; the step is then forced to 4 directly.
    p().Paso_Actual = 4;
    e.Iniciar_Proceso();
    EXPECT_EQ(p().Paso_Actual, 4);
}

// At step 0, pressing Catalizador does nothing. In heating, the button is enabled on the first
// tick with TT1001 within 20 of the set point. Inside that band the reaction heat climbs 20 per
// tick up to 1100; on leaving it, the heat and the condition counter drop to 0.
TEST_F(Reactor, CatalystEnabledWithinTwentyDegreesAndReactionHeatFollowsTheBand) {
    e.Catalizador();  // disabled at start
    EXPECT_EQ(p().Paso_Actual, 0);
    e.Iniciar_Proceso();
    Ciclos(Hasta_Calentamiento);
    ASSERT_EQ(p().Paso_Actual, 6);
    int n = 0;
    while (std::fabs(p().TT1001 - tic().Consigna) >= 20 && ++n < 5000) {
        EXPECT_FALSE(s().Catalizador_Habilitado);
        EXPECT_EQ(p().Calor_Reaccion, 0);
        Ciclos(1);
    }
    EXPECT_TRUE(s().Catalizador_Habilitado) << "enabled on the first tick within the band";
    EXPECT_EQ(p().Calor_Reaccion, 20);
    double antes = p().Calor_Reaccion;
    bool llego = false;
    while (std::fabs(p().TT1001 - tic().Consigna) < 20 && ++n < 5000) {
        Ciclos(1);
        // Leaving here, before the check, means the step of 20 is checked only on ticks still
        // inside the band.
        if (std::fabs(p().TT1001 - tic().Consigna) >= 20) break;
        EXPECT_EQ(p().Calor_Reaccion, antes < 1100 ? antes + 20 : antes);
        llego = llego || p().Calor_Reaccion == 1100;
        antes = p().Calor_Reaccion;
    }
    EXPECT_TRUE(llego) << "stops at reaction factor I";
    EXPECT_EQ(p().Calor_Reaccion, 0) << "out of the band";
    EXPECT_EQ(p().Contador_Condicion, 0);
    EXPECT_TRUE(s().Catalizador_Habilitado) << "stays enabled out of the band";
    EXPECT_EQ(p().Paso_Actual, 6) << "heating ends only with the button";
}

TEST_F(Reactor, CatalystStepRaisesTheReactionHeatAndLastsTwoHundredTicksAboveOneHundred) {
    // The first tick of step 7 adds 7 to 1100; after 101 ticks, 1100 + 7 × 101 = 1807, where the
    // heat stops rising. The first 1 + 100 + 98 = 199 ticks stay in step 7, and the 200th moves to
    // step 8.
    Calienta_Hasta_Catalizador();
    p().Calor_Reaccion = 1100;
    e.Catalizador();
    EXPECT_EQ(p().Paso_Actual, 7);
    EXPECT_EQ(s().Texto_Paso, "Añadiendo Catalizador");
    EXPECT_FALSE(s().Catalizador_Habilitado);
    EXPECT_EQ(e.Lamparas().Catalizador, Color_Reactor::Verde);
    EXPECT_EQ(s().Cuenta_Atras, " ");
    Ciclos(1);
    EXPECT_EQ(p().Calor_Reaccion, 1107);
    EXPECT_EQ(s().Cuenta_Atras, "40");  // (200 - 1) / 5 = 39.8
    Ciclos(100);
    EXPECT_EQ(p().Calor_Reaccion, 1807);  // above factor II it rises no more
    Ciclos(98);
    EXPECT_EQ(p().Paso_Actual, 7);
    Ciclos(1);
    EXPECT_EQ(p().Paso_Actual, 8);
    EXPECT_EQ(s().Texto_Paso, "Reacción");
    EXPECT_EQ(e.Lamparas().Catalizador, Color_Reactor::Rojo);
    EXPECT_EQ(p().Calor_Reaccion, 1807);
}

// Step 8 counts ticks above 100 degrees, and the countdown is (750 − count) / 5: 300 ticks give
// 90, a reset gives 150. From the reset, 750 more ticks above 100 reach step 9.
TEST_F(Reactor, OneTickAtOrBelowOneHundredRestartsTheReactionCount) {
    p().Tiempo_Reaccion = 750;
    Calienta_Hasta_Catalizador();
    e.Catalizador();
    ASSERT_EQ(Hasta_Paso(8, 1000), 200);
    Fija_Temperatura(150);
    Ciclos(300);
    EXPECT_EQ(p().Contador_Condicion, 300);
    EXPECT_EQ(s().Cuenta_Atras, "90");
    Fija_Temperatura(100);
    Ciclos(10);  // the line settles at exactly 100: not above
    EXPECT_EQ(p().TT1001, 100);
    EXPECT_EQ(p().Contador_Condicion, 0);
    EXPECT_EQ(s().Cuenta_Atras, "150");
    Fija_Temperatura(150);
    EXPECT_EQ(Hasta_Paso(9, 2000), 750);
    EXPECT_EQ(s().Texto_Paso, "Enfriando");
}

// The reading is limited to 0..300, the controller's range, only in steps 7 and 8; heating shows
// 350 unchanged.
TEST_F(Reactor, TemperatureCutToTheRangeOnlyInCatalystAndReaction) {
    Calienta_Hasta_Catalizador();
    Fija_Temperatura(350);
    Ciclos(1);
    EXPECT_EQ(p().TT1001, 350) << "heating does not cut";
    e.Catalizador();
    Ciclos(1);
    EXPECT_EQ(p().TT1001, 300);
    Fija_Temperatura(-5);
    Ciclos(1);
    EXPECT_EQ(p().TT1001, 0);
}

// Catalizador is pressed on the first tick it is enabled. The press changes the step before the
// tick runs, so that step's start is recorded as tick − 1. The loop ends when the step returns to
// 0 after the batch has started, or at 20000 ticks.
TEST_F(Reactor, AWholeBatchAtTheShortestReactionTime) {
    p().Tiempo_Reaccion = 750;  // 150 s, the shortest the parameters dialog accepts
    e.Iniciar_Proceso();
    std::vector<std::int16_t> pasos{1};
    std::vector<int> inicio{0};
    bool azul_al_enfriar = false, rojo_al_calentar = false;
    for (int tick = 1; tick <= 20000 && !(pasos.size() > 1 && pasos.back() == 0); ++tick) {
        if (s().Catalizador_Habilitado) {
            e.Catalizador();
            pasos.push_back(p().Paso_Actual);
            inicio.push_back(tick - 1);
        }
        Ciclos(1);
        if (p().Paso_Actual != pasos.back()) {
            pasos.push_back(p().Paso_Actual);
            inicio.push_back(tick);
        }
        // Throughout cooling and emptying, the water valve is forced full open and the override is
        // shown.
        if (p().Paso_Actual == 9 || p().Paso_Actual == 10) {
            ASSERT_EQ(p().Apertura_TICV_B, 100);
            ASSERT_EQ(s().Fondo_Forzado, Color_Reactor::Verde);
            ASSERT_TRUE(s().Linea_Forzado_Agua);
            ASSERT_FALSE(s().Linea_Salida_Agua);
        }
        // display() is called before the valve text and jacket colour are read.
        if (p().Paso_Actual == 9 && tick % 50 == 0) {
            e.display();
            EXPECT_EQ(s().Texto_TICV_B, "100 %");
            azul_al_enfriar = azul_al_enfriar || s().Color_Camisa == Color_Reactor::Azul;
        }
        if (p().Paso_Actual == 6 && tick % 50 == 0) {
            e.display();
            rojo_al_calentar = rojo_al_calentar || s().Color_Camisa == Color_Reactor::Rojo;
        }
        // The reaction step must hold TT1001 above 100 on every tick.
        if (p().Paso_Actual == 8) {
            ASSERT_GT(p().TT1001, 100);
        }
    }
    ASSERT_EQ(pasos, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
    EXPECT_EQ(inicio[1], 80);
    EXPECT_EQ(inicio[5] - inicio[4], 51) << "agitator";
    EXPECT_EQ(inicio[7] - inicio[6], 200) << "catalyst";
    EXPECT_EQ(inicio[8] - inicio[7], 750) << "reaction";
    EXPECT_EQ(inicio[10] - inicio[9], 100) << "emptying";
    EXPECT_TRUE(rojo_al_calentar);
    EXPECT_TRUE(azul_al_enfriar);

    // Back at rest by itself, ready for the next batch; the jacket stays solid.
    EXPECT_EQ(p().TT1001, 25);
    EXPECT_EQ(s().Texto_Paso, "Sistema parado");
    EXPECT_TRUE(s().Iniciar_Habilitado);
    EXPECT_TRUE(Todas_Rojas(e.Lamparas()));
    EXPECT_TRUE(s().Linea_Salida_Agua);
    EXPECT_FALSE(s().Linea_Forzado_Agua);
    EXPECT_EQ(s().Fondo_Forzado, Color_Reactor::Gris_Claro);
    EXPECT_TRUE(s().Camisa_Solida);
    EXPECT_EQ(p().Nivel_Reactor, 0);
    EXPECT_EQ(p().Calor_Reaccion, 20 + 200 * 7) << "7 per catalyst tick from 20; the restart leaves it";
    // Column 3 of the history stays 0 for the whole batch.
    for (const auto& h : c.historia) ASSERT_EQ(h[3], 0);
}

// Paso(1) from step 9 starts emptying from a full reactor. Each tick empties 1 %, so 100 ticks
// reach step 11.
TEST_F(Reactor, EmptyingAndTheReturnToRest) {
    p().Paso_Actual = 9;
    e.Paso(1);
    p().Nivel_Reactor = 100;
    p().TT1001 = 39;
    Llena_Retardo(p().Linea_Temperatura, 39);
    EXPECT_EQ(s().Texto_Paso, "Vaciando producto");
    EXPECT_EQ(e.Lamparas().Producto_Final, Color_Reactor::Verde);
    EXPECT_EQ(e.Lamparas().Agitador, Color_Reactor::Rojo);
    Ciclos(1);
    EXPECT_EQ(s().Cuenta_Atras, "99 %");
    EXPECT_EQ(s().Progreso, 1);
    EXPECT_EQ(s().Cima_Liquido, 151);
    Ciclos(99);
    EXPECT_EQ(p().Paso_Actual, 11);
    EXPECT_EQ(s().Texto_Paso, "Vaciando producto") << "step 11 keeps the caption";
    EXPECT_EQ(p().TT1001, 39) << "no heat balance while emptying";
    // Step 11 returns to rest on its own after more than 50 and fewer than 200 ticks, with TT1001
    // back at 25.
    const int n = Hasta_Paso(0, 1000);
    EXPECT_GT(n, 50);
    EXPECT_LT(n, 200);
    EXPECT_EQ(p().TT1001, 25);
}

// Split range: below an output of 50, B opens 100 − 2 × output (25 → 50). Above 50, A opens 2 ×
// (output − 50) (75 → 50, 99.89 → 99.78). The lamp is red at 0 and from 99.9 up, green in between.
// An opening of 99.78 shows as "100 %".
TEST_F(Reactor, SplitRangeAndOutputLamp) {
    struct Caso {
        double salida, a, b;
        const char *texto_a, *texto_b;
        std::int16_t lampara;
    };
    tic().Automatico = false;
    for (const auto& k : {Caso{0, 0, 100, "0 %", "100 %", Color_Reactor::Rojo},
                          Caso{25, 0, 50, "0 %", "50 %", Color_Reactor::Verde},
                          Caso{50, 0, 0, "0 %", "0 %", Color_Reactor::Verde},
                          Caso{75, 50, 0, "50 %", "0 %", Color_Reactor::Verde},
                          Caso{99.89, 99.78, 0, "100 %", "0 %", Color_Reactor::Verde},
                          Caso{99.9, 99.8, 0, "100 %", "0 %", Color_Reactor::Rojo},
                          Caso{100, 100, 0, "100 %", "0 %", Color_Reactor::Rojo}}) {
        tic().Salida = k.salida;
        // Five ticks let the openings follow the output.
        Ciclos(5);
        EXPECT_NEAR(p().Apertura_TICV_A, k.a, 1e-9) << k.salida;
        EXPECT_NEAR(p().Apertura_TICV_B, k.b, 1e-9) << k.salida;
        e.display();
        EXPECT_EQ(s().Texto_TICV_A, k.texto_a) << k.salida;
        EXPECT_EQ(s().Texto_TICV_B, k.texto_b) << k.salida;
        EXPECT_EQ(s().Lampara_Salida, k.lampara) << k.salida;
    }
}

// Paso(1) from step 8 enters cooling. B is forced to 100 against an output of 75. A still follows
// the split at 50, but the closed steam block keeps the steam flow at 0.
TEST_F(Reactor, CoolingForcesTheWaterValveOpenAndTheRestartPutsTheOverrideBack) {
    tic().Automatico = false;
    tic().Salida = 75;  // steam side
    p().Paso_Actual = 8;
    Fija_Temperatura(150);  // well above the 40 degC that ends cooling
    e.Paso(1);
    EXPECT_EQ(s().Fondo_Forzado, Color_Reactor::Verde);
    EXPECT_TRUE(s().Linea_Forzado_Agua);
    EXPECT_FALSE(s().Linea_Salida_Agua);
    EXPECT_EQ(e.Lamparas().Bloqueo_Agua, Color_Reactor::Verde);
    EXPECT_EQ(e.Lamparas().Bloqueo_Vapor, Color_Reactor::Rojo);
    Ciclos(30);
    EXPECT_EQ(p().Apertura_TICV_A, 50);
    EXPECT_EQ(p().Apertura_TICV_B, 100);
    EXPECT_EQ(p().Caudal_Vapor, 0) << "steam block closed";
    EXPECT_GT(p().Caudal_Agua, 45);

    // Emptying closes the water block: the flow is 0 at once and the line
    // keeps what it holds for the next opening.
    e.Paso(1);
    p().Nivel_Reactor = 100;
    const double linea = p().Linea_Agua.Salida_Retardo;
    Ciclos(1);
    EXPECT_EQ(p().Caudal_Agua, 0);
    EXPECT_EQ(p().Apertura_TICV_B, 100);
    EXPECT_EQ(p().Linea_Agua.Salida_Retardo, linea);

    // Situacion_Inicial removes the override, so an output of 25 gives B 50 again.
    e.Situacion_Inicial();
    EXPECT_EQ(s().Fondo_Forzado, Color_Reactor::Gris_Claro);
    EXPECT_TRUE(s().Linea_Salida_Agua);
    EXPECT_FALSE(s().Linea_Forzado_Agua);
    tic().Automatico = false;
    tic().Salida = 25;
    Ciclos(1);
    EXPECT_EQ(p().Apertura_TICV_B, 50);
}

// Each step from 0 to 11 is reached in a fresh program, and its values are then spoiled.
// Situacion_Inicial must return to rest, with the controller in automatic at output 100 and set
// point 160. Heat content, reaction heat, condition counter, catalyst flag and jacket are left as
// found.
TEST_F(Reactor, InitialSituationFromAnyStep) {
    for (std::int16_t paso = 0; paso <= 11; ++paso) {
        prueba::Programa otro;
        Ejercicio_Reactor r(otro.estado);
        prueba::Consumidor_Registro cc;
        Abre_Ejercicio(otro.estado, r, cc);
        Planta_Reactor& q = otro.estado.Reactor;
        if (paso > 0) r.Iniciar_Proceso();
        // Iniciar_Proceso gives step 1 and each Paso(1) adds one, so step 11 takes ten calls.
        for (int i = 1; i < paso; ++i) r.Paso(1);
        ASSERT_EQ(q.Paso_Actual, paso);
        q.TT1001 = 150;
        Llena_Retardo(q.Linea_Temperatura, 150);
        q.Nivel_Reactor = 60;
        q.Contenido_Calor = 140;
        q.Calor_Reaccion = 900;
        q.Contador_Condicion = 12;
        otro.estado.TIC2001.Automatico = false;
        otro.estado.TIC2001.Salida = 30;
        otro.estado.TIC2001.Consigna = 120;
        const bool catalizador = r.Display().Catalizador_Habilitado;
        const bool camisa = r.Display().Camisa_Solida;

        r.Situacion_Inicial();
        EXPECT_EQ(q.Paso_Actual, 0) << paso;
        EXPECT_EQ(r.Display().Texto_Paso, "Sistema parado") << paso;
        EXPECT_EQ(q.TT1001, 25) << paso;
        EXPECT_EQ(q.Linea_Temperatura.Salida_Retardo, 25) << paso;
        EXPECT_EQ(q.Linea_Calor.Salida_Retardo, 25) << paso;
        EXPECT_EQ(q.Nivel_Reactor, 0) << paso;
        EXPECT_EQ(q.Contador_Paso, 0) << paso;
        EXPECT_TRUE(Todas_Rojas(r.Lamparas())) << paso;
        EXPECT_TRUE(r.Display().Iniciar_Habilitado) << paso;
        EXPECT_EQ(r.Display().Cuenta_Atras, " ") << paso;
        EXPECT_EQ(r.Display().Progreso, 0) << paso;
        EXPECT_EQ(r.Display().Cima_Liquido, 250) << paso;
        EXPECT_TRUE(r.Display().Linea_Salida_Agua) << paso;
        EXPECT_EQ(r.Display().Fondo_Forzado, Color_Reactor::Gris_Claro) << paso;
        EXPECT_TRUE(otro.estado.TIC2001.Automatico) << paso;
        EXPECT_EQ(otro.estado.TIC2001.Salida, 100) << paso;
        EXPECT_EQ(otro.estado.TIC2001.Realimentacion, 100) << paso;
        EXPECT_EQ(otro.estado.TIC2001.Consigna, 160) << paso;
        // Left as they were.
        EXPECT_EQ(q.Contenido_Calor, 140) << paso;
        EXPECT_EQ(q.Calor_Reaccion, 900) << paso;
        EXPECT_EQ(q.Contador_Condicion, 12) << paso;
        EXPECT_EQ(r.Display().Catalizador_Habilitado, catalizador) << paso;
        EXPECT_EQ(r.Display().Camisa_Solida, camisa) << paso;

        // Five cycles later, the rest still holds.
        for (int i = 0; i < 5; ++i) Ejecuta_Ciclo(r, cc);
        EXPECT_EQ(q.Paso_Actual, 0) << paso;
        EXPECT_EQ(q.TT1001, 25) << paso;
    }
}

// The catalyst flag survives Situacion_Inicial. Each press then advances one step, from 1 to 7;
// after that the button disables itself, and a further press leaves the reactor at step 7.
TEST_F(Reactor, CatalystLeftEnabledAfterARestartAdvancesFromAnyStepUntilItsOwnStep) {
    Calienta_Hasta_Catalizador();
    e.Situacion_Inicial();
    ASSERT_TRUE(s().Catalizador_Habilitado);
    for (std::int16_t paso = 1; paso <= 7; ++paso) {
        e.Catalizador();
        EXPECT_EQ(p().Paso_Actual, paso);
    }
    EXPECT_FALSE(s().Catalizador_Habilitado);
    EXPECT_FALSE(s().Iniciar_Habilitado);
    e.Catalizador();
    EXPECT_EQ(p().Paso_Actual, 7);
}

// Paso(1) and Paso(-1) move one step and rerun the entry actions of the step reached; Paso(7)
// leaves the step where it is.
TEST_F(Reactor, PasoCommands) {
    e.Paso(1);
    e.Paso(1);
    EXPECT_EQ(p().Paso_Actual, 2);
    e.Paso(-1);
    EXPECT_EQ(p().Paso_Actual, 1);
    EXPECT_EQ(e.Lamparas().Producto_Inicial, Color_Reactor::Verde) << "entry actions of step 1 again";
    e.Paso(7);
    EXPECT_EQ(p().Paso_Actual, 1);
}

// The name TIC1001.Consigna writes to TIC2001. Writing 40 to Paso_Actual gives 11, and 1e308 to
// Temperatura_Vapor gives 1e6. Situacion_Inicial, called by name, returns to step 0.
TEST_F(Reactor, NamesReachTheSharedControllerAndHoldPlantValuesFinite) {
    Tabla_Nombres t;
    e.Nombres(t);
    t.Busca("TIC1001.Consigna")->Escribe(150);
    EXPECT_EQ(prog.estado.TIC2001.Consigna, 150);
    t.Busca("Paso_Actual")->Escribe(40);
    EXPECT_EQ(p().Paso_Actual, 11);
    t.Busca("Situacion_Inicial")->Escribe(0);
    EXPECT_EQ(p().Paso_Actual, 0);
    // A disabled button does nothing, also when called through its name.
    const Entrada_Nombre* cat = t.Busca("Catalizador");
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->Tipo, Tipo_Nombre::Boton);
    EXPECT_FALSE(cat->Habilitado());
    cat->Escribe(0);
    EXPECT_EQ(p().Paso_Actual, 0);

    // Extreme plant values: the batch runs on with finite numbers.
    t.Busca("Temperatura_Vapor")->Escribe(1e308);
    EXPECT_EQ(p().Temperatura_Vapor, 1e6);
    t.Busca("Iniciar_Proceso")->Escribe(0);
    Ciclos(Hasta_Calentamiento);
    // A steam flow of −1e300 and a heat content of 1e300, written once heating is reached, must
    // leave the three checked values finite over 3000 ticks.
    t.Busca("Caudal_Vapor")->Escribe(-1e300);
    t.Busca("Contenido_Calor")->Escribe(1e300);
    Ciclos(3000);
    EXPECT_TRUE(std::isfinite(p().TT1001));
    EXPECT_TRUE(std::isfinite(p().Contenido_Calor));
    EXPECT_TRUE(std::isfinite(tic().Salida));
}

}  // namespace
}  // namespace talvek
