#include "shell/pantallas.h"

#include "exercises/cascade/screen.h"
#include "exercises/comparison/screen.h"
#include "exercises/heat_exchanger/screen.h"
#include "exercises/level/screen.h"
#include "exercises/reactor/screen.h"
#include "exercises/solids/screen.h"

namespace talvek {

Pantalla_Ejercicio* Crea_Pantalla(int n, Escritorio& escritorio) {
    switch (n) {
        case 1: return new Pantalla_Nivel(escritorio);
        case 2: return new Pantalla_Cascada(escritorio);
        case 3: return new Pantalla_Solidos(escritorio);
        case 4: return new Pantalla_Intercambiador(escritorio);
        case 5: return new Pantalla_Reactor_Qt(escritorio);
        case 6: return new Pantalla_Comparacion(escritorio);
        default: return nullptr;
    }
}

}  // namespace talvek
