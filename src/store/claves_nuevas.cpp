// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/claves_nuevas.h"

#include <cstdint>

#include "store/acceso.h"

namespace talvek {
namespace {

// Only single bytes are tested. A byte below 0x20, or 0x7F, rejects the text. Bytes of 0x80 and
// above, which form multi-byte characters, pass.
bool Sin_Control(std::string_view t) {
    for (char c : t) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

}  // namespace

bool Utf8_Valido(std::string_view t) {
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        // The lead byte gives the sequence length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx
        // gives 3 and 11110xxx gives 4. A continuation byte, or 0xF8 and above, in lead position
        // gives 0 and rejects the text. For example, 0xC3 >> 5 is 0x6, so its length is 2.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > t.size()) return false;
        // 0x7F >> n keeps only the lead byte's payload bits: 0x1F for 2 bytes, 0x0F for 3 and 0x07
        // for 4.
        std::uint32_t cp = n == 1 ? c : c & (0x7Fu >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(t[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        // No overlong forms, no surrogates, nothing beyond U+10FFFF.
        constexpr std::uint32_t minimo[5] = {0, 0, 0x80, 0x800, 0x10000};
        // For example, C0 80 decodes to 0, which is below minimo[2] = 0x80, so it is rejected as
        // overlong. ED A0 80 decodes to 0xD800, a surrogate, and is rejected too.
        if (cp < minimo[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += n;
    }
    return true;
}

bool Clave_Instalable(std::string_view clave) {
    return Utf8_Valido(clave) && Longitud_Clave_Valida(clave) && Sin_Control(clave);
}

bool Maestra_Instalable(std::string_view maestra) {
    return maestra.size() == 5 && maestra.find_first_not_of(Letras_Maestra) == std::string_view::npos;
}

Problema Revisa_Claves_Nuevas(std::string_view clave, std::string_view repite, std::string_view maestra,
                              std::string_view repite_maestra) {
    // The rules are checked in this order and the first one broken is reported, so an invalid
    // password is reported before any mismatch with its repetition.
    if (!Clave_Instalable(clave))
        return Problema("La contraseña debe tener de 4 a 8 caracteres, ninguno de control");
    if (clave != repite) return Problema("La contraseña y su repetición NO son iguales");
    if (!Maestra_Instalable(maestra)) return Problema("La contraseña maestra debe tener 5 letras (A-Z, a-z)");
    if (maestra != repite_maestra) return Problema("La contraseña maestra y su repetición NO son iguales");
    return {};
}

}  // namespace talvek
