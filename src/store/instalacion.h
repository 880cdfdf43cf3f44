// talvek-initdb: makes the database file at installation, the one place
// where historia.mdb and its tables are created.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace talvek {

// Makes the tables in the database file `ruta` (created when missing): the
// empty `datos`, and `codes` and `clave_maestra` with one record holding
// the given stored forms, and the empty action log `acciones`. A failure is thrown as Fallo_Base_Datos.
void Crea_Tablas(const std::string& ruta, std::string_view hash, std::string_view hash_maestra);

// Runs PRAGMA integrity_check on the existing file `ruta` (read-only):
// prints "FILE: ok" on `out` and returns 0, or reports the damage (or the
// failure to read the file) on `err` and returns 1.
int Revisa_Archivo(const std::string& ruta, std::ostream& out, std::ostream& err);

// Runs talvek-initdb with `args` (without the program name):
//   FILE [--password P] [--master-password M]
// Creates FILE (it must not exist) with the empty table `datos`, and
// `codes` and `clave_maestra` each holding the Argon2id hash of its
// password. A password not given is drawn at random (8 letters and digits;
// the master password 5 letters) and printed once on `out`; a given one is
// never printed. Returns 0 when done, 1 when the file cannot be made (it is
// then left as it was), 2 on a bad command line (nothing made). The file is
// readable and writable by its owner only.
//   --check FILE
// Revisa_Archivo on FILE.
int Ejecuta_Initdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace talvek
