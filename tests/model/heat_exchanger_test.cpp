// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "../ayudas.h"
#include "entradas_malas.h"
#include "model/ciclo.h"
#include "model/heat_exchanger/model.h"

namespace talvek {
namespace {

class Intercambiador : public ::testing::Test {
protected:
    void SetUp() override { Abre_Ejercicio(prog.estado, e, c); }
    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) Ejecuta_Ciclo(e, c);
    }
    Planta_Intercambiador& p() { return prog.estado.Intercambiador; }
    Controlador& tic1() { return prog.estado.TIC1001; }
    Controlador& fic() { return prog.estado.FIC1001; }
    Controlador& tic2() { return prog.estado.TIC2001; }

    prueba::Programa prog;
    Ejercicio_Intercambiador e{prog.estado};
    prueba::Consumidor_Registro c;
};

TEST_F(Intercambiador, RestsAtTwentyDegreesWithTheValvesClosed) {
    for (const Controlador* k : {&tic1(), &tic2()}) {
        EXPECT_FALSE(k->Automatico);
        EXPECT_EQ(k->Salida, 0);
        EXPECT_EQ(k->Consigna, 180);
        EXPECT_EQ(k->Rango, 300);
    }
    EXPECT_FALSE(fic().Automatico);
    EXPECT_FALSE(fic().Remoto);
    EXPECT_EQ(fic().Consigna, 0);
    EXPECT_EQ(fic().Rango, 200);
    Ciclos(600);
    EXPECT_EQ(p().TT1001, 20);
    EXPECT_EQ(p().TT2001, 20);
    EXPECT_EQ(c.historia.back(), (std::array<double, 4>{20, 20, 0, 60}));
    // 20 of 300, 0 of 200, 60 of 100 on the 2000-unit strip chart.
    EXPECT_EQ(c.tendencia.back(), (std::array<std::int16_t, 4>{133, 133, 0, 1200}));
    e.display();
    EXPECT_EQ(e.Display().Texto_TT1001, 20);
    EXPECT_EQ(e.Display().Hora, "09:05:07");
}

TEST_F(Intercambiador, InitialisationKeepsTheKeptValues) {
    tic1().Tracking = true;
    tic1().Accion = true;
    tic1().Precarga = 40;
    fic().Tracking = true;
    tic2().Tracking = true;
    tic2().Precarga = 30;
    p().Consigna_Feedforward = 7;
    e.Inicializa();
    EXPECT_TRUE(tic1().Tracking);
    EXPECT_TRUE(tic1().Accion);
    EXPECT_EQ(tic1().Precarga, 40);
    EXPECT_FALSE(fic().Tracking);
    EXPECT_FALSE(tic2().Tracking);
    EXPECT_EQ(tic2().Precarga, 30);
    EXPECT_EQ(p().Consigna_Feedforward, 7);
}

TEST_F(Intercambiador, FeedforwardSetPointSettlesAt51_84) {
    fic().Remoto = true;
    tic1().Salida = 60;  // a demand of 180 °C
    Ciclos(300);
    EXPECT_NEAR(p().Consigna_Feedforward, 60 * 160 * 0.0054, 1e-12);
    EXPECT_NEAR(p().Consigna_Feedforward, 51.84, 1e-12);
    EXPECT_EQ(fic().Consigna, p().Consigna_Feedforward);
    e.display();
    EXPECT_EQ(e.Display().Texto_Consigna_Feedforward, p().Consigna_Feedforward);

    // In local the trainee's set point stands.
    fic().Remoto = false;
    fic().Consigna = 12;
    Ciclos(5);
    EXPECT_EQ(fic().Consigna, 12);
}

