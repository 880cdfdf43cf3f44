// SPDX-License-Identifier: GPL-3.0-or-later
// The corpus of nasty entries people and fuzzers type into numeric boxes.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace talvek::prueba {

inline std::vector<std::string> Entradas_Malas() {
    std::ifstream f(TALVEK_DATOS_PRUEBA "/bad-entries.txt", std::ios::binary);
    std::vector<std::string> v;
    std::string linea;
    while (std::getline(f, linea)) {
        if (linea.starts_with('#')) continue;
        std::string e;
        for (std::size_t i = 0; i < linea.size(); ++i) {
            if (linea[i] == '\\' && i + 1 < linea.size() && linea[i + 1] == 't') {
                e += '\t';
                ++i;
            } else {
                e += linea[i];
            }
        }
        v.push_back(e);
    }
    return v;
}

}  // namespace talvek::prueba
