// SPDX-License-Identifier: GPL-3.0-or-later
// Where task results go and come from: the store behind a small interface.
// The desktop program plugs the store in; the default (a screen tested
// alone) keeps nothing and lists nothing. A sink never throws: the store's
// adapter reports a failure itself and ends the program.
#pragma once

#include <vector>

#include "model/tareas.h"

namespace talvek {

class Resultados_Sink {
public:
    virtual ~Resultados_Sink() = default;
    virtual bool Disponible() const { return false; }
    // One result, committed before this returns.
    virtual void Guarda(const Registro_Tarea& /*r*/) {}
    // The newest n results first.
    virtual std::vector<Registro_Tarea> Lista(int /*n*/) { return {}; }
};

}  // namespace talvek
