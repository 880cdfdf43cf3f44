// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-initdb's command line: making a database, or checking one.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "model/mensajes.h"

namespace talvek {

// Runs talvek-initdb with `args` (without the program name):
//   FILE [--password P] [--master-password M] [--passwords-from-stdin] [--group NAME]
// Creates FILE (it must not exist) with the empty table `datos`, and
// `codes` and `clave_maestra` each holding the Argon2id hash of its
// password. A password not given is drawn at random (8 letters and digits;
// the master password 5 letters) and printed once on `out`; a given one is
// never printed. --passwords-from-stdin reads both from `in`, the password
// on the first line and the master password on the second. Returns 0 when
// done, 1 when the file cannot be made (it is then left as it was), 2 on a
// bad command line (nothing made). The file is readable and writable by
// its owner only, or with --group by the owner and the group NAME.
//   --check FILE
// Revisa_Archivo on FILE.
// Every message, and the drawn passwords' lines, in `idioma`.
int Ejecuta_Initdb(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                   Idioma idioma = Idioma::Espanol);

}  // namespace talvek
