// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/lugar_historia.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "store/historia.h"

namespace talvek {
namespace {

std::string Variable_Entorno(const char* nombre) {
    const char* v = std::getenv(nombre);
    return v ? std::string(v) : std::string();
}

std::string Directorio_Inicio() {
    std::string h = Variable_Entorno("HOME");
    if (!h.empty()) return h;
    // No HOME (a service, a stripped environment): the password database's.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* r = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &r) == 0 && r && r->pw_dir) return r->pw_dir;
    return {};
}

}  // namespace

Entorno_Historia Entorno_Proceso() {
    Entorno_Historia e;
    e.Variable = Variable_Entorno(std::string(Variable_Historia).c_str());
    e.Xdg_Data_Home = Variable_Entorno("XDG_DATA_HOME");
    e.Home = Directorio_Inicio();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) e.Directorio_Programa = exe.parent_path().string();
    e.Existe = [](const std::string& ruta) {
        struct stat st {};
        return ::stat(ruta.c_str(), &st) == 0;
    };
    return e;
}

std::string Ruta_Historia_Usuario(const Entorno_Historia& e) {
    // The XDG rule: a relative XDG_DATA_HOME is ignored.
    std::filesystem::path base;
    if (e.Xdg_Data_Home.starts_with('/')) base = e.Xdg_Data_Home;
    else if (!e.Home.empty()) base = std::filesystem::path(e.Home) / ".local/share";
    else return {};
    return (base / "talvek" / Nombre_Archivo_Historia).lexically_normal().string();
}

Lugar_Historia Busca_Historia(const std::optional<std::string>& opcion, const Entorno_Historia& e) {
    const auto existe = [&e](const std::string& r) { return e.Existe && e.Existe(r); };
    if (opcion) return {*opcion, Origen_Historia::Opcion, existe(*opcion)};
    if (!e.Variable.empty()) return {e.Variable, Origen_Historia::Variable, existe(e.Variable)};
    if (!e.Directorio_Programa.empty()) {
        const std::string r = (std::filesystem::path(e.Directorio_Programa) / Nombre_Archivo_Historia).string();
        if (existe(r)) return {r, Origen_Historia::Programa, true};
    }
    const std::string usuario = Ruta_Historia_Usuario(e);
    if (!usuario.empty() && existe(usuario)) return {usuario, Origen_Historia::Usuario, true};
    const std::string sistema(Ruta_Historia_Sistema);
    if (existe(sistema)) return {sistema, Origen_Historia::Sistema, true};
    if (usuario.empty()) return {};
    return {usuario, Origen_Historia::Usuario, false};
}

std::string Texto_Lugar_Historia(const Lugar_Historia& l) {
    switch (l.Origen) {
    case Origen_Historia::Opcion:
        return "Base de datos: " + l.Ruta + " (opción --historia" + (l.Existe ? ")" : "; no existe)");
    case Origen_Historia::Variable:
        return "Base de datos: " + l.Ruta + " (variable " + std::string(Variable_Historia) +
               (l.Existe ? ")" : "; no existe)");
    case Origen_Historia::Programa:
        return "Base de datos: " + l.Ruta + " (junto al programa)";
    case Origen_Historia::Usuario:
        return l.Existe ? "Base de datos: " + l.Ruta + " (la del usuario)"
                        : "Base de datos: ninguna; la del usuario se crearía en " + l.Ruta;
    case Origen_Historia::Sistema:
        return "Base de datos: " + l.Ruta + " (la del sistema)";
    case Origen_Historia::Ninguno:
        break;
    }
    return "Base de datos: ninguna (no se conoce el directorio del usuario)";
}

std::string Cita_Shell(std::string_view texto) {
    const bool simple = !texto.empty() && texto.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                                  "0123456789/._-+,:=@%") == std::string_view::npos;
    if (simple) return std::string(texto);
    std::string t = "'";
    for (char c : texto) {
        if (c == '\'') t += "'\\''";
        else t += c;
    }
    return t + "'";
}

std::string Orden_Crear_Historia(const std::string& ruta) {
    const std::string dir = std::filesystem::path(ruta).parent_path().string();
    const std::string crea = "talvek-initdb " + Cita_Shell(ruta);
    if (dir.empty()) return crea;
    return "mkdir -p -m 700 " + Cita_Shell(dir) + " && " + crea;
}

std::string Texto_Busqueda_Historia() {
    return "La base de datos se busca en este orden:\n"
           "  1. la opción --historia ARCHIVO;\n"
           "  2. la variable de entorno " + std::string(Variable_Historia) + ";\n"
           "  3. historia.mdb junto al programa;\n"
           "  4. $XDG_DATA_HOME/talvek/historia.mdb (por omisión ~/.local/share/talvek/historia.mdb);\n"
           "  5. " + std::string(Ruta_Historia_Sistema) + " (instalación compartida de un aula).\n"
           "Si no existe ninguna, el programa ofrece crearla en el lugar del usuario;\n"
           "también la crea talvek-initdb (véase talvek-initdb(1)).\n";
}

}  // namespace talvek
