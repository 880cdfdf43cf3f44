// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../ayudas.h"
#include "entradas_malas.h"
#include "model/ciclo.h"
#include "model/comparison/model.h"
#include "model/heat_exchanger/model.h"
#include "model/nombres.h"

namespace talvek {
namespace {

class Comparacion : public ::testing::Test {
protected:
    void SetUp() override { Abre_Ejercicio(prog.estado, e, c); }
    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) Ejecuta_Ciclo(e, c);
    }
    Planta_Comparacion& p() { return prog.estado.Comparacion; }
    Controlador& c1001() { return prog.estado.TIC2001; }

    prueba::Programa prog;
    Ejercicio_Comparacion e{prog.estado};
    prueba::Consumidor_Registro c;
};

TEST_F(Comparacion, TheDisturbanceReachesTheMeasurementAfterFiftyFiveSamples) {
    EXPECT_EQ(p().Proceso.Muestras_Retardo, 55);
    EXPECT_EQ(e.Segundos_Retardo(), 10);
    EXPECT_EQ(e.Segundos_Lag(), 30);
    Ciclos(54);  // a delay of n - 1 = 54 samples, 10.8 s
    EXPECT_EQ(p().Medida_Proceso, 0);
    Ciclos(1);
    EXPECT_EQ(p().Medida_Proceso, 0.033);  // 5 / 150, three decimals
    Ciclos(5 * 300);
    EXPECT_NEAR(p().Medida_Proceso, 5, 0.001);
    EXPECT_EQ(c.historia.back(), (std::array<double, 4>{p().Medida_Proceso, 55, 0, 0}));
    EXPECT_EQ(c.tendencia.back()[3], 0);
}

TEST_F(Comparacion, InitialisationSetsTheSharedRecordAndLeavesRemote) {
    c1001().Remoto = true;
    c1001().Medida_Filtrada = 3;
    e.Inicializa();
    EXPECT_TRUE(c1001().Remoto);
    EXPECT_EQ(c1001().Medida_Filtrada, 3);
    EXPECT_EQ(c1001().Precarga, 100);
    EXPECT_EQ(c1001().Valor_Tracking, 50);
    EXPECT_EQ(c1001().Banda_Proporcional, 400);
    EXPECT_EQ(p().Algoritmo_Control, Algoritmo::Inter_Posicional);
}

TEST_F(Comparacion, DiagramEntries) {
    struct Caso {
        const char* caja;  // "4.0" .. "4.3", "7", "8"
        const char* texto;
        std::optional<double> reescrita;
    };
    auto entra = [&](std::string_view caja, const char* texto) {
        if (caja == "7") return e.Entra_Text7(texto);
        if (caja == "8") return e.Entra_Text8(texto);
        return e.Entra_Text4(caja[2] - '0', texto);
    };
    const Caso casos[] = {
        {"4.0", "150", 100},
        {"4.0", "-150", -100},
        {"4.0", "12.5", 12.5},
        {"4.1", "10", 10},
        {"4.1", "0", 0},
        {"4.1", "0.5", 8 / 5.0 - 1},  // 7.5 -> 8 samples
        {"4.1", "0.3", 6 / 5.0 - 1},  // 6.5 -> 6
        {"4.1", "-1", 10},
        {"4.1", "1e10", 6552.4},
        {"4.1", "32768", 6552.4},
        {"4.2", "30", 30},
        {"4.2", "4.5", 4.4},  // 22.5 -> 22
        {"4.2", "0", 30},
        {"4.2", "-3", 30},
        {"4.2", "1e10", 6553.4},
        {"4.3", "2.5", std::nullopt},
        {"7", "4", 4},
        {"8", "25", std::nullopt},
    };
    for (const Caso& k : casos) {
        e.Inicializa();
        const Resultado_Entrada r = entra(k.caja, k.texto);
        EXPECT_TRUE(r.Aceptada()) << k.caja << " " << k.texto;
        EXPECT_EQ(r.Caja, k.reescrita) << k.caja << " " << k.texto;
    }

    e.Inicializa();
    e.Entra_Text4(1, "0");
    EXPECT_EQ(p().Proceso.Muestras_Retardo, 5);
    e.Entra_Text4(1, "1e10");
    EXPECT_EQ(p().Proceso.Muestras_Retardo, 32767);
    e.Entra_Text4(2, "0.1");  // 0.5 -> 0; the element takes it as 1
    EXPECT_EQ(p().Proceso.Muestras_Lag, 0);
    e.Entra_Text4(3, "2.5");
    EXPECT_EQ(p().Ganancia, 2.5);
    e.Entra_Text7("4");
    EXPECT_EQ(c1001().Ganancia_Derivada, 4);
    e.Entra_Text8("25");
    EXPECT_EQ(c1001().Valor_Tracking, 25);
    Ciclos(1);
    EXPECT_EQ(p().Proceso.Muestras_Retardo, 299);
    EXPECT_EQ(p().Proceso.Muestras_Lag, 1);
    EXPECT_EQ(e.Entra_Text4(1, "-1").Caja, 58.8);
}

