// Running talvek-sim in-process and reading its CSV, for the runner tests.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// A scenario file in the temporary directory, removed with the object.
class Escenario {
public:
    explicit Escenario(const std::string& texto) {
        ruta_ = std::filesystem::temp_directory_path() /
                ("talvek-escenario-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(contador_++) + ".txt");
        std::ofstream(ruta_) << texto;
    }
    ~Escenario() { std::filesystem::remove(ruta_); }
    Escenario(const Escenario&) = delete;
    Escenario& operator=(const Escenario&) = delete;
    std::string Ruta() const { return ruta_.string(); }

private:
    static inline int contador_ = 0;
    std::filesystem::path ruta_;
};

}  // namespace talvek::prueba
