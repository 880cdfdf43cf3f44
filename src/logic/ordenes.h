// SPDX-License-Identifier: GPL-3.0-or-later
// talvek's command line: what it asks for, its --help and --version. Read
// before any window opens (--help and --version need no display); where the
// database is searched for and what was found come in as text from the
// installation (store/instalacion.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvek {

struct Ordenes_Programa {
    enum class Accion { Ejecutar, Ayuda, Version, Error };
    Accion Que = Accion::Ejecutar;
    std::optional<std::string> Historia;  // --historia FILE
    std::optional<std::string> Idioma;    // --idioma es|en
    // --clase URL --alumno NOMBRE (a trainee in a class), --instructor URL
    // (the instructor station); the URLs as given, checked by the store.
    std::optional<std::string> Clase, Alumno, Instructor;
    std::string Error;                    // with Accion::Error, in Spanish
};
// --historia FILE (or --historia=FILE), --idioma es|en (or --idioma=CODE),
// --clase URL with --alumno NOMBRE, --instructor URL, --help (-h), --version;
// anything else is an error. The first --help or --version wins over what
// follows.
Ordenes_Programa Lee_Ordenes_Programa(const std::vector<std::string>& args);
// talvek --help in `idioma` ("es" or "en", logic/idioma.h): the usage, the
// options, then `busqueda` (how the database is searched for) and the line
// `lugar` (what was found).
std::string Ayuda_Programa(std::string_view busqueda, std::string_view lugar, std::string_view idioma = "es");
// talvek --version, with the line `lugar`.
std::string Version_Programa(std::string_view version, std::string_view lugar);

}  // namespace talvek
