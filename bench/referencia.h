// SPDX-License-Identifier: GPL-3.0-or-later
// The speed yardstick of the headless runner: the level exercise (1) and the
// heat-exchanger exercise (4) written again, plainly, in one file
// (referencia.cpp) that shares no code with the model. It computes the same
// numbers and writes the same CSV as `talvek-sim --exercise N`, so the
// runner's time can be set against a tight loop over the same work.
#pragma once

#include <cstdint>
#include <ostream>

namespace talvek::referencia {

// Where a run starts. Alterado applies, before the first scan, the settings
// of bench/alterado-N.txt (a talvek-sim scenario whose actions are all at
// time 0): loops in automatic, noise, the pump running, a new flow.
enum class Inicio { Reposo, Alterado };

// Runs `ciclos` scans of exercise 1 or 4 from `inicio`. With `csv`, writes
// the header and one row per simulated second to it, as talvek-sim does;
// without, nothing is written. Returns a sum of the final state, so that a
// run without output still has a result. False as `hecho` for another
// exercise number.
double Simula(int ejercicio, Inicio inicio, std::int64_t ciclos, std::ostream* csv, bool& hecho);

}  // namespace talvek::referencia
