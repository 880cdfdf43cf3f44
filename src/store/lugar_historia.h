// SPDX-License-Identifier: GPL-3.0-or-later
// Where the database file lives: the search in its order, the line that
// tells which file was taken and why, and the command that makes one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace talvek {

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

}  // namespace talvek
