// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/instalacion.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "model/archivo.h"
#include "store/acceso.h"
#include "store/base_datos.h"
#include "store/esquema.h"
#include "store/historia.h"

namespace talvek {
namespace {

constexpr std::string_view Letras = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view Letras_Digitos = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

struct Error_Uso {
    std::string Texto;
};

std::string Sortea(std::string_view alfabeto, std::size_t n) {
    std::string t(n, ' ');
    for (char& c : t) c = alfabeto[randombytes_uniform(static_cast<std::uint32_t>(alfabeto.size()))];
    return t;
}

bool Sin_Control(std::string_view t) {
    for (char c : t) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

void Borra(const std::string& ruta) {
    std::error_code ec;
    for (const char* sufijo : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(ruta + sufijo, ec);
}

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

// ---- Where the database lives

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

// ---- Making the database

bool Utf8_Valido(std::string_view t) {
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > t.size()) return false;
        std::uint32_t cp = n == 1 ? c : c & (0x7Fu >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(t[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        // No overlong forms, no surrogates, nothing beyond U+10FFFF.
        constexpr std::uint32_t minimo[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimo[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += n;
    }
    return true;
}

bool Clave_Instalable(std::string_view clave) {
    return Utf8_Valido(clave) && Longitud_Clave_Valida(clave) && Sin_Control(clave);
}

bool Maestra_Instalable(std::string_view maestra) {
    return maestra.size() == 5 && maestra.find_first_not_of(Letras) == std::string_view::npos;
}

Problema Revisa_Claves_Nuevas(std::string_view clave, std::string_view repite, std::string_view maestra,
                              std::string_view repite_maestra) {
    if (!Clave_Instalable(clave))
        return Problema("La contraseña debe tener de 4 a 8 caracteres, ninguno de control");
    if (clave != repite) return Problema("La contraseña y su repetición NO son iguales");
    if (!Maestra_Instalable(maestra)) return Problema("La contraseña maestra debe tener 5 letras (A-Z, a-z)");
    if (maestra != repite_maestra) return Problema("La contraseña maestra y su repetición NO son iguales");
    return {};
}

std::string Crea_Directorios(const std::string& dir) {
    std::filesystem::path hecho;
    for (const auto& parte : std::filesystem::path(dir).lexically_normal()) {
        hecho /= parte;
        if (parte.empty()) continue;
        if (::mkdir(hecho.c_str(), 0700) == 0) {
            // The umask may have taken bits from 0700; the mode is set whole.
            ::chmod(hecho.c_str(), 0700);
            continue;
        }
        const int e = errno;
        struct stat st {};
        if (e == EEXIST && ::stat(hecho.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        return hecho.string() + ": " + (e == EEXIST ? std::string("not a directory") : std::string(std::strerror(e)));
    }
    return {};
}

std::string Crea_Base_Datos(const std::string& ruta, std::string_view clave, std::string_view maestra,
                            std::optional<gid_t> grupo) {
    if (sodium_init() < 0) return "libsodium could not start";
    // O_EXCL: an existing file, even one made a moment ago by someone
    // else, is never touched. The mode is set whole whatever the umask:
    // the hashes are for the owner's eyes (and the group's) only.
    const mode_t modo = grupo ? 0660 : 0600;
    const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int e = errno;
        return ruta + ": " + (e == EEXIST ? std::string("already exists; nothing changed") : std::string(std::strerror(e)));
    }
    if ((grupo && ::fchown(fd, static_cast<uid_t>(-1), *grupo) != 0) || ::fchmod(fd, modo) != 0) {
        const std::string motivo = ruta + ": " + std::strerror(errno);
        ::close(fd);
        Borra(ruta);
        return motivo;
    }
    ::close(fd);
    try {
        Crea_Tablas(ruta, Cifra_Clave(clave), Cifra_Clave(maestra));
    } catch (const Fallo_Base_Datos& e) {
        Borra(ruta);
        return e.what();
    } catch (const std::bad_alloc&) {
        Borra(ruta);
        return "not enough memory to hash the passwords";
    }
    return {};
}

void Crea_Tablas(const std::string& ruta, std::string_view hash, std::string_view hash_maestra) {
    bd::Conexion c(ruta, bd::Modo::Crear);
    c.Ejecuta("PRAGMA journal_mode=WAL");
    c.Ejecuta("BEGIN IMMEDIATE");
    bd::Crea_Esquema(c);
    bd::Sentencia(c, "INSERT INTO codes VALUES (?1)").Liga(1, hash).Ejecuta();
    bd::Sentencia(c, "INSERT INTO clave_maestra VALUES (?1)").Liga(1, hash_maestra).Ejecuta();
    c.Ejecuta("COMMIT");
}

namespace {

// The tables of a TALVEK database and the columns each must have; the
// action log and the task results come with use and may be missing.
std::string Falta_En_Esquema(bd::Conexion& c) {
    const std::pair<const char*, std::vector<std::string>> tablas[] = {
        {"datos", {"fecha", "valor1", "valor2", "valor3", "valor4"}},
        {"codes", {"clave"}},
        {"clave_maestra", {"clave"}},
    };
    for (const auto& [tabla, columnas] : tablas) {
        bd::Sentencia s(c, ("PRAGMA table_info(" + std::string(tabla) + ")").c_str());
        std::vector<std::string> vistas;
        while (s.Paso()) vistas.push_back(s.Texto(1));
        s.Reinicia();
        if (vistas.empty()) return "not a TALVEK database (no table '" + std::string(tabla) + "')";
        for (const auto& col : columnas) {
            if (std::find(vistas.begin(), vistas.end(), col) == vistas.end()) {
                return "not a TALVEK database (table '" + std::string(tabla) + "' has no column '" + col + "')";
            }
        }
    }
    const std::int64_t version = bd::Version(c);
    if (version < 0 || version > Version_Esquema) return Texto_Version_Ajena(version);
    return {};
}

}  // namespace

int Revisa_Archivo(const std::string& ruta, std::ostream& out, std::ostream& err) {
    // Only a regular file, opened without blocking: a FIFO or a device is
    // refused before SQLite looks at it.
    std::string no_normal;
    const int fd = Abre_Lectura_Segura(ruta, no_normal);
    if (fd < 0) {
        err << "talvek-initdb: " << no_normal << '\n';
        return 1;
    }
    ::close(fd);
    try {
        // Read-write where the file allows it (nothing is written): the last
        // connection to close then removes the journals SQLite makes beside
        // the file, which a read-only one would leave behind.
        std::optional<bd::Conexion> c;
        try {
            c.emplace(ruta, bd::Modo::Lectura_Escritura);
        } catch (const Fallo_Base_Datos&) {
            c.emplace(ruta, bd::Modo::Lectura);
        }
        const auto lineas = c->Revisa_Integridad(true);
        if (lineas.size() != 1 || lineas[0] != "ok") {
            err << "talvek-initdb: " << ruta << ": " << Mensaje_Archivo_Danado << '\n';
            for (const auto& l : lineas) err << "  " << Extracto(l, 200) << '\n';
            return 1;
        }
        if (const std::string falta = Falta_En_Esquema(*c); !falta.empty()) {
            err << "talvek-initdb: " << ruta << ": " << falta << '\n';
            return 1;
        }
        out << ruta << ": ok\n";
        return 0;
    } catch (const Fallo_Base_Datos& e) {
        err << "talvek-initdb: " << e.what() << '\n';
        return 1;
    }
}

int Ejecuta_Initdb(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string ruta;
    std::optional<std::string> clave, maestra, nombre_grupo;
    std::optional<gid_t> grupo;
    bool revisa = false, de_entrada = false;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--check") {
                revisa = true;
            } else if (a == "--passwords-from-stdin") {
                de_entrada = true;
            } else if (a == "--password" || a == "--master-password" || a == "--group") {
                if (i + 1 >= args.size()) throw Error_Uso{"option " + a + " needs a value"};
                (a == "--password" ? clave : a == "--group" ? nombre_grupo : maestra) = args[++i];
            } else if (a.starts_with("--")) {
                throw Error_Uso{"unknown option '" + a + "'"};
            } else if (ruta.empty()) {
                ruta = a;
            } else {
                throw Error_Uso{"more than one FILE given"};
            }
        }
        if (ruta.empty()) throw Error_Uso{std::string(Uso_Initdb)};
        if (revisa && (clave || maestra || de_entrada)) throw Error_Uso{"--check takes no password"};
        if (revisa && nombre_grupo) throw Error_Uso{"--check takes no --group"};
        if (de_entrada && (clave || maestra)) {
            throw Error_Uso{"--passwords-from-stdin takes no --password or --master-password"};
        }
        if (nombre_grupo) {
            std::vector<char> buf(16384);
            group g{};
            group* r = nullptr;
            if (getgrnam_r(nombre_grupo->c_str(), &g, buf.data(), buf.size(), &r) != 0 || !r) {
                throw Error_Uso{"unknown group '" + *nombre_grupo + "'"};
            }
            grupo = r->gr_gid;
        }
        if (de_entrada) {
            clave.emplace();
            maestra.emplace();
            if (!std::getline(in, *clave) || !std::getline(in, *maestra)) {
                throw Error_Uso{"--passwords-from-stdin needs two lines: the password, then the master password"};
            }
            // Lines ended by CRLF (a file from another system) are lines.
            for (std::string* l : {&*clave, &*maestra}) {
                if (l->ends_with('\r')) l->pop_back();
            }
            if (in.peek() != std::char_traits<char>::eof()) {
                throw Error_Uso{"--passwords-from-stdin takes two lines only: the password, then the master password"};
            }
        }
        if ((clave && !Utf8_Valido(*clave)) || (maestra && !Utf8_Valido(*maestra))) {
            throw Error_Uso{"a password is not valid UTF-8 text"};
        }
        // The messages name the rule, never the rejected text.
        if (clave && !Clave_Instalable(*clave)) {
            throw Error_Uso{"the password must have 4 to 8 characters, none of them a control character"};
        }
        if (maestra && !Maestra_Instalable(*maestra)) {
            throw Error_Uso{"the master password must be 5 letters (A-Z, a-z)"};
        }
    } catch (const Error_Uso& e) {
        err << "talvek-initdb: " << e.Texto << '\n';
        return 2;
    }
    if (revisa) return Revisa_Archivo(ruta, out, err);

    if (sodium_init() < 0) {
        err << "talvek-initdb: libsodium could not start\n";
        return 1;
    }
    const bool sorteada = !clave, sorteada_maestra = !maestra;
    if (sorteada) clave = Sortea(Letras_Digitos, 8);
    if (sorteada_maestra) maestra = Sortea(Letras, 5);

    const std::string fallo = Crea_Base_Datos(ruta, *clave, *maestra, grupo);
    if (fallo.empty()) {
        if (sorteada) out << "password: " << *clave << '\n';
        if (sorteada_maestra) out << "master password: " << *maestra << '\n';
        if (sorteada || sorteada_maestra) out << "(shown only this once; keep it)\n";
        out.flush();
    } else {
        err << "talvek-initdb: " << fallo << '\n';
    }
    sodium_memzero(clave->data(), clave->size());
    sodium_memzero(maestra->data(), maestra->size());
    return fallo.empty() ? 0 : 1;
}

}  // namespace talvek
