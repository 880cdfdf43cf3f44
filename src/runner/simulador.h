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

namespace talvek {

// floor(5 x) (techo false) or ceil(5 x) (techo true) of the number written
// in `texto`, worked out on the decimal digits so that no binary rounding
// can move a time across a scan boundary. The text is read as Lee_Numero
// reads a box ('.' as the separator; '+' and the minus sign U+2212 too);
// nullopt if it holds no number. Results are cut to +-2^62.
std::optional<std::int64_t> Quintos(std::string_view texto, bool techo);

// Formats a double so that reading it back gives the same double:
// 17 significant digits, '.' as the decimal point whatever the locale.
std::string Texto_Maquina(double v);

// Runs talvek-sim with `args` (without the program name). Returns the exit
// status: 0 done, 2 bad command line or scenario (nothing simulated, nothing
// on `out`), 1 a failure of the history file (its message on `err`; rows
// committed before it stay in the file).
int Ejecuta_Simulador(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace talvek
