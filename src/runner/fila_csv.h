// SPDX-License-Identifier: GPL-3.0-or-later
// The runner's CSV rows, made straight into a buffer: the row number, then
// each number as Texto_Maquina writes it (17 significant digits, the
// shortest of fixed and exponent form, as std::to_chars general), and the
// buffer handed to the stream in large blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace talvek {

// The longest text of a double at 17 digits: "-1.2345678901234567e-308".
inline constexpr std::size_t Largo_Maximo_Numero = 24;

// Writes v at `p` exactly as std::to_chars(general, 17) does, with room for
// Largo_Maximo_Numero characters; returns the end of the text. A whole
// number below 10^15 in size takes the integer writer, which gives the same
// digits for far less work.
char* Escribe_Numero(char* p, double v);

// Rows of a fixed number of columns. A column that holds the same double as
// in the row before reuses that row's text: set points, ranges and outputs
// at a limit stay put for long stretches. A row number one above the last
// is that text counted up by one.
class Filas_Csv {
public:
    Filas_Csv(std::ostream& out, std::size_t columnas);
    // The rows still in the buffer go to the stream.
    ~Filas_Csv() { Vacia(); }
    Filas_Csv(const Filas_Csv&) = delete;
    Filas_Csv& operator=(const Filas_Csv&) = delete;

    // Starts a row with its number; then exactly `columnas` Columna calls and
    // Termina.
    void Empieza(std::int64_t numero);
    void Columna(double v);
    void Termina();
    // Writes the buffered rows to the stream.
    void Vacia();

private:
    struct Texto {
        std::uint64_t Bits = 0;
        bool Valido = false;
        std::uint8_t Largo = 0;
        char Letras[Largo_Maximo_Numero]{};
    };

    std::ostream& out_;
    std::vector<Texto> textos_;
    std::vector<char> buf_;
    std::size_t usado_ = 0;
    std::size_t columna_ = 0;
    // The last row number and its text.
    std::int64_t numero_ = -1;
    char texto_numero_[24]{};
    std::size_t largo_numero_ = 0;
};

}  // namespace talvek
