// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm state every exercise shares: Estado_Alarma (0 none, 1
// acknowledged, 2 new and blinking), the top panel's lamp and "ACK".
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/estado.h"

namespace talvek {

// Updates Estado_Alarma from the number of active conditions: none clears
// it; a condition while it is 0 makes it 2 (new, blinking).
void Actualiza_Estado_Alarma(std::int16_t& estado_alarma, std::size_t activas);

// The top panel's alarm lamp for one refresh: 0 unlit, 1 lit, 2 toggled.
bool Lampara_Alarma(std::int16_t estado_alarma, bool encendida_antes);

// "ACK": a new alarm becomes acknowledged.
void Reconoce_Alarmas(Estado_Programa& estado);

}  // namespace talvek
