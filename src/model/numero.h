// SPDX-License-Identifier: GPL-3.0-or-later
// How a typed number is read, the same for a box on a screen and a value in
// a scenario file: the user's decimal separator, and the conversion itself
// through std::from_chars, so the C locale that the toolkit switches never
// changes a result.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talvek {

// The user's conventions. `Decimal` is shown and accepted; `Alternativo`, when
// not empty, is accepted as a decimal separator too (a '.' typed on a
// keypad where the decimal separator is ',' and '.' does not group digits).
struct Formato_Numero {
    std::string Decimal = ".";
    std::string Alternativo;

    // The conventions of a locale with this decimal and group separator.
    static Formato_Numero De(std::string decimal, std::string_view grupo);
};

// The number a typed entry holds, or nullopt when it holds none. Accepted:
// blanks around, a sign (+, - or the minus sign U+2212), digits with one
// decimal separator, an exponent. Refused: anything else (grouping, hex,
// "nan", "inf", other scripts' digits, invisible characters) and numbers
// a double cannot hold (1e999, 1e-999). Never NaN or infinity; -0 reads 0.
std::optional<double> Lee_Numero(std::string_view texto, const Formato_Numero& f);

// The entry Lee_Numero accepts, rewritten in C form: [-]digits[.digits]
// [e[+-]digits], without blanks, '+' or the minus sign U+2212, and with '.'
// as the separator. nullopt when Lee_Numero would give nothing. For readers
// that work on the digits themselves (the runner's scan times).
std::optional<std::string> Forma_C(std::string_view texto, const Formato_Numero& f);

}  // namespace talvek
