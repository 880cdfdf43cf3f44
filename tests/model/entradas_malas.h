// SPDX-License-Identifier: GPL-3.0-or-later
// The corpus of nasty entries (tests/data/bad-entries.txt) plus a very long
// text: what people and fuzzers type into numeric boxes.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace talvek::prueba {

inline std::vector<std::string> Entradas_Malas() {
    const auto ruta = std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "bad-entries.txt";
    std::ifstream f(ruta, std::ios::binary);
    std::vector<std::string> v;
    bool cabecera = true;
    for (std::string l; std::getline(f, l);) {
        if (cabecera && l.starts_with('#')) continue;
        cabecera = false;
        if (l.starts_with('#')) continue;
        std::string e;
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (l[i] == '\\' && i + 1 < l.size() && l[i + 1] == 't') {
                e += '\t';
                ++i;
            } else {
                e += l[i];
            }
        }
        v.push_back(e);
    }
    v.push_back(std::string(10000, '7'));
    v.push_back("0." + std::string(9998, '0'));
    return v;
}

}  // namespace talvek::prueba
