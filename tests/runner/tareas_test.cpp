// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-sim --task: the assessment as JSON, the task's own start and
// disturbances, and a bad task file refused before anything runs.
#include <nlohmann/json.hpp>

#include "runner/ayudas_runner.h"

namespace talvek::prueba {
namespace {

// The level task of the tests: LT1001 below 20 % at the end, after its own
// disturbance (the pump started at 1 s); the trainee's scenario may start
// LIC-1001.
const std::string Tarea_Nivel =
    "titulo: Vaciar\n"
    "ejercicio: 1\n"
    "limite: 30\n"
    "poner LIC1001.Consigna 10\n"
    "perturbacion: 1 Bomba_Marcha 1\n"
    "perturbacion: 1 Velocidad_Bomba 50\n"
    "criterio: LT1001 < 20 al final\n"
    "criterio: Bomba_Marcha == 1 siempre peso 3\n";

TEST(Simulador_Tarea, PrintsTheAssessmentAsJson) {
    const Escenario tarea(Tarea_Nivel);
    const Escenario accion("0 LIC1001.Banda_Proporcional 100\n0 LIC1001.Tiempo_Reajuste 0.5\n0 LIC1001.Automatico 1\n");
    const auto r = Corre({"--task", tarea.Ruta(), "--scenario", accion.Ruta()});
    ASSERT_EQ(r.estado, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["tarea"], "Vaciar");
    EXPECT_EQ(j["ejercicio"], 1);
    EXPECT_DOUBLE_EQ(j["segundos"].get<double>(), 30);
    ASSERT_EQ(j["criterios"].size(), 2u);
    // The pump is off for the first scans: the "siempre" criterion fails at
    // the first, before the disturbance starts it.
    EXPECT_EQ(j["criterios"][1]["cumplido"], false);
    EXPECT_EQ(j["criterios"][1]["detalle"], "no se cumplió en t = 0.2 s (Bomba_Marcha = 0)");
    EXPECT_EQ(j["criterios"][0]["linea"], 7);
    const bool vacio = j["criterios"][0]["cumplido"];
    EXPECT_DOUBLE_EQ(j["puntuacion"].get<double>(), vacio ? 25 : 0);
}

TEST(Simulador_Tarea, ABadTaskOrOptionExitsTwoWithNothingOnStandardOutput) {
    const Escenario mala("titulo: X\nejercicio: 1\nlimite: 60\ncriterio: LT1001 entre 60 y 50 siempre\n");
    const Escenario buena(Tarea_Nivel);
    const Escenario escenario_malo("0 Nada 1\n");
    struct Caso {
        std::vector<std::string> args;
        std::string error;
    };
    const Caso casos[] = {
        {{"--task", mala.Ruta()}, ":4: criterio imposible: 'entre 60 y 50'"},
        {{"--task", buena.Ruta(), "--probe", "LT1001"}, "la opción --probe no se puede usar con --task"},
        {{"--task", buena.Ruta(), "--exercise", "2"}, "es una tarea del ejercicio 1, no del ejercicio 2"},
        {{"--task", buena.Ruta(), "--scenario", escenario_malo.Ruta()}, ":1: el nombre 'Nada' no existe en este ejercicio"},
        {{"--task", "/no/existe.txt"}, "/no/existe.txt: no se puede abrir (no existe)"},
    };
    for (const auto& c : casos) {
        const auto r = Corre(c.args);
        EXPECT_EQ(r.estado, 2) << c.error;
        EXPECT_EQ(r.out, "") << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace talvek::prueba
