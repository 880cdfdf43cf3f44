// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading a situation of each exercise, through its file: the
// state taken and written as JSON to disk, and read back, checked and put
// into the program.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <variant>

#include "model/catalogo.h"
#include "apoyo.h"
#include "model/ciclo.h"
#include "model/situacion.h"

namespace talvek {
namespace {

using banco::Reloj_Quieto;
using banco::Sin_Consumo;

// Exercise n opened and run for 300 simulated seconds.
struct Abierto {
    Generador_Uniforme azar;
    Reloj_Quieto reloj;
    Estado_Programa estado{azar, reloj};
    std::unique_ptr<Ejercicio> e;
    Sin_Consumo c;
    explicit Abierto(int n) : e(Crea_Ejercicio(n, estado)) {
        Abre_Ejercicio(estado, *e, c);
        for (int k = 0; k < 1500; ++k) Ejecuta_Ciclo(*e, c);
    }
};

std::string Archivo(int n) {
    return (std::filesystem::temp_directory_path() / ("talvek-bench-situacion-" + std::to_string(n) + ".json")).string();
}

void BM_Guarda_Situacion(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Abierto a(n);
    const std::string f = Archivo(n);
    for (auto _ : st) {
        const auto error = Guarda_Situacion_Archivo(f, Toma_Situacion(a.estado, *a.e, {1500, 300, 0}));
        if (error) st.SkipWithError(error->c_str());
    }
    st.counters["bytes"] = static_cast<double>(std::filesystem::file_size(f));
}
BENCHMARK(BM_Guarda_Situacion)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

void BM_Carga_Situacion(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Abierto a(n);
    const std::string f = Archivo(n);
    if (auto error = Guarda_Situacion_Archivo(f, Toma_Situacion(a.estado, *a.e, {1500, 300, 0}))) {
        st.SkipWithError(error->c_str());
        return;
    }
    for (auto _ : st) {
        auto r = Lee_Situacion_Archivo(f);
        if (auto* s = std::get_if<Situacion>(&r)) Pon_Situacion(*s, a.estado, *a.e);
        else st.SkipWithError(std::get<std::string>(r).c_str());
    }
}
BENCHMARK(BM_Carga_Situacion)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvek

BENCHMARK_MAIN();
