// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/archivo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace talvek {
namespace {

// The destination's directory and name.
std::pair<std::string, std::string> Partes(const std::string& destino) {
    // A bare file name has no parent path, so "." stands for the working directory. The temporary
    // file, the stale-file scan and the directory sync all then happen there.
    const std::filesystem::path d(destino);
    const std::filesystem::path dir = d.has_parent_path() ? d.parent_path() : std::filesystem::path(".");
    return {dir.string(), d.filename().string()};
}

// ".NAME.XXXXXXXX.tmp", eight hex digits: the names Archivo_Atomico gives.
bool Es_Temporal_De(std::string_view entrada, std::string_view nombre) {
    // Thirteen bytes after the name. For a name "a.json" (6 bytes), an entry must be 1 + 6 + 13 =
    // 20 bytes long to match.
    constexpr std::size_t cola = 1 + 8 + 4;  // ".XXXXXXXX.tmp"
    if (entrada.size() != 1 + nombre.size() + cola || entrada[0] != '.') return false;
    if (entrada.substr(1, nombre.size()) != nombre) return false;
    const std::string_view resto = entrada.substr(1 + nombre.size());
    // The size check above leaves exactly 13 bytes in `resto`, so `resto[0]` and `substr(9)` are
    // always in range.
    if (resto[0] != '.' || resto.substr(9) != ".tmp") return false;
    for (char c : resto.substr(1, 8)) {
        // Only lowercase hex digits are accepted, which is what the constructor's "%08x" writes.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Maps the errno values the program names to message ids. Any other value falls back to the
// system's own text from strerror.
Mensaje Motivo_Error(int error) {
    switch (error) {
        case ENOENT:
            return Mensaje{Id_Mensaje::Err_No_Existe};
        case EACCES:
        case EPERM:
            return Mensaje{Id_Mensaje::Err_Sin_Permiso};
        case EISDIR:
            return Mensaje{Id_Mensaje::Err_Es_Directorio};
        case ENOTDIR:
            return Mensaje{Id_Mensaje::Err_Ruta_No_Directorio};
        case ELOOP:
            return Mensaje{Id_Mensaje::Err_Bucle};
        case ENOSPC:
            return Mensaje{Id_Mensaje::Err_Sin_Espacio};
        case EROFS:
            return Mensaje{Id_Mensaje::Err_Solo_Lectura};
        case EDQUOT:
            return Mensaje{Id_Mensaje::Err_Cuota};
        default:
            return Mensaje{Id_Mensaje::Texto_Libre, {std::strerror(error)}};
    }
}

std::string Tamano_Texto(std::size_t bytes) {
    // Uses a unit only for exact multiples: 2097152 gives "2 MB", 2048 gives "2 KB", and 1536
    // stays "1536 bytes".
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0) {
        return std::to_string(bytes >> 20) + " MB";
    }
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

// ---------------------------------------------------------------------------

Archivo_Atomico::Archivo_Atomico(std::string destino) : destino_(std::move(destino)) {
    // Stale temporaries of this destination are removed before a new one is made, so at most the
    // live writers' files remain beside it.
    const auto [dir, nombre] = Partes(destino_);
    Limpia_Temporales(destino_);
    std::random_device azar;
    // A name that already exists (EEXIST) just draws another suffix. Any other error fails at
    // once, and after 100 collisions the constructor fails with EEXIST.
    for (int intento = 0; intento < 100; ++intento) {
        char sufijo[16];
        // The 16-byte buffer holds the eight hex digits and the terminating NUL.
        std::snprintf(sufijo, sizeof sufijo, "%08x", static_cast<unsigned>(azar()));
        const std::string t = (std::filesystem::path(dir) / ("." + nombre + "." + sufijo + ".tmp")).string();
        // O_EXCL and O_NOFOLLOW: never a file or a link someone else made;
        // 0666 less the umask, as any file the user saves.
        fd_ = ::open(t.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporal_ = t;
            // Held while we write: a temporary file nobody holds is stale.
            ::flock(fd_, LOCK_EX | LOCK_NB);
            return;
        }
        // Falla throws, so a failed constructor leaves no object. Its Descarta has nothing to undo
        // yet, because fd_ is negative and temporal_ is empty.
        if (errno != EEXIST) Falla(errno);
    }
    Falla(EEXIST);
}

// An unconfirmed writer removes its temporary file here. After Confirma both members are already
// cleared, so nothing happens.
Archivo_Atomico::~Archivo_Atomico() { Descarta(); }

void Archivo_Atomico::Descarta() {
    if (!temporal_.empty()) ::unlink(temporal_.c_str());
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    temporal_.clear();
}

void Archivo_Atomico::Falla(int error) {
    Descarta();
    throw Fallo_Archivo(En_Archivo(destino_, {Id_Mensaje::Arch_No_Se_Escribe, {}, Motivo_Error(error)}));
}

void Archivo_Atomico::Escribe(std::string_view texto) {
    // After Confirma or after a failure fd_ is -1, so any further write throws Arch_Cerrado.
    if (fd_ < 0) throw Fallo_Archivo(En_Archivo(destino_, Mensaje{Id_Mensaje::Arch_Cerrado}));
    while (!texto.empty()) {
        // write may take only part of the text; the loop resumes after the bytes written, and an
        // interrupted call (EINTR) is retried.
        const ssize_t n = ::write(fd_, texto.data(), texto.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Falla(errno);
        }
        texto.remove_prefix(static_cast<std::size_t>(n));
    }
}

void Archivo_Atomico::Confirma() {
    if (fd_ < 0) throw Fallo_Archivo(En_Archivo(destino_, Mensaje{Id_Mensaje::Arch_Cerrado}));
    // The data reach the disk before the rename, so the destination never names a file whose
    // contents are still unwritten.
    if (::fsync(fd_) != 0) Falla(errno);
    if (::rename(temporal_.c_str(), destino_.c_str()) != 0) Falla(errno);
    // After the rename the temporary name no longer exists; clearing it keeps Descarta from
    // unlinking that path later.
    temporal_.clear();
    const int fd = fd_;
    // fd_ goes to -1 before close, so the descriptor is never closed twice, even when close fails.
    fd_ = -1;
    // A close failure throws directly rather than through Falla, and by this point the rename has
    // already happened.
    if (::close(fd) != 0) throw Fallo_Archivo(En_Archivo(destino_, {Id_Mensaje::Arch_No_Se_Escribe, {}, Motivo_Error(errno)}));
    // The rename itself on disk; a directory that cannot be opened or
    // synced still holds the file.
    const int dir = ::open(Partes(destino_).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::optional<std::string> Escribe_Archivo_Atomico(const std::string& destino, std::string_view texto) {
    try {
        // The object is destroyed on leaving the try block, whichever way it is left. On a failure
        // that removes any temporary file, and the exception's text becomes the returned message.
        Archivo_Atomico a(destino);
        a.Escribe(texto);
        a.Confirma();
        return std::nullopt;
    } catch (const Fallo_Archivo& e) {
        return std::string(e.what());
    }
}

int Limpia_Temporales(const std::string& destino) {
    const auto [dir, nombre] = Partes(destino);
    DIR* d = ::opendir(dir.c_str());
    // An unreadable directory counts as nothing removed.
    if (!d) return 0;
    int quitados = 0;
    while (const dirent* e = ::readdir(d)) {
        if (!Es_Temporal_De(e->d_name, nombre)) continue;
        const std::string ruta = (std::filesystem::path(dir) / e->d_name).string();
        // Only our own regular files, never through a link, and only when no
        // writer holds them.
        const int fd = ::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat abierto {};
        struct stat nombrado {};
        // Every condition must hold before the unlink: a regular file owned by this user, a lock
        // no live writer holds, and lstat showing the name still refers to the same device and
        // inode that were opened.
        if (::fstat(fd, &abierto) == 0 && S_ISREG(abierto.st_mode) && abierto.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(ruta.c_str(), &nombrado) == 0 &&
            nombrado.st_dev == abierto.st_dev && nombrado.st_ino == abierto.st_ino && ::unlink(ruta.c_str()) == 0) {
            ++quitados;
        }
        ::close(fd);
    }
    ::closedir(d);
    return quitados;
}

// ---------------------------------------------------------------------------

int Abre_Lectura_Segura(const std::string& ruta, Mensaje& error) {
    // O_NONBLOCK: opening a FIFO with no writer returns at once, and the
    // check below refuses it.
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Each failure returns -1 with a message naming the file; the open descriptor is closed on
    // every path that refuses it.
    if (fd < 0) {
        error = En_Archivo(ruta, {Id_Mensaje::Arch_No_Se_Abre, {}, Motivo_Error(errno)});
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = En_Archivo(ruta, {Id_Mensaje::Arch_No_Se_Lee, {}, Motivo_Error(errno)});
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        // The message names the kind of file refused: directory, FIFO, character or block device,
        // socket, or anything else.
        const Id_Mensaje que = S_ISDIR(st.st_mode)                          ? Id_Mensaje::Arch_Directorio
                               : S_ISFIFO(st.st_mode)                       ? Id_Mensaje::Arch_Fifo
                               : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? Id_Mensaje::Arch_Dispositivo
                               : S_ISSOCK(st.st_mode)                       ? Id_Mensaje::Arch_Socket
                                                                            : Id_Mensaje::Arch_Especial;
        error = En_Archivo(ruta, {Id_Mensaje::Arch_No_Normal, {}, Mensaje{que}});
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never block; the flag is dropped all the same.
    const int flags = ::fcntl(fd, F_GETFL);
    // If F_GETFL fails, the descriptor simply stays non-blocking.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::optional<Mensaje> Lee_Archivo_Seguro(const std::string& ruta, const Limites_Lectura& limites,
                                          std::string& texto) {
    Mensaje error;
    const int fd = Abre_Lectura_Segura(ruta, error);
    if (fd < 0) return error;
    const Mensaje demasiado =
        En_Archivo(ruta, {Id_Mensaje::Arch_Demasiado_Grande, {Tamano_Texto(limites.Bytes)}, Mensaje{limites.Clase}});
    struct stat st {};
    // A file already over the limit is refused before any read. When fstat fails, `st` stays
    // zeroed and the buffer starts at one byte.
    if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > limites.Bytes) {
        ::close(fd);
        return demasiado;
    }
    // The file may grow while it is read: never more than the limit.
    std::string r;
    // The one byte past the file's size lets a file that grew be noticed. For a 100-byte file the
    // buffer is 101 bytes: the reads take 100, then a read returns 0 and the loop ends.
    r.resize(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limites.Bytes) + 1);
    std::size_t leidos = 0;
    for (;;) {
        if (leidos == r.size()) {
            // The buffer grows at most to limit + 1. With a 1 MB limit and 101 bytes full, it
            // becomes min(1048577, 101 * 2 + 4096 = 4298).
            if (r.size() > limites.Bytes) break;
            r.resize(std::min(limites.Bytes + 1, r.size() * 2 + 4096));
        }
        const ssize_t n = ::read(fd, r.data() + leidos, r.size() - leidos);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return En_Archivo(ruta, {Id_Mensaje::Arch_No_Se_Lee, {}, Motivo_Error(e)});
        }
        if (n == 0) break;
        leidos += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Reading more than the limit means the file grew past it while being read.
    if (leidos > limites.Bytes) return demasiado;
    r.resize(leidos);
    std::size_t inicio = 0;
    // Lines are counted from 1 and measured in bytes without their '\n'. A trailing newline ends
    // the loop without an empty last line, so "ab\ncd\n" checks two lines of 2 bytes.
    for (std::size_t numero = 1; inicio < r.size(); ++numero) {
        std::size_t fin = r.find('\n', inicio);
        if (fin == std::string::npos) fin = r.size();
        if (fin - inicio > limites.Linea) {
            return En_Linea(ruta, static_cast<int>(numero),
                            {Id_Mensaje::Arch_Linea_Larga,
                             {std::to_string(limites.Linea), Extracto(std::string_view(r).substr(inicio, fin - inicio))}});
        }
        inicio = fin + 1;
    }
    texto = std::move(r);
    return std::nullopt;
}

std::string Extracto(std::string_view texto, std::size_t maximo) {
    std::size_t corte = texto.size();
    if (corte > maximo) {
        corte = maximo;
        // Back to the start of a UTF-8 character.
        while (corte > 0 && (static_cast<unsigned char>(texto[corte]) & 0xC0) == 0x80) --corte;
    }
    std::string r;
    for (char c : texto.substr(0, corte)) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are kept, so multibyte UTF-8 characters pass through unchanged.
        r += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
    if (corte < texto.size()) r += "...";
    return r;
}

}  // namespace talvek
