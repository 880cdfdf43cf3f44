// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/solids/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../ayudas.h"
#include "model/ciclo.h"
#include "model/comun/alarmas.h"

namespace talvek {
namespace {

// A fixed number that counts its draws: the belt draws one per advance.
class Azar_Contado final : public Fuente_Aleatoria {
public:
    double Uniforme() override {
        ++llamadas;
        return valor;
    }
    double valor = 0.5;
    int llamadas = 0;
};

class Solidos : public ::testing::Test {
protected:
    void SetUp() override { Abre_Ejercicio(estado, e, c); }
    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) Ejecuta_Ciclo(e, c);
    }
    // Ticks (1-based from now) on which the belt advanced.
    std::vector<int> Avances(int ticks) {
        std::vector<int> v;
        for (int k = 1; k <= ticks; ++k) {
            const int antes = azar.llamadas;
            Ciclos(1);
            if (azar.llamadas != antes) v.push_back(k);
        }
        return v;
    }
    Planta_Solidos& s() { return estado.Solidos; }
    Controlador& wic() { return estado.WIC1001; }

    prueba::Reloj_Fijo reloj;
    Azar_Contado azar;
    Estado_Programa estado{azar, reloj};
    Ejercicio_Solidos e{estado};
    prueba::Consumidor_Registro c;
};

TEST_F(Solidos, StartUpFeedsAQuarterLoadThatReachesTheWeigherTwentyThreeAdvancesLater) {
    Ciclos(7);  // first advance
    EXPECT_EQ(s().Segmento[0], 37.25);
    EXPECT_EQ(s().Segmento[1], 50);
    Ciclos(3);
    EXPECT_EQ(Textos_Alarmas(e.Alarmas().Lineas), (std::vector<std::string>{"09:05:07 Bajo Caudal"}));
    Ciclos(134);  // tick 144: 23 advances done
    EXPECT_EQ(s().WT1001, 0);
    EXPECT_TRUE(s().Bajo_Caudal);
    Ciclos(1);  // tick 145: the 24th advance weighs the first load
    EXPECT_EQ(s().WT1001, 25.5);
    EXPECT_FALSE(s().Bajo_Caudal);
    Ciclos(5);
    EXPECT_TRUE(e.Alarmas().Lineas.empty());
    EXPECT_EQ(estado.Estado_Alarma, 0);
}

