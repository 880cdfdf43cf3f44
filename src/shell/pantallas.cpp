#include "shell/pantallas.h"

#include "exercises/level/screen.h"

namespace talvek {

Pantalla_Ejercicio* Crea_Pantalla(int n, Escritorio& escritorio) {
    switch (n) {
        case 1: return new Pantalla_Nivel(escritorio);
        default: return nullptr;
    }
}

}  // namespace talvek
