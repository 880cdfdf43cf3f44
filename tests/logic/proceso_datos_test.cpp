// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/proceso_datos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ayudas_dialogos.h"

namespace talvek {
namespace {

using prueba::Texto;

class Proceso : public ::testing::Test {
protected:
    // Opens exercise n and the dialog; the boxes then hold what a window
    // writes for the loaded numbers (design texts "0" where none).
    void Abre(int n) {
        p.Abre(n);
        Recarga();
    }
    void Recarga() {
        datos = Carga_Datos_Proceso(e());
        for (std::size_t i = 0; i < textos.size(); ++i) textos[i] = datos.Caja[i] ? Texto(*datos.Caja[i]) : "0";
    }
    // Types `t` into box `caja` and presses Enter.
    std::string_view Entra(int caja, std::string t) {
        textos[static_cast<std::size_t>(caja)] = std::move(t);
        return Guarda_Valores_Proceso(e(), textos, datos.Iso.value_or(false), '.');
    }
    double Caja(int i) const { return datos.Caja[static_cast<std::size_t>(i)]->Valor; }
    Estado_Programa& e() { return p.estado(); }
    Planta_Nivel& nivel() { return e().Nivel; }

    prueba::Programa_Dialogos p;
    Datos_Proceso datos;
    Textos_Proceso textos;
};

TEST_F(Proceso, OpensOnTheEntryTabWithTheLevelExercisesValues) {
    Abre(1);
    EXPECT_EQ(datos.Pestana, Pestana_Entrada);
    const std::vector<std::pair<int, double>> esperado{
        {0, 0.5}, {1, 1},    {2, 90}, {3, 10}, {4, 50}, {5, 40}, {6, 7},  {7, 100}, {8, 0}, {9, 100},
        {10, 2},  {11, 100}, {12, 0}, {13, 0}, {16, 0}, {17, 0}, {19, 0}, {15, 6},  // inflow line: 1 and 30 samples
        {18, 2},  {14, 2}};                                                         // valve line: 11 and 10 samples
    for (const auto& [caja, v] : esperado) {
        ASSERT_TRUE(datos.Caja[static_cast<std::size_t>(caja)]) << caja;
        EXPECT_EQ(Caja(caja), v) << caja;
        EXPECT_EQ(datos.Caja[static_cast<std::size_t>(caja)]->Patron, Patron_Caja::General) << caja;
    }
    EXPECT_EQ(datos.Iso, false);
    EXPECT_EQ(datos.Rotulo_Entrada, "Caudal entrada :");
    EXPECT_EQ(datos.Rotulo_Valvula, "Válvula LV1001 :");
}

TEST_F(Proceso, TheCascadeExerciseEditsItsOwnValveSet) {
    Abre(1);
    nivel().Caracteristica_Iso = false;
    Abre(2);
    e().Cascada.Caracteristica_Iso_FV1001 = true;
    e().Cascada.Cv_FV1001 = 33;
    Recarga();
    EXPECT_EQ(datos.Iso, true) << "whatever exercise 1's flag holds";
    EXPECT_EQ(datos.Rotulo_Valvula, "Válvula FV1001 :");
    EXPECT_EQ(Caja(4), 33);

    const double cv_nivel = nivel().Cv_Valvula;
    const Retardo valvula_nivel = nivel().Retardo_Valvula;
    EXPECT_EQ(Entra(4, "44"), "");
    EXPECT_EQ(Entra(6, "9"), "");
    EXPECT_EQ(Entra(10, "1"), "");
    EXPECT_EQ(Entra(18, "3"), "");
    EXPECT_EQ(e().Cascada.Cv_FV1001, 44);
    EXPECT_EQ(e().Cascada.Presion_1_FV1001, 9);
    EXPECT_EQ(e().Cascada.Presion_2_FV1001, 1);
    EXPECT_EQ(e().Cascada.Retardo_FV1001.Muestras_Retardo, 16);
    EXPECT_EQ(nivel().Cv_Valvula, cv_nivel);
    EXPECT_EQ(nivel().Retardo_Valvula.Muestras_Retardo, valvula_nivel.Muestras_Retardo);
}

TEST_F(Proceso, TheCharacteristicActsAtOnceAndCancelKeepsIt) {
    Abre(1);
    Elige_Caracteristica(e(), true);
    EXPECT_TRUE(nivel().Caracteristica_Iso);  // "Cancelar" stores nothing more
    Abre(2);
    Elige_Caracteristica(e(), true);
    EXPECT_TRUE(e().Cascada.Caracteristica_Iso_FV1001);
    // Enter stores the selection shown along with the boxes.
    Recarga();
    EXPECT_EQ(Guarda_Valores_Proceso(e(), textos, false, '.'), "");
    EXPECT_FALSE(e().Cascada.Caracteristica_Iso_FV1001);
    // With no exercise of its own, nothing happens.
    e().Ejercicio_Activo = 4;
    const prueba::Foto f(e());
    Elige_Caracteristica(e(), true);
    EXPECT_TRUE(f.Igual());
}

TEST_F(Proceso, LargestValveFlowOnEnteringTheOutletTab) {
    Abre(1);
    const auto q = Cambia_Pestana_Proceso(Pestana_Salida, textos, '.');
    ASSERT_TRUE(q);
    EXPECT_EQ(q->Patron, Patron_Caja::Dos_Decimales);
    EXPECT_EQ(Texto(*q), "96.38");
    EXPECT_FALSE(Cambia_Pestana_Proceso(0, textos, '.'));
    EXPECT_FALSE(Cambia_Pestana_Proceso(3, textos, '.'));

    struct Caso {
        const char *p1, *p2, *cv;
    };
    for (const auto& k :
         {Caso{"7", "7", "50"}, Caso{"2", "7", "50"}, Caso{"7", "0", "50"}, Caso{"0", "-2", "50"}, Caso{"x", "2", "50"},
          Caso{"7", "", "50"}, Caso{"7", "2", "cv"}, Caso{"1e300", "1e-300", "1e300"}}) {
        textos[6] = k.p1;
        textos[10] = k.p2;
        textos[4] = k.cv;
        EXPECT_EQ(Cambia_Pestana_Proceso(Pestana_Salida, textos, '.'), Valor_Caja{0})
            << k.p1 << " " << k.p2 << " " << k.cv;
    }
    textos = {};
    textos[4] = "50";
    textos[6] = "7,5";
    textos[10] = "2,5";
    EXPECT_EQ(Texto(*Cambia_Pestana_Proceso(Pestana_Salida, textos, ','), ','), "96,38");
    const prueba::Foto f(e());
    EXPECT_TRUE(f.Igual());
}

TEST_F(Proceso, DelaySecondsBecomeSampleCountsHalvesToEven) {
    struct Caso {
        int caja;
        const char* segundos;
        std::int16_t Retardo::*cuenta;
        std::int16_t guardada;
        double mostrada;  // on opening again
    };
    const auto M = &Retardo::Muestras_Retardo;
    const auto L = &Retardo::Muestras_Lag;
    for (const auto& k :
         {Caso{19, "0", M, 1, 0}, Caso{19, "2", M, 11, 2}, Caso{15, "6", L, 30, 6}, Caso{19, "0.5", M, 4, 0.6},
          Caso{15, "0.5", L, 2, 0.4}, Caso{19, "0.3", M, 2, 0.2}, Caso{19, "100", M, 501, 100},
          Caso{19, "6553.2", M, 32767, 6553.2}, Caso{15, "6553.4", L, 32767, 6553.4}}) {
        Abre(1);
        EXPECT_EQ(Entra(k.caja, k.segundos), "") << k.segundos;
        EXPECT_EQ(nivel().Retardo_Entrada.*k.cuenta, k.guardada) << k.segundos;
        Recarga();
        EXPECT_EQ(Caja(k.caja), k.mostrada) << k.segundos;
    }
    // The valve row, the same way.
    Abre(1);
    EXPECT_EQ(Entra(18, "0.5"), "");
    EXPECT_EQ(Entra(14, "1.5"), "");
    EXPECT_EQ(nivel().Retardo_Valvula.Muestras_Retardo, 4);
    EXPECT_EQ(nivel().Retardo_Valvula.Muestras_Lag, 8);
}

TEST_F(Proceso, ALongDeadTimeIsCutAtTheElementsNextStep) {
    Abre(1);
    EXPECT_EQ(Entra(19, "100"), "");
    EXPECT_EQ(nivel().Retardo_Entrada.Muestras_Retardo, 501);
    p.Ciclos(1);
    EXPECT_EQ(nivel().Retardo_Entrada.Muestras_Retardo, 299);
    Recarga();
    EXPECT_EQ(Texto(*datos.Caja[19]), "59.6");
}

TEST_F(Proceso, NegativeDeadTimeOrNonPositiveLagLeavesTheCount) {
    Abre(1);
    EXPECT_EQ(Entra(19, "-1"), "");
    EXPECT_EQ(Entra(15, "0"), "");
    EXPECT_EQ(Entra(14, "-3"), "");
    EXPECT_EQ(nivel().Retardo_Entrada.Muestras_Retardo, 1);
    EXPECT_EQ(nivel().Retardo_Entrada.Muestras_Lag, 30);
    EXPECT_EQ(nivel().Retardo_Valvula.Muestras_Lag, 10);
}

TEST_F(Proceso, AnyBadBoxBlocksTheWholeStore) {
    for (int caja = 0; caja < Cajas_Proceso; ++caja) {
        Abre(1);
        for (auto& t : textos) t = "3";
        textos[static_cast<std::size_t>(caja)] = "abc";
        const prueba::Foto f(e());
        EXPECT_EQ(Guarda_Valores_Proceso(e(), textos, true, '.'), Mensaje_Debe_Ser_Numerico) << caja;
        EXPECT_TRUE(f.Igual()) << caja;
    }
}

TEST_F(Proceso, ACountBeyondSixteenBitsIsRefusedLikeANonNumber) {
    for (const auto& [caja, t] :
         std::vector<std::pair<int, const char*>>{{19, "6553.4"}, {18, "7000"}, {15, "6553.5"}, {14, "1e30"}}) {
        Abre(1);
        textos[0] = "2";  // a good change elsewhere is not stored either
        const prueba::Foto f(e());
        EXPECT_EQ(Entra(caja, t), Mensaje_Debe_Ser_Numerico) << t;
        EXPECT_TRUE(f.Igual()) << t;
    }
    // A huge negative dead time is ignored, as any negative one.
    Abre(1);
    EXPECT_EQ(Entra(19, "-1e30"), "");
    EXPECT_EQ(nivel().Retardo_Entrada.Muestras_Retardo, 1);
}

TEST_F(Proceso, StoresInItsOrderWithTheDecimalSeparatorOfTheUser) {
    Abre(1);
    const std::vector<std::pair<int, const char*>> tecleado{{0, "0,75"}, {1, "2"},   {2, "80"}, {3, "5,5"},
                                                            {4, "60"},   {5, "30"},  {6, "8"},  {10, "3"},
                                                            {11, "120"}, {7, "150"}, {9, "140"}};
    for (auto& t : textos) std::replace(t.begin(), t.end(), '.', ',');
    for (const auto& [caja, t] : tecleado) textos[static_cast<std::size_t>(caja)] = t;
    EXPECT_EQ(Guarda_Valores_Proceso(e(), textos, true, ','), "");
    EXPECT_EQ(nivel().Diametro, 0.75);
    EXPECT_EQ(nivel().Altura_Util, 2);
    EXPECT_EQ(nivel().Alarma_Alto, 80);
    EXPECT_EQ(nivel().Alarma_Bajo, 5.5);
    EXPECT_EQ(nivel().Cv_Valvula, 60);
    EXPECT_EQ(nivel().Cv_Bypass, 30);
    EXPECT_EQ(nivel().Presion_1, 8);
    EXPECT_EQ(nivel().Presion_2, 3);
    EXPECT_EQ(nivel().Rango_FT1001, 120);
    EXPECT_TRUE(nivel().Caracteristica_Iso);
    EXPECT_EQ(nivel().Q_Max_Bomba, 150);
    EXPECT_EQ(nivel().Rango_FT1002, 140);
    // "96.38" with the other separator is not a number here, and the
    // message says which separator to use.
    textos[8] = "96.38";
    EXPECT_EQ(Guarda_Valores_Proceso(e(), textos, true, ','), Mensaje_Debe_Ser_Numerico_Coma);
    textos[8] = "96x38";
    EXPECT_EQ(Guarda_Valores_Proceso(e(), textos, true, ','), Mensaje_Debe_Ser_Numerico);
}

TEST_F(Proceso, OutsideTheLevelExercisesNothingIsStored) {
    Abre(1);
    e().Ejercicio_Activo = 3;
    const Datos_Proceso d = Carga_Datos_Proceso(e());
    for (int caja : {4, 6, 10, 14, 15, 18, 19}) EXPECT_FALSE(d.Caja[static_cast<std::size_t>(caja)]) << caja;
    EXPECT_FALSE(d.Iso);
    EXPECT_TRUE(d.Rotulo_Valvula.empty());
    textos[0] = "9";
    const prueba::Foto f(e());
    EXPECT_EQ(Guarda_Valores_Proceso(e(), textos, true, '.'), "");
    EXPECT_TRUE(f.Igual());
}

// Sizes and ranges of 0 or below are stored as typed, huge ones are held
// within +-1e6 and tiny ones taken as 0; the tank keeps running without NaN or infinity.
TEST_F(Proceso, ExtremePlantValuesAreStoredAndTheModelsStayFinite) {
    for (int ejercicio : {1, 2}) {
        for (const char* t :
             {"0", "-1", "-0.5", "1e-300", "4.9e-324", "-2e-7", "1e-6", "1e300", "-1e300", "123456789"}) {
            for (int caja : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}) {
                Abre(ejercicio);
                e().LIC1001.Automatico = true;
                e().FIC1001.Automatico = true;
                e().FIC1001.Remoto = true;
                nivel().Bomba_Marcha = true;
                nivel().Velocidad_Bomba = 60;
                nivel().Apertura_Bypass = 50;
                EXPECT_EQ(Entra(caja, t), "");
                Recarga();
                const double v = std::strtod(t, nullptr);
                EXPECT_EQ(Caja(caja), std::fabs(v) < 1e-6 ? 0 : std::clamp(v, -1e6, 1e6)) << t << " in box " << caja;
                p.Ciclos(50);
                ASSERT_TRUE(prueba::Todo_Finito(p)) << t << " in box " << caja << ", exercise " << ejercicio;
            }
        }
    }
}

}  // namespace
}  // namespace talvek