TEST_F(Comparacion, NastyEntriesAreRefusedOrStoredWithinTheirRules) {
    const auto malas = prueba::Entradas_Malas();
    for (const std::string& t : malas) {
        for (int caja = 0; caja < 6; ++caja) {
            e.Inicializa();
            const Resultado_Entrada r = caja < 4    ? e.Entra_Text4(caja, t)
                                        : caja == 4 ? e.Entra_Text7(t)
                                                    : e.Entra_Text8(t);
            if (!r.Aceptada()) {
                EXPECT_EQ(r.Mensaje, Mensaje_No_Numerico);
                EXPECT_EQ(p().Perturbacion, 5) << t;
                EXPECT_EQ(p().Proceso.Muestras_Retardo, 55) << t;
                EXPECT_EQ(p().Proceso.Muestras_Lag, 150) << t;
                EXPECT_EQ(p().Ganancia, 1) << t;
                EXPECT_EQ(c1001().Ganancia_Derivada, 10) << t;
                EXPECT_EQ(c1001().Valor_Tracking, 50) << t;
                continue;
            }
            EXPECT_LE(std::abs(p().Perturbacion), 100) << t;
            EXPECT_GE(p().Proceso.Muestras_Retardo, 5) << t;
            EXPECT_GE(p().Proceso.Muestras_Lag, 0) << t;
            for (double v : {p().Ganancia, c1001().Ganancia_Derivada, c1001().Valor_Tracking}) {
                EXPECT_TRUE(std::isfinite(v)) << t;
            }
            EXPECT_TRUE(!r.Caja || std::isfinite(*r.Caja)) << t;
            // The loop keeps running on whatever was accepted.
            c1001().Automatico = true;
            c1001().Tracking = true;
            Ciclos(3);
            for (double v : {p().Medida_Proceso, c1001().Salida, c1001().Realimentacion, c1001().Medida_Filtrada}) {
                ASSERT_TRUE(std::isfinite(v)) << t << " in box " << caja;
            }
        }
    }
}

