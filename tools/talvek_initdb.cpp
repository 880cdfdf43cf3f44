// talvek-initdb: creates historia.mdb at installation. See README.md.
#include <iostream>
#include <string>
#include <vector>

#include "store/instalacion.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return talvek::Ejecuta_Initdb(args, std::cout, std::cerr);
}
