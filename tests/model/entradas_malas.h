// SPDX-License-Identifier: GPL-3.0-or-later
// The corpus of nasty entries (tests/data/bad-entries.txt, its '\t' escapes
// read) plus two very long texts: what people and fuzzers type into boxes.
// The path comes from the build, so the corpus is found wherever the test
// program runs.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace talvek::prueba {

inline std::vector<std::string> Entradas_Malas() {
    std::ifstream f(TALVEK_DATOS_PRUEBA "/bad-entries.txt", std::ios::binary);
    std::vector<std::string> v;
    for (std::string l; std::getline(f, l);) {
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
