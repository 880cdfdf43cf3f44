// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the user's texts: picked from the locale the way POSIX
// reads it (LC_ALL, then LC_MESSAGES, then LANG: the first one set), English
// when that names English, Spanish otherwise; or named by `--idioma es|en`
// on a program's command line. Files keep their fixed formats whatever the
// language: only what a person reads changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/mensajes.h"

namespace talvek {

// The language of a locale's variables (null or empty when not set).
Idioma Idioma_De_Locale(const char* lc_all, const char* lc_messages, const char* lang);

// The language of this process's environment.
Idioma Idioma_Del_Entorno();

// "es" or "en"; nullopt for anything else.
std::optional<Idioma> Lee_Idioma(std::string_view codigo);

// Takes every "--idioma X" (and "--idioma=X") out of `args`, the last one
// deciding `idioma`. On a missing or unknown language, returns the message
// and leaves `idioma` as it was (`args` then as taken so far).
std::optional<Mensaje> Toma_Opcion_Idioma(std::vector<std::string>& args, Idioma& idioma);

}  // namespace talvek
