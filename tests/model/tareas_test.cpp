// SPDX-License-Identifier: GPL-3.0-or-later
// The task file reader (good and bad files) and the assessor on made-up
// traces.
#include "model/tareas.h"
#include "model/entradas_malas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace talvek {
namespace {

Tarea_Leida Lee(const std::string& texto) {
    std::istringstream in(texto);
    return Lee_Tarea(in, "tarea.txt");
}

const std::string Cabecera = "titulo: Prueba\nejercicio: 1\nlimite: 600\n";

TEST(Lee_Tarea, ReadsEveryStatement) {
    const auto l = Lee("# una tarea\n"
                       "titulo: Nuevo nivel\n"
                       "ejercicio: 1\n"
                       "límite: 600 s\n"
                       "instrucciones: Lleve el nivel\n"
                       "instrucciones: al 70 %.\n"
                       "instrucciones:\n"
                       "instrucciones: Sin alarma.\n"
                       "poner LIC1001.Consigna 50\n"
                       "perturbacion: 100 Velocidad_Bomba 20\n"
                       "criterio: Nivel entre 68 y 72 durante los últimos 120 s peso 2\n"
                       "criterio: nunca Alarma_Nivel_Alto\n"
                       "criterio: LIC1001.Automatico == 1 al final\n"
                       "criterio: sobreoscilación LIC1001 < 10\n"
                       "criterio: IAE LIC1001 <= 5000 desde el inicio\n");
    ASSERT_TRUE(l.Que) << l.Error;
    const Tarea& t = *l.Que;
    EXPECT_EQ(t.Titulo, "Nuevo nivel");
    EXPECT_EQ(t.Ejercicio, 1);
    EXPECT_EQ(t.Ciclos, 3000);
    EXPECT_EQ(t.Instrucciones, "Lleve el nivel al 70 %.\nSin alarma.");
    ASSERT_EQ(t.Poner.size(), 1u);
    EXPECT_EQ(t.Perturbaciones, "100 Velocidad_Bomba 20\n");
    ASSERT_EQ(t.Criterios.size(), 5u);
    const auto& c0 = t.Criterios[0];
    EXPECT_EQ(c0.Linea, 11);
    EXPECT_EQ(c0.Op, Comparacion_Tarea::Entre);
    EXPECT_EQ(c0.Cuando, Cuando_Tarea::Ultimos);
    EXPECT_DOUBLE_EQ(c0.Segundos, 120);
    EXPECT_DOUBLE_EQ(c0.Peso, 2);
    EXPECT_EQ(t.Criterios[1].Cuando, Cuando_Tarea::Siempre);
    EXPECT_EQ(t.Criterios[2].Cuando, Cuando_Tarea::Al_Final);
    EXPECT_TRUE(t.Criterios[3].Es_Figura);
    EXPECT_EQ(t.Criterios[3].Figura, Figura_Tarea::Sobreimpulso);
    EXPECT_TRUE(t.Criterios[3].Desde_Escalon);
    EXPECT_FALSE(t.Criterios[4].Desde_Escalon);
}

TEST(Lee_Tarea, RefusesABadFileWithItsLineAndASpanishMessage) {
    struct Caso {
        std::string texto, error;
    };
    const Caso casos[] = {
        {"titulo: X\nlimite: 60\ncriterio: Nivel < 3 siempre\n", "tarea.txt:3: falta 'ejercicio:' antes de usar un nombre"},
        {Cabecera + "criterio: Nivel entre 60 y 50 siempre\n",
         "tarea.txt:4: criterio imposible: 'entre 60 y 50' (el primer valor debe ser el menor)"},
        {Cabecera + "criterio: Nivel > 50 durante los ultimos 700 s\n",
         "tarea.txt:4: criterio imposible: 700 s es más que el límite de 600 s"},
        {Cabecera + "criterio: WIC1001.Medida > 3 al final\n",
         "tarea.txt:4: 'WIC1001.Medida' es un nombre del ejercicio 3, no del ejercicio 1"},
        {Cabecera + "criterio: Nivelx > 3 al final\n", "tarea.txt:4: nombre 'Nivelx' desconocido en el ejercicio 1"},
        {Cabecera + "criterio: Nivel ~ 3 al final\n",
         "tarea.txt:4: comparación '~' desconocida (<, <=, >, >=, ==, !=, entre A y B)"},
        {Cabecera + "criterio: Nivel > 3\n",
         "tarea.txt:4: falta cuando se cumple: 'siempre', 'al final', 'alguna vez' o 'durante los ultimos N s'"},
        {Cabecera + "criterio: Nivel > tres siempre\n", "tarea.txt:4: 'tres' no es un número"},
        {Cabecera + "criterio: IAE FIC1001 < 3\n",
         "tarea.txt:4: 'FIC1001' no es un controlador del ejercicio 1 (se esperaba un TAG con TAG.Medida)"},
        {Cabecera + "criterio: sobreimpulso LIC1001 < 10 desde el inicio\n",
         "tarea.txt:4: 'sobreimpulso' solo existe tras un escalón de consigna: use 'desde el escalon'"},
        {Cabecera + "criterio: IAE LIC1001 == 10\n", "tarea.txt:4: una cifra se compara con <, <=, >, >= o entre A y B"},
        {Cabecera + "criterio: LIC1001.Automatico == 2 al final\n",
         "tarea.txt:4: criterio imposible: 'LIC1001.Automatico' solo vale 0 o 1"},
        {Cabecera + "criterio: Nivel > 3 siempre peso 0\n", "tarea.txt:4: peso '0' no válido (más de 0, hasta 1000)"},
        {Cabecera + "poner Nivel\n", "tarea.txt:4: se esperaba 'poner NOMBRE VALOR'"},
        {Cabecera + "poner Nivel nan\n", "tarea.txt:4: valor 'nan' no es un número"},
        {Cabecera + "perturbacion: x Nivel 3\n", "tarea.txt:4: tiempo 'x' no es un número"},
        {Cabecera + "perturbacion: 10 Nivel\n", "tarea.txt:4: falta el valor de 'Nivel'"},
        {Cabecera + "perturbaciones: no-existe.txt\n",
         "tarea.txt:4: perturbaciones: no-existe.txt: no se puede abrir (no existe)"},
        {Cabecera + "inicio: no-existe.json\n", "tarea.txt:4: situación de inicio: no-existe.json"},
        {Cabecera + "color: rojo\n", "tarea.txt:4: clave 'color' desconocida"},
        {Cabecera + "hola\n", "tarea.txt:4: se esperaba 'clave: valor'"},
        {"titulo: X\nejercicio: 7\n", "tarea.txt:2: ejercicio '7' desconocido (1 a 6)"},
        {"titulo: X\nejercicio: 1\nlimite: -5\n", "tarea.txt:3: límite '-5' no válido"},
        {"titulo: X\nejercicio: 1\nlimite: 1e9\n", "tarea.txt:3: límite '1e9' no válido"},
        {"titulo: X\ntitulo: Y\n", "tarea.txt:2: 'titulo:' repetido"},
        {"ejercicio: 1\nlimite: 60\ncriterio: Nivel > 3 siempre\n", "tarea.txt: falta 'titulo:'"},
        {"titulo: X\nejercicio: 1\ncriterio: Nivel > 3 siempre\n", "tarea.txt: falta 'limite:'"},
        {Cabecera, "tarea.txt: la tarea no tiene ningún 'criterio:'"},
        {Cabecera + "criterio: Nivel > 3 siempre requiere 2\n",
         "tarea.txt:4: 'requiere 2': la tarea solo tiene 1 criterios"},
        {Cabecera + "criterio: Nivel > 3 siempre requiere 1\n", "tarea.txt:4: 'requiere': los criterios se requieren en círculo"},
        {Cabecera + "criterio: Nivel > 3 siempre requiere 2\ncriterio: Nivel < 9 siempre peso 2 requiere 1\n",
         "tarea.txt:4: 'requiere': los criterios se requieren en círculo"},
        {Cabecera + "criterio: Nivel > 3 siempre requiere 0\n",
         "tarea.txt:4: 'requiere 0': se esperaba el número de otro criterio (1 el primero)"},
        {Cabecera + "final: 700\ncriterio: Nivel > 3 al final\n", "tarea.txt:4: final de 700 s: es más que el límite de 600 s"},
        {Cabecera + "final: 0\n", "tarea.txt:4: final '0' no válido: segundos, más de 0"},
    };
    for (const auto& c : casos) {
        const auto l = Lee(c.texto);
        EXPECT_FALSE(l.Que) << c.texto;
        EXPECT_TRUE(l.Error.starts_with(c.error)) << c.texto << "\n gives: " << l.Error;
    }
}

TEST(Lee_Tarea, NastyEntriesAreRefusedOrReadAsNumbersNeverNaN) {
    const auto malas = prueba::Entradas_Malas();
    ASSERT_GT(malas.size(), 50u);
    for (const std::string& m : malas) {
        // As a bound, a limit, a weight and a value set: a message, or a
        // finite number.
        for (const std::string& texto :
             {Cabecera + "criterio: Nivel < " + m + " siempre\n", "titulo: X\nejercicio: 1\nlimite: " + m + "\n",
              Cabecera + "criterio: Nivel < 3 siempre peso " + m + "\n", Cabecera + "poner Nivel " + m + "\n"}) {
            const auto l = Lee(texto);
            if (!l.Que) {
                EXPECT_TRUE(l.Error.starts_with("tarea.txt:")) << texto;
                continue;
            }
            for (const auto& c : l.Que->Criterios) {
                EXPECT_TRUE(std::isfinite(c.A) && std::isfinite(c.Peso)) << texto;
            }
            for (const auto& p : l.Que->Poner) EXPECT_TRUE(std::isfinite(p.Valor)) << texto;
        }
        // As a name or a title: never a crash.
        (void)Lee(Cabecera + "criterio: " + m + " < 3 siempre\n");
        (void)Lee("titulo: " + m + "\nejercicio: 1\nlimite: 60\ncriterio: Nivel < 3 siempre\n");
    }
}

// A made-up exercise: one value, and a loop with its three names.
struct Traza {
    double x = 0, y = 0, r = 0, u = 0;
    Tabla_Nombres t;
    Traza() {
        t.Real("X", x);
        t.Real("L.Medida", y);
        t.Real("L.Consigna", r);
        t.Real("L.Salida", u);
    }
    Tarea_Leida Lee(const std::string& criterios, const std::string& limite = "10") {
        std::istringstream in("titulo: T\nejercicio: 1\nlimite: " + limite + "\n" + criterios);
        return Lee_Tarea(in, "t.txt", [this](int n) { return n == 1 ? &t : nullptr; });
    }
};

TEST(Evaluador_Tarea, ConditionsOverATrace) {
    Traza tr;
    const auto l = tr.Lee("criterio: X < 5 siempre\n"
                          "criterio: X entre 1 y 3 al final\n"
                          "criterio: X entre 1 y 3 durante los ultimos 2 s\n"
                          "criterio: X > 100 siempre peso 3\n"
                          "criterio: X > 5 alguna vez\n");
    ASSERT_TRUE(l.Que) << l.Error;
    std::string error;
    auto ev = Evaluador_Tarea::Crea(*l.Que, tr.t, error);
    ASSERT_TRUE(ev) << error;
    // 0 for 4 s, a spike to 6 at 4.2 s, then 2 until the end (10 s).
    for (int k = 1; k <= 50; ++k) {
        tr.x = k < 20 ? 0 : (k == 21 ? 6 : 2);
        ev->Ciclo();
        if (k == 30) {
            const auto s = ev->Estados();
            EXPECT_EQ(s[0].Estado, Estado_Criterio::No_Cumplido);
            EXPECT_EQ(s[1].Estado, Estado_Criterio::Cumplido);
            EXPECT_EQ(s[2].Estado, Estado_Criterio::Pendiente);  // 1.8 s of 2 so far
        }
    }
    const auto r = ev->Final();
    EXPECT_EQ(r.Criterios[0].Estado, Estado_Criterio::No_Cumplido);
    EXPECT_EQ(r.Criterios[0].Detalle, "no se cumplió en t = 4.2 s (X = 6)");
    EXPECT_EQ(r.Criterios[1].Estado, Estado_Criterio::Cumplido);
    EXPECT_EQ(r.Criterios[2].Estado, Estado_Criterio::Cumplido);
    EXPECT_EQ(r.Criterios[3].Estado, Estado_Criterio::No_Cumplido);
    EXPECT_EQ(r.Criterios[4].Estado, Estado_Criterio::Cumplido);
    EXPECT_EQ(r.Criterios[4].Detalle, "se cumplió en t = 4.2 s");
    EXPECT_DOUBLE_EQ(r.Puntuacion, 100.0 * 3 / 7);
    EXPECT_DOUBLE_EQ(r.Segundos, 10);
}

TEST(Evaluador_Tarea, TheLastSecondsNeedAnUnbrokenRunUpToTheEnd) {
    Traza tr;
    const auto l = tr.Lee("criterio: X entre 1 y 3 durante los ultimos 2 s\n");
    ASSERT_TRUE(l.Que);
    std::string error;
    auto ev = Evaluador_Tarea::Crea(*l.Que, tr.t, error);
    // In the band for 9.6 s, out at the very last scan.
    for (int k = 1; k <= 50; ++k) {
        tr.x = k == 50 ? 4 : 2;
        ev->Ciclo();
    }
    EXPECT_EQ(ev->Final().Criterios[0].Estado, Estado_Criterio::No_Cumplido);
}

// "al final" with the task's final window: a switch in the last seconds is
// not enough; without a window it stays the last scan.
TEST(Evaluador_Tarea, AtTheEndHoldsOverTheTasksFinalWindow) {
    for (const char* final : {"final: 3\n", ""}) {
        Traza tr;
        const auto l = tr.Lee(std::string(final) + "criterio: X == 1 al final\n");
        ASSERT_TRUE(l.Que) << l.Error;
        std::string error;
        auto ev = Evaluador_Tarea::Crea(*l.Que, tr.t, error);
        // Set to 1 two seconds before the end of 10 s.
        for (int k = 1; k <= 50; ++k) {
            tr.x = k > 40 ? 1 : 0;
            ev->Ciclo();
        }
        EXPECT_EQ(ev->Final().Criterios[0].Estado,
                  *final ? Estado_Criterio::No_Cumplido : Estado_Criterio::Cumplido) << final;
    }
}

// A criterion that requires another counts only when that one is met too:
// a safety limit met by a process that never started earns nothing.
TEST(Evaluador_Tarea, ARequiredCriterionMustBeMetForTheDependentOneToCount) {
    Traza tr;
    const auto l = tr.Lee("criterio: X < 180 siempre peso 2 requiere 2\n"
                          "criterio: L.Medida > 50 alguna vez\n"
                          "criterio: X < 500 siempre requiere 1\n");
    ASSERT_TRUE(l.Que) << l.Error;
    EXPECT_EQ(l.Que->Criterios[0].Requiere, 2);
    EXPECT_EQ(l.Que->Criterios[0].Peso, 2);
    std::string error;
    auto ev = Evaluador_Tarea::Crea(*l.Que, tr.t, error);
    ASSERT_TRUE(ev) << error;
    for (int k = 1; k <= 20; ++k) ev->Ciclo();  // nothing happens
    auto s = ev->Estados();
    EXPECT_EQ(s[0].Estado, Estado_Criterio::Pendiente);
    EXPECT_EQ(s[2].Estado, Estado_Criterio::Pendiente) << "through criterion 1 to 2";
    auto r = ev->Final();
    EXPECT_EQ(r.Criterios[0].Estado, Estado_Criterio::No_Cumplido);
    EXPECT_TRUE(r.Criterios[0].Detalle.starts_with("no cuenta: requiere el criterio 2")) << r.Criterios[0].Detalle;
    EXPECT_EQ(r.Criterios[2].Estado, Estado_Criterio::No_Cumplido);
    EXPECT_EQ(r.Puntuacion, 0);
    tr.y = 60;  // the process started
    ev->Ciclo();
    r = ev->Final();
    EXPECT_EQ(r.Puntuacion, 100);
}

TEST(Evaluador_Tarea, StepFiguresFromTheLastSetPointChange) {
    Traza tr;
    const auto l = tr.Lee("criterio: sobreimpulso L < 10\n"
                          "criterio: sobreimpulso L entre 20 y 30\n"
                          "criterio: IAE L < 100\n"
                          "criterio: establecimiento L < 1\n",
                          "60");
    ASSERT_TRUE(l.Que) << l.Error;
    std::string error;
    auto ev = Evaluador_Tarea::Crea(*l.Que, tr.t, error);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->Estados()[0].Estado, Estado_Criterio::Pendiente);
    // Steady at 0, then a step of the set point to 10 at scan 10: the
    // measurement jumps to 12.5 (25 % overshoot) and settles at 10.
    for (int k = 1; k <= 100; ++k) {
        tr.r = k >= 10 ? 10 : 0;
        tr.y = k < 11 ? 0 : (k < 20 ? 12.5 : 10);
        ev->Ciclo();
    }
    const auto r = ev->Final();
    ASSERT_TRUE(r.Criterios[0].Valor);
    // 25 % at the samples; the parabola through the peak refines it upwards.
    EXPECT_GE(*r.Criterios[0].Valor, 25);
    EXPECT_LE(*r.Criterios[0].Valor, 30);
    EXPECT_EQ(r.Criterios[0].Estado, Estado_Criterio::No_Cumplido);
    EXPECT_EQ(r.Criterios[1].Estado, Estado_Criterio::Cumplido);
    // IAE from the start: 10 x 0.2 s each scan before the jump, 2.5 x 0.2 s
    // after: the trapezoids give 2 + 2.5 x 1.8 + ... well below 100.
    EXPECT_EQ(r.Criterios[2].Estado, Estado_Criterio::Cumplido);
    EXPECT_EQ(r.Criterios[3].Estado, Estado_Criterio::No_Cumplido);
}

