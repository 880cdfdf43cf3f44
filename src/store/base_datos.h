// SPDX-License-Identifier: GPL-3.0-or-later
// Thin RAII over the SQLite C API, shared by the history store, the access
// control and talvek-initdb. Every failure is thrown as Fallo_Base_Datos,
// with the file's path and SQLite's own message; the store shows nothing
// itself. Whoever called the store (the desktop program's adapters, the
// runner, the installer) reports it once and ends with a non-zero status.
// SQL text is always constant; values travel as bound parameters.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace talvek {

// A failure of the database file: its path and SQLite's message. what()
// is "<path>: <message>", the text every boundary reports.
class Fallo_Base_Datos : public std::runtime_error {
public:
    Fallo_Base_Datos(std::string_view ruta, std::string_view mensaje)
        : std::runtime_error(std::string(ruta) + ": " + std::string(mensaje)), ruta_(ruta), mensaje_(mensaje) {}
    const std::string& Ruta() const { return ruta_; }
    const std::string& Mensaje() const { return mensaje_; }

private:
    std::string ruta_, mensaje_;
};

// How long a statement waits for a lock held by another program before it
// fails with "database is locked".
inline constexpr int Espera_Bloqueo_ms = 3000;

namespace bd {

class Conexion;

// One prepared statement. Bind, step, read; Reinicia releases what the
// statement holds (its read snapshot) and clears its bindings.
class Sentencia {
public:
    Sentencia() = default;
    Sentencia(Conexion& c, const char* sql);
    ~Sentencia();
    Sentencia(Sentencia&& o) noexcept;
    Sentencia& operator=(Sentencia&& o) noexcept;
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    Sentencia& Liga(int pos, std::int64_t v);
    Sentencia& Liga(int pos, double v);
    Sentencia& Liga(int pos, std::string_view v);

    // One step: true while it yields a row, false when done. A failure is
    // reported and thrown, with the statement reset.
    bool Paso();
    // Runs to completion and resets.
    void Ejecuta();
    void Reinicia();

    std::int64_t Entero(int col) const;
    double Real(int col) const;
    std::string Texto(int col) const;
    bool Nulo(int col) const;

private:
    Conexion* c_ = nullptr;
    sqlite3_stmt* s_ = nullptr;
};

enum class Modo { Lectura_Escritura, Lectura, Crear };

// One open database file. The constructor never creates a file unless the
// mode says Crear; a file it creates is readable and writable by its owner
// only, whatever the umask, and SQLite gives its journal files the same
// permissions.
class Conexion {
public:
    Conexion(std::string ruta, Modo modo, int espera_ms = Espera_Bloqueo_ms);
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    // Statements without values (PRAGMA, BEGIN, COMMIT).
    void Ejecuta(const char* sql);
    // Throws `detalle` (or SQLite's last message when empty) with the path.
    [[noreturn]] void Falla(std::string_view detalle = {});

    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t Cambios() const;

    // Throws when the file this connection opened was deleted, renamed or
    // replaced since (SQLite's SQLITE_FCNTL_HAS_MOVED; a stat of the path).
    void Comprueba_Archivo();

    // PRAGMA integrity_check (completa) or quick_check: the lines it gives,
    // {"ok"} for a sound file. A file too damaged to run the check throws.
    std::vector<std::string> Revisa_Integridad(bool completa);

    sqlite3* Manejador() { return db_; }
    const std::string& Ruta() const { return ruta_; }

private:
    std::string ruta_;
    sqlite3* db_ = nullptr;
};

// A table added on first use to a file made before it: when the index
// `indice` (the last thing `crea` makes) is missing, `crea` runs in one
// transaction, rolled back on failure. A file that has it is not written.
void Asegura_Tabla(const std::string& ruta, int espera_ms, const char* indice, void (*crea)(Conexion&));

}  // namespace bd

inline constexpr std::string_view Mensaje_Archivo_Movido = "the file was deleted or moved while in use";
inline constexpr std::string_view Mensaje_Archivo_Danado = "the file is damaged";

}  // namespace talvek
