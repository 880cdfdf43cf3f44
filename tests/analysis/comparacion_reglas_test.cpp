// SPDX-License-Identifier: GPL-3.0-or-later
// The tuning table on the comparison exercise's own loop: every row, written
// into the algorithm the loop runs, must give a set-point response that
// settles.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analysis/prueba.h"

namespace talvek {
namespace {

// Exercise 6 with its loop at rest in manual, output 50 %, under `algoritmo`
// (the "Algoritmo" name: 1 incremental, 2 positional, 3 interacting).
std::unique_ptr<Copia_Simulacion> Comparacion_En_Reposo(double algoritmo) {
    auto c = Sesion::Crea(6);
    c->Abre();
    c->Nombres().Busca("Algoritmo")->Escribe(algoritmo);
    c->Estado().TIC2001.Salida = 50;
    for (int k = 0; k < 2000; ++k) c->Ciclo();
    return c;
}

class Reglas_Comparacion : public ::testing::TestWithParam<double> {};

TEST_P(Reglas_Comparacion, EveryRowOfTheTableSettlesAfterASetPointStep) {
    const double algoritmo = GetParam();
    const Fabrica_Copias fabrica = [algoritmo] { return Comparacion_En_Reposo(algoritmo); };
    const auto c = fabrica();
    const auto l = Lazo::Busca(c->Nombres(), "C1001");
    ASSERT_TRUE(l);
    const Resultado_Prueba p = Prueba_Escalon(*c, *l, {});
    ASSERT_FALSE(p.Rechazo) << p.Rechazo.Texto;
    ASSERT_EQ(p.Tabla.size(), 9u);
    Ajustes_Autosintonia a;
    a.Escalon = 10;
    a.Duracion = 800;
    for (const Fila_Sintonia& f : p.Tabla) {
        const std::string fila = f.Regla.Regla + " " + f.Regla.Tipo;
        const Sintonia s{f.Campos.Banda_Proporcional, f.Campos.Tiempo_Reajuste, f.Campos.Tiempo_Avance};
        const Respuesta_Sintonia r = Simula_Sintonia(fabrica, "C1001", s, a, false);
        // Inside the ±2 % band at the end, and since well before it.
        ASSERT_TRUE(r.F.Tiempo_Establecimiento) << fila;
        EXPECT_LT(*r.F.Tiempo_Establecimiento, 300) << fila;
    }
}

// A loop in manual far from its set point (55 against a measurement of about
// 5): the experiment is the step asked for from the measurement, not the
// transfer to the old set point.
TEST(Simula_Sintonia, InManualTheStepStartsFromTheMeasurement) {
    const Fabrica_Copias fabrica = [] {
        auto c = Comparacion_En_Reposo(2);
        c->Estado().TIC2001.Salida = 0;
        for (int k = 0; k < 2000; ++k) c->Ciclo();
        return c;
    };
    const double y0 = fabrica()->Estado().Comparacion.Medida_Proceso;
    ASSERT_NEAR(y0, 5, 0.1);
    Ajustes_Autosintonia a;
    a.Escalon = 10;
    const Respuesta_Sintonia r = Simula_Sintonia(fabrica, "C1001", {100, 1, 0}, a, true);
    EXPECT_NEAR(r.Consigna_Inicial, y0, 1e-9);
    EXPECT_NEAR(r.Consigna, y0 + 10, 1e-9);
    ASSERT_TRUE(r.F.Es_Escalon);
    EXPECT_NEAR(r.F.Consigna_Final - r.F.Inicio, 10, 0.05);
    EXPECT_LT(r.F.Sobreimpulso.value_or(0), 50);
}

INSTANTIATE_TEST_SUITE_P(Algoritmos, Reglas_Comparacion, ::testing::Values(1.0, 2.0, 3.0),
                         [](const auto& caso) {
                             return caso.param == 1 ? std::string("incremental")
                                                    : caso.param == 2 ? "positional" : "interacting";
                         });

}  // namespace
}  // namespace talvek