TEST(Evaluador_Tarea, AStepFigureWithoutAStepFails) {
    Traza tr;
    const auto l = tr.Lee("criterio: sobreimpulso L < 10\n");
    std::string error;
    auto ev = Evaluador_Tarea::Crea(*l.Que, tr.t, error);
    for (int k = 1; k <= 10; ++k) ev->Ciclo();
    const auto r = ev->Final();
    EXPECT_EQ(r.Criterios[0].Estado, Estado_Criterio::No_Cumplido);
    EXPECT_EQ(r.Criterios[0].Detalle, "sin escalón de consigna");
    EXPECT_DOUBLE_EQ(r.Puntuacion, 0);
}

TEST(Json_Resultado, GivesEachCriterionWithItsFigure) {
    Traza tr;
    const auto l = tr.Lee("criterio: X < 5 siempre peso 2\n");
    std::string error;
    auto ev = Evaluador_Tarea::Crea(*l.Que, tr.t, error);
    tr.x = 1;
    ev->Ciclo();
    const std::string j = Json_Resultado(*l.Que, ev->Final());
    EXPECT_NE(j.find("\"puntuacion\": 100.0"), std::string::npos) << j;
    EXPECT_NE(j.find("\"cumplido\": true"), std::string::npos) << j;
    EXPECT_NE(j.find("\"valor\": 1.0"), std::string::npos) << j;
    EXPECT_NE(j.find("\"peso\": 2.0"), std::string::npos) << j;
    EXPECT_EQ(Nombre_Traza(*l.Que, tr.t), "X");  // no loop: the criterion's name
    // A criterion on a loop's field: the report traces that loop.
    const auto m = tr.Lee("criterio: X < 5 siempre\ncriterio: L.Salida < 3 siempre\n");
    ASSERT_TRUE(m.Que) << m.Error;
    EXPECT_EQ(Nombre_Traza(*m.Que, tr.t), "L.Medida");
}

