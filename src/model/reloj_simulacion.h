// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated clock of a running session (model/sesion.h): the moment its
// exercise opened plus its simulated time.
#pragma once

#include <cstdint>
#include <optional>

#include "model/plataforma.h"

namespace talvek {

// One scan of simulated time.
inline constexpr std::int64_t Milisegundos_Ciclo = 200;

// The clock of the history rows and the action log: the local date and
// time at which the exercise opened plus its simulated time, so one row per
// simulated capture period carries consistent stamps at any speed. Until an
// exercise opens it reads the real clock.
//
// Its stamps never go backwards: when the run is put back to an earlier
// simulated time (a situation opened, going back) or an exercise opens
// before the last stamp given (after a run faster than real time), the
// stamps go on a second after the latest one.
class Reloj_Simulacion final : public Reloj {
public:
    explicit Reloj_Simulacion(Reloj& real) : real_(real) {}

    // The exercise opens at `origen` (its milliseconds apart), 0 scans run.
    void Abre(const Fecha_Hora& origen, int milisegundos);
    // The simulated time now stands at `ciclos` scans.
    void Pon_Ciclos(std::int64_t ciclos) { ciclos_ = ciclos; }
    // The run was put back (or forward) to `ciclos` scans: the stamps from
    // here on follow the latest one given.
    void Vuelve_A(std::int64_t ciclos);

    Fecha_Hora Ahora() override;

private:
    std::int64_t Milisegundos() const;

    Reloj& real_;
    bool abierto_ = false;
    std::int64_t origen_ms_ = 0;  // origin's calendar time in ms, as if it were UTC
    std::int64_t ciclos_ = 0;
    std::optional<std::int64_t> ultimo_ms_;  // the latest stamp given
};

}  // namespace talvek
