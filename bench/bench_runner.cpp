// SPDX-License-Identifier: GPL-3.0-or-later
// The headless runner against its speed reference (referencia.h): one
// simulated day (432,000 scans) of exercises 1 and 4, from the defaults and
// from the altered start of bench/alterado-N.txt, each
//   csv:  talvek-sim's own entry point writing its CSV, against the
//         reference writing the same CSV, both into a stream that drops it;
//   scan: the runner's scan loop with a consumer that keeps nothing (as the
//         analysis copies run it), against the reference without output.
// After Google Benchmark's table it prints the CPU time of each pair and
// their ratio (runner / reference; at most 1 is the goal) with the runner's
// scans per second.
//
//   talvek_bench_runner [benchmark options]
//   talvek_bench_runner --reference-csv N SECONDS [--altered]
// The second form writes the reference's CSV on standard output, to check
// it byte for byte against talvek-sim's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/referencia.h"
#include "model/catalogo.h"
#include "model/ciclo.h"
#include "model/escenario.h"
#include "runner/simulador.h"

namespace talvek {
namespace {

constexpr std::int64_t Ciclos_Dia = 5 * 86400;

std::string Escenario_Alterado(int ejercicio) {
    return std::string(TALVEK_BENCH_DIR) + "/alterado-" + std::to_string(ejercicio) + ".txt";
}

// A stream that takes everything and keeps nothing.
class Descarta final : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

class Sin_Muestras final : public Consumidor_Muestras {
public:
    void Registro_Tendencia(const std::array<std::int16_t, 4>&, bool) override {}
    void Registro(const std::array<std::int16_t, 4>&, bool) override {}
    void Anotar_Historia(const std::array<double, 4>&) override {}
    bool Con_Graficos() const override { return false; }
};

void Runner_Csv(benchmark::State& st, int ejercicio, bool alterado) {
    std::vector<std::string> args{"--exercise", std::to_string(ejercicio), "--seconds", "86400"};
    if (alterado) {
        args.emplace_back("--scenario");
        args.push_back(Escenario_Alterado(ejercicio));
    }
    Descarta nada;
    std::ostream out(&nada);
    std::ostringstream err;
    for (auto _ : st) {
        if (Ejecuta_Simulador(args, out, err) != 0) {
            st.SkipWithError(err.str().c_str());
            break;
        }
    }
    st.SetItemsProcessed(st.iterations() * Ciclos_Dia);
}

// The runner's loop (simulador.cpp) without its CSV.
void Runner_Ciclo(benchmark::State& st, int ejercicio, bool alterado) {
    for (auto _ : st) {
        st.PauseTiming();
        Generador_Uniforme azar;
        Reloj_Sistema reloj;
        Estado_Programa estado(azar, reloj);
        const auto e = Crea_Ejercicio(ejercicio, estado);
        Tabla_Nombres tabla;
        e->Nombres(tabla);
        Programa_Acciones programa;
        if (alterado) {
            const Escenario_Leido l = Lee_Escenario(Escenario_Alterado(ejercicio), tabla);
            if (!l.Error.empty()) {
                st.SkipWithError(l.Error.c_str());
                break;
            }
            programa.Programa(l.Acciones, 0);
        }
        Sin_Muestras nada;
        Abre_Ejercicio(estado, *e, nada);
        st.ResumeTiming();
        for (std::int64_t k = 1; k <= Ciclos_Dia; ++k) {
            programa.Aplica_Debidas(k);
            Ejecuta_Ciclo(*e, nada);
        }
        benchmark::DoNotOptimize(estado.LIC1001.Salida);
        benchmark::DoNotOptimize(estado.TIC1001.Salida);
    }
    st.SetItemsProcessed(st.iterations() * Ciclos_Dia);
}

void Referencia(benchmark::State& st, int ejercicio, bool alterado, bool con_csv) {
    Descarta nada;
    std::ostream out(&nada);
    bool hecho = false;
    const auto inicio = alterado ? referencia::Inicio::Alterado : referencia::Inicio::Reposo;
    for (auto _ : st) {
        benchmark::DoNotOptimize(referencia::Simula(ejercicio, inicio, Ciclos_Dia, con_csv ? &out : nullptr, hecho));
    }
    st.SetItemsProcessed(st.iterations() * Ciclos_Dia);
}

// Console table as usual, keeping each benchmark's best CPU time.
class Informe final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string nombre = r.run_name.str();
            const double ms = r.GetAdjustedCPUTime();
            const auto it = mejor_.find(nombre);
            if (it == mejor_.end() || ms < it->second) mejor_[nombre] = ms;
        }
    }
    const std::map<std::string, double>& Mejor() const { return mejor_; }

private:
    std::map<std::string, double> mejor_;
};

std::string Nombre(const char* quien, const char* que, int ejercicio, bool alterado) {
    return std::string(quien) + "/" + que + "/ex" + std::to_string(ejercicio) + (alterado ? "/altered" : "/defaults");
}

void Registra() {
    for (const int n : {1, 4}) {
        for (const bool alterado : {false, true}) {
            benchmark::RegisterBenchmark(Nombre("runner", "csv", n, alterado).c_str(), Runner_Csv, n, alterado)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(Nombre("reference", "csv", n, alterado).c_str(), Referencia, n, alterado, true)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(Nombre("runner", "scan", n, alterado).c_str(), Runner_Ciclo, n, alterado)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(Nombre("reference", "scan", n, alterado).c_str(), Referencia, n, alterado,
                                         false)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

void Imprime_Cocientes(const std::map<std::string, double>& mejor) {
    std::printf("\n%-22s %14s %14s %8s %16s\n", "one simulated day", "runner CPU ms", "reference ms", "ratio",
                "runner scans/s");
    for (const char* que : {"csv", "scan"}) {
        for (const int n : {1, 4}) {
            for (const bool alterado : {false, true}) {
                const auto r = mejor.find(Nombre("runner", que, n, alterado));
                const auto f = mejor.find(Nombre("reference", que, n, alterado));
                if (r == mejor.end() || f == mejor.end()) continue;
                const std::string fila = std::string(que) + " ex" + std::to_string(n) + (alterado ? " altered" : " defaults");
                std::printf("%-22s %14.2f %14.2f %8.2f %16.3g\n", fila.c_str(), r->second, f->second,
                            r->second / f->second, static_cast<double>(Ciclos_Dia) / (r->second / 1000));
            }
        }
    }
}

int Csv_Referencia(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: talvek_bench_runner --reference-csv N SECONDS [--altered]\n";
        return 2;
    }
    const int n = std::atoi(argv[2]);
    const long long segundos = std::atoll(argv[3]);
    const bool alterado = argc > 4 && std::string(argv[4]) == "--altered";
    std::ios::sync_with_stdio(false);
    bool hecho = false;
    referencia::Simula(n, alterado ? referencia::Inicio::Alterado : referencia::Inicio::Reposo, 5 * segundos,
                       &std::cout, hecho);
    std::cout.flush();
    if (!hecho) {
        std::cerr << "talvek_bench_runner: the reference has exercises 1 and 4 only\n";
        return 2;
    }
    return 0;
}

}  // namespace
}  // namespace talvek

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--reference-csv") return talvek::Csv_Referencia(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    talvek::Registra();
    talvek::Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    talvek::Imprime_Cocientes(informe.Mejor());
    benchmark::Shutdown();
    return 0;
}
