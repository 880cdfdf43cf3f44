// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/idioma.h"

namespace talvek {

std::optional<std::string_view> Codigo_Idioma(std::string_view codigo) {
    if (codigo == Idioma_Espanol) return Idioma_Espanol;
    if (codigo == Idioma_Ingles) return Idioma_Ingles;
    return std::nullopt;
}

std::string_view Idioma_Del_Entorno(const std::function<const char*(const char*)>& variable) {
    for (const char* nombre : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = variable(nombre);
        if (!v || !*v) continue;
        const std::string_view valor(v);
        const bool ingles = valor.starts_with("en") && (valor.size() == 2 || valor[2] == '_' || valor[2] == '.' ||
                                                        valor[2] == '@' || valor[2] == '-');
        return ingles ? Idioma_Ingles : Idioma_Espanol;
    }
    return Idioma_Espanol;
}

std::string_view Elige_Idioma(const std::optional<std::string>& orden, const std::optional<std::string>& ajuste,
                              std::string_view entorno) {
    if (orden) {
        if (const auto c = Codigo_Idioma(*orden)) return *c;
    }
    if (ajuste) {
        if (const auto c = Codigo_Idioma(*ajuste)) return *c;
    }
    return Codigo_Idioma(entorno).value_or(Idioma_Espanol);
}

}  // namespace talvek
