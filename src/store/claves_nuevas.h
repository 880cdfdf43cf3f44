// SPDX-License-Identifier: GPL-3.0-or-later
// The rules for the passwords a new database gets.
#pragma once

#include <string_view>

#include "model/plataforma.h"

namespace talvek {

// The master password's alphabet.
inline constexpr std::string_view Letras_Maestra = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The rules for the passwords a new database gets, the same for
// talvek-initdb and the first-run window: the password 4 to 8 characters,
// none a control character; the master password 5 letters A-Z, a-z.
bool Clave_Instalable(std::string_view clave);
// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, surrogates or code points beyond U+10FFFF.
bool Utf8_Valido(std::string_view texto);
bool Maestra_Instalable(std::string_view maestra);

// The first-run window's four boxes: the first rule broken, in Spanish,
// or nothing.
Problema Revisa_Claves_Nuevas(std::string_view clave, std::string_view repite, std::string_view maestra,
                              std::string_view repite_maestra);

}  // namespace talvek
