// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the action log and the CSV export, on files in a temporary
// directory ($TALVEK_BENCH_DIR, or the system's temporary directory):
//   Anota_Accion        one action recorded and committed (median and 99th
//                       percentile per row);
//   Pagina_Acciones/N   the log window's older page (50 rows) deep in a log
//                       of N rows;
//   Exporta_Historia/N  N history rows to a CSV file, whole; the counter
//                       memoria_extra_kB is the most the resident set grew
//                       while it ran (flat: the same for any N).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "logic/exportar.h"
#include "logic/visor_acciones.h"
#include "store/acciones.h"
#include "store/historia.h"
#include "store/instalacion.h"

namespace {

using namespace talvek;

class Reloj_Banco final : public Reloj {
public:
    Fecha_Hora Ahora() override { return {2026, 6, 1, 12, 0, 0}; }
};

struct Directorio {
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

// A file with n history rows and n actions, built once.
std::string Tabla(long n) {
    static std::map<long, std::string> hechas;
    if (auto it = hechas.find(n); it != hechas.end()) return it->second;
    const std::string ruta = (Dir().ruta / ("historia-" + std::to_string(n) + ".mdb")).string();
    Crea_Tablas(ruta, "-", "-");
    sqlite3* db = nullptr;
    sqlite3_open(ruta.c_str(), &db);
    Sql(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; BEGIN");
    sqlite3_stmt* s = nullptr;
    sqlite3_stmt* a = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO datos (fecha, valor1, valor2, valor3, valor4) VALUES (?1, ?2, ?3, ?4, ?5)", -1, &s, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO acciones (fecha, tiempo_sim, ejercicio, ventana, nombre, antes, despues, boton, "
                       "origen) VALUES (?1, ?2, 1 + ?2 % 6, 'f_LIC', 'LIC1001.Consigna', ?3, ?3 + 1, '', 'alumno')",
                       -1, &a, nullptr);
    for (long i = 0; i < n; ++i) {
        const Fecha_Hora f{2026, 1, 1 + int(i / 86400 % 28), int(i / 3600 % 24), int(i / 60 % 60), int(i % 60)};
        const std::string t = Texto_Fecha(f);
        sqlite3_bind_text(s, 1, t.data(), int(t.size()), SQLITE_TRANSIENT);
        for (int k = 0; k < 4; ++k) sqlite3_bind_double(s, k + 2, double(i % 1000) * 0.1 + k);
        sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_bind_text(a, 1, t.data(), int(t.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(a, 2, i);
        sqlite3_bind_double(a, 3, double(i % 100));
        sqlite3_step(a);
        sqlite3_reset(a);
    }
    sqlite3_finalize(s);
    sqlite3_finalize(a);
    Sql(db, "COMMIT; PRAGMA journal_mode=WAL");
    sqlite3_close(db);
    return hechas[n] = ruta;
}

long Residente_kB() {
    std::ifstream f("/proc/self/statm");
    long total = 0, residente = 0;
    f >> total >> residente;
    return residente * (sysconf(_SC_PAGESIZE) / 1024);
}

void Anota_Accion(benchmark::State& state) {
    const std::string ruta = (Dir().ruta / "anota.mdb").string();
    std::filesystem::remove(ruta);
    Reloj_Banco reloj;
    Crea_Tablas(ruta, "-", "-");
    Diario_Acciones d(ruta, reloj);
    d.Abrir();
    Accion a;
    a.Ejercicio = 1;
    a.Ventana = "f_LIC";
    a.Nombre = "LIC1001.Consigna";
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    double x = 0;
    for (auto _ : state) {
        a.Antes = x;
        a.Despues = x + 1;
        a.Tiempo_Simulado = x;
        const auto t0 = std::chrono::steady_clock::now();
        d.Anota(a);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        x += 0.2;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["mediana_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
}
BENCHMARK(Anota_Accion)->Iterations(3000)->Unit(benchmark::kMillisecond);

void Pagina_Acciones(benchmark::State& state) {
    const std::string ruta = Tabla(state.range(0));
    Cursor_Acciones c(ruta);
    Visor_Acciones v(c);
    v.Filtra({3, std::nullopt, std::nullopt});
    for (int i = 0; i < 100; ++i) v.Mas_Antiguas();  // deep in the log
    for (auto _ : state) {
        v.Mas_Antiguas();
        v.Mas_Recientes();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(Pagina_Acciones)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void Exporta_Historia(benchmark::State& state) {
    const std::string ruta = Tabla(state.range(0));
    const std::string destino = (Dir().ruta / "historia.csv").string();
    const std::array<std::string, 4> plumas{"LT1001", "SP", "Salida", "FT1002"};
    long extra = 0;
    for (auto _ : state) {
        const long base = Residente_kB();
        Recorrido_Historia r(ruta, std::nullopt, std::nullopt);
        Archivo_Atomico a(destino);
        const auto fin = talvek::Exporta_Historia([&r](Fila_Historia& f) { return r.Siguiente(f); }, r.Total(),
                                                  plumas, a, [&](std::int64_t, std::int64_t) {
                                                      extra = std::max(extra, Residente_kB() - base);
                                                      return true;
                                                  });
        a.Confirma();
        if (fin != Fin_Exportacion::Hecha) state.SkipWithError("cancelled");
    }
    state.counters["memoria_extra_kB"] = static_cast<double>(extra);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Exporta_Historia)->Arg(100'000)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
