// SPDX-License-Identifier: GPL-3.0-or-later
// The interface's language, by its code: "es" (the language the program is
// written in) or "en". The command line's --idioma wins, then the choice
// kept in the settings, then the locale.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace talvek {

inline constexpr std::string_view Idioma_Espanol = "es";
inline constexpr std::string_view Idioma_Ingles = "en";

// "es" or "en" for those codes, nothing for anything else.
std::optional<std::string_view> Codigo_Idioma(std::string_view codigo);

// The language the locale asks for: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty decides, as the C library does; English
// when it names English ("en", "en_GB.UTF-8", "en@..."), Spanish otherwise
// (unset, "C", "POSIX", any other language). `variable` reads one variable
// (nullptr when unset).
std::string_view Idioma_Del_Entorno(const std::function<const char*(const char*)>& variable);

// The language used: `orden` (--idioma), else `ajuste` (the settings' choice,
// ignored unless a known code), else `entorno`.
std::string_view Elige_Idioma(const std::optional<std::string>& orden, const std::optional<std::string>& ajuste,
                              std::string_view entorno);

}  // namespace talvek
