// SPDX-License-Identifier: GPL-3.0-or-later
// The noise dialog's opening, as the diagrams of the exercises with a
// noisy transmitter hand it over.
#pragma once

#include <string_view>

namespace talvek {

// What the noise dialog gets when the diagram opens it.
struct Apertura_Ruido {
    std::string_view Etiqueta;  // its label: the transmitter's tag
    double Valor = 0;           // its box: the current amplitude
};

}  // namespace talvek
