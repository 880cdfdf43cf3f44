// talvek-sim: the headless runner. See README.md for its use.
#include <iostream>
#include <string>
#include <vector>

#include "runner/simulador.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return talvek::Ejecuta_Simulador(args, std::cout, std::cerr);
}
