// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu's rules: its load, its activation, and when an exercise
// button opens anything.
#pragma once

#include "logic/acceso_sink.h"
#include "model/estado.h"

namespace talvek {

// Load: no exercise is open; the stored password is loaded.
void Carga_Inicio(Estado_Programa& estado, Acceso_Sink& acceso);
// Every time the main menu becomes the active window.
void Activa_Inicio(Estado_Programa& estado, Acceso_Sink& acceso);
// An exercise button opens its screen only while no exercise is open.
bool Puede_Abrir_Ejercicio(const Estado_Programa& estado);

}  // namespace talvek
