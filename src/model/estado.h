// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide state: every value the exercises, faceplates and dialogs
// share. The program owns one and passes it on; nothing else holds state.
// Values an exercise does not set keep what earlier use left (false or 0 at
// program start).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/plataforma.h"
#include "model/registros.h"

namespace talvek {

// The controllers and plants are its Registros_Planta, the alarm state,
// capture period, history scales and noise target its Valores_Compartidos
// (model/registros.h).
struct Estado_Programa : Registros_Planta, Valores_Compartidos {
    Estado_Programa(Fuente_Aleatoria& azar, Reloj& reloj) : Azar(azar), Hora(reloj) {}
    Estado_Programa(const Estado_Programa&) = delete;
    Estado_Programa& operator=(const Estado_Programa&) = delete;

    // Shared values.
    bool Ejercicio_Abierto = false;
    std::int16_t Ejercicio_Activo = 0;  // 1..6 while one is open
    std::int16_t Color_Fondo = 0;       // 0 black, 15 white
    bool Acceso_Concedido = false;

    Fuente_Aleatoria& Azar;
    Reloj& Hora;
};

}  // namespace talvek