TEST_F(Solidos, BeltAdvancesEveryCeilingOfAFifthOfTheTransportTime) {
    struct Caso {
        std::int16_t tiempo;
        std::vector<int> avances;
    };
    const std::vector<Caso> casos = {
        {30, {7, 13, 19, 25}},
        {7, {3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25}},
        {5, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {1, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {100, {21}},
    };
    for (const auto& k : casos) {
        e.Inicializa();
        s().Tiempo_Transporte = k.tiempo;
        EXPECT_EQ(Avances(25), k.avances) << k.tiempo;
    }
}

TEST_F(Solidos, FeedOfBothFeeders) {
    struct Caso {
        std::int16_t slider;
        double apertura, segmento;
    };
    for (const auto& k : {Caso{0, 30, 37.25}, Caso{100, 0, 42.5}, Caso{100, 100, 0}, Caso{0, 100, 7.5},
                          Caso{0, 0, 50}}) {
        s().Slider1 = k.slider;
        s().Apertura_Tolva = k.apertura;
        s().Contador_Cinta = 6;
        e.Avanza_Cinta();
        EXPECT_EQ(s().Segmento[0], k.segmento) << k.slider << " " << k.apertura;
    }
}

TEST_F(Solidos, ReadingInSinglePrecisionKeptToTwoDecimals) {
    struct Caso {
        double segmento, lectura;
    };
    // 0.0175 and 0.0075 read 99.97 and 99.98 when worked in double precision.
    for (const auto& k : {Caso{37.25, 25.5}, Caso{37.123, 25.75}, Caso{0.0175, 99.96}, Caso{0.0075, 99.99},
                          Caso{55, -10}, Caso{0, 100}}) {
        s().Segmento[22] = k.segmento;
        s().Contador_Cinta = 6;
        e.Avanza_Cinta();
        EXPECT_EQ(s().WT1001, k.lectura) << k.segmento;
    }
}

TEST_F(Solidos, HopperNoiseMovesSegmentsByUpToFivePixels) {
    Generador_Uniforme ruido;
    Estado_Programa otro(ruido, reloj);
    Ejercicio_Solidos ej(otro);
    Abre_Ejercicio(otro, ej, c);
    otro.WIC1001.Salida = 0;
    otro.Solidos.Ruido_Tolva = 10;
    otro.Solidos.Tiempo_Transporte = 1;
    double menor = 100, mayor = 0, lectura_menor = 0;
    for (int i = 0; i < 3000; ++i) {
        Ejecuta_Ciclo(ej, c);
        menor = std::min(menor, otro.Solidos.Segmento[0]);
        mayor = std::max(mayor, otro.Solidos.Segmento[0]);
        lectura_menor = std::min(lectura_menor, otro.Solidos.WT1001);
    }
    EXPECT_GE(menor, 45);
    EXPECT_LT(mayor, 55);
    EXPECT_GT(mayor, 54.9);
    EXPECT_GE(lectura_menor, -10);
    EXPECT_LT(lectura_menor, -9.8);
}

TEST_F(Solidos, SamplingWindow) {
    struct Caso {
        double tiempo_on;
        std::vector<int> calcula;  // ticks on which WIC-1001 computes, within 1..303
    };
    std::vector<int> diez;
    for (int base : {0, 101, 202}) {
        for (int n = 90; n <= 100; ++n) diez.push_back(base + n);
    }
    std::vector<int> todos;
    for (int k = 1; k <= 303; ++k) todos.push_back(k);
    for (const auto& k : {Caso{10, diez}, Caso{0, {100, 201, 302}}, Caso{100, todos}, Caso{150, todos}}) {
        e.Inicializa();
        wic().Tiempo_On = k.tiempo_on;
        std::vector<int> calcula;
        for (int t = 1; t <= 303; ++t) {
            Ciclos(1);
            if (!wic().Tracking) calcula.push_back(t);
            ASSERT_EQ(e.Display().Lampara_Muestreo_Verde, !wic().Tracking);
        }
        EXPECT_EQ(calcula, k.calcula) << k.tiempo_on;
    }
}

TEST_F(Solidos, SampledControllerHoldsItsOutputBetweenWindows) {
    wic().Automatico = true;
    wic().Tiempo_On = 10;
    double anterior = wic().Salida;
    for (int t = 1; t <= 202; ++t) {
        Ciclos(1);
        // The first step of a window starts bumplessly from the held output.
        const bool ventana = (t >= 91 && t <= 100) || (t >= 192 && t <= 201);
        if (ventana) EXPECT_NE(wic().Salida, anterior) << t;
        else EXPECT_EQ(wic().Salida, anterior) << t;
        EXPECT_EQ(s().Apertura_Tolva, wic().Salida);
        anterior = wic().Salida;
    }
}

TEST_F(Solidos, ContinuousControlSettlesOnTheSetPoint) {
    wic().Automatico = true;
    wic().Banda_Proporcional = 250;
    wic().Tiempo_Reajuste = 0.22;
    Ciclos(5 * 3600);
    EXPECT_NEAR(s().WT1001, 55, 0.05);
    EXPECT_NEAR(s().Apertura_Tolva, 55 * 200.0 / 50 / 1.7 / 2, 0.1);
}

TEST_F(Solidos, SampledControlSettlesOnTheSetPoint) {
    wic().Automatico = true;
    wic().Banda_Proporcional = 550;
    wic().Tiempo_Reajuste = 0.02;
    wic().Tiempo_On = 25;
    wic().Tiempo_Ciclo = 40;
    Ciclos(5 * 3600);
    EXPECT_NEAR(s().WT1001, 55, 0.05);
}

TEST_F(Solidos, OnceASecondHistoryComesBeforeThePens) {
    Ciclos(5);
    EXPECT_EQ(c.eventos, (std::vector<std::string>{"tendencia:borra", "grafico:borra", "abrir_historia", "historia",
                                                   "tendencia", "grafico"}));
    EXPECT_EQ(c.historia.back(), (std::array<double, 4>{0, 55, 30, 0}));
    EXPECT_EQ(c.tendencia.back(), (std::array<std::int16_t, 4>{0, 1100, 600, 0}));
    EXPECT_EQ(c.grafico.back(), (std::array<std::int16_t, 4>{0, 2750, 1500, 0}));
    EXPECT_EQ(e.Escalas_Historia(), (std::array<double, 4>{100, 100, 100, 100}));
    s().Rango_WT1001 = 50;
    EXPECT_EQ(e.Escalas_Historia(), (std::array<double, 4>{50, 50, 100, 100}));
    EXPECT_EQ(e.Forma_Plumas().Escala[0], 50);
}

TEST_F(Solidos, FeederAlarmsFollowTheGaugeAsShown) {
    wic().Salida = 1.4;  // the gauge shows 1
    Ciclos(10);
    EXPECT_EQ(e.Display().Gauge2, 1);
    EXPECT_EQ(Textos_Alarmas(e.Alarmas().Lineas),
              (std::vector<std::string>{"09:05:07 Bajo Caudal", "09:05:07 Apertura Tolva 0%"}));
    EXPECT_EQ(estado.Estado_Alarma, 2);

    wic().Salida = 1.6;  // shows 2
    Ciclos(10);
    EXPECT_EQ(Textos_Alarmas(e.Alarmas().Lineas), (std::vector<std::string>{"09:05:07 Bajo Caudal"}));

    wic().Salida = 99.5;  // shows 100 (halves to even)
    Ciclos(15);  // shown at tick 25, after that tick's advance; seen at 31
    EXPECT_EQ(e.Display().Gauge2, 100);
    EXPECT_EQ(Textos_Alarmas(e.Alarmas().Lineas),
              (std::vector<std::string>{"09:05:07 Bajo Caudal", "09:05:07 Apertura Tolva 100%"}));

    s().Segmento.fill(0);  // a full belt reaches the weigher
    Ciclos(5);
    EXPECT_EQ(Texto_Linea_Alarma(e.Alarmas().Lineas[0]), "09:05:07 Alto Caudal");
}

TEST_F(Solidos, DischargeShowsOnceLoadReachesTheBeltEnd) {
    s().Tiempo_Transporte = 1;  // an advance on every tick from the second
    Ciclos(25);
    EXPECT_FALSE(e.Display().Descarga_Visible);
    EXPECT_EQ(s().WT1001, 25.5);
    Ciclos(1);
    EXPECT_TRUE(e.Display().Descarga_Visible);
}

TEST_F(Solidos, InitialisationSetsItsValuesAndKeepsTheRest) {
    wic().Remoto = true;
    wic().Precarga = 40;
    wic().Tracking_Consigna = true;
    s().Slider1 = 70;
    s().Tiempo_Transporte = 12;
    s().Ruido_Tolva = 3;
    s().Segmento[4] = 1;
    wic().Tiempo_Ciclo = 3;
    e.Inicializa();
    EXPECT_TRUE(wic().Remoto);
    EXPECT_EQ(wic().Precarga, 40);
    EXPECT_TRUE(wic().Tracking_Consigna);
    EXPECT_EQ(s().Slider1, 0);
    EXPECT_EQ(s().Tiempo_Transporte, 30);
    EXPECT_EQ(s().Ruido_Tolva, 0);
    EXPECT_EQ(s().Segmento[4], 50);
    EXPECT_EQ(wic().Tiempo_Ciclo, 20);
    EXPECT_EQ(wic().Tiempo_On, 100);
    EXPECT_EQ(wic().Salida, 30);
    EXPECT_EQ(s().Apertura_Tolva, 30);
}

TEST(Solidos_Entradas, TransportTimeIsAWholeNumberOfSecondsFromOneToOneHundred) {
    struct Caso {
        double segundos;
        std::int16_t guardado;
    };
    for (const auto& k : {Caso{0, 1}, Caso{250, 100}, Caso{30.5, 30}, Caso{31.5, 32}, Caso{-7, 1}, Caso{1e300, 100},
                          Caso{-1e300, 1}, Caso{std::nan(""), 1}, Caso{45, 45}}) {
        EXPECT_EQ(Tiempo_Transporte_Valido(k.segundos), k.guardado) << k.segundos;
    }
}

TEST_F(Solidos, NoiseDialogOpensOnTheHopper) {
    s().Ruido_Tolva = 6;
    const auto a = e.Abre_Ruido();
    EXPECT_EQ(a.Etiqueta, "Tolva");
    EXPECT_EQ(a.Valor, 6);
}

TEST_F(Solidos, OddSettingsStayFinite) {
    struct Caso {
        double ciclo, on, apertura;
        std::int16_t tiempo, slider;
        double ruido;
    };
    for (const auto& k : {Caso{-5, 50, 30, 30, 0, 0}, Caso{1e308, 50, 30, 30, 0, 0}, Caso{20, -1e308, 30, 30, 0, 0},
                          Caso{20, 50, 1e308, -3, 32767, 1e308}, Caso{0, 0, -1e308, 32767, -32768, -1e308}}) {
        e.Inicializa();
        wic().Automatico = true;
        wic().Tiempo_Ciclo = k.ciclo;
        wic().Tiempo_On = k.on;
        s().Tiempo_Transporte = k.tiempo;
        s().Slider1 = k.slider;
        s().Ruido_Tolva = k.ruido;
        for (int i = 0; i < 500; ++i) {
            s().Apertura_Tolva = k.apertura;
            Ciclos(1);
            for (double v : s().Segmento) ASSERT_TRUE(v >= 0 && v <= 100) << i;
            for (double v : {s().WT1001, wic().Salida, wic().Realimentacion, s().Apertura_Tolva}) {
                ASSERT_TRUE(std::isfinite(v)) << i;
            }
        }
    }
}

}  // namespace
}  // namespace talvek
