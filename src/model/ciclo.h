// SPDX-License-Identifier: GPL-3.0-or-later
// The scan: one 0.2 s step of the open exercise, the same for all six.
#pragma once

#include <array>
#include <cstdint>

#include "model/ejercicio.h"

namespace talvek {

// Rounds a * escala / r to the nearest 16-bit integer, halves to even. A
// result beyond the 16-bit range saturates at -32768 or 32767 (a long ramp
// would otherwise overflow); a full scale of 0 gives 0 for a value of 0.
std::int16_t Escala_Pluma(double a, double escala, double r);

// Pens scaled for the strip chart (2000) or the real-time graph (5000).
std::array<std::int16_t, 4> Escala_Plumas(const Plumas& p, double escala);

// One scan. Pending user events have already run: the desktop event loop
// dispatches them between timer events, the headless runner applies its
// scenario actions before calling this.
//   1. Antes_Del_Contador (the solids exercise advances its belt here);
//   2. every fifth scan: Cada_Segundo (pens, graph, history, alarms, display);
//   3. Ejecuta_Proceso, then the controller steps (Controla).
void Ejecuta_Ciclo(Ejercicio& e, Consumidor_Muestras& c);

// Opening a screen: marks the exercise open, clears the strip chart and the
// graph, runs Inicializa, opens the history and selects the 1 s capture
// period. The caller then starts its timer.
void Abre_Ejercicio(Estado_Programa& estado, Ejercicio& e, Consumidor_Muestras& c);

// Closing a screen (any way it closes).
void Cierra_Ejercicio(Estado_Programa& estado);

}  // namespace talvek
