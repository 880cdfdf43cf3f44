// SPDX-License-Identifier: GPL-3.0-or-later
// The installation: where the database file lives and the making of
// historia.mdb (by talvek-initdb, or by the desktop program's first-run
// window when the user asks for it), the one place where a file is created
// (its tables are defined in store/esquema.cpp).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/plataforma.h"
#include "store/esquema.h"

namespace talvek {

// ---- Where the database lives

inline constexpr std::string_view Variable_Historia = "TALVEK_HISTORIA";
inline constexpr std::string_view Ruta_Historia_Sistema = "/var/lib/talvek/historia.mdb";

// What the search looks at, so that tests can give a made-up one.
struct Entorno_Historia {
    std::string Variable;             // $TALVEK_HISTORIA
    std::string Xdg_Data_Home;        // $XDG_DATA_HOME
    std::string Home;                 // $HOME, or the user's home directory
    std::string Directorio_Programa;  // the running executable's directory
    std::function<bool(const std::string&)> Existe;
};
// The real one: the process's environment, /proc/self/exe and stat().
Entorno_Historia Entorno_Proceso();

enum class Origen_Historia { Opcion, Variable, Programa, Usuario, Sistema, Ninguno };

struct Lugar_Historia {
    std::string Ruta;  // empty only with Origen_Historia::Ninguno
    Origen_Historia Origen = Origen_Historia::Ninguno;
    bool Existe = false;
};

// The per-user place: $XDG_DATA_HOME/talvek/historia.mdb when that variable
// holds an absolute path, else $HOME/.local/share/talvek/historia.mdb;
// empty when neither is known.
std::string Ruta_Historia_Usuario(const Entorno_Historia& e);

// The database the program uses, in this order: `opcion` (--historia FILE);
// $TALVEK_HISTORIA; historia.mdb beside the program; the per-user place;
// Ruta_Historia_Sistema. A file named by the option or the variable is
// taken whether it exists or not (Existe says which): the user chose it.
// Of the other three the first that exists is taken; when none does, the
// result is the per-user place with Existe false, where a new database
// belongs (Ninguno when even that is unknown).
Lugar_Historia Busca_Historia(const std::optional<std::string>& opcion, const Entorno_Historia& e);

// One line in Spanish: the file and why it was chosen, or that none exists.
std::string Texto_Lugar_Historia(const Lugar_Historia& l);

// `texto` quoted for a POSIX shell when it needs it.
std::string Cita_Shell(std::string_view texto);

// The command that makes the database at `ruta`, directory included, as
// the first-run window shows it.
std::string Orden_Crear_Historia(const std::string& ruta);

// How the database is searched for, the lines talvek --help ends with
// (in Spanish).
std::string Texto_Busqueda_Historia();

// ---- Making the database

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

// Makes every missing directory of `dir`, each readable, writable and
// searchable by the owner only; existing ones are left as they are.
// Returns the failure's message (the directory and the system's reason),
// or empty.
std::string Crea_Directorios(const std::string& dir);

// Makes the database file `ruta` (which must not exist) with the tables
// and the hashes of the two passwords. Mode 0600, or 0660 and the group
// `grupo` when given, whatever the umask; SQLite gives the journal files
// the same mode. Returns the failure's message (then nothing is left
// behind), or empty.
std::string Crea_Base_Datos(const std::string& ruta, std::string_view clave, std::string_view maestra,
                            std::optional<gid_t> grupo = std::nullopt);

// Makes the tables of the current schema in the database file `ruta`
// (created when missing), with `codes` and `clave_maestra` each holding one
// record of the given stored forms and every other table empty. A failure
// is thrown as Fallo_Base_Datos.
void Crea_Tablas(const std::string& ruta, std::string_view hash, std::string_view hash_maestra);

// Runs PRAGMA integrity_check on the existing file `ruta` and checks that it
// holds TALVEK's tables, of a schema version this program knows (nothing
// in it is changed; a FIFO or a device is refused unopened):
// prints "FILE: ok" on `out` and returns 0, or reports the damage (or the
// failure to read the file) on `err` and returns 1.
int Revisa_Archivo(const std::string& ruta, std::ostream& out, std::ostream& err);

inline constexpr std::string_view Uso_Initdb =
    "usage: talvek-initdb FILE [--password P] [--master-password M] [--passwords-from-stdin] [--group NAME]"
    " | --check FILE";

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
int Ejecuta_Initdb(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace talvek
