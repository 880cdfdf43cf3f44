// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/numero.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace talvek {

Formato_Numero Formato_Numero::De(std::string decimal, std::string_view grupo) {
    Formato_Numero f;
    if (decimal.empty()) decimal = ".";
    f.Decimal = std::move(decimal);
    if (f.Decimal != "." && grupo != ".") f.Alternativo = ".";
    return f;
}

namespace {

// The C form of the entry, not yet checked for its value.
std::optional<std::string> Forma(std::string_view t, const Formato_Numero& f) {
    // Blanks around the entry: space, tab and the no-break spaces.
    auto quita_blanco = [&t](bool delante) {
        for (;;) {
            const std::string_view blancos[] = {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF"};
            bool quitado = false;
            for (std::string_view b : blancos) {
                if (delante ? t.starts_with(b) : t.ends_with(b)) {
                    if (delante) t.remove_prefix(b.size());
                    else t.remove_suffix(b.size());
                    quitado = true;
                }
            }
            if (!quitado) return;
        }
    };
    quita_blanco(true);
    quita_blanco(false);
    if (t.empty() || t.size() > 1000) return std::nullopt;

    std::string c;  // the entry in C form: [-]digits[.digits][e[-]digits]
    c.reserve(t.size());
    if (t.starts_with('+')) {
        t.remove_prefix(1);
    } else if (t.starts_with('-')) {
        c += '-';
        t.remove_prefix(1);
    } else if (t.starts_with("\xE2\x88\x92")) {  // U+2212 MINUS SIGN
        c += '-';
        t.remove_prefix(3);
    }
    int digitos = 0;
    bool separador = false;
    while (!t.empty()) {
        const char ch = t.front();
        if (ch >= '0' && ch <= '9') {
            c += ch;
            ++digitos;
            t.remove_prefix(1);
        } else if (!separador && t.starts_with(f.Decimal)) {
            c += '.';
            separador = true;
            t.remove_prefix(f.Decimal.size());
        } else if (!separador && !f.Alternativo.empty() && t.starts_with(f.Alternativo)) {
            c += '.';
            separador = true;
            t.remove_prefix(f.Alternativo.size());
        } else {
            break;
        }
    }
    if (digitos == 0) return std::nullopt;
    if (!t.empty() && (t.front() == 'e' || t.front() == 'E')) {
        c += 'e';
        t.remove_prefix(1);
        if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
            c += t.front();
            t.remove_prefix(1);
        }
        int exp = 0;
        while (!t.empty() && t.front() >= '0' && t.front() <= '9') {
            c += t.front();
            ++exp;
            t.remove_prefix(1);
        }
        if (exp == 0) return std::nullopt;
    }
    if (!t.empty()) return std::nullopt;
    return c;
}

// The value of a C form; nullopt when a double cannot hold it.
std::optional<double> Valor(const std::string& c) {
    double v = 0;
    const auto r = std::from_chars(c.data(), c.data() + c.size(), v);
    if (r.ec != std::errc{} || r.ptr != c.data() + c.size() || !std::isfinite(v)) return std::nullopt;
    if (v == 0) v = 0;  // -0 reads as 0
    return v;
}

}  // namespace

std::optional<double> Lee_Numero(std::string_view t, const Formato_Numero& f) {
    const auto c = Forma(t, f);
    if (!c) return std::nullopt;
    return Valor(*c);
}

std::optional<std::string> Forma_C(std::string_view t, const Formato_Numero& f) {
    auto c = Forma(t, f);
    if (!c || !Valor(*c)) return std::nullopt;
    return c;
}

}  // namespace talvek
