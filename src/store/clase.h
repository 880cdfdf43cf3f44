// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-clase: the class's database on a PostgreSQL server, made and
// migrated (`iniciar`), and its trainees' and instructors' roles (`alta`).
// The command line is read here, without a terminal, so tests drive it
// with streams; tools/talvek_clase.cpp only adds the terminal's echo.
#pragma once

#include <array>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "model/lector_historia.h"
#include "model/tareas.h"

namespace talvek {

// The CSV of `exporta` and `resultados`, as the program's own exports write
// it: handed in by the caller (the formats live above the store).
struct Formatos_Clase {
    // The history's rows under the exercise's pen names: `siguiente` gives
    // one row at a time.
    std::function<void(const std::array<std::string, 4>& plumas, const std::function<bool(Fila_Historia&)>& siguiente,
                       std::ostream& out)>
        Historia;
    std::function<void(const std::vector<Registro_Tarea>& resultados, std::ostream& out)> Resultados;
};

inline constexpr std::string_view Uso_Clase =
    "Uso: talvek-clase URL iniciar\n"
    "     talvek-clase URL alta NOMBRE [--instructor]   (la contraseña, por la entrada estándar)\n"
    "     talvek-clase URL alumnos\n"
    "     talvek-clase URL orden NOMBRE|todos LINEA\n"
    "     talvek-clase URL exporta NOMBRE\n"
    "     talvek-clase URL resultados";

// Runs the command line `args` (without the program's name). The password
// of `alta` is the first line of `entrada`; `pregunta` is written to `err`
// first when `terminal`. Returns the exit status: 0 done, 1 the server
// refused or failed (the message on `err`), 2 a wrong command line.
int Ejecuta_Clase(const std::vector<std::string>& args, std::istream& entrada, std::ostream& out, std::ostream& err,
                  bool terminal = false, const Formatos_Clase* formatos = nullptr);

}  // namespace talvek
