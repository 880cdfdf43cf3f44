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

template <class V>
void Campos(V& v, Planta_Comparacion& p) {
    v.Campo("Ganancia", p.Ganancia, Nombrado);
    v.Campo("Perturbacion", p.Perturbacion, Nombrado);
    v.Campo("Medida_Proceso", p.Medida_Proceso);
    v.Campo("Entrada_Proceso", p.Entrada_Proceso);
    v.Campo("Rampa", p.Rampa);
    v.Campo("Lazo_Abierto", p.Lazo_Abierto);
    v.Campo("Algoritmo_Control", p.Algoritmo_Control, Algoritmo::No_Inter_Incremental, Algoritmo::Inter_Posicional);
    v.Objeto("Proceso", [&] { Campos(v, p.Proceso); });
}

}  // namespace talvek
