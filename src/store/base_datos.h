// SPDX-License-Identifier: GPL-3.0-or-later
// Thin RAII over the SQLite C API, under the store's SQLite implementation
// and talvek-initdb (store/esquema.h sets a connection up for the store).
// Every failure is thrown as Fallo_Base_Datos (store/fallo.h) with the
// file's path and SQLite's own message.
// SQL text is always constant; values travel as bound parameters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/fallo.h"

struct sqlite3;
struct sqlite3_stmt;

namespace talvek {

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
    // Throws one of the store's own messages with the path.
    [[noreturn]] void Falla(Mensaje motivo);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t Cambios() const;
    // The rowid of the last row this connection inserted.
    std::int64_t Ultimo_Id() const;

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

}  // namespace bd

}  // namespace talvek
