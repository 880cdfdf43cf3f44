// SPDX-License-Identifier: GPL-3.0-or-later
// Files in and out, the one way every part of the program reads and writes
// them.
//
// Writing: Archivo_Atomico makes a new file under a random name in the
// destination's own directory (O_CREAT | O_EXCL | O_NOFOLLOW: never a file
// or a link someone else put there), writes it, flushes it to disk and
// renames it over the destination only when everything was written. A
// failure, or the object destroyed without Confirma, removes the temporary
// file and leaves the destination as it was. While it is open the writer
// holds a lock on it, so a temporary file of ours that nobody holds any
// more (the writer was killed) is known to be stale and is removed the next
// time a file is written to the same destination.
//
// Reading: Lee_Archivo_Seguro opens without blocking (a FIFO with no writer
// does not hang the program), refuses anything but a regular file, and
// holds the text to a size and a line length per format; its messages quote
// at most a short excerpt of what they refuse.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/mensajes.h"

namespace talvek {

// A failure writing a file: the file's path and the system's reason, as a
// message (Que) and as its Spanish text (what()).
class Fallo_Archivo : public std::runtime_error {
public:
    explicit Fallo_Archivo(Mensaje que) : std::runtime_error(Texto(que)), Que(std::move(que)) {}
    // A text of its own (a test's, a caller's that already has one).
    explicit Fallo_Archivo(const std::string& texto) : Fallo_Archivo(Mensaje{Id_Mensaje::Texto_Libre, {texto}}) {}
    Mensaje Que;
};

// Where text goes.
class Salida_Texto {
public:
    virtual ~Salida_Texto() = default;
    // Throws Fallo_Archivo.
    virtual void Escribe(std::string_view texto) = 0;
};

// A file written whole or not at all (see above). Created with the usual
// permissions, 0666 less the umask.
class Archivo_Atomico final : public Salida_Texto {
public:
    // Throws Fallo_Archivo when the temporary file cannot be made.
    explicit Archivo_Atomico(std::string destino);
    ~Archivo_Atomico() override;
    Archivo_Atomico(const Archivo_Atomico&) = delete;
    Archivo_Atomico& operator=(const Archivo_Atomico&) = delete;

    void Escribe(std::string_view texto) override;
    // Flushes, closes and renames over the destination. Throws Fallo_Archivo
    // (the temporary file is then gone).
    void Confirma();
    const std::string& Temporal() const { return temporal_; }
    const std::string& Destino() const { return destino_; }

private:
    [[noreturn]] void Falla(int error);
    void Descarta();

    std::string destino_, temporal_;
    int fd_ = -1;
};

// The whole of `texto` as the new content of `destino`, through an
// Archivo_Atomico. nullopt when done, else the message ("FILE: ...").
std::optional<std::string> Escribe_Archivo_Atomico(const std::string& destino, std::string_view texto);

// Removes the temporary files of writes to `destino` whose writer is gone.
// Archivo_Atomico does this itself; returns how many were removed.
int Limpia_Temporales(const std::string& destino);

// What a format allows: the largest file and the longest line, in bytes,
// and the name the messages give the file (Clase_Situacion, Clase_Escenario ...).
struct Limites_Lectura {
    std::size_t Bytes = 0;
    std::size_t Linea = 0;
    Id_Mensaje Clase = Id_Mensaje::Texto_Libre;
};

inline constexpr Limites_Lectura Limites_Escenario{std::size_t{16} << 20, 1024, Id_Mensaje::Clase_Escenario};
inline constexpr Limites_Lectura Limites_Tarea{std::size_t{1} << 20, 1024, Id_Mensaje::Clase_Tarea};

// Reads the whole file into `texto`. nullopt when done, else the message,
// around the file's name ("FILE: ..." or "FILE:LINE: ...").
std::optional<Mensaje> Lee_Archivo_Seguro(const std::string& ruta, const Limites_Lectura& limites,
                                          std::string& texto);

// Opens `ruta` for reading without blocking and checks that it is a regular
// file; returns the descriptor (the caller closes it), or -1 with the
// message ("FILE: ...") in `error`.
int Abre_Lectura_Segura(const std::string& ruta, Mensaje& error);

// At most `maximo` bytes of `texto`, cut at a whole UTF-8 character, with
// "..." when something was left out; control characters are shown as '?'.
std::string Extracto(std::string_view texto, std::size_t maximo = 40);

}  // namespace talvek
