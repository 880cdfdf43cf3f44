// SPDX-License-Identifier: GPL-3.0-or-later
// The windows an exercise screen opens besides its faceplates: the
// equipment and noise dialogs. (Dialogs that belong to one screen, such as
// the lead-lag window, are that screen's own.) The desktop program plugs the dialog
// windows in; the defaults open nothing (tests of a screen alone).
#pragma once

#include <string_view>

namespace talvek {

class Dialogos_Sink {
public:
    virtual ~Dialogos_Sink() = default;
    // Pump f_Bomba and bypass f_bypass (exercises 1 and 2).
    virtual void Bomba() {}
    virtual void Bypass() {}
    // The noise dialog `Ruido`, with the label and value the opening
    // exercise gives it; Objetivo_Ruido is already set.
    virtual void Ruido(std::string_view /*etiqueta*/, double /*valor*/) {}
};

}  // namespace talvek