TEST_F(Comparacion, BothPositionalOptionsAreEqualWithNoRateTime) {
    prueba::Programa otro;
    Ejercicio_Comparacion e2{otro.estado};
    prueba::Consumidor_Registro c2;
    Abre_Ejercicio(otro.estado, e2, c2);
    e2.Selecciona_Algoritmo(Algoritmo::No_Inter_Posicional);
    for (Estado_Programa* q : {&prog.estado, &otro.estado}) {
        q->TIC2001.Automatico = true;
        q->TIC2001.Banda_Proporcional = 50;
        q->TIC2001.Tiempo_Reajuste = 0.5;
    }
    for (int i = 0; i < 3000; ++i) {
        if (i == 1500) {
            e.Entra_Text4(0, "-20");
            e2.Entra_Text4(0, "-20");
        }
        Ciclos(1);
        Ejecuta_Ciclo(e2, c2);
        ASSERT_EQ(c1001().Salida, otro.estado.TIC2001.Salida) << "scan " << i;
        ASSERT_EQ(p().Medida_Proceso, otro.estado.Comparacion.Medida_Proceso) << "scan " << i;
    }
    EXPECT_NEAR(p().Medida_Proceso, 55, 0.5) << "the loop holds its set point";

    // With a rate time the derivative share in the reset makes them differ.
    c1001().Tiempo_Avance = 0.2;
    otro.estado.TIC2001.Tiempo_Avance = 0.2;
    e.Entra_Text4(0, "10");
    e2.Entra_Text4(0, "10");
    bool distintas = false;
    for (int i = 0; i < 500; ++i) {
        Ciclos(1);
        Ejecuta_Ciclo(e2, c2);
        distintas = distintas || c1001().Salida != otro.estado.TIC2001.Salida;
    }
    EXPECT_TRUE(distintas);
}

TEST_F(Comparacion, TheOptionChosenRunsFromTheNextScanAndTheIncrementalIgnoresTracking) {
    c1001().Automatico = true;
    c1001().Tracking = true;
    Ciclos(1);
    EXPECT_EQ(c1001().Salida, 50) << "positional: the output follows the tracking value";
    e.Selecciona_Algoritmo(Algoritmo::No_Inter_Incremental);
    EXPECT_EQ(p().Algoritmo_Control, Algoritmo::No_Inter_Incremental);
    Ciclos(1);
    // Incremental from 50, tracking ignored: aligned at the switch, only the
    // reset share of the error 55 moves the output.
    EXPECT_NEAR(c1001().Salida, 50 + 0.25 * 55 * 0.2 / 3600, 1e-9);
    Ciclos(1);
    EXPECT_NEAR(c1001().Salida, 50 + 2 * 0.25 * 55 * 0.2 / 3600, 1e-9);
    e.Selecciona_Algoritmo(Algoritmo::Inter_Posicional);
    Ciclos(1);
    EXPECT_EQ(c1001().Salida, 50);
}

// Each of the six switches, at steady state in automatic (set point 55,
// disturbance 5, so the output rests at 50 %), with a rate time so every
// algorithm's own state matters: the output must not bump, at the switch
// nor in the minute after it.
struct Cambio {
    const char* nombre;
    Algoritmo de, a;
};

class Cambio_Algoritmo : public ::testing::TestWithParam<Cambio> {};