TEST_F(Intercambiador, EqualLeadAndLagPassAFlowStepAtOnceWhileTheProcessWaitsForTheFlowLine) {
    fic().Remoto = true;
    tic1().Salida = 60;
    fic().Salida = 50;
    Ciclos(1500);
    const double tt = p().TT1001;
    e.Entra_Caudal(80);
    Ciclos(1);
    EXPECT_NEAR(p().Consigna_Feedforward, 80 * 160 * 0.0054, 1e-12);
    Ciclos(48);
    EXPECT_NEAR(p().TT1001, tt, 1e-9) << "the flow line's 10 s dead time";
    Ciclos(2);
    EXPECT_LT(p().TT1001, tt - 0.01);
}

TEST_F(Intercambiador, LeadLagJumpsThenSettlesOnTheFlow) {
    fic().Remoto = true;
    tic1().Salida = 60;
    p().Llag_Caudal.T1 = 12;  // lead twice the lag: the first step doubles the change
    e.Entra_Caudal(70);
    Ciclos(1);
    EXPECT_NEAR(p().Llag_Caudal.Salida_Llag, 80, 1e-12);
    Ciclos(1000);
    EXPECT_NEAR(p().Llag_Caudal.Salida_Llag, 70, 1e-9);
}

TEST_F(Intercambiador, ADemandBelowTheInletTemperatureGivesNoSteam) {
    fic().Remoto = true;
    tic1().Salida = 5;  // 15 °C, below the 20 °C inlet
    Ciclos(3);
    EXPECT_EQ(p().Consigna_Feedforward, 0);
    EXPECT_EQ(fic().Consigna, 0);
}

TEST_F(Intercambiador, FullSteamHeatsBothExchangersToTheCeiling) {
    fic().Salida = 100;
    tic2().Salida = 100;
    Ciclos(3000);
    EXPECT_EQ(p().FT1001, 155);
    EXPECT_EQ(p().TT1001, 295);
    EXPECT_EQ(p().TT2001, 295);
    EXPECT_EQ(tic1().Medida, 295);
    EXPECT_EQ(tic2().Medida, 295);

    // With a fractional inlet the ceiling still holds exactly.
    e.Entra_Temperatura_Entrada(20.123);
    Ciclos(3000);
    EXPECT_LE(p().TT1001, 295);
    EXPECT_LE(p().TT2001, 295);
}

TEST_F(Intercambiador, BothLoopsInAutomaticReachTheirSetPoint) {
    fic().Remoto = true;
    fic().Automatico = true;
    tic1().Automatico = true;
    tic2().Automatico = true;
    for (Controlador* k : {&tic1(), &tic2()}) {
        k->Banda_Proporcional = 100;
        k->Tiempo_Reajuste = 1;
    }
    fic().Banda_Proporcional = 100;
    fic().Tiempo_Reajuste = 0.1;
    Ciclos(5 * 60 * 60);  // an hour
    EXPECT_NEAR(p().TT1001, 180, 0.5);
    EXPECT_NEAR(p().TT2001, 180, 0.5);
    EXPECT_NEAR(fic().Medida, p().Consigna_Feedforward, 0.5);
}

TEST_F(Intercambiador, EntriesAreClampedAndRewriteTheirBoxes) {
    struct Caso {
        int k;
        const char* texto;
        double caudal, temperatura;
    };
    for (const auto& k :
         {Caso{2, "0", 0.1, 20}, Caso{3, "250", 100, 20}, Caso{2, "-5", 0.1, 20}, Caso{2, "0.05", 0.1, 20},
          Caso{3, "42.5", 42.5, 20}, Caso{4, "-5", 60, 0}, Caso{4, "150", 60, 100}, Caso{4, " 35.25 ", 60, 35.25}}) {
        e.Inicializa();
        const Resultado_Entrada r = e.Entra_Text4(k.k, k.texto);
        EXPECT_TRUE(r.Aceptada()) << k.texto;
        EXPECT_EQ(p().FT1002, k.caudal) << k.texto;
        EXPECT_EQ(p().TT1002, k.temperatura) << k.texto;
        EXPECT_EQ(r.Caja, k.k == 4 ? k.temperatura : k.caudal) << k.texto;
    }
    e.Inicializa();
    EXPECT_EQ(e.Entra_Text4(4, "37,5", ',').Caja, 37.5);
    for (int k : {0, 1, 5}) {
        const Resultado_Entrada r = e.Entra_Text4(k, "77");
        EXPECT_TRUE(r.Aceptada());
        EXPECT_FALSE(r.Caja) << "display box " << k;
    }
    EXPECT_EQ(e.Entra_Text4(5, "siete").Mensaje, "Error, el valor debe ser numérico");
    EXPECT_EQ(p().FT1002, 60);
    EXPECT_EQ(p().TT1002, 37.5);
}

