// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the history store, on files in a temporary directory
// ($TALVEK_BENCH_DIR, or the system's temporary directory):
//   Anotar        one committed row appended (median and 99th percentile per row);
//   Paseo/N       the viewer's walk on a table of N rows: move to the last row,
//                 then 1000 times to the previous one, reading every row;
//   Nueva_Historia  opening with "Yes" on a table of 10^6 rows (one transaction);
//   Pagina_Visor/N  one full page of the history viewer ("Iniciar" and every row
//                 step, lines to a canvas that draws nothing) on N rows, with the
//                 longest single row step: the most the scan can be held up.
// Large tables are built once per run with one prepared insert in one
// transaction, and removed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "logic/visor.h"
#include "model/captura.h"
#include "store/historia.h"
#include "store/instalacion.h"

namespace {

using namespace talvek;

class Mensajes_Banco final : public Mensajes {
public:
    void Aviso(std::string_view texto) override { std::fprintf(stderr, "%.*s\n", int(texto.size()), texto.data()); }
    bool Pregunta_Si_No(std::string_view) override { return si; }
    bool Pregunta_Aceptar_Cancelar(std::string_view) override { return si; }
    bool si = false;
};

class Reloj_Banco final : public Reloj {
public:
    Fecha_Hora Ahora() override { return {2026, 6, 1, 12, 0, 0}; }
};

class Directorio {
public:
    Directorio() {
        const char* base = std::getenv("TALVEK_BENCH_DIR");
        std::string p = (std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
                         "talvek-bench-XXXXXX")
                            .string();
        if (!mkdtemp(p.data())) throw std::runtime_error("mkdtemp failed");
        ruta = p;
    }
    ~Directorio() {
        std::error_code ec;
        std::filesystem::remove_all(ruta, ec);
    }
    std::filesystem::path ruta;
};

Directorio& Dir() {
    static Directorio d;
    return d;
}

void Sql(sqlite3* db, const char* sql) {
    char* e = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &e) != SQLITE_OK) {
        const std::string t = e ? e : "?";
        sqlite3_free(e);
        throw std::runtime_error(t);
    }
}

// A history file with `n` rows, built once.
std::string Tabla(long n) {
    static std::map<long, std::string> hechas;
    if (auto it = hechas.find(n); it != hechas.end()) return it->second;
    const std::string ruta = (Dir().ruta / ("historia-" + std::to_string(n) + ".mdb")).string();
    Mensajes_Banco m;
    Crea_Tablas(ruta, "-", "-");
    sqlite3* db = nullptr;
    sqlite3_open(ruta.c_str(), &db);
    Sql(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; BEGIN");
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO datos (fecha, valor1, valor2, valor3, valor4) VALUES (?1, ?2, ?3, ?4, ?5)", -1, &s, nullptr);
    for (long i = 0; i < n; ++i) {
        const Fecha_Hora f{2026, 1, 1 + int(i / 86400 % 28), int(i / 3600 % 24), int(i / 60 % 60), int(i % 60)};
        const std::string t = Texto_Fecha(f);
        sqlite3_bind_text(s, 1, t.data(), int(t.size()), SQLITE_TRANSIENT);
        for (int k = 0; k < 4; ++k) sqlite3_bind_double(s, k + 2, double(i % 1000) * 0.1 + k);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    Sql(db, "COMMIT; PRAGMA journal_mode=WAL");
    sqlite3_close(db);
    return hechas[n] = ruta;
}

void Anotar(benchmark::State& state) {
    const std::string ruta = (Dir().ruta / "anotar.mdb").string();
    std::filesystem::remove(ruta);
    Mensajes_Banco m;
    Reloj_Banco reloj;
    Crea_Tablas(ruta, "-", "-");
    Historia h(ruta, reloj);
    h.Abrir_Historia();
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    double x = 0;
    for (auto _ : state) {
        std::int32_t contador = 1;
        const auto t0 = std::chrono::steady_clock::now();
        if (Toca_Captura(contador, 1)) h.Anota({x, x + 1, x + 2, x + 3});
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        x += 0.5;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["mediana_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
}
BENCHMARK(Anotar)->Iterations(3000)->Unit(benchmark::kMillisecond);

void Paseo(benchmark::State& state) {
    const std::string ruta = Tabla(state.range(0));
    Mensajes_Banco m;
    Cursor_Historia c(ruta);
    double suma = 0;
    for (auto _ : state) {
        c.Mover_Ultimo();
        for (int i = 0; i < 1000; ++i) {
            c.Mover_Anterior();
            if (const auto f = c.Fila()) suma += f->Valor[0] + f->Fecha.Segundo;
        }
    }
    benchmark::DoNotOptimize(suma);
}
BENCHMARK(Paseo)->Arg(10'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void Nueva_Historia(benchmark::State& state) {
    const std::string original = Tabla(state.range(0));
    const std::string ruta = (Dir().ruta / "nueva.mdb").string();
    Mensajes_Banco m;
    m.si = true;
    Reloj_Banco reloj;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(original, ruta, std::filesystem::copy_options::overwrite_existing);
        Historia h(ruta, reloj);
        state.ResumeTiming();
        h.Abrir_Historia();  // open, the question, and the DELETE
        state.PauseTiming();
        h.Cerrar_Historia();
        state.ResumeTiming();
    }
}
BENCHMARK(Nueva_Historia)->Arg(1'000'000)->Iterations(5)->Unit(benchmark::kMillisecond);

class Lienzo_Vacio final : public Lienzo_Visor {
public:
    void Reinicia(std::int16_t) override {}
    void Linea(int, double x1, double y1, double x2, double y2) override { suma += x1 + y1 + x2 + y2; }
    double suma = 0;
};

void Pagina_Visor(benchmark::State& state) {
    const std::string ruta = Tabla(state.range(0));
    Mensajes_Banco m;
    Reloj_Banco reloj;
    Generador_Uniforme azar;
    Estado_Programa estado(azar, reloj);
    estado.Escala_Historia = {100, 100, 100, 100};
    Cursor_Historia c(ruta);
    Lienzo_Vacio lienzo;
    Visor_Historia v(estado, c, lienzo);
    double paso_max_ms = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        v.Iniciar();
        for (bool sigue = true; sigue;) {
            sigue = v.Paso_Dibujo();
            const auto t1 = std::chrono::steady_clock::now();
            paso_max_ms = std::max(paso_max_ms, std::chrono::duration<double, std::milli>(t1 - t0).count());
            t0 = t1;
        }
    }
    state.counters["paso_max_ms"] = paso_max_ms;
    benchmark::DoNotOptimize(lienzo.suma);
}
BENCHMARK(Pagina_Visor)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
