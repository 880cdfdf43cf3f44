// SPDX-License-Identifier: GPL-3.0-or-later
// Recorded sessions:
//   Ciclo/0, Ciclo/1       one scan of exercise N without and with the
//                          session's recorder watching it;
//   Repeticion_8h/N        a recorded session of 8 h at x1 of exercise N
//                          (a scenario's actions every 10 minutes, noise
//                          on) replayed headless with its CSV written to
//                          /dev/null, as talvek-sim --replay does.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "model/grabacion.h"
#include "model/repeticion.h"
#include "model/sesion.h"
#include "runner/grabadas.h"

namespace {

using namespace talvek;

// Keeps what a store would be handed, in memory.
class Destino_Memoria final : public Destino_Grabacion {
public:
    void Segmento(std::int64_t numero, const std::string& situacion) override {
        g.Segmentos.push_back({numero, situacion, std::nullopt});
    }
    void Fin_Segmento(std::int64_t numero, std::int64_t ciclos) override {
        g.Segmentos[static_cast<std::size_t>(numero)].Ciclos_Fin = ciclos;
    }
    void Anota(const Accion& a) override { g.Acciones.push_back(a); }
    Grabacion g;
};

const char* Consigna(int n) {
    static const char* c[] = {"LIC1001.Consigna", "LIC1001.Consigna", "WIC1001.Consigna",
                              "TIC1001.Consigna", "TIC1001.Consigna", "C1001.Consigna"};
    return c[n - 1];
}

void Ciclo(benchmark::State& st) {
    const auto s = Sesion::Crea(1);
    s->Abre();
    Destino_Memoria d;
    Grabador_Sesion g(*s, 1, d, true);
    if (st.range(0) == 1) {
        s->Observa(g);
        g.Segmento();
    }
    for (auto _ : st) s->Ciclo();
}
BENCHMARK(Ciclo)->Arg(0)->Arg(1);

// 8 h at x1: 144 000 scans.
Grabacion Ocho_Horas(int n) {
    const auto s = Sesion::Crea(n);
    s->Abre();
    Destino_Memoria d;
    Grabador_Sesion g(*s, 1, d, true);
    s->Observa(g);
    g.Segmento();
    const Entrada_Nombre* c = s->Nombres().Busca(Consigna(n));
    const double base = c->Lee();
    std::vector<Accion_Escenario> acciones;
    for (std::int64_t k = 1; k < 144000; k += 3000) {
        acciones.push_back({k, 0, c, base + static_cast<double>((k / 3000) % 5) - 2});
    }
    s->Programa().Programa(acciones, 0);
    for (int k = 0; k < 144000; ++k) s->Ciclo();
    g.Termina();
    d.g.Datos.Id = 1;
    d.g.Datos.Ejercicio = n;
    d.g.Datos.Semilla = Semilla_Generador;
    return d.g;
}

void Repeticion_8h(benchmark::State& st) {
    const Grabacion g = Ocho_Horas(static_cast<int>(st.range(0)));
    std::ofstream nada("/dev/null");
    for (auto _ : st) {
        if (Escribe_Repeticion(g, nada)) st.SkipWithError("not replayed");
    }
}
BENCHMARK(Repeticion_8h)->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
