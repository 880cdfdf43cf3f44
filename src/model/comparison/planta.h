// SPDX-License-Identifier: GPL-3.0-or-later
// Plant quantities of the controller-comparison exercise, part of the
// program-wide state.
#pragma once

#include <cstdint>

#include "core/elementos.h"

namespace talvek {

// The step routine that runs C-1001, as the option buttons name it.
enum class Algoritmo : std::int16_t {
    No_Inter_Incremental = 1,  // "No Inter. Incremental": Pid_Incremental
    No_Inter_Posicional = 2,   // "No Inter. Posicional": Pid_Posicional
    Inter_Posicional = 3,      // "Inter. Posicional": Pid_Interactivo
};

struct Planta_Comparacion {
    double Ganancia = 0;         // process gain K
    double Perturbacion = 0;     // disturbance d, % (the entry keeps it in -100..100)
    double Medida_Proceso = 0;   // process output y, the measurement
    double Entrada_Proceso = 0;  // controller output reaching the process, u (0 while the loop is open)
    bool Rampa = false;          // the ramp replaces the process response
    bool Lazo_Abierto = false;   // the loop switch is open
    Algoritmo Algoritmo_Control = Algoritmo::Inter_Posicional;

    Retardo Proceso;  // first-order lag with dead time: Limita_Porcentaje(u + d) -> v
};

}  // namespace talvek
