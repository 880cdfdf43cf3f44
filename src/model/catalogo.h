// SPDX-License-Identifier: GPL-3.0-or-later
// The exercises the program knows, by number.
#pragma once

#include <memory>

#include "model/ejercicio.h"

namespace talvek {

// Exercise n (1..6) bound to the program's state, or nullptr for a number
// with no exercise.
std::unique_ptr<Ejercicio> Crea_Ejercicio(int n, Estado_Programa& estado);

}  // namespace talvek
