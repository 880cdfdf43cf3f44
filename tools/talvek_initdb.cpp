// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-initdb: creates historia.mdb at installation. See README.md.
#include <iostream>
#include <string>
#include <vector>

#include "model/idioma.h"
#include "store/instalacion.h"

int main(int argc, char** argv) {
    using talvek::Id_Mensaje;
    using talvek::Mensaje;
    std::vector<std::string> args(argv + 1, argv + argc);
    talvek::Idioma idioma = talvek::Idioma_Del_Entorno();
    // The language option is taken before --help is looked for, so the help text comes out in the
    // chosen language; if that option is bad, its message goes to standard error and the exit
    // status is 2.
    if (const auto e = talvek::Toma_Opcion_Idioma(args, idioma)) {
        std::cerr << "talvek-initdb: " << talvek::Texto(*e, idioma) << '\n';
        return 2;
    }
    // The first --version or --help found anywhere in the arguments wins, and the other arguments
    // are then never checked.
    for (const std::string& a : args) {
        if (a == "--version") {
            std::cout << "talvek-initdb " TALVEK_VERSION "\n";
            return 0;
        }
        if (a == "--help" || a == "-h") {
            std::cout << talvek::Texto(Mensaje{Id_Mensaje::Initdb_Uso}, idioma) << "\n\n"
                      << talvek::Texto(Mensaje{Id_Mensaje::Initdb_Ayuda}, idioma);
            return 0;
        }
    }
    // Every other argument is left to Ejecuta_Initdb, and its return value becomes the exit
    // status.
    return talvek::Ejecuta_Initdb(args, std::cin, std::cout, std::cerr, idioma);
}
