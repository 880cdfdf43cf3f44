// Numbers as people read and type them on the screens: the fixed patterns
// "0.0" and "0.00", the general text (the shortest text that gives the
// number back, at most 15 significant digits) and the reading of a typed
// entry. The decimal separator is the user's; the conversions themselves go
// through std::to_chars / std::from_chars, so the C locale that the
// toolkit switches never changes a result.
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

// Fixed-point text with `decimales` digits after the separator ("0.0" is 1,
// "0.00" is 2). Never "-0.0": a value that rounds to zero is shown as zero.
std::string Texto_Fijo(double v, int decimales, const Formato_Numero& f);

// The shortest text that reads back as v, with at most 15 significant
// digits and no trailing zeros: 120, 0.45, 0.035, 1e-07.
std::string Texto_General(double v, const Formato_Numero& f);

// The number a typed entry holds, or nullopt when it holds none. Accepted:
// blanks around, a sign (+, - or the minus sign U+2212), digits with one
// decimal separator, an exponent. Refused: anything else (grouping, hex,
// "nan", "inf", other scripts' digits, invisible characters) and numbers
// a double cannot hold (1e999, 1e-999). Never NaN or infinity; -0 reads 0.
std::optional<double> Lee_Numero(std::string_view texto, const Formato_Numero& f);

}  // namespace talvek
