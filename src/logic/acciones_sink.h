// SPDX-License-Identifier: GPL-3.0-or-later
// Where the operator's actions go: the action log's writer behind a small
// interface. The desktop program plugs the store in; the default (tests of
// a screen alone) keeps nothing. A sink never throws: the store's adapter
// reports a failure itself and ends the program.
#pragma once

#include "model/lector_acciones.h"

namespace talvek {

class Acciones_Sink {
public:
    virtual ~Acciones_Sink() = default;
    // One action, committed before this returns.
    virtual void Anota_Accion(const Accion& /*a*/) {}
};

// The window "Registro de acciones" behind the exercise's menu. The default
// shows nothing (a screen tested alone).
class Visor_Acciones_Sink {
public:
    virtual ~Visor_Acciones_Sink() = default;
    virtual bool Disponible() const { return false; }
    // Opens the window on exercise `ejercicio` (0: all).
    virtual void Ver_Acciones(int /*ejercicio*/) {}
};

}  // namespace talvek
