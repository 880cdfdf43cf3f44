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

// The controllers and plants are its Registros_Planta (model/registros.h).
struct Estado_Programa : Registros_Planta {
    Estado_Programa(Fuente_Aleatoria& azar, Reloj& reloj) : Azar(azar), Hora(reloj) {}
    Estado_Programa(const Estado_Programa&) = delete;
    Estado_Programa& operator=(const Estado_Programa&) = delete;

    // Shared values.
    bool Ejercicio_Abierto = false;
    std::int16_t Ejercicio_Activo = 0;  // 1..6 while one is open
    std::int16_t Estado_Alarma = 0;     // 0 none, 2 new (blinking), 1 acknowledged
    std::int16_t Periodo_Captura = 1;   // seconds: 1, 2, 5, 30 or 60
    std::array<double, 4> Escala_Historia{};
    std::int16_t Color_Fondo = 0;       // 0 black, 15 white
    bool Acceso_Concedido = false;
    std::int16_t Objetivo_Ruido = 0;

    Fuente_Aleatoria& Azar;
    Reloj& Hora;
};

}  // namespace talvek
