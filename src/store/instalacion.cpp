#include "store/instalacion.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "store/acceso.h"
#include "store/acciones.h"
#include "store/base_datos.h"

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

}  // namespace

void Crea_Tablas(const std::string& ruta, std::string_view hash, std::string_view hash_maestra) {
    bd::Conexion c(ruta, bd::Modo::Crear);
    c.Ejecuta("PRAGMA journal_mode=WAL");
    c.Ejecuta("BEGIN IMMEDIATE");
    c.Ejecuta("CREATE TABLE datos (fecha TEXT NOT NULL, valor1 REAL, valor2 REAL, valor3 REAL, valor4 REAL)");
    c.Ejecuta("CREATE TABLE codes (clave TEXT NOT NULL)");
    c.Ejecuta("CREATE TABLE clave_maestra (clave TEXT NOT NULL)");
    Crea_Tabla_Acciones(c);
    bd::Sentencia(c, "INSERT INTO codes VALUES (?1)").Liga(1, hash).Ejecuta();
    bd::Sentencia(c, "INSERT INTO clave_maestra VALUES (?1)").Liga(1, hash_maestra).Ejecuta();
    c.Ejecuta("COMMIT");
}

int Revisa_Archivo(const std::string& ruta, std::ostream& out, std::ostream& err) {
    try {
        bd::Conexion c(ruta, bd::Modo::Lectura);
        const auto lineas = c.Revisa_Integridad(true);
        if (lineas.size() == 1 && lineas[0] == "ok") {
            out << ruta << ": ok\n";
            return 0;
        }
        err << "talvek-initdb: " << ruta << ": " << Mensaje_Archivo_Danado << '\n';
        for (const auto& l : lineas) err << "  " << l << '\n';
        return 1;
    } catch (const Fallo_Base_Datos& e) {
        err << "talvek-initdb: " << e.what() << '\n';
        return 1;
    }
}

int Ejecuta_Initdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string ruta;
    std::optional<std::string> clave, maestra;
    bool revisa = false;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--check") {
                revisa = true;
            } else if (a == "--password" || a == "--master-password") {
                if (i + 1 >= args.size()) throw Error_Uso{"option " + a + " needs a value"};
                (a == "--password" ? clave : maestra) = args[++i];
            } else if (a.starts_with("--")) {
                throw Error_Uso{"unknown option '" + a + "'"};
            } else if (ruta.empty()) {
                ruta = a;
            } else {
                throw Error_Uso{"more than one FILE given"};
            }
        }
        if (ruta.empty()) {
            throw Error_Uso{"usage: talvek-initdb FILE [--password P] [--master-password M] | --check FILE"};
        }
        if (revisa && (clave || maestra)) throw Error_Uso{"--check takes no password"};
        // The messages name the rule, never the rejected text.
        if (clave && (!Longitud_Clave_Valida(*clave) || !Sin_Control(*clave))) {
            throw Error_Uso{"the password must have 4 to 8 characters, none of them a control character"};
        }
        if (maestra && (maestra->size() != 5 || maestra->find_first_not_of(Letras) != std::string::npos)) {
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

    // O_EXCL: an existing file, even one made a moment ago by someone
    // else, is never touched.
    // 0600 whatever the umask: the hashes are for the owner's eyes only.
    const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int e = errno;
        err << "talvek-initdb: " << ruta << ": "
            << (e == EEXIST ? std::string("already exists; nothing changed") : std::string(std::strerror(e))) << '\n';
        return 1;
    }
    ::close(fd);

    try {
        Crea_Tablas(ruta, Cifra_Clave(*clave), Cifra_Clave(*maestra));
    } catch (const Fallo_Base_Datos& e) {
        err << "talvek-initdb: " << e.what() << '\n';
        Borra(ruta);
        return 1;
    } catch (const std::bad_alloc&) {
        Borra(ruta);
        err << "talvek-initdb: not enough memory to hash the passwords\n";
        return 1;
    }
    if (sorteada) out << "password: " << *clave << '\n';
    if (sorteada_maestra) out << "master password: " << *maestra << '\n';
    if (sorteada || sorteada_maestra) out << "(shown only this once; keep it)\n";
    out.flush();
    sodium_memzero(clave->data(), clave->size());
    sodium_memzero(maestra->data(), maestra->size());
    return 0;
}

}  // namespace talvek
