// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/cascade/model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../ayudas.h"
#include "model/ciclo.h"
#include "model/comun/alarmas.h"
#include "model/level/model.h"

namespace talvek {
namespace {

class Cascada : public ::testing::Test {
protected:
    void SetUp() override { Abre_Ejercicio(prog.estado, e, c); }
    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) Ejecuta_Ciclo(e, c);
    }
    Planta_Nivel& p() { return prog.estado.Nivel; }
    Planta_Cascada& q() { return prog.estado.Cascada; }
    Controlador& lic() { return prog.estado.LIC1001; }
    Controlador& fic() { return prog.estado.FIC1001; }
    double Area() const { return 0.5 * 0.5 / 4 * 3.14159; }
    double Vcono() const { return Area() * 1.0 * 0.5 / 3; }

    prueba::Programa prog;
    Ejercicio_Cascada e{prog.estado};
    prueba::Consumidor_Registro c;
};

TEST_F(Cascada, RestsAtFiveSixthsOfTheHeightWithoutAction) {
    Ciclos(300);
    EXPECT_NEAR(p().LT1001, 100.0 * 5 / 6, 1e-9);
    EXPECT_NEAR(p().Nivel, 5.0 / 6, 1e-11);
    EXPECT_EQ(q().Volumen, 0.5 * 0.5 * 3.14159 / 4 * 1.0 / 2);
    const auto& h = c.historia.back();
    EXPECT_NEAR(h[0], 83.3333, 1e-4);
    EXPECT_EQ((std::array<double, 3>{h[1], h[2], h[3]}), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(c.tendencia.back(), (std::array<std::int16_t, 4>{1667, 0, 0, 0}));
}

TEST_F(Cascada, ConeAndCylinderMeetAtHalfHeight) {
    p().Caudal_Entrada = 0;
    p().Caudal_Salida = 0;
    q().Volumen = Vcono();
    e.E_Deposito();
    EXPECT_NEAR(p().Nivel, 0.5, 1e-12) << "cone formula at its top";
    q().Volumen = Vcono() * (1 + 1e-12);
    e.E_Deposito();
    EXPECT_NEAR(p().Nivel, 0.5, 1e-12) << "cylinder formula at its bottom";
}

TEST_F(Cascada, TheConeFillsFasterThanTheCylinder) {
    const double Q = 2;
    auto sube = [&](double volumen) {
        q().Volumen = volumen;
        p().Caudal_Entrada = Q;
        p().Caudal_Salida = 0;
        Llena_Retardo(p().Retardo_Entrada, Q);
        e.E_Deposito();
        const double antes = p().Nivel;
        for (int i = 0; i < 10; ++i) e.E_Deposito();
        return p().Nivel - antes;
    };
    const double en_cono = sube(Vcono() * 0.2);
    const double en_cilindro = sube(Vcono() * 1.1);
    EXPECT_NEAR(en_cilindro, 10 * Q * 0.2 / 3600 / Area(), 1e-12);
    EXPECT_GT(en_cono, 2 * en_cilindro);
}

TEST_F(Cascada, VolumeStaysBetweenEmptyAndFull) {
    q().Volumen = 0.001;
    p().Caudal_Entrada = 0;
    Llena_Retardo(p().Retardo_Entrada, 0);
    p().Caudal_Salida = 90;
    e.E_Deposito();
    EXPECT_EQ(q().Volumen, 0);
    EXPECT_EQ(p().Nivel, 0);

    p().Caudal_Salida = 0;
    p().Caudal_Entrada = 1e6;
    Llena_Retardo(p().Retardo_Entrada, 1e6);
    e.E_Deposito();
    EXPECT_EQ(q().Volumen, Area() * 1.0 * (0.5 / 3 + 0.5));
    EXPECT_NEAR(p().Nivel, 1.0, 1e-12);
}

TEST_F(Cascada, ValveCharacteristics) {
    const double lineal = 50 * std::sqrt(5.0) / 1.16;
    q().Apertura_FV1001 = 100;
    e.Linea_Entrada();
    EXPECT_NEAR(q().Caudal_FV1001, lineal, 1e-9);
    q().Caracteristica_Iso_FV1001 = true;
    e.Linea_Entrada();
    EXPECT_NEAR(q().Caudal_FV1001 / lineal, 0.99998, 0.000005);
    q().Apertura_FV1001 = 2;
    e.Linea_Entrada();
    EXPECT_EQ(q().Caudal_FV1001, 0);
    q().Apertura_FV1001 = 2.5;
    e.Linea_Entrada();
    EXPECT_GT(q().Caudal_FV1001, 0);
}

TEST_F(Cascada, NoPressureDropNoInflow) {
    q().Apertura_FV1001 = 80;
    p().Apertura_Bypass = 80;
    for (double p2 : {7.0, 9.0}) {
        q().Presion_2_FV1001 = p2;
        e.Linea_Entrada();
        EXPECT_EQ(q().Caudal_FV1001, 0);
        EXPECT_EQ(p().Caudal_Bypass, 0);
        EXPECT_EQ(p().Caudal_Entrada, 0);
    }
}

TEST_F(Cascada, FlowNoiseReachesTheTankAndTheTransmitterIsCut) {
    q().Ruido_FT1001 = 10;
    prog.azar.valor = 0.9;  // +0.4 x 100 x 10 / 100 = +4 m3/h
    e.Linea_Entrada();
    EXPECT_NEAR(p().Caudal_Entrada, 4, 1e-12);
    EXPECT_EQ(p().FT1001, p().Caudal_Entrada);
    EXPECT_EQ(fic().Medida, p().FT1001);

    prog.azar.valor = 0.1;  // -4 m3/h with the valves shut
    const double volumen = q().Volumen;
    Ciclos(20);
    EXPECT_NEAR(p().Caudal_Entrada, -4, 1e-12);
    EXPECT_EQ(p().FT1001, 0);
    EXPECT_LT(q().Volumen, volumen) << "the tank receives the noisy inflow";

    q().Ruido_FT1001 = 0;
    q().Apertura_FV1001 = 100;
    p().Rango_FT1001 = 50;
    e.Linea_Entrada();
    EXPECT_EQ(p().FT1001, 50);
    EXPECT_GT(p().Caudal_Entrada, 96);
}

TEST_F(Cascada, NoisyFullLevelIsHeldAtExactlyOneHundred) {
    q().Volumen = 1;  // cut to the full tank
    p().Ruido_LT1001 = 10;
    prog.azar.valor = 0.9;
    Ciclos(1);
    EXPECT_EQ(p().LT1001, 100);
    EXPECT_TRUE(p().Alarma_Nivel_Alto);
}

TEST_F(Cascada, RemoteSetPointFollowsTheMasterAndTheRange) {
    lic().Salida = 100;  // manual: the master's output stands
    fic().Remoto = true;
    Ciclos(1);
    EXPECT_EQ(fic().Consigna, 100);
    p().Rango_FT1001 = 60;
    Ciclos(1);
    EXPECT_EQ(fic().Consigna, 60);
    EXPECT_EQ(fic().Rango, 60);
    lic().Salida = 25;
    fic().Remoto = false;  // local freezes the set point
    Ciclos(3);
    EXPECT_EQ(fic().Consigna, 60);
    fic().Remoto = true;
    Ciclos(1);
    EXPECT_EQ(fic().Consigna, 15);
}

TEST_F(Cascada, EachControllerStepsOncePerScanAfterTheProcess) {
    const auto lic0 = prog.estado.Display_LIC1001.Caja_Medida.Escrituras;
    const auto fic0 = prog.estado.Display_FIC1001.Caja_Medida.Escrituras;
    Ciclos(50);
    EXPECT_EQ(prog.estado.Display_LIC1001.Caja_Medida.Escrituras - lic0, 50u);
    EXPECT_EQ(prog.estado.Display_FIC1001.Caja_Medida.Escrituras - fic0, 50u);
    EXPECT_EQ(c.historia.size(), 10u);
}

TEST_F(Cascada, CascadeInAutomaticHoldsTheLevel) {
    // Master and slave in automatic, the slave in remote, the pump drawing
    // 40 m3/h: the level settles on the master's set point.
    lic().Automatico = true;
    lic().Banda_Proporcional = 100;
    lic().Tiempo_Reajuste = 2;
    fic().Automatico = true;
    fic().Remoto = true;
    fic().Banda_Proporcional = 150;
    fic().Tiempo_Reajuste = 0.1;
    p().Bomba_Marcha = true;
    p().Velocidad_Bomba = 40;
    Ciclos(5 * 3600);
    EXPECT_NEAR(p().LT1001, 50, 0.01);
    EXPECT_NEAR(p().FT1001, 40, 0.01);
    EXPECT_NEAR(fic().Consigna, lic().Salida * p().Rango_FT1001 / 100, 1e-9);
}

TEST_F(Cascada, AlarmListAndLamps) {
    Ciclos(5);
    ASSERT_EQ(Textos_Alarmas(e.Alarmas().Lineas), (std::vector<std::string>{"09:05:07 FV-1001 0%"}));
    EXPECT_EQ(prog.estado.Estado_Alarma, 2);
    Reconoce_Alarmas(prog.estado);

    q().Volumen = 1;  // full
    fic().Salida = 100;
    Ciclos(100);
    EXPECT_EQ(Textos_Alarmas(e.Alarmas().Lineas),
              (std::vector<std::string>{"09:05:07 Nivel Alto", "09:05:07 FV-1001 100%"}));
    EXPECT_TRUE(e.Alarmas().Lampara_Alto);
    EXPECT_FALSE(e.Alarmas().Lampara_Bajo);
    EXPECT_EQ(prog.estado.Estado_Alarma, 1);

    q().Volumen = 0;
    fic().Salida = 50;
    Llena_Retardo(q().Retardo_FV1001, 50);
    p().Retardo_Entrada.Muestras_Lag = 1000;  // let the tank stay nearly empty
    Inicia_Retardo(p().Retardo_Entrada);
    Ciclos(5);
    EXPECT_TRUE(e.Alarmas().Lampara_Bajo);
    EXPECT_EQ(Textos_Alarmas(e.Alarmas().Lineas), (std::vector<std::string>{"09:05:07 Nivel Bajo"}));
}

TEST_F(Cascada, DisplayValues) {
    p().Bomba_Marcha = true;
    p().Velocidad_Bomba = 30;
    q().Ruido_FT1001 = 10;
    prog.azar.valor = 0.8;
    Ciclos(199);
    const double lt = p().LT1001, ft1 = p().FT1001, ft2 = p().FT1002;
    Ciclos(1);  // the refresh shows the state before this scan's step
    const auto& d = e.Display();
    EXPECT_EQ(d.Texto_Nivel, lt);
    EXPECT_EQ(d.Barra_Nivel, lt);
    EXPECT_EQ(d.Texto_FT1001, ft1);
    EXPECT_EQ(d.Texto_FT1002, ft2);
    EXPECT_GT(ft2, 29);
    EXPECT_TRUE(d.Lampara_Bomba);
    EXPECT_EQ(d.Hora, "09:05:07");
}

TEST_F(Cascada, NoiseDialogTargets) {
    p().Ruido_LT1001 = 3;
    q().Ruido_FT1001 = 7;
    const auto a = e.Abre_Ruido(Ruido_Del_FT1001);
    EXPECT_EQ(a.Etiqueta, "FT1001");
    EXPECT_EQ(a.Valor, 7);
    EXPECT_EQ(prog.estado.Objetivo_Ruido, 2);
    EXPECT_EQ(Destino_Ruido_Cascada(prog.estado), &q().Ruido_FT1001);
    const auto b = e.Abre_Ruido(Ruido_Del_LT1001);
    EXPECT_EQ(b.Etiqueta, "LT1001");
    EXPECT_EQ(b.Valor, 3);
    EXPECT_EQ(Destino_Ruido_Cascada(prog.estado), &p().Ruido_LT1001);
    prog.estado.Objetivo_Ruido = 0;
    EXPECT_EQ(Destino_Ruido_Cascada(prog.estado), nullptr);
}

TEST_F(Cascada, InitialisationSetsItsValuesAndKeepsTheRest) {
    p().Ruido_LT1001 = 4;
    p().LT1001 = 71;
    p().FT1002 = 12;
    q().Ruido_FT1001 = 9;
    q().Bomba_Aspirando = true;
    lic().Tracking_Consigna = true;
    lic().Precarga = 20;
    fic().Tracking_Consigna = true;
    fic().Precarga = 30;
    fic().Tracking = true;
    e.Inicializa();
    EXPECT_EQ(p().Ruido_LT1001, 4);
    EXPECT_EQ(p().LT1001, 71);
    EXPECT_EQ(p().FT1002, 12);
    EXPECT_TRUE(q().Bomba_Aspirando);
    EXPECT_TRUE(lic().Tracking_Consigna);
    EXPECT_EQ(lic().Precarga, 20);
    EXPECT_EQ(fic().Precarga, 30);
    EXPECT_TRUE(fic().Tracking);
    EXPECT_EQ(q().Ruido_FT1001, 0);
    EXPECT_FALSE(fic().Tracking_Consigna);
    EXPECT_EQ(lic().Consigna, 50);
    EXPECT_EQ(fic().Consigna, 0);
    EXPECT_EQ(q().Retardo_FV1001.Muestras_Retardo, 11);
    EXPECT_EQ(q().Retardo_FV1001.Muestras_Lag, 10);
}

TEST(Cascada_Tras_Nivel, KeptValuesCarryOverFromTheLevelExercise) {
    prueba::Programa prog;
    prueba::Consumidor_Registro c;
    Estado_Programa& estado = prog.estado;

    Ejercicio_Nivel nivel(estado);
    Abre_Ejercicio(estado, nivel, c);
    estado.LIC1001.Salida = 100;  // fill the tank for a while
    estado.Nivel.Ruido_LT1001 = 2;
    estado.LIC1001.Tracking_Consigna = true;
    for (int i = 0; i < 100; ++i) Ejecuta_Ciclo(nivel, c);
    const double lt_nivel = estado.Nivel.LT1001;
    ASSERT_GT(lt_nivel, 60);
    Cierra_Ejercicio(estado);

    Ejercicio_Cascada cascada(estado);
    Abre_Ejercicio(estado, cascada, c);
    EXPECT_EQ(estado.Ejercicio_Activo, 2);
    EXPECT_EQ(estado.Nivel.Ruido_LT1001, 2) << "the level noise is kept";
    EXPECT_TRUE(estado.LIC1001.Tracking_Consigna) << "so is LIC-1001's set-point tracking";
    EXPECT_EQ(estado.LIC1001.Salida, 0);
    Ejecuta_Ciclo(cascada, c);
    // The master's first measurement is the level the level exercise left;
    // the set point follows it, tracking in manual.
    EXPECT_EQ(estado.LIC1001.Medida, lt_nivel);
    EXPECT_EQ(estado.LIC1001.Consigna, lt_nivel);
    EXPECT_NEAR(estado.Nivel.LT1001, 100.0 * 5 / 6, 1e-9);
}

TEST(Cascada_Tras_Nivel, EachExerciseHasItsOwnPumpDeliveryState) {
    prueba::Programa prog;
    prueba::Consumidor_Registro c;
    Estado_Programa& estado = prog.estado;
    Ejercicio_Nivel nivel(estado);
    Abre_Ejercicio(estado, nivel, c);
    estado.Nivel.Bomba_Marcha = true;
    for (int i = 0; i < 5; ++i) Ejecuta_Ciclo(nivel, c);
    ASSERT_TRUE(estado.Nivel.Bomba_Aspirando);

    Ejercicio_Cascada cascada(estado);
    Abre_Ejercicio(estado, cascada, c);
    estado.Nivel.Bomba_Marcha = true;
    estado.Nivel.LT1001 = 5;
    estado.Cascada.Volumen = 3e-5;  // about 5 %: between the thresholds
    for (int i = 0; i < 20; ++i) Ejecuta_Ciclo(cascada, c);
    EXPECT_FALSE(estado.Cascada.Bomba_Aspirando);
    EXPECT_EQ(estado.Nivel.Caudal_Salida, 0) << "the cascade's pump never started delivering";
    EXPECT_TRUE(estado.Nivel.Bomba_Aspirando);
}

struct Caso_Planta_Rota {
    const char* nombre;
    double diametro, altura, rango, presion_1, presion_2, ruido;
};

class Cascada_Rota : public Cascada, public ::testing::WithParamInterface<Caso_Planta_Rota> {};

TEST_P(Cascada_Rota, StaysFinite) {
    const auto& k = GetParam();
    p().Diametro = k.diametro;
    p().Altura_Util = k.altura;
    p().Rango_LT1001 = k.rango;
    p().Rango_FT1001 = k.rango;
    p().Rango_FT1002 = k.rango;
    q().Presion_1_FV1001 = k.presion_1;
    q().Presion_2_FV1001 = k.presion_2;
    q().Ruido_FT1001 = k.ruido;
    p().Ruido_LT1001 = k.ruido;
    p().Bomba_Marcha = true;
    p().Velocidad_Bomba = 60;
    lic().Automatico = true;
    fic().Automatico = true;
    fic().Remoto = true;
    prog.azar.valor = 0.9;
    for (int i = 0; i < 2000; ++i) {
        Ciclos(1);
        for (double v : {q().Volumen, p().Nivel, p().LT1001, p().FT1001, p().FT1002, p().Caudal_Entrada,
                         q().Caudal_FV1001, lic().Salida, fic().Salida, fic().Consigna}) {
            ASSERT_TRUE(std::isfinite(v)) << k.nombre << " scan " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Cascada_Rota,
                         ::testing::Values(Caso_Planta_Rota{"diameter0", 0, 1, 100, 7, 2, 0},
                                           Caso_Planta_Rota{"diameterneg", -1, 1, 100, 7, 2, 0},
                                           Caso_Planta_Rota{"diametertiny", 1e-160, 1, 100, 7, 2, 0},
                                           Caso_Planta_Rota{"diameterhuge", 1e200, 1, 100, 7, 2, 0},
                                           Caso_Planta_Rota{"height0", 0.5, 0, 100, 7, 2, 0},
                                           Caso_Planta_Rota{"heightneg", 0.5, -2, 100, 7, 2, 0},
                                           Caso_Planta_Rota{"ranges0", 0.5, 1, 0, 7, 2, 0},
                                           Caso_Planta_Rota{"rangesneg", 0.5, 1, -10, 7, 2, 0},
                                           Caso_Planta_Rota{"pressurehuge", 0.5, 1, 100, 1e308, -1e308, 0},
                                           Caso_Planta_Rota{"noisehuge", 0.5, 1, 100, 7, 2, -1e308}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace talvek
