// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/crea_historia.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include "store/acceso.h"
#include "store/base_datos.h"
#include "store/esquema.h"
#include "store/fallo.h"

namespace talvek {
namespace {

void Borra(const std::string& ruta) {
    std::error_code ec;
    for (const char* sufijo : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(ruta + sufijo, ec);
}

// The system's reason `e` for a path that could not be made.
Mensaje Motivo(int e) {
    switch (e) {
        case EACCES: return Mensaje{Id_Mensaje::Inst_Sin_Permiso};
        case ENOENT: return Mensaje{Id_Mensaje::Inst_No_Existe};
        case EROFS: return Mensaje{Id_Mensaje::Inst_Solo_Lectura};
        case ENOSPC: return Mensaje{Id_Mensaje::Inst_Sin_Espacio};
        default: return {Id_Mensaje::Texto_Libre, {std::strerror(e)}};
    }
}

}  // namespace

std::optional<Mensaje> Crea_Directorios(const std::string& dir) {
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
        return En_Archivo(hecho.string(), e == EEXIST ? Mensaje{Id_Mensaje::Inst_No_Es_Carpeta} : Motivo(e));
    }
    return std::nullopt;
}

std::optional<Mensaje> Crea_Base_Datos(const std::string& ruta, std::string_view clave, std::string_view maestra,
                            std::optional<gid_t> grupo) {
    if (sodium_init() < 0) return Mensaje{Id_Mensaje::Inst_Sodium};
    // O_EXCL: an existing file, even one made a moment ago by someone
    // else, is never touched. The mode is set whole whatever the umask:
    // the hashes are for the owner's eyes (and the group's) only.
    const mode_t modo = grupo ? 0660 : 0600;
    const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int e = errno;
        return En_Archivo(ruta, e == EEXIST ? Mensaje{Id_Mensaje::Inst_Ya_Existe} : Motivo(e));
    }
    if ((grupo && ::fchown(fd, static_cast<uid_t>(-1), *grupo) != 0) || ::fchmod(fd, modo) != 0) {
        Mensaje motivo = En_Archivo(ruta, Motivo(errno));
        ::close(fd);
        Borra(ruta);
        return motivo;
    }
    ::close(fd);
    try {
        Crea_Tablas(ruta, Cifra_Clave(clave), Cifra_Clave(maestra));
    } catch (const Fallo_Base_Datos& e) {
        Borra(ruta);
        return En_Archivo(e.Ruta(), e.Motivo());
    } catch (const std::bad_alloc&) {
        Borra(ruta);
        return Mensaje{Id_Mensaje::Inst_Sin_Memoria};
    }
    return std::nullopt;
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

}  // namespace talvek
