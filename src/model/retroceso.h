// SPDX-License-Identifier: GPL-3.0-or-later
// Going back: the situations an open exercise keeps of itself, one every
// 60 simulated seconds, the last 30, in memory.
#pragma once

#include <cstdint>
#include <deque>

#include "model/situacion.h"

namespace talvek {

class Retroceso {
public:
    static constexpr std::int64_t Ciclos_Entre = 300;  // 60 s of 0.2 s scans
    static constexpr std::size_t Maximo = 30;

    // True after the scans that end a 60 s stretch since the exercise opened.
    static bool Toca(std::int64_t ciclos) { return ciclos > 0 && ciclos % Ciclos_Entre == 0; }
    // Keeps `s`, dropping the oldest beyond Maximo.
    void Guarda(Situacion s) {
        situaciones_.push_back(std::move(s));
        while (situaciones_.size() > Maximo) situaciones_.pop_front();
    }
    // After the exercise was put back to the moment `ciclos`: the situations
    // after it belong to a run that no longer happens.
    void Vuelve_A(std::int64_t ciclos) {
        while (!situaciones_.empty() && situaciones_.back().Ciclos > ciclos) situaciones_.pop_back();
    }
    void Vacia() { situaciones_.clear(); }
    // Oldest first.
    const std::deque<Situacion>& Situaciones() const { return situaciones_; }

private:
    std::deque<Situacion> situaciones_;
};

}  // namespace talvek
