// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-sim: the headless runner. See README.md for its use.
#include <iostream>
#include <string>
#include <vector>

#include "model/idioma.h"
#include "runner/simulador.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    talvek::Idioma idioma = talvek::Idioma_Del_Entorno();
    if (const auto e = talvek::Toma_Opcion_Idioma(args, idioma)) {
        std::cerr << "talvek-sim: " << talvek::Texto(*e, idioma) << '\n';
        return 2;
    }
    for (const std::string& a : args) {
        if (a == "--version") {
            std::cout << "talvek-sim " TALVEK_VERSION "\n";
            return 0;
        }
        if (a == "--help" || a == "-h") {
            std::cout << talvek::Texto(talvek::Mensaje{talvek::Id_Mensaje::Sim_Uso}, idioma);
            return 0;
        }
    }
    return talvek::Ejecuta_Simulador(args, std::cout, std::cerr, idioma);
}
