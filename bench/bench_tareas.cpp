// SPDX-License-Identifier: GPL-3.0-or-later
// Assessing a task's criteria once per scan: the shipped level task's five
// conditions and a figure criterion, over the level exercise's live names.
#include <benchmark/benchmark.h>

#include <sstream>

#include "model/catalogo.h"
#include "apoyo.h"
#include "model/ciclo.h"
#include "model/tareas.h"

namespace talvek {
namespace {

using banco::Reloj_Quieto;

void BM_Evalua_Tarea(benchmark::State& st) {
    Generador_Uniforme azar;
    Reloj_Quieto reloj;
    Estado_Programa estado(azar, reloj);
    auto e = Crea_Ejercicio(1, estado);
    Tabla_Nombres tabla;
    e->Nombres(tabla);
    std::istringstream in(
        "titulo: T\nejercicio: 1\nlimite: 86400\n"
        "criterio: LT1001 entre 68 y 72 durante los ultimos 120 s\n"
        "criterio: nunca Alarma_Nivel_Alto\n"
        "criterio: LIC1001.Automatico == 1 al final\n"
        "criterio: LIC1001.Consigna entre 69.5 y 70.5 al final\n"
        "criterio: Bomba_Marcha == 1 alguna vez\n"
        "criterio: sobreimpulso LIC1001 < 10\n"
        "criterio: IAE LIC1001 < 5000\n");
    const auto l = Lee_Tarea(in, "t.txt", [&tabla](int n) { return n == 1 ? &tabla : nullptr; });
    std::string error;
    auto ev = Evaluador_Tarea::Crea(*l.Que, tabla, error);
    double k = 0;
    for (auto _ : st) {
        // Moving values, so the figures work as in a run.
        estado.Nivel.LT1001 = 50 + static_cast<double>(static_cast<int>(k) % 40);
        estado.LIC1001.Medida = estado.Nivel.LT1001;
        k += 1;
        ev->Ciclo();
    }
    benchmark::DoNotOptimize(ev->Final());
}
BENCHMARK(BM_Evalua_Tarea);

}  // namespace
}  // namespace talvek

BENCHMARK_MAIN();
