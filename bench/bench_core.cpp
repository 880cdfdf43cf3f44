// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the simulation core: one scan of the level exercise, each PID
// algorithm and a dead-time line at its longest count.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "core/controlador.h"
#include "core/elementos.h"
#include "core/figuras.h"
#include "apoyo.h"
#include "model/ciclo.h"
#include "model/level/model.h"

namespace talvek {
namespace {

using banco::Reloj_Quieto;
using banco::Sin_Consumo;

void BM_Ciclo_Nivel(benchmark::State& st) {
    Generador_Uniforme azar;
    Reloj_Quieto reloj;
    Estado_Programa estado(azar, reloj);
    Ejercicio_Nivel e(estado);
    Sin_Consumo c;
    Abre_Ejercicio(estado, e, c);
    estado.LIC1001.Automatico = true;
    estado.Nivel.Bomba_Marcha = true;
    estado.Nivel.Velocidad_Bomba = 40;
    estado.Nivel.Ruido_LT1001 = 2;
    for (auto _ : st) Ejecuta_Ciclo(e, c);
}
BENCHMARK(BM_Ciclo_Nivel);

template <void (*Paso)(Controlador&, Display_Controlador&)>
void BM_Pid(benchmark::State& st) {
    Controlador c;
    c.Rango = 100;
    c.Banda_Proporcional = 150;
    c.Tiempo_Reajuste = 1;
    c.Tiempo_Avance = 0.1;
    c.Ganancia_Derivada = 10;
    c.Automatico = true;
    c.Consigna = 55;
    Display_Controlador p;
    double m = 40;
    for (auto _ : st) {
        m = m > 60 ? 40 : m + 0.01;
        c.Medida = m;
        Paso(c, p);
        benchmark::DoNotOptimize(c.Salida);
    }
}
BENCHMARK(BM_Pid<Pid_Posicional>)->Name("BM_Pid_Posicional");
BENCHMARK(BM_Pid<Pid_Interactivo>)->Name("BM_Pid_Interactivo");
BENCHMARK(BM_Pid<Pid_Incremental>)->Name("BM_Pid_Incremental");

void BM_Avanza_Retardo(benchmark::State& st) {
    Retardo r;
    r.Muestras_Retardo = static_cast<std::int16_t>(st.range(0));
    r.Muestras_Lag = 10;
    Inicia_Retardo(r);
    double x = 0;
    for (auto _ : st) {
        x = x > 100 ? 0 : x + 0.37;
        r.Entrada = x;
        benchmark::DoNotOptimize(Avanza_Retardo(r));
    }
}
BENCHMARK(BM_Avanza_Retardo)->Arg(1)->Arg(11)->Arg(299);

// What the loop figures add to a scan: one update on a noisy, oscillating
// response with a set-point step every 1000 scans.
void BM_Figuras_Por_Ciclo(benchmark::State& st) {
    Medidor_Figuras m;
    double t = 0, r = 50;
    std::int64_t k = 0;
    for (auto _ : st) {
        if (++k % 1000 == 0) r = r == 50 ? 60 : 50;
        t += 0.2;
        const double y = r - 5 * std::exp(-0.01 * t) * std::cos(t) + 0.01 * static_cast<double>(k % 7);
        benchmark::DoNotOptimize(m.Actualiza(y, r, 50 + std::sin(t)));
    }
    benchmark::DoNotOptimize(m.Lee());
}
BENCHMARK(BM_Figuras_Por_Ciclo);

}  // namespace
}  // namespace talvek

BENCHMARK_MAIN();