TEST_F(Intercambiador, NastyEntriesAreRefusedOrClamped) {
    for (const std::string& t : prueba::Entradas_Malas()) {
        for (int k : {2, 4}) {
            e.Inicializa();
            const Resultado_Entrada r = e.Entra_Text4(k, t);
            if (!r.Aceptada()) {
                EXPECT_EQ(r.Mensaje, Mensaje_No_Numerico);
                EXPECT_FALSE(r.Caja);
                EXPECT_EQ(p().FT1002, 60) << t;
                EXPECT_EQ(p().TT1002, 20) << t;
                continue;
            }
            EXPECT_GE(p().FT1002, 0.1) << t;
            EXPECT_LE(p().FT1002, 100) << t;
            EXPECT_GE(p().TT1002, 0) << t;
            EXPECT_LE(p().TT1002, 100) << t;
            EXPECT_EQ(r.Caja, k == 2 ? p().FT1002 : p().TT1002) << t;
            EXPECT_FALSE(std::signbit(*r.Caja)) << t;
        }
    }
}

TEST_F(Intercambiador, ValuesSetPastTheEntryRulesStayFinite) {
    p().FT1002 = 0;  // what only a plain write can do
    p().TT1002 = -1e300;
    fic().Salida = 1e300;
    tic2().Salida = -1e300;
    tic1().Salida = 1e308;
    p().Factor_Feedforward = 1e308;
    fic().Remoto = true;
    for (int i = 0; i < 1000; ++i) {
        Ciclos(1);
        for (double v : {p().TT1001, p().TT2001, p().FT1001, p().Consigna_Feedforward, p().Caudal_Vapor_1,
                         p().Caudal_Vapor_2, fic().Consigna}) {
            ASSERT_TRUE(std::isfinite(v)) << "scan " << i;
        }
    }
    EXPECT_LE(p().TT1001, 295);
    EXPECT_EQ(p().Apertura_FV1001, 100);
    EXPECT_EQ(p().Apertura_TV2001, 0);
}

TEST_F(Intercambiador, StoringTheDelaysCopiesTwinCountsAndRefillsTheFlowLine) {
    p().Linea_FV1001.Muestras_Retardo = 21;
    p().Linea_FV1001.Muestras_Lag = 15;
    p().Linea_Vapor_1.Muestras_Retardo = 6;
    p().Linea_Vapor_1.Muestras_Lag = 7;
    e.Entra_Caudal(30);
    Ciclos(3);  // the flow line now carries 30 but still delivers 60
    EXPECT_EQ(p().Linea_Caudal.Salida_Retardo, 60);
    e.Copia_Retardos();
    EXPECT_EQ(p().Linea_TV2001.Muestras_Retardo, 21);
    EXPECT_EQ(p().Linea_TV2001.Muestras_Lag, 15);
    EXPECT_EQ(p().Linea_Vapor_2.Muestras_Retardo, 6);
    EXPECT_EQ(p().Linea_Vapor_2.Muestras_Lag, 7);
    Ciclos(1);
    EXPECT_EQ(p().Linea_Caudal.Salida_Retardo, 30);
}

}  // namespace
}  // namespace talvek
