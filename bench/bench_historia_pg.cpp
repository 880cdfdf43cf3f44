// SPDX-License-Identifier: GPL-3.0-or-later
// The history written to a class database on a PostgreSQL server over its
// Unix socket, one committed row per call as a trainee's program writes it,
// and the same rows read back by the export's walk. Run it beside a server
// of its own, which syncs its commits as a real one does:
//
//   TALVEK_PG_FSYNC=on tests/store/servidor_pg.sh build/bench/talvek_bench_historia_pg
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "model/plataforma.h"
#include "store/almacen.h"
#include "store/clase.h"
#include "store/pg.h"

namespace {

using namespace talvek;

class Reloj_Banco final : public Reloj {
public:
    Fecha_Hora Ahora() override { return {2026, 12, 16, 9, 0, 0}; }
};

// The class database with the trainee `banco`; empty when no server is there.
std::string Uri_Banco() {
    static const std::string uri = [] {
        const char* s = std::getenv("TALVEK_PG_SOCKET");
        const char* a = std::getenv("TALVEK_PG_ADMIN");
        const char* t = std::getenv("TALVEK_PG_TMP");
        if (!s || !a || !t) return std::string();
        const std::string pgpass = std::string(t) + "/pgpass";
        std::ofstream(pgpass) << "*:*:*:banco:clave-del-banco\n";
        chmod(pgpass.c_str(), 0600);
        const std::string base = std::string("postgresql:///") + "%s?host=" + s + "&passfile=" + pgpass + "&user=";
        const auto en = [&](const char* db, const std::string& u) {
            std::string r = base;
            r.replace(r.find("%s"), 2, db);
            return r + u;
        };
        {
            pg::Conexion c(en("postgres", a));
            c.Ejecuta("DROP DATABASE IF EXISTS talvek_banco");
            c.Ejecuta("CREATE DATABASE talvek_banco");
        }
        std::istringstream clave("clave-del-banco\n");
        std::ostringstream out, err;
        if (Ejecuta_Clase({en("talvek_banco", a), "iniciar"}, clave, out, err) != 0 ||
            Ejecuta_Clase({en("talvek_banco", a), "alta", "banco"}, clave, out, err) != 0) {
            throw std::runtime_error(err.str());
        }
        return en("talvek_banco", "banco");
    }();
    return uri;
}

void BM_Historia_Pg_Anota(benchmark::State& state) {
    if (Uri_Banco().empty()) {
        state.SkipWithError("no server: run through tests/store/servidor_pg.sh");
        return;
    }
    Reloj_Banco reloj;
    auto almacen = Abre_Almacen(Uri_Banco());
    auto h = almacen->Nuevo_Escritor_Historia(reloj);
    h->Pon_Autor(1, {});
    h->Abrir_Historia();
    double v = 0;
    for (auto _ : state) {
        v += 1;
        benchmark::DoNotOptimize(h->Anota({v, 50.0, 25.5, 1e-3}));
    }
    state.counters["filas/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Historia_Pg_Anota)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Historia_Pg_Recorrido(benchmark::State& state) {
    if (Uri_Banco().empty()) {
        state.SkipWithError("no server: run through tests/store/servidor_pg.sh");
        return;
    }
    auto almacen = Abre_Almacen(Uri_Banco());
    std::int64_t filas = 0;
    for (auto _ : state) {
        auto w = almacen->Nuevo_Recorrido_Historia({}, {});
        Fila_Historia f;
        while (w->Siguiente(f)) ++filas;
    }
    state.counters["filas/s"] = benchmark::Counter(static_cast<double>(filas), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Historia_Pg_Recorrido)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
