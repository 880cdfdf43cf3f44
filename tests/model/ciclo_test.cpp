// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ciclo.h"

#include <gtest/gtest.h>

#include "../ayudas.h"
#include "model/level/model.h"

namespace talvek {
namespace {

struct Caso_Escala {
    double a, escala, r;
    std::int16_t esperado;
};

class Escala : public ::testing::TestWithParam<Caso_Escala> {};

TEST_P(Escala, RoundsToNearestEvenAndSaturates) {
    const auto& k = GetParam();
    EXPECT_EQ(Escala_Pluma(k.a, k.escala, k.r), k.esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, Escala,
                         ::testing::Values(Caso_Escala{50, 2000, 100, 1000}, Caso_Escala{50, 5000, 100, 2500},
                                           Caso_Escala{37.5, 2000, 100, 750}, Caso_Escala{37.5, 5000, 100, 1875},
                                           Caso_Escala{0.25, 2000, 1, 500},
                                           Caso_Escala{2.5, 2000, 2000, 2},    // tie to even, down
                                           Caso_Escala{3.5, 2000, 2000, 4},    // tie to even, up
                                           Caso_Escala{-2.5, 2000, 2000, -2},
                                           Caso_Escala{1e6, 5000, 100, 32767},  // a long ramp saturates
                                           Caso_Escala{-1e6, 5000, 100, -32768},
                                           Caso_Escala{1, 2000, 0, 32767},     // zero full scale
                                           Caso_Escala{0, 2000, 0, 0}));

// Counts the scan's calls into an exercise.
class Ejercicio_Contador final : public Ejercicio {
public:
    using Ejercicio::Ejercicio;
    std::int16_t Numero() const override { return 6; }
    std::array<std::string_view, 4> Nombres_Plumas() const override { return {"a", "b", "c", ""}; }
    void Inicializa() override { ++inicializa; }
    void Antes_Del_Contador() override { ++antes; }
    void Ejecuta_Proceso() override { ++proceso; }
    void Controla() override { ++control; }
    Plumas Forma_Plumas() const override { return {{50, 0, 100, 0}, {100, 100, 100, 100}}; }
    void Mira_Alarmas() override { ++alarmas; }
    void display() override { ++pantalla; }
    void Nombres(Tabla_Nombres&) override {}
    int inicializa = 0, antes = 0, proceso = 0, control = 0, alarmas = 0, pantalla = 0;
};

TEST(Ciclo, FirstSampleOnTheFifthScanAndFiftyStepsInTenSeconds) {
    prueba::Programa prog;
    Ejercicio_Contador e(prog.estado);
    prueba::Consumidor_Registro c;
    for (int k = 1; k <= 4; ++k) Ejecuta_Ciclo(e, c);
    EXPECT_TRUE(c.historia.empty());
    Ejecuta_Ciclo(e, c);
    ASSERT_EQ(c.historia.size(), 1u);
    EXPECT_EQ(c.eventos, (std::vector<std::string>{"tendencia", "grafico", "historia"}));
    EXPECT_EQ(c.tendencia[0], (std::array<std::int16_t, 4>{1000, 0, 2000, 0}));
    EXPECT_EQ(c.grafico[0], (std::array<std::int16_t, 4>{2500, 0, 5000, 0}));
    for (int k = 6; k <= 50; ++k) Ejecuta_Ciclo(e, c);
    EXPECT_EQ(e.proceso, 50);
    EXPECT_EQ(e.control, 50);
    EXPECT_EQ(e.antes, 50);
    EXPECT_EQ(c.historia.size(), 10u);
    EXPECT_EQ(e.alarmas, 10);
    EXPECT_EQ(e.pantalla, 10);
}

TEST(Ciclo, OpeningClearsTheChartsThenInitialisesThenOpensTheHistory) {
    prueba::Programa prog;
    prog.estado.Periodo_Captura = 60;
    Ejercicio_Contador e(prog.estado);
    e.Contador_Ciclos = 3;  // kept from an earlier opening of the screen
    prueba::Consumidor_Registro c;
    Abre_Ejercicio(prog.estado, e, c);
    EXPECT_TRUE(prog.estado.Ejercicio_Abierto);
    EXPECT_EQ(prog.estado.Ejercicio_Activo, 6);
    EXPECT_EQ(prog.estado.Periodo_Captura, 1);
    EXPECT_EQ(e.inicializa, 1);
    EXPECT_EQ(c.eventos, (std::vector<std::string>{"tendencia:borra", "grafico:borra", "abrir_historia"}));
    EXPECT_EQ(c.tendencia[0], (std::array<std::int16_t, 4>{0, 0, 0, 0}));
    Ejecuta_Ciclo(e, c);
    Ejecuta_Ciclo(e, c);
    EXPECT_EQ(c.historia.size(), 1u) << "the scan counter carries over between openings";
    Cierra_Ejercicio(prog.estado);
    EXPECT_FALSE(prog.estado.Ejercicio_Abierto);
}

TEST(Ciclo, LevelExerciseStepsLic1001TwicePerScan) {
    prueba::Programa prog;
    Ejercicio_Nivel e(prog.estado);
    prueba::Consumidor_Registro c;
    Abre_Ejercicio(prog.estado, e, c);
    for (int k = 0; k < 50; ++k) Ejecuta_Ciclo(e, c);
    EXPECT_EQ(prog.estado.Display_LIC1001.Caja_Medida.Escrituras, 100u);
    EXPECT_EQ(c.historia.size(), 10u);
}

}  // namespace
}  // namespace talvek
