// SPDX-License-Identifier: GPL-3.0-or-later
// The history on SQLite: the table `datos` of historia.mdb, one row per
// capture, a date and time, the four history values, the exercise and the
// trainee that wrote it, kept in the order they were appended.
//
//   Historia            the writer (Escritor_Historia), on a connection of its own;
//   Cursor_Historia     the viewer's reader, on a connection of its own;
//   Recorrido_Historia  the export's walk.
//
// The file is in WAL mode (store/esquema.h), so the writer and any number
// of readers never wait for one another. Every row is committed as it is
// appended. Any database failure is thrown as Fallo_Base_Datos with the
// file's path and SQLite's own message. The program never creates the file:
// talvek-initdb does, at installation.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/lector_historia.h"
#include "model/plataforma.h"
#include "store/almacen.h"
#include "store/cursor_historia.h"

namespace talvek {

inline constexpr std::string_view Nombre_Archivo_Historia = "historia.mdb";

// Files up to this size get PRAGMA quick_check when the history opens: on
// this machine class it reads such a file in well under 100 ms. Damage in a
// larger file is found where a page is read or written.
inline constexpr std::uintmax_t Tamano_Revision_Rapida = 16u << 20;  // bytes

// historia.mdb in the directory of the running executable.
std::string Ruta_Historia_Aplicacion();

// Stored text of a date and time: "YYYY-MM-DD hh:mm:ss", and back. A text
// that is not such a date reads as the default Fecha_Hora.
std::string Texto_Fecha(const Fecha_Hora& f);
Fecha_Hora Lee_Fecha(std::string_view t);

// The writer. One per open exercise; the capture period is counted by its
// caller (model/captura.h), which calls Anota when a row is due.
class Historia final : public Escritor_Historia {
public:
    Historia(std::string ruta, Reloj& reloj, int espera_ms = Espera_Bloqueo_ms);
    ~Historia() override;
    Historia(const Historia&) = delete;
    Historia& operator=(const Historia&) = delete;

    // Opens the file and `datos` (an open connection is replaced), migrating
    // an older schema; a file of at most Tamano_Revision_Rapida bytes is
    // checked first, and one that fails the check is a failure
    // (Mensaje_Archivo_Danado). Returns whether the table holds rows.
    bool Abrir_Historia() override;
    // Deletes every row of the open history in one transaction, whichever
    // exercise wrote them.
    void Nueva_Historia() override;
    void Pon_Autor(int ejercicio, std::string alumno) override;
    // Appends and commits one row stamped with the clock's local time. Before
    // each row the file must still be the one opened: deleted, renamed or
    // replaced, it is a failure (Mensaje_Archivo_Movido). Without an open
    // history nothing is written.
    bool Anota(const std::array<double, 4>& valores) override;
    // Closes the connection. The rows are already committed.
    void Cerrar_Historia() override;

    bool Abierta() const override { return conexion_ != nullptr; }
    const std::string& Ruta() const { return ruta_; }

private:
    struct Abierto;
    std::string ruta_;
    Reloj& reloj_;
    int espera_ms_;
    int ejercicio_ = 0;
    std::string alumno_;
    std::unique_ptr<Abierto> conexion_;
};

// The viewer's reader: a cursor over `datos` on its own read-only
// connection. A move costs one index seek whatever the table's size. The
// cursor remembers the newest row when it is placed (on opening and by
// Mover_Ultimo): rows appended afterwards appear when it is placed again.
// Moving before the first row or after the last leaves it there; moving on
// from there does nothing. An empty table puts it both before the first and
// after the last row.
class Cursor_Historia final : public Cursor_Por_Clave {
public:
    // Opens the file and stands on the first row.
    explicit Cursor_Historia(std::string ruta, int espera_ms = Espera_Bloqueo_ms);
    ~Cursor_Historia() override;
    Cursor_Historia(const Cursor_Historia&) = delete;
    Cursor_Historia& operator=(const Cursor_Historia&) = delete;

private:
    bool Busca(Busqueda que, std::int64_t a, std::int64_t b, std::int64_t& clave, Fila_Historia& fila) override;
    struct Abierto;
    std::unique_ptr<Abierto> a_;
};

// Every history row of a wall-clock span (both ends included; a missing end
// is open), in append order, read one at a time by one open statement on a
// read-only connection of its own: memory stays the same whatever the
// table's size (the CSV export).
class Recorrido_Historia final : public Recorrido<Fila_Historia> {
public:
    Recorrido_Historia(std::string ruta, std::optional<Fecha_Hora> desde, std::optional<Fecha_Hora> hasta,
                       int espera_ms = Espera_Bloqueo_ms);
    ~Recorrido_Historia() override;
    Recorrido_Historia(const Recorrido_Historia&) = delete;
    Recorrido_Historia& operator=(const Recorrido_Historia&) = delete;
    bool Siguiente(Fila_Historia& fila) override;
    std::int64_t Total() override;

private:
    struct Abierto;
    std::unique_ptr<Abierto> a_;
};

}  // namespace talvek
