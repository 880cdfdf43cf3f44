// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/texto_numero.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace talvek {

namespace {

// Replaces the '.' of a C-formatted number by the user's separator.
std::string Con_Separador(std::string_view c, const Formato_Numero& f) {
    // Copies the text character by character, so the sign, digits and exponent letter pass through
    // and only '.' is swapped.
    std::string t;
    t.reserve(c.size() + 4);
    for (char ch : c) {
        if (ch == '.') t += f.Decimal;
        else t += ch;
    }
    return t;
}

// True when no digit 1 to 9 appears before any exponent: "-0.00" is zero and "-0.01" is not. The
// digits of an exponent such as "e-07" are never looked at.
bool Es_Cero(std::string_view t) {
    for (char ch : t) {
        if (ch >= '1' && ch <= '9') return false;
        if (ch == 'e' || ch == 'E') break;
    }
    return true;
}

}  // namespace

std::string Texto_Fijo(double v, int decimales, const Formato_Numero& f) {
    // NaN and infinities print as zero with the requested decimals, e.g. "0.00" for 2.
    if (!std::isfinite(v)) v = 0;
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimales);
    if (r.ec != std::errc{}) return "0";
    std::string_view t(buf, static_cast<std::size_t>(r.ptr - buf));
    // -0.004 with 2 decimals prints "-0.00"; dropping the sign leaves "0.00".
    if (t.starts_with('-') && Es_Cero(t)) t.remove_prefix(1);
    return Con_Separador(t, f);
}

std::string Texto_General(double v, const Formato_Numero& f) {
    if (!std::isfinite(v)) v = 0;
    // Also catches -0.0, which compares equal to 0 and would otherwise come out as "-0".
    if (v == 0) return "0";
    // The fewest significant digits (at most 15) that read back as v.
    char buf[400];
    std::to_chars_result r{};
    int digitos = 1;
    // Precision digitos - 1 in scientific form gives digitos significant digits. The first count
    // whose text reads back exactly wins, e.g. 0.1 stops at 1 with "1e-01".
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
        // Trailing zeros of the mantissa go, then a bare '.'. For 0.1 + 0.2 the 15-digit
        // "3.00000000000000e-01" leaves "3", so digitos becomes 1 and the text is redone as
        // "3e-01".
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
    // to_chars always writes the exponent's sign, and from_chars for integers takes '-' but not
    // '+', so a '+' is stepped over.
    std::from_chars(cientifico.data() + e + 1 + (cientifico[e + 1] == '+' ? 1 : 0), cientifico.data() + cientifico.size(),
                    exponente);
    // Plain digits from 1e-5 to below 1e15; powers of ten outside.
    if (exponente < -5 || exponente >= 15) return Con_Separador(cientifico, f);
    // Digits after the point in plain form. 0.035 is "3.5e-02": 2 - 1 + 2 = 3 decimals. 120 is
    // "1.2e+02": max(0, -1) = 0.
    const int decimales = std::max(0, digitos - 1 - exponente);
    char fijo[64];
    const auto rf = std::to_chars(fijo, fijo + sizeof fijo, v, std::chars_format::fixed, decimales);
    return Con_Separador(std::string_view(fijo, static_cast<std::size_t>(rf.ptr - fijo)), f);
}

namespace {

// v rounded to `digitos` significant digits, without trailing zeros: plain
// from 1e-5 to below 1e15 when the whole part has no more digits than that,
// with a power of ten otherwise or if `potencia`.
std::string Con_Digitos(double v, int digitos, bool potencia, const Formato_Numero& f) {
    if (!std::isfinite(v)) v = 0;
    if (v == 0) return "0";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digitos - 1);
    std::string c(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = c.find('e');
    int exponente = 0;
    std::from_chars(c.data() + e + 1 + (c[e + 1] == '+' ? 1 : 0), c.data() + c.size(), exponente);
    const auto sin_ceros = [](std::string t) {
        // Without a '.', no zero is trimmed, so "120" keeps its zero; "1.500" becomes "1.5" and
        // "2.000" becomes "2".
        if (t.find('.') == std::string::npos) return t;
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        return t;
    };
    // exponente >= digitos catches a whole part longer than the digits kept. 123456 at 3 digits
    // has exponent 5, so it gives "1.23e+05" rather than a plain 123000 with made-up zeros.
    if (potencia || exponente < -5 || exponente >= 15 || exponente >= digitos)
        return Con_Separador(sin_ceros(c.substr(0, e)) + c.substr(e), f);
    char fijo[64];
    const auto rf =
        std::to_chars(fijo, fijo + sizeof fijo, v, std::chars_format::fixed, std::max(0, digitos - 1 - exponente));
    return Con_Separador(sin_ceros(std::string(fijo, static_cast<std::size_t>(rf.ptr - fijo))), f);
}

}  // namespace

std::string Texto_Que_Cabe(double v, const Formato_Numero& f, const Cabe_En_Caja& cabe) {
    const std::string general = Texto_General(v, f);
    if (cabe(general)) return general;
    // Counts fall from 14, so the first text that fits keeps the most digits that fit.
    for (int d = 14; d >= 1; --d)
        if (std::string t = Con_Digitos(v, d, false, f); cabe(t)) return t;
    for (int d = 6; d >= 1; --d)
        if (std::string t = Con_Digitos(v, d, true, f); cabe(t)) return t;
    // Returned even though cabe rejected it; by now cabe has run 21 times.
    return Con_Digitos(v, 1, true, f);
}

std::string Texto_Fijo_Que_Cabe(double v, int decimales, const Formato_Numero& f, const Cabe_En_Caja& cabe) {
    // A negative decimales skips the loop. 12345.678 from 2 tries "12345.68", "12345.7" and
    // "12346" before the general forms.
    for (int d = decimales; d >= 0; --d)
        if (std::string t = Texto_Fijo(v, d, f); cabe(t)) return t;
    return Texto_Que_Cabe(v, f, cabe);
}

}  // namespace talvek