TEST(Lee_Informe, ReadsBackTheCriteriaAndTheTrace) {
    Traza tr;
    const auto l = tr.Lee("criterio: X < 5 siempre\ncriterio: X > 5 al final\n");
    std::string error;
    auto ev = Evaluador_Tarea::Crea(*l.Que, tr.t, error);
    ev->Ciclo();
    const Traza_Tarea traza{"L.Medida", {1, 2, 3}, {2, 2, 2}, {40, 50, 60}};
    const Informe_Tarea i = Lee_Informe(Json_Resultado(*l.Que, ev->Final(), &traza));
    ASSERT_EQ(i.Criterios.size(), 2u);
    EXPECT_EQ(i.Criterios[0].Criterio, "X < 5 siempre");
    EXPECT_TRUE(i.Criterios[0].Cumplido);
    EXPECT_FALSE(i.Criterios[1].Cumplido);
    EXPECT_EQ(i.Traza.Nombre, "L.Medida");
    EXPECT_EQ(i.Traza.Valores, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(i.Traza.Consigna, (std::vector<double>{2, 2, 2}));
    EXPECT_EQ(i.Traza.Salida, (std::vector<double>{40, 50, 60}));
    for (const char* malo : {"", "{", "[1]", "{\"criterios\": 3}", "{\"criterios\": [{\"criterio\": 7}]}"}) {
        EXPECT_TRUE(Lee_Informe(malo).Criterios.empty()) << malo;
    }
}

}  // namespace
}  // namespace talvek
