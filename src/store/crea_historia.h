// SPDX-License-Identifier: GPL-3.0-or-later
// The making of a database: its directories, the file with its tables and
// the hashes of its two passwords (the one place where a file is created;
// the tables are defined in store/esquema.cpp).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "model/mensajes.h"

namespace talvek {

// Makes every missing directory of `dir`, each readable, writable and
// searchable by the owner only; existing ones are left as they are.
// Returns the failure's message (the directory and the reason), or nullopt.
std::optional<Mensaje> Crea_Directorios(const std::string& dir);

// Makes the database file `ruta` (which must not exist) with the tables
// and the hashes of the two passwords. Mode 0600, or 0660 and the group
// `grupo` when given, whatever the umask; SQLite gives the journal files
// the same mode. Returns the failure's message (then nothing is left
// behind), or nullopt.
std::optional<Mensaje> Crea_Base_Datos(const std::string& ruta, std::string_view clave, std::string_view maestra,
                                      std::optional<gid_t> grupo = std::nullopt);

// Makes the tables of the current schema in the database file `ruta`
// (created when missing), with `codes` and `clave_maestra` each holding one
// record of the given stored forms and every other table empty. A failure
// is thrown as Fallo_Base_Datos.
void Crea_Tablas(const std::string& ruta, std::string_view hash, std::string_view hash_maestra);

}  // namespace talvek
