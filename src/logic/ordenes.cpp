// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/ordenes.h"

#include <utility>

#include "logic/idioma.h"

namespace talvek {

namespace {

// --clase, --alumno and --instructor with their values: whether args[i] is
// one (i then past its value); `error` says what is wrong with it.
bool Opcion_Clase(const std::vector<std::string>& args, std::size_t& i, Ordenes_Programa& o, std::string& error) {
    const std::string& a = args[i];
    std::optional<std::string>* destino = a == "--clase"        ? &o.Clase
                                          : a == "--alumno"     ? &o.Alumno
                                          : a == "--instructor" ? &o.Instructor
                                                                : nullptr;
    if (!destino) return false;
    if (i + 1 >= args.size() || args[i + 1].empty()) error = "la opción " + a + " necesita un valor";
    else if (*destino) error = "la opción " + a + " aparece más de una vez";
    else *destino = args[++i];
    return true;
}

}  // namespace

Ordenes_Programa Lee_Ordenes_Programa(const std::vector<std::string>& args) {
    using A = Ordenes_Programa::Accion;
    Ordenes_Programa o;
    const auto error = [&o](std::string texto) {
        o.Que = A::Error;
        o.Historia.reset();
        o.Error = std::move(texto);
        return o;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.Que = A::Ayuda;
            return o;
        }
        if (a == "--version") {
            o.Que = A::Version;
            return o;
        }
        if (a == "--idioma" || a.starts_with("--idioma=")) {
            if (a == "--idioma" && i + 1 >= args.size()) return error("la opción --idioma necesita es o en");
            const std::string codigo = a == "--idioma" ? args[++i] : a.substr(9);
            if (!Codigo_Idioma(codigo)) return error("la opción --idioma necesita es o en");
            o.Idioma = codigo;
            continue;
        }
        std::optional<std::string> valor;
        if (std::string e; Opcion_Clase(args, i, o, e)) {
            if (!e.empty()) return error(e);
            continue;
        }
        if (a == "--historia") {
            if (i + 1 >= args.size()) return error("la opción --historia necesita un archivo");
            valor = args[++i];
        } else if (a.starts_with("--historia=")) {
            valor = a.substr(11);
        } else if (a.starts_with("-")) {
            return error("opción desconocida '" + a + "'");
        } else {
            return error("argumento inesperado '" + a + "'");
        }
        if (valor->empty()) return error("la opción --historia necesita un archivo");
        if (o.Historia) return error("la opción --historia aparece más de una vez");
        o.Historia = std::move(valor);
    }
    if (o.Clase.has_value() != o.Alumno.has_value()) {
        return error(o.Clase ? "la opción --clase necesita --alumno NOMBRE" : "la opción --alumno necesita --clase URL");
    }
    if (o.Instructor && o.Clase) return error("--instructor y --clase no van juntas");
    return o;
}

std::string Ayuda_Programa(std::string_view busqueda, std::string_view lugar, std::string_view idioma) {
    if (idioma == Idioma_Ingles)
        return "Usage: talvek [--historia FILE] [--idioma es|en]\n"
               "       talvek --clase URL --alumno NAME\n"
               "       talvek --instructor URL\n"
               "       talvek --help | --version\n"
               "\n"
               "TALVEK: training simulator for industrial process control.\n"
               "\n"
               "  --historia FILE     use that database (history and passwords)\n"
               "  --idioma es|en      the interface's language (Spanish or English; by\n"
               "                      default the one the menu kept, else the locale's)\n"
               "  --clase URL         join the class on the PostgreSQL server URL (the password\n"
               "                      in ~/.pgpass); history and actions go to the server\n"
               "  --alumno NAME       (with --clase) the trainee's role on the server\n"
               "  --instructor URL    open that class's instructor station\n"
               "  --help, -h          show this help and exit\n"
               "  --version           show the version and the database, and exit\n"
               "\n" +
               std::string(busqueda) + "\n" + std::string(lugar) + "\n";
    return "Uso: talvek [--historia ARCHIVO] [--idioma es|en]\n"
           "     talvek --clase URL --alumno NOMBRE\n"
           "     talvek --instructor URL\n"
           "     talvek --help | --version\n"
           "\n"
           "TALVEK: simulador de entrenamiento en control de procesos industriales.\n"
           "\n"
           "  --historia ARCHIVO  usa esa base de datos (historia y contraseñas)\n"
           "  --idioma es|en      el idioma de la interfaz (español o inglés; por\n"
           "                      omisión el elegido en el menú, o el del entorno)\n"
           "  --clase URL         entra en la clase del servidor PostgreSQL URL (la contraseña,\n"
           "                      en ~/.pgpass); la historia y las acciones van al servidor\n"
           "  --alumno NOMBRE     (con --clase) el rol del alumno en el servidor\n"
           "  --instructor URL    abre la estación del instructor de esa clase\n"
           "  --help, -h          muestra esta ayuda y termina\n"
           "  --version           muestra la versión y la base de datos, y termina\n"
           "\n" +
           std::string(busqueda) + "\n" + std::string(lugar) + "\n";
}

std::string Version_Programa(std::string_view version, std::string_view lugar) {
    return "talvek " + std::string(version) + "\n" + std::string(lugar) + "\n";
}

}  // namespace talvek
