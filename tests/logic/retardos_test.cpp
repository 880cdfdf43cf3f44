// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/retardos.h"

#include <gtest/gtest.h>

#include "ayudas_dialogos.h"
#include "model/heat_exchanger/model.h"

namespace talvek {
namespace {

using prueba::Texto;

class Retardos : public ::testing::Test {
protected:
    void SetUp() override {
        p.Abre(4);
        Recarga();
    }
    void Recarga() {
        datos = Carga_Retardos(p.estado());
        for (std::size_t i = 0; i < textos.size(); ++i) textos[i] = Texto(datos.Caja[i]);
    }
    std::string_view Entra(int caja, std::string t) {
        textos[static_cast<std::size_t>(caja)] = std::move(t);
        return Guarda_Valores_Retardos(p.estado(), textos, '.');
    }
    Planta_Intercambiador& q() { return p.estado().Intercambiador; }

    prueba::Programa_Dialogos p;
    Datos_Retardos datos;
    Textos_Retardos textos;
};

TEST_F(Retardos, OpensWithTheExercisesCountsInSeconds) {
    EXPECT_TRUE(datos.Filas_Visibles);
    EXPECT_EQ(datos.Rotulo, (std::array<std::string_view, 4>{
                                "Válvula :", "Válvula-Medida :", "Caudal-Medida :", "Temperatura-Medida :"}));
    EXPECT_EQ(textos, (Textos_Retardos{"2", "8", "10", "10", "2", "18", "9", "18"}));
}

TEST_F(Retardos, OutsideTheHeatExchangerOnlyHeadingsAndButtonsShow) {
    p.Abre(1);
    const Datos_Retardos d = Carga_Retardos(p.estado());
    EXPECT_FALSE(d.Filas_Visibles);
    for (const auto& r : d.Rotulo) EXPECT_TRUE(r.empty());
    for (const auto& c : d.Caja) EXPECT_EQ(c, Valor_Caja{0});
}

TEST_F(Retardos, TheValveRowIsCopiedToItsTwin) {
    EXPECT_EQ(Entra(0, "4"), "");
    EXPECT_EQ(q().Linea_FV1001.Muestras_Retardo, 21);
    EXPECT_EQ(q().Linea_TV2001.Muestras_Retardo, 21);
    EXPECT_EQ(Entra(5, "3"), "");
    EXPECT_EQ(q().Linea_Vapor_1.Muestras_Lag, 15);
    EXPECT_EQ(q().Linea_Vapor_2.Muestras_Lag, 15);
    EXPECT_EQ(q().Linea_Vapor_2.Muestras_Retardo, 41);
    EXPECT_EQ(Entra(3, "1"), "");
    EXPECT_EQ(Entra(7, "0.5"), "");
    EXPECT_EQ(q().Linea_Temperatura.Muestras_Retardo, 6);
    EXPECT_EQ(q().Linea_Temperatura.Muestras_Lag, 2);
}

TEST_F(Retardos, StoringUnchangedValuesWipesOutAFlowDisturbance) {
    p.Ciclos(20);
    q().FT1002 = 80;  // a step travelling through the flow line
    p.Ciclos(10);
    ASSERT_NE(q().Linea_Caudal.Salida_Retardo, 80);
    EXPECT_EQ(Guarda_Valores_Retardos(p.estado(), textos, '.'), "");
    EXPECT_EQ(q().Linea_Caudal.Salida_Retardo, 80);
    for (int i = 0; i < q().Linea_Caudal.Muestras_Retardo; ++i) EXPECT_EQ(q().Linea_Caudal.Linea(i), 80) << i;
}

TEST_F(Retardos, LongDeadTimeIsCutAtTheNextStepAndNegativeOrZeroAreIgnored) {
    EXPECT_EQ(Entra(1, "0"), "");
    EXPECT_EQ(q().Linea_Vapor_1.Muestras_Retardo, 1);
    EXPECT_EQ(Entra(0, "70"), "");
    EXPECT_EQ(q().Linea_FV1001.Muestras_Retardo, 351);
    EXPECT_EQ(q().Linea_TV2001.Muestras_Retardo, 351);
    p.Ciclos(1);
    EXPECT_EQ(q().Linea_FV1001.Muestras_Retardo, 299);
    Recarga();
    EXPECT_EQ(textos[0], "59.6");

    EXPECT_EQ(Entra(2, "-1"), "");
    EXPECT_EQ(Entra(6, "0"), "");
    EXPECT_EQ(Entra(7, "-5"), "");
    EXPECT_EQ(q().Linea_Caudal.Muestras_Retardo, 51);
    EXPECT_EQ(q().Linea_Caudal.Muestras_Lag, 45);
    EXPECT_EQ(q().Linea_Temperatura.Muestras_Lag, 90);
}

TEST_F(Retardos, ABadBoxOrAnOversizedCountBlocksTheWholeStore) {
    for (int caja = 0; caja < Cajas_Retardos; ++caja) {
        for (const char* t : {"x", "", "7000", "6553.5"}) {
            p.Abre(4);
            Recarga();
            textos[(static_cast<std::size_t>(caja) + 1) % textos.size()] = "3";
            const prueba::Foto f(p.estado());
            // 6553.5 s: 32768.5 samples of dead time, 32767.5 -> 32768 of lag.
            EXPECT_EQ(Entra(caja, t), Mensaje_Debe_Ser_Numerico) << t << " in box " << caja;
            EXPECT_TRUE(f.Igual()) << t << " in box " << caja;
        }
    }
}

TEST_F(Retardos, LeftOpenAfterTheExerciseEndedItStoresNothing) {
    p.Abre(1);
    const prueba::Foto f(p.estado());
    EXPECT_EQ(Entra(0, "4"), "");
    EXPECT_TRUE(f.Igual());
}

}  // namespace
}  // namespace talvek
