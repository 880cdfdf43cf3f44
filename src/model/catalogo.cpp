// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/catalogo.h"

#include "model/cascade/model.h"
#include "model/comparison/model.h"
#include "model/heat_exchanger/model.h"
#include "model/level/model.h"
#include "model/reactor/model.h"
#include "model/solids/model.h"

namespace talvek {

std::unique_ptr<Ejercicio> Crea_Ejercicio(int n, Estado_Programa& estado) {
    switch (n) {
        case 1: return std::make_unique<Ejercicio_Nivel>(estado);
        case 2: return std::make_unique<Ejercicio_Cascada>(estado);
        case 3: return std::make_unique<Ejercicio_Solidos>(estado);
        case 4: return std::make_unique<Ejercicio_Intercambiador>(estado);
        case 5: return std::make_unique<Ejercicio_Reactor>(estado);
        case 6: return std::make_unique<Ejercicio_Comparacion>(estado);
        default: return nullptr;
    }
}

}  // namespace talvek
