// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/fila_csv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace talvek {
namespace {

std::string Con_To_Chars(double v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17).ptr);
}

std::string Con_Escribe(double v) {
    char buf[Largo_Maximo_Numero];
    return std::string(buf, Escribe_Numero(buf, v));
}

TEST(Escribe_Numero, WritesWhatToCharsWritesAtSeventeenDigits) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Around the integer writer's edges: signs, zeros, 10^15, 2^53, halves.
    for (double v : {0.0, -0.0, 1.0, -1.0, 55.0, 100.0, 0.5, -0.5, 1e14, 999999999999999.0, 1e15, -1e15,
                     1e15 + 2, 1e16, 1e17, 9007199254740992.0, 1e300, -1e-300, 5e-324, 0.1, 29.694900000000004,
                     -123456789012345.0, std::nextafter(1e15, 0.0), inf, -inf,
                     std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::max()}) {
        EXPECT_EQ(Con_Escribe(v), Con_To_Chars(v)) << Con_To_Chars(v);
    }
    std::mt19937_64 g(7);
    for (int i = 0; i < 200000; ++i) {
        double v;
        if (i % 2 == 0) {
            const std::uint64_t bits = g();
            std::memcpy(&v, &bits, sizeof v);
        } else {
            v = static_cast<double>(static_cast<std::int64_t>(g() >> 12) - (std::int64_t{1} << 51)) / (i % 7 + 1);
        }
        ASSERT_EQ(Con_Escribe(v), Con_To_Chars(v)) << Con_To_Chars(v);
    }
}

// Rows through Filas_Csv, against the same rows made one number at a time.
TEST(Filas_Csv, RowsAreTheNumbersTextsWhateverRepeatsAndWhateverTheBufferHolds) {
    std::ostringstream out;
    std::string esperado;
    {
        Filas_Csv filas(out, 3);
        std::mt19937_64 g(3);
        for (std::int64_t n = 1; n <= 20000; ++n) {
            // A column that repeats, one that flips between 0 and -0, one
            // that moves most of the time.
            const double v[3] = {n < 10000 ? 55.0 : 70.25, (n / 3) % 2 ? -0.0 : 0.0,
                                 n % 5 ? static_cast<double>(g() >> 11) * 0x1p-53 * 300 : 295};
            filas.Empieza(n);
            esperado += std::to_string(n);
            for (double x : v) {
                filas.Columna(x);
                esperado += ',' + Con_To_Chars(x);
            }
            filas.Termina();
            esperado += '\n';
        }
        filas.Vacia();
        EXPECT_EQ(out.str(), esperado);
        // Rows after a Vacia, left for the destructor.
        filas.Empieza(20001);
        for (int k = 0; k < 3; ++k) filas.Columna(1.5);
        filas.Termina();
        esperado += "20001,1.5,1.5,1.5\n";
    }
    EXPECT_EQ(out.str(), esperado);
}

// Row numbers counted up in their text across the carries, and numbers that
// do not follow the last one (a loaded situation, a jump, zero, negatives).
TEST(Filas_Csv, RowNumbersAreTheirTextsAcrossCarriesAndJumps) {
    const std::vector<std::int64_t> numeros = {1, 2, 8, 9, 10, 11, 99, 100, 101, 998, 999, 1000, 1001, 7, 8,
                                               999999999, 1000000000, 0, 1, -1, 0, -10, -9,
                                               std::numeric_limits<std::int64_t>::max() - 1,
                                               std::numeric_limits<std::int64_t>::max(),
                                               std::numeric_limits<std::int64_t>::min(), 19, 20};
    std::ostringstream out;
    std::string esperado;
    {
        // Neighbours in the list are counted up (9 -> 10, 999 -> 1000, ...),
        // the others jumped to.
        Filas_Csv filas(out, 1);
        for (const std::int64_t n : numeros) {
            filas.Empieza(n);
            filas.Columna(0.5);
            filas.Termina();
            esperado += std::to_string(n) + ",0.5\n";
        }
    }
    EXPECT_EQ(out.str(), esperado);
}

}  // namespace
}  // namespace talvek
