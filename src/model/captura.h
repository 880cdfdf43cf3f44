// SPDX-License-Identifier: GPL-3.0-or-later
// The history's capture period, counted by whoever feeds the history (the
// desktop program's adapter, the runner), never by the store.
#pragma once

#include <cstdint>
#include <limits>

namespace talvek {

// Once a second, with the exercise's capture counter: true when a history
// row is due, which is when the counter has reached the period; the counter
// is then set to 0. In every call the counter then goes up by 1. A period
// change therefore takes effect at once and never resets the counter.
inline bool Toca_Captura(std::int32_t& Contador_Captura, std::int16_t Periodo_Captura) {
    const bool toca = Contador_Captura >= Periodo_Captura;
    if (toca) Contador_Captura = 0;
    if (Contador_Captura < std::numeric_limits<std::int32_t>::max()) ++Contador_Captura;
    return toca;
}

}  // namespace talvek
