#include "ui/texto_numero.h"

#include <algorithm>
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

// Replaces the '.' of a C-formatted number by the user's separator.
std::string Con_Separador(std::string_view c, const Formato_Numero& f) {
    std::string t;
    t.reserve(c.size() + 4);
    for (char ch : c) {
        if (ch == '.') t += f.Decimal;
        else t += ch;
    }
    return t;
}

bool Es_Cero(std::string_view t) {
    for (char ch : t) {
        if (ch >= '1' && ch <= '9') return false;
        if (ch == 'e' || ch == 'E') break;
    }
    return true;
}

}  // namespace

std::string Texto_Fijo(double v, int decimales, const Formato_Numero& f) {
    if (!std::isfinite(v)) v = 0;
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimales);
    if (r.ec != std::errc{}) return "0";
    std::string_view t(buf, static_cast<std::size_t>(r.ptr - buf));
    if (t.starts_with('-') && Es_Cero(t)) t.remove_prefix(1);
    return Con_Separador(t, f);
}

std::string Texto_General(double v, const Formato_Numero& f) {
    if (!std::isfinite(v)) v = 0;
    if (v == 0) return "0";
    // The fewest significant digits (at most 15) that read back as v.
    char buf[400];
    std::to_chars_result r{};
    int digitos = 1;
    for (; digitos <= 15; ++digitos) {
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digitos - 1);
        double atras = 0;
        std::from_chars(buf, r.ptr, atras);
        if (atras == v) break;
    }
    if (digitos > 15) {
        // No text of 15 digits gives v back: the nearest one, without its
        // trailing zeros, unless rounding took it past the largest double.
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
        double atras = 0;
        if (std::from_chars(buf, r.ptr, atras).ec != std::errc{}) {
            r = std::to_chars(buf, buf + sizeof buf, v);
            return Con_Separador(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), f);
        }
        std::string_view m(buf, static_cast<std::size_t>(r.ptr - buf));
        const std::size_t e = m.find('e');
        std::size_t fin = e;
        while (fin > 0 && m[fin - 1] == '0') --fin;
        if (fin > 0 && m[fin - 1] == '.') --fin;
        digitos = 0;
        for (std::size_t i = 0; i < fin; ++i) digitos += m[i] >= '0' && m[i] <= '9';
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digitos - 1);
    }
    const std::string_view cientifico(buf, static_cast<std::size_t>(r.ptr - buf));
    int exponente = 0;
    const std::size_t e = cientifico.find('e');
    std::from_chars(cientifico.data() + e + 1 + (cientifico[e + 1] == '+' ? 1 : 0), cientifico.data() + cientifico.size(),
                    exponente);
    // Plain digits from 1e-5 to below 1e15; powers of ten outside.
    if (exponente < -5 || exponente >= 15) return Con_Separador(cientifico, f);
    const int decimales = std::max(0, digitos - 1 - exponente);
    char fijo[64];
    const auto rf = std::to_chars(fijo, fijo + sizeof fijo, v, std::chars_format::fixed, decimales);
    return Con_Separador(std::string_view(fijo, static_cast<std::size_t>(rf.ptr - fijo)), f);
}

std::optional<double> Lee_Numero(std::string_view t, const Formato_Numero& f) {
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

    double v = 0;
    const auto r = std::from_chars(c.data(), c.data() + c.size(), v);
    if (r.ec != std::errc{} || r.ptr != c.data() + c.size() || !std::isfinite(v)) return std::nullopt;
    if (v == 0) v = 0;  // -0 reads as 0
    return v;
}

}  // namespace talvek
