// SPDX-License-Identifier: GPL-3.0-or-later
// The check of an existing database file (talvek-initdb --check).
#pragma once

#include <iosfwd>
#include <string>

#include "model/mensajes.h"

namespace talvek {

// Runs PRAGMA integrity_check on the existing file `ruta` and checks that it
// holds TALVEK's tables, of a schema version this program knows (nothing
// in it is changed; a FIFO or a device is refused unopened):
// prints "FILE: ok" on `out` and returns 0, or reports the damage (or the
// failure to read the file) on `err` and returns 1.
// Its messages in `idioma`.
int Revisa_Archivo(const std::string& ruta, std::ostream& out, std::ostream& err, Idioma idioma = Idioma::Espanol);

}  // namespace talvek
