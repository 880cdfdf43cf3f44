// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-clase: the class's database on a PostgreSQL server, made and
// migrated (`iniciar`), and its trainees' and instructors' roles (`alta`).
// The command line is read here, without a terminal, so tests drive it
// with streams; tools/talvek_clase.cpp only adds the terminal's echo.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace talvek {

inline constexpr std::string_view Uso_Clase =
    "Uso: talvek-clase URL iniciar\n"
    "     talvek-clase URL alta NOMBRE [--instructor]   (la contraseña, por la entrada estándar)";

// Runs the command line `args` (without the program's name). The password
// of `alta` is the first line of `entrada`; `pregunta` is written to `err`
// first when `terminal`. Returns the exit status: 0 done, 1 the server
// refused or failed (the message on `err`), 2 a wrong command line.
int Ejecuta_Clase(const std::vector<std::string>& args, std::istream& entrada, std::ostream& out, std::ostream& err,
                  bool terminal = false);

}  // namespace talvek
