// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the loop analysis: the step test's fit on 3,000 noisy
// samples of a first-order-plus-dead-time process, and of an integrating one;
// the margins and Ms of a PI tuning on such models (what a tuning search
// with an Ms ceiling pays per candidate), the dead time as the argument.
#include <benchmark/benchmark.h>

#include <random>

#include "analysis/ajuste.h"
#include "analysis/frecuencia.h"

namespace talvek {
namespace {

Datos_Escalon Datos(const Modelo_Proceso& m) {
    std::mt19937_64 g(3);
    std::uniform_real_distribution<double> U(-0.3, 0.3);
    Datos_Escalon d;
    d.Indice_Escalon = 300;
    d.Salida_Antes = 40;
    d.Salida_Despues = 50;
    for (int i = 0; i < 3000; ++i) {
        const double t = i < 300 ? 0 : (i - 300 + 1) * 0.2;
        d.Medida.push_back(30 + 0.001 * i * 0.2 + Respuesta_Modelo(m, t, 10) + U(g));
    }
    return d;
}

void BM_Ajuste_Primer_Orden(benchmark::State& st) {
    const Datos_Escalon d = Datos({Tipo_Modelo::Primer_Orden, 2, 60, 12, 0, 0});
    for (auto _ : st) benchmark::DoNotOptimize(Ajusta_Escalon(d));
}
BENCHMARK(BM_Ajuste_Primer_Orden)->Unit(benchmark::kMillisecond);

void BM_Ajuste_Integrador(benchmark::State& st) {
    const Datos_Escalon d = Datos({Tipo_Modelo::Integrador, 0.005, 0, 12, 0, 0});
    for (auto _ : st) benchmark::DoNotOptimize(Ajusta_Escalon(d));
}
BENCHMARK(BM_Ajuste_Integrador)->Unit(benchmark::kMillisecond);

void BM_Margenes_Primer_Orden(benchmark::State& st) {
    const double theta = static_cast<double>(st.range(0));
    const Lazo_Lineal l{{Tipo_Modelo::Primer_Orden, 1, 30, theta, 0, 0}, 100, Algoritmo_Pid::Posicional, 300, 0.5,
                        0.05};
    for (auto _ : st) benchmark::DoNotOptimize(Calcula_Margenes(l));
}
BENCHMARK(BM_Margenes_Primer_Orden)->Arg(1)->Arg(11)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_Margenes_Integrador(benchmark::State& st) {
    const double theta = static_cast<double>(st.range(0));
    const Lazo_Lineal l{{Tipo_Modelo::Integrador, 0.13, 0, theta, 0, 0}, 100, Algoritmo_Pid::Posicional, 150, 1};
    for (auto _ : st) benchmark::DoNotOptimize(Calcula_Margenes(l));
}
BENCHMARK(BM_Margenes_Integrador)->Arg(1)->Arg(9)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvek

BENCHMARK_MAIN();
