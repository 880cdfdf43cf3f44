// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide state: every value the exercises, faceplates and dialogs
// share. The program owns one and passes it on; nothing else holds state.
// Values an exercise does not set keep what earlier use left (false or 0 at
// program start).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/controlador.h"
#include "model/cascade/planta.h"
#include "model/comparison/planta.h"
#include "model/comun/planta_deposito.h"
#include "model/heat_exchanger/planta.h"
#include "model/plataforma.h"
#include "model/reactor/planta.h"
#include "model/solids/planta.h"

namespace talvek {

struct Estado_Programa {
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

    // Controller records with their faceplate displays. One record serves
    // TIC-2001, the reactor's controller and the comparison's controller.
    Controlador LIC1001, FIC1001, TIC1001, TIC2001, WIC1001;
    Display_Controlador Display_LIC1001, Display_FIC1001, Display_TIC1001, Display_TIC2001,
        Display_WIC1001;

    // Plants. The tank of the level exercise also serves the cascade.
    Planta_Nivel Nivel;
    Planta_Cascada Cascada;
    Planta_Solidos Solidos;
    Planta_Intercambiador Intercambiador;
    Planta_Reactor Reactor;
    Planta_Comparacion Comparacion;

    Fuente_Aleatoria& Azar;
    Reloj& Hora;
};

}  // namespace talvek