TEST_P(Cambio_Algoritmo, AtSteadyStateTheOutputDoesNotBump) {
    prueba::Programa prog;
    Ejercicio_Comparacion e{prog.estado};
    prueba::Consumidor_Registro registro;
    Abre_Ejercicio(prog.estado, e, registro);
    Controlador& c = prog.estado.TIC2001;
    e.Selecciona_Algoritmo(GetParam().de);
    c.Banda_Proporcional = 100;
    c.Tiempo_Reajuste = 0.6;
    c.Tiempo_Avance = 0.1;
    c.Salida = 50;
    c.Automatico = true;
    for (int i = 0; i < 5000; ++i) Ejecuta_Ciclo(e, registro);
    const double antes = c.Salida;
    ASSERT_NEAR(antes, 50, 0.1);
    e.Selecciona_Algoritmo(GetParam().a);
    Ejecuta_Ciclo(e, registro);
    EXPECT_LT(std::fabs(c.Salida - antes), 0.5) << "at the switch";
    for (int i = 0; i < 300; ++i) {
        Ejecuta_Ciclo(e, registro);
        ASSERT_LT(std::fabs(c.Salida - antes), 0.5) << "scan " << i << " after the switch";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Seis, Cambio_Algoritmo,
    ::testing::Values(Cambio{"positional_to_incremental", Algoritmo::No_Inter_Posicional, Algoritmo::No_Inter_Incremental},
                      Cambio{"incremental_to_positional", Algoritmo::No_Inter_Incremental, Algoritmo::No_Inter_Posicional},
                      Cambio{"interacting_to_incremental", Algoritmo::Inter_Posicional, Algoritmo::No_Inter_Incremental},
                      Cambio{"incremental_to_interacting", Algoritmo::No_Inter_Incremental, Algoritmo::Inter_Posicional},
                      Cambio{"positional_to_interacting", Algoritmo::No_Inter_Posicional, Algoritmo::Inter_Posicional},
                      Cambio{"interacting_to_positional", Algoritmo::Inter_Posicional, Algoritmo::No_Inter_Posicional}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(Comparacion, AScenarioSwitchInAutomaticIsBumplessToo) {
    // The runner's name goes through the same choice.
    c1001().Banda_Proporcional = 100;
    c1001().Tiempo_Reajuste = 0.6;
    c1001().Salida = 50;
    c1001().Automatico = true;
    Ciclos(5000);
    const double antes = c1001().Salida;
    Tabla_Nombres t;
    e.Nombres(t);
    t.Busca("Algoritmo")->Escribe(1);
    Ciclos(1);
    EXPECT_EQ(p().Algoritmo_Control, Algoritmo::No_Inter_Incremental);
    EXPECT_LT(std::fabs(c1001().Salida - antes), 0.5);
}

TEST_F(Comparacion, AnOpenLoopFeedsTheProcessOnlyTheDisturbance) {
    c1001().Salida = 80;
    e.Pulsa_Interruptor();
    EXPECT_TRUE(p().Lazo_Abierto);
    Ciclos(5 * 300);
    EXPECT_EQ(e.Display().Texto_Entrada, 0);
    EXPECT_NEAR(p().Medida_Proceso, 5, 0.001);
    e.Pulsa_Interruptor();
    Ciclos(1);
    EXPECT_EQ(e.Display().Texto_Entrada, 80);
    EXPECT_EQ(p().Proceso.Entrada, 85);
    c1001().Salida = 100;
    Ciclos(1);
    EXPECT_EQ(p().Proceso.Entrada, 100) << "u + d is cut to 100";
}

TEST_F(Comparacion, TheRampClimbsPastTheScalesAndTheProcessResumesAfterIt) {
    Ciclos(500);
    const double antes = p().Medida_Proceso;
    const auto linea = p().Proceso.Salida_Retardo;
    e.Pulsa_Rampa();
    Ciclos(5);
    EXPECT_NEAR(p().Medida_Proceso, antes + 0.5, 1e-9);
    EXPECT_EQ(p().Proceso.Salida_Retardo, linea) << "the element stands still";

    p().Medida_Proceso = 1700;  // past both chart scales
    Ciclos(5);
    EXPECT_EQ(c.tendencia.back()[0], 32767);
    EXPECT_EQ(c.grafico.back()[0], 32767);
    EXPECT_GT(c.historia.back()[0], 1700);

    e.Pulsa_Rampa();
    Ciclos(1);
    EXPECT_NEAR(p().Medida_Proceso, p().Ganancia * p().Proceso.Salida_Retardo, 0.0005);
}

TEST(Comparacion_Compartida, TheComparisonControllerIsTheRecordOfTIC2001) {
    prueba::Programa prog;
    prueba::Consumidor_Registro c;
    Ejercicio_Comparacion seis(prog.estado);
    Abre_Ejercicio(prog.estado, seis, c);
    prog.estado.TIC2001.Remoto = true;
    Cierra_Ejercicio(prog.estado);

    Ejercicio_Intercambiador cuatro(prog.estado);
    Abre_Ejercicio(prog.estado, cuatro, c);
    EXPECT_EQ(prog.estado.TIC2001.Precarga, 100) << "kept from the comparison";
    EXPECT_EQ(prog.estado.TIC2001.Valor_Tracking, 50);
    EXPECT_FALSE(prog.estado.TIC2001.Remoto);
    EXPECT_EQ(prog.estado.TIC2001.Rango, 300);
}

}  // namespace
}  // namespace talvek
