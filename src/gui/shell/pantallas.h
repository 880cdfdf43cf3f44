// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise screens the program has, by number.
#pragma once

namespace talvek {

class Escritorio;
class Pantalla_Ejercicio;

// A new (not yet opened) screen for exercise n, or nullptr for a number
// that names no exercise.
Pantalla_Ejercicio* Crea_Pantalla(int n, Escritorio& escritorio);

}  // namespace talvek
