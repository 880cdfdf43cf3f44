// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/idioma.h"

#include "model/idioma.h"

namespace talvek {

namespace {

std::string_view Codigo(Idioma i) { return i == Idioma::Ingles ? Idioma_Ingles : Idioma_Espanol; }

}  // namespace

// The codes and the locale's rule are the model's (model/idioma.h), shared
// with the runner and the store's programs.
std::optional<std::string_view> Codigo_Idioma(std::string_view codigo) {
    if (const auto i = Lee_Idioma(codigo)) return Codigo(*i);
    return std::nullopt;
}

std::string_view Idioma_Del_Entorno(const std::function<const char*(const char*)>& variable) {
    return Codigo(Idioma_De_Locale(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")));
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
