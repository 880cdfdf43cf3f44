// SPDX-License-Identifier: GPL-3.0-or-later
// Times the tuning search on LIC-1001 of the level exercise (on "Set 2", in
// automatic with the pump running, after five minutes) for a 10 % set-point
// step over a 10-minute response, on every core;
// then a search ten times longer, a grid over the whole range of band and
// reset time (log-spaced, same rate), and prints how far the default's best
// IAE is from the grid's best within the same ceilings; then times the
// default search, which adds the loop's usual load step.
//
//   build/bench/talvek_bench_autosintonia [repetitions]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/nivel_set2.h"
#include "analysis/prueba.h"
#include "model/catalogo.h"

namespace {

using namespace talvek;

using prueba::Nivel_Set2;

double Segundos(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The set-point step alone, so the grid below compares like with like;
    // the default (with the load step after it) is timed at the end.
    Ajustes_Autosintonia a;
    a.Experimento = Experimento_Sintonia::Escalon_Consigna;
    a.Escalon = 10;
    a.Duracion = 600;
    double peor = 0, iae = 0;
    int evaluaciones = 0;
    for (int i = 0; i < veces; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const Resultado_Autosintonia r = Autosintonia(Nivel_Set2, "LIC1001", a);
        const double s = Segundos(std::chrono::steady_clock::now() - t0);
        peor = std::max(peor, s);
        iae = r.Mejor.F.IAE;
        evaluaciones = r.Evaluaciones;
    }
    const Resultado_Autosintonia r = Autosintonia(Nivel_Set2, "LIC1001", a);
    const int lado = static_cast<int>(std::ceil(std::sqrt(10.0 * r.Evaluaciones)));
    const auto t0 = std::chrono::steady_clock::now();
    double mejor = 1e300;
    Sintonia en{};
    for (int i = 0; i < lado; ++i) {
        for (int k = 0; k < lado; ++k) {
            const double fb = static_cast<double>(i) / (lado - 1), fr = static_cast<double>(k) / (lado - 1);
            const Sintonia s{std::pow(10.0, -1 + 4 * fb),
                             std::pow(10.0, std::log10(0.02) + (std::log10(60.0) - std::log10(0.02)) * fr),
                             r.Mejor.Ajuste.Avance};
            const Respuesta_Sintonia c = Simula_Sintonia(Nivel_Set2, "LIC1001", s, a, false);
            const bool cumple = c.F.Sobreimpulso.value_or(0) <= a.Sobreimpulso_Maximo && c.F.Recorrido <= r.Recorrido_Maximo;
            if (cumple && c.F.IAE < mejor) {
                mejor = c.F.IAE;
                en = s;
            }
        }
    }
    const double s = Segundos(std::chrono::steady_clock::now() - t0);
    std::printf("autotune LIC-1001, 600 s response: worst of %d runs %.3f s wall, %d evaluations, best IAE %.4f "
                "(band %.4g %%, reset %.4g min)\n",
                veces, peor, evaluaciones, iae, r.Mejor.Ajuste.Banda, r.Mejor.Ajuste.Reajuste);
    std::printf("grid of %d x %d (ten times the evaluations): %.3f s, best IAE %.4f (band %.4g %%, reset %.4g min); "
                "default search %+.2f %% from it\n",
                lado, lado, s, mejor, en.Banda, en.Reajuste, 100 * (iae - mejor) / mejor);
    double peor_ambos = 0;
    Resultado_Autosintonia ambos;
    for (int i = 0; i < veces; ++i) {
        const auto t1 = std::chrono::steady_clock::now();
        ambos = Autosintonia(Nivel_Set2, "LIC1001", Ajustes_Autosintonia{});
        peor_ambos = std::max(peor_ambos, Segundos(std::chrono::steady_clock::now() - t1));
    }
    std::printf("default search (set-point step, then the pump 10 -> 15 %%): worst of %d runs %.3f s wall, %d "
                "evaluations, band %.4g %%, reset %.4g min, error after the load %.3g\n",
                veces, peor_ambos, ambos.Evaluaciones, ambos.Mejor.Ajuste.Banda, ambos.Mejor.Ajuste.Reajuste,
                ambos.Mejor.F_Carga.Error_Remanente.value_or(0));
    return 0;
}
