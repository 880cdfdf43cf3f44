// SPDX-License-Identifier: GPL-3.0-or-later
// A class's task results as the instructor station shows them: one line per
// trainee and task (by its file, or its title when it has none) with the
// attempts, the best score and the last one; and the same as CSV.
#pragma once

#include <string>
#include <vector>

#include "model/tareas.h"

namespace talvek {

struct Resumen_Tarea {
    std::string Alumno, Tarea, Archivo;
    int Intentos = 0;
    double Mejor = 0, Ultima = 0;
    Fecha_Hora Fecha_Ultima;
};

// Ordered by trainee, then task; "last" by the attempt's start (later in
// `resultados` wins a tie).
std::vector<Resumen_Tarea> Resume_Resultados(const std::vector<Registro_Tarea>& resultados);

// "alumno,tarea,archivo,intentos,mejor,ultima,fecha_ultima" and a CRLF line
// per summary, quoted as the other exports are.
std::string Csv_Resumen(const std::vector<Resumen_Tarea>& v);

}  // namespace talvek
