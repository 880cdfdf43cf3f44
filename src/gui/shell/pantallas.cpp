// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/pantallas.h"

#include "gui/cascade/pantalla.h"
#include "gui/comparison/pantalla.h"
#include "gui/heat_exchanger/pantalla.h"
#include "gui/level/pantalla.h"
#include "gui/reactor/pantalla.h"
#include "gui/solids/pantalla.h"

namespace talvek {

Pantalla_Ejercicio* Crea_Pantalla(int n, Escritorio& escritorio) {
    switch (n) {
        case 1: return new Pantalla_Nivel(escritorio);
        case 2: return new Pantalla_Cascada(escritorio);
        case 3: return new Pantalla_Solidos(escritorio);
        case 4: return new Pantalla_Intercambiador(escritorio);
        case 5: return new Pantalla_Reactor(escritorio);
        case 6: return new Pantalla_Comparacion(escritorio);
        default: return nullptr;
    }
}

}  // namespace talvek
