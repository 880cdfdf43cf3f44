// SPDX-License-Identifier: GPL-3.0-or-later
// Where the alarm journal goes: the store behind a small interface. The
// desktop program plugs the store in; the default (a screen tested alone)
// keeps nothing. A sink never throws: the store's adapter reports a failure
// itself and ends the program.
#pragma once

#include "model/alarmas_isa.h"

namespace talvek {

class Alarmas_Sink {
public:
    virtual ~Alarmas_Sink() = default;
    // One change of state of an alarm of exercise `ejercicio`.
    virtual void Anota(int /*ejercicio*/, const Transicion_Alarma& /*t*/) {}
};

}  // namespace talvek
