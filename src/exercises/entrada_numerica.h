// What a box typed on a diagram hands to the model: the text, read as a
// number, and what the screen does afterwards (a message, or a number to
// rewrite the box with). The screen formats and shows; the model decides.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace talvek {

inline constexpr std::string_view Mensaje_No_Numerico = "Error, el valor debe ser numérico";

// The number written in `texto`, or nullopt if it is not one. Accepted:
// optional spaces or tabs around, an optional sign, decimal digits with at
// most one decimal separator (`separador`, the locale's: '.' or ','), and an
// optional exponent (e or E, optional sign, digits). At least one digit must
// come before the exponent. Refused: anything else (group separators,
// hexadecimal, "nan", "inf", other scripts' digits or minus signs, invisible
// characters) and numbers whose magnitude a double cannot hold. -0 reads as 0.
inline std::optional<double> Lee_Numero(std::string_view texto, char separador = '.') {
    auto blanco = [](char c) { return c == ' ' || c == '\t'; };
    while (!texto.empty() && blanco(texto.front())) texto.remove_prefix(1);
    while (!texto.empty() && blanco(texto.back())) texto.remove_suffix(1);

    std::string limpio;
    limpio.reserve(texto.size());
    std::size_t i = 0;
    auto digitos = [&] {
        std::size_t n = 0;
        while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') {
            limpio += texto[i++];
            ++n;
        }
        return n;
    };
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
        if (texto[i] == '-') limpio += '-';
        ++i;
    }
    std::size_t mantisa = digitos();
    if (i < texto.size() && texto[i] == separador) {
        limpio += '.';
        ++i;
        mantisa += digitos();
    }
    if (mantisa == 0) return std::nullopt;
    if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E')) {
        limpio += 'e';
        ++i;
        if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) limpio += texto[i++];
        if (digitos() == 0) return std::nullopt;
    }
    if (i != texto.size()) return std::nullopt;

    double v = 0;
    const auto [fin, ec] = std::from_chars(limpio.data(), limpio.data() + limpio.size(), v);
    if (ec != std::errc() || fin != limpio.data() + limpio.size() || !std::isfinite(v)) return std::nullopt;
    if (v == 0) v = 0;  // no negative zero
    return v;
}

// The outcome of Enter in a box.
struct Resultado_Entrada {
    // Empty when the entry was taken; otherwise the text of the message box
    // (OK button only) and nothing was stored.
    std::string_view Mensaje;
    // The number the box is rewritten with (as its shortest general text);
    // nullopt when the box keeps what was typed.
    std::optional<double> Caja;

    bool Aceptada() const { return Mensaje.empty(); }
};

inline Resultado_Entrada Entrada_No_Numerica() { return {Mensaje_No_Numerico, std::nullopt}; }

}  // namespace talvek
