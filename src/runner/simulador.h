// SPDX-License-Identifier: GPL-3.0-or-later
// The headless runner behind talvek-sim: runs one exercise as fast as the
// machine allows, with the same exercise code and scan as the desktop
// program, and writes a CSV row each simulated second.
#pragma once

#include <cstdint>
#include <optional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "model/mensajes.h"

#include "model/escenario.h"

namespace talvek {

// Quintos, the scan count of a time, lives with the scenarios.

// Formats a double so that reading it back gives the same double:
// 17 significant digits, '.' as the decimal point whatever the locale.
std::string Texto_Maquina(double v);

// Runs talvek-sim with `args` (without the program name). Returns the exit
// status: 0 done, 2 bad command line or scenario (nothing simulated, nothing
// on `out`), 1 a failure of the history file (its message on `err`; rows
// committed before it stay in the file).
// Its messages on `err` in `idioma`; the CSV and the JSON are the same in
// every language.
int Ejecuta_Simulador(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      Idioma idioma = Idioma::Espanol);

}  // namespace talvek
