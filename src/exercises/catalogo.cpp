#include "exercises/catalogo.h"

#include "exercises/cascade/model.h"
#include "exercises/comparison/model.h"
#include "exercises/heat_exchanger/model.h"
#include "exercises/level/model.h"
#include "exercises/reactor/model.h"
#include "exercises/solids/model.h"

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
