// SPDX-License-Identifier: GPL-3.0-or-later
// Running talvek-sim in-process and reading its CSV, for the runner tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "runner/simulador.h"

namespace talvek::prueba {

struct Resultado {
    int estado;
    std::string out, err;
};

inline Resultado Corre(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int e = Ejecuta_Simulador(args, out, err);
    return {e, out.str(), err.str()};
}

inline std::vector<std::string> Partes(const std::string& s, char sep) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l, sep);) v.push_back(l);
    return v;
}

inline std::vector<std::string> Lineas(const std::string& s) { return Partes(s, '\n'); }
inline std::vector<std::string> Campos(const std::string& linea) { return Partes(linea, ','); }

inline double Lee(const std::string& t) {
    double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

// A scenario file with a name of its own in the temporary directory (tests
// run in parallel processes), removed with the object.
class Escenario {
public:
    explicit Escenario(const std::string& texto) {
        std::string plantilla = (std::filesystem::temp_directory_path() / "talvek-escenario-XXXXXX").string();
        const int fd = mkstemp(plantilla.data());
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        close(fd);
        ruta_ = plantilla;
        std::ofstream(ruta_) << texto;
    }
    ~Escenario() {
        std::error_code ec;
        std::filesystem::remove(ruta_, ec);
    }
    Escenario(const Escenario&) = delete;
    Escenario& operator=(const Escenario&) = delete;
    std::string Ruta() const { return ruta_.string(); }

private:
    std::filesystem::path ruta_;
};

}  // namespace talvek::prueba
