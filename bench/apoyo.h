// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins the model benchmarks run the scan with: a clock that never
// moves and a consumer of the chart samples and history rows that only keeps
// them alive.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "model/ciclo.h"

namespace talvek::banco {

class Reloj_Quieto final : public Reloj {
public:
    Fecha_Hora Ahora() override { return {}; }
};

class Sin_Consumo final : public Consumidor_Muestras {
public:
    void Registro_Tendencia(const std::array<std::int16_t, 4>& v, bool) override { benchmark::DoNotOptimize(v); }
    void Registro(const std::array<std::int16_t, 4>& v, bool) override { benchmark::DoNotOptimize(v); }
    void Anotar_Historia(const std::array<double, 4>& v) override { benchmark::DoNotOptimize(v); }
};

}  // namespace talvek::banco
