// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/tareas_comun.h"

#include <locale>
#include <sstream>

namespace talvek {

// Entre holds when v lies in a..b with both ends included; every other operator ignores b. An
// operator outside the enum falls past the switch and gives false.
bool Cumple(Comparacion_Tarea op, double v, double a, double b) {
    switch (op) {
        case Comparacion_Tarea::Menor: return v < a;
        case Comparacion_Tarea::Menor_Igual: return v <= a;
        case Comparacion_Tarea::Mayor: return v > a;
        case Comparacion_Tarea::Mayor_Igual: return v >= a;
        case Comparacion_Tarea::Igual: return v == a;
        case Comparacion_Tarea::Distinto: return v != a;
        case Comparacion_Tarea::Entre: return v >= a && v <= b;
    }
    return false;
}

std::string Texto_Numero(double v) {
    std::ostringstream o;
    o.imbue(std::locale::classic());
    o.precision(6);
    o << v;
    return o.str();
}

}  // namespace talvek
