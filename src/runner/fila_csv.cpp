// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/fila_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace talvek {

char* Escribe_Numero(char* p, double v) {
    // An integer of at most 15 digits has fewer digits than the precision,
    // so the general form writes it as the integer itself, with no point
    // and no exponent; -0 keeps its sign through to_chars.
    if (std::fabs(v) < 1e15) {
        const auto i = static_cast<std::int64_t>(v);
        if (static_cast<double>(i) == v && !(i == 0 && std::signbit(v))) {
            return std::to_chars(p, p + Largo_Maximo_Numero, i).ptr;
        }
    }
    return std::to_chars(p, p + Largo_Maximo_Numero, v, std::chars_format::general, 17).ptr;
}

Filas_Csv::Filas_Csv(std::ostream& out, std::size_t columnas)
    : out_(out), textos_(columnas), buf_(std::max<std::size_t>(std::size_t{1} << 16, 2 * (columnas + 1) * 32)) {}

void Filas_Csv::Empieza(std::int64_t numero) {
    // Room for the whole row: every text and its comma, and the newline.
    if (buf_.size() - usado_ < (textos_.size() + 1) * (Largo_Maximo_Numero + 1) + 1) Vacia();
    char* t = texto_numero_;
    if (numero > 0 && numero_ >= 0 && numero - 1 == numero_) {
        // Counted up in the text: the nines at the end become zeros and
        // the digit before them goes up, or a 1 goes in front of them all.
        std::size_t i = largo_numero_;
        while (i > 0 && t[i - 1] == '9') t[--i] = '0';
        if (i > 0) {
            ++t[i - 1];
        } else {
            std::memmove(t + 1, t, largo_numero_);
            t[0] = '1';
            ++largo_numero_;
        }
    } else {
        largo_numero_ = static_cast<std::size_t>(std::to_chars(t, t + sizeof texto_numero_, numero).ptr - t);
    }
    numero_ = numero;
    // The whole array: a copy of a fixed size costs a few moves, the row
    // keeps only its number's length.
    std::memcpy(buf_.data() + usado_, t, sizeof texto_numero_);
    usado_ += largo_numero_;
    columna_ = 0;
}

void Filas_Csv::Columna(double v) {
    char* p = buf_.data() + usado_;
    *p++ = ',';
    Texto& t = textos_[columna_++];
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (!t.Valido || t.Bits != bits) {
        t.Largo = static_cast<std::uint8_t>(Escribe_Numero(t.Letras, v) - t.Letras);
        t.Bits = bits;
        t.Valido = true;
    }
    // The whole text array, as for the row number: there is room for it.
    std::memcpy(p, t.Letras, Largo_Maximo_Numero);
    usado_ = static_cast<std::size_t>(p + t.Largo - buf_.data());
}

void Filas_Csv::Termina() { buf_[usado_++] = '\n'; }

void Filas_Csv::Vacia() {
    if (usado_ > 0) out_.write(buf_.data(), static_cast<std::streamsize>(usado_));
    usado_ = 0;
}

}  // namespace talvek
