// SPDX-License-Identifier: GPL-3.0-or-later
// Times a 40 x 40 tuning map of LIC-1001 on the level exercise ("Set 2",
// pump running, after five minutes): each cell a 10-minute set-point
// response and then a 10-minute load response on a copy of its own, on
// every core, with and without the robustness check.
//
//   build/bench/talvek_bench_mapa [side] [repetitions]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "analysis/mapa.h"
#include "analysis/nivel_set2.h"

int main(int argc, char** argv) {
    using namespace talvek;
    const int lado = argc > 1 ? std::max(2, std::min(100, std::atoi(argv[1]))) : 40;
    const int veces = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    for (const bool robustez : {false, true}) {
        Ajustes_Mapa a;
        a.Bandas = a.Reajustes = lado;
        a.Respuesta.Duracion = 600;
        a.Robustez = robustez;
        double peor = 0, mejor = 1e300;
        int inestables = 0;
        for (int i = 0; i < veces; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const Resultado_Mapa m = Calcula_Mapa(prueba::Nivel_Set2, "LIC1001", a);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            peor = std::max(peor, s);
            mejor = std::min(mejor, s);
            inestables = 0;
            for (const Celda_Mapa& c : m.Celdas) inestables += c.Inestable;
        }
        std::printf("map %d x %d, 600 s + 600 s per cell%s: best %.3f s, worst %.3f s of %d runs (%d cells unstable "
                    "on the model)\n",
                    lado, lado, robustez ? ", robustness check" : "", mejor, peor, veces, inestables);
    }
    return 0;
}
