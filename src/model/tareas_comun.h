// SPDX-License-Identifier: GPL-3.0-or-later
// What the task reader and the assessor share.
#pragma once

#include <string>

#include "model/tareas.h"

namespace talvek {

// Whether `v` meets the comparison `op` with the bound a (Entre: a..b).
bool Cumple(Comparacion_Tarea op, double v, double a, double b);

// A number as the task's messages write it: six significant digits, '.'.
std::string Texto_Numero(double v);

}  // namespace talvek
