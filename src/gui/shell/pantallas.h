// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise screens the program has: one line each in
// Pantallas_Ejercicios (pantallas.cpp), by number, beside the model's
// catalogue (model/catalogo.h). The main menu lays out a row for each.
#pragma once

#include <QRgb>
#include <span>

namespace talvek {

class Escritorio;
class Pantalla_Ejercicio;

struct Ficha_Pantalla {
    int Numero = 0;
    // A new (not yet opened) screen.
    Pantalla_Ejercicio* (*Crea)(Escritorio& escritorio) = nullptr;
    // The main menu's row: the label beside the button (its tooltip is the
    // exercise's title), in Spanish and translated where shown, and the
    // coloured line under it.
    const char* Descripcion = "";
    QRgb Color_Linea = 0;
};

// Every screen, in the order of the exercises' numbers (1, 2, ...).
std::span<const Ficha_Pantalla> Pantallas_Ejercicios();

// A new (not yet opened) screen for exercise n, or nullptr for a number
// that names no exercise.
Pantalla_Ejercicio* Crea_Pantalla(int n, Escritorio& escritorio);

}  // namespace talvek
