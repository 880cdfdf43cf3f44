// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the store's tests: a scripted message box, a private temporary
// directory, database files made by talvek-initdb's own routine (once per
// test program, then copied), and a plain SQLite connection to look inside.
#pragma once

#include <sodium.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../ayudas.h"
#include "model/captura.h"
#include "model/plataforma.h"
#include "store/almacen_sqlite.h"
#include "store/historia.h"
#include "store/instalacion.h"

namespace talvek::prueba {


class Directorio_Temporal {
public:
    Directorio_Temporal() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "talvek-historia-XXXXXX").string();
        if (!mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp failed");
        ruta_ = plantilla;
    }
    ~Directorio_Temporal() {
        std::error_code ec;
        std::filesystem::permissions(ruta_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(ruta_, ec);
    }
    Directorio_Temporal(const Directorio_Temporal&) = delete;
    Directorio_Temporal& operator=(const Directorio_Temporal&) = delete;
    std::string operator/(std::string_view nombre) const { return (ruta_ / nombre).string(); }
    const std::filesystem::path& Ruta() const { return ruta_; }

private:
    std::filesystem::path ruta_;
};

// The passwords of every file made by Nueva_Base.
inline constexpr const char* Clave_Prueba = "clave1";
inline constexpr const char* Maestra_Prueba = "Maest";

// A stored form of `clave` that is quick to check: the same Argon2id string
// as the program's, with the smallest costs libsodium allows.
inline std::string Hash_Rapido(std::string_view clave) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    char h[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(h, clave.data(), clave.size(), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0) {
        throw std::runtime_error("crypto_pwhash_str failed");
    }
    return h;
}

// A fresh historia.mdb at `ruta`, with the tables talvek-initdb makes and the
// passwords Clave_Prueba and Maestra_Prueba.
inline void Nueva_Base(const std::string& ruta) {
    static const std::string hash = Hash_Rapido(Clave_Prueba), hash_maestra = Hash_Rapido(Maestra_Prueba);
    Crea_Tablas(ruta, hash, hash_maestra);
}

// Files as earlier installations made them, with the passwords of
// Nueva_Base: version 0, the three first tables and no stamp; version 1,
// the five tables as talvek-initdb made them before rows carried their
// exercise and trainee.
inline void Base_Version(const std::string& ruta, int version) {
    static const std::string hash = Hash_Rapido(Clave_Prueba), hash_maestra = Hash_Rapido(Maestra_Prueba);
    sqlite3* db = nullptr;
    if (sqlite3_open(ruta.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot make " + ruta);
    std::string sql =
        "PRAGMA journal_mode=WAL; BEGIN;"
        "CREATE TABLE datos (fecha TEXT NOT NULL, valor1 REAL, valor2 REAL, valor3 REAL, valor4 REAL);"
        "CREATE TABLE codes (clave TEXT NOT NULL);"
        "CREATE TABLE clave_maestra (clave TEXT NOT NULL);"
        "INSERT INTO codes VALUES ('" + hash + "');"
        "INSERT INTO clave_maestra VALUES ('" + hash_maestra + "');";
    if (version >= 1) {
        sql +=
            "CREATE TABLE acciones (id INTEGER PRIMARY KEY, fecha TEXT NOT NULL, tiempo_sim REAL NOT NULL, "
            "ejercicio INTEGER NOT NULL, ventana TEXT NOT NULL, nombre TEXT NOT NULL, antes REAL, despues REAL, "
            "boton TEXT NOT NULL, origen TEXT NOT NULL);"
            "CREATE INDEX acciones_fecha ON acciones (fecha, id);"
            "CREATE INDEX acciones_ejercicio ON acciones (ejercicio, fecha, id);"
            "CREATE TABLE resultados_tareas (id INTEGER PRIMARY KEY, alumno TEXT NOT NULL, "
            "ejercicio INTEGER NOT NULL, titulo TEXT NOT NULL, archivo TEXT NOT NULL, inicio TEXT NOT NULL, "
            "fin TEXT NOT NULL, segundos REAL NOT NULL, puntuacion REAL NOT NULL, informe TEXT NOT NULL);"
            "CREATE INDEX resultados_tareas_inicio ON resultados_tareas (inicio, id);"
            "PRAGMA user_version = 1;";
    }
    if (version >= 2) {
        sql +=
            "ALTER TABLE datos ADD COLUMN ejercicio INTEGER NOT NULL DEFAULT 0;"
            "ALTER TABLE datos ADD COLUMN alumno TEXT NOT NULL DEFAULT '';"
            "ALTER TABLE acciones ADD COLUMN alumno TEXT NOT NULL DEFAULT '';"
            "CREATE TABLE sesiones (id INTEGER PRIMARY KEY, ejercicio INTEGER NOT NULL, alumno TEXT NOT NULL, "
            "abierta TEXT NOT NULL, cerrada TEXT);"
            "PRAGMA user_version = 2;";
    }
    sql += "COMMIT;";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string e = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(ruta + ": " + e);
}

// One second of an exercise feeding the history as the desktop program
// does: the capture period counted, a row appended when one is due.
// Whether a row was written.
inline bool Anotar_Historia(Escritor_Historia& h, std::int32_t& contador, std::int16_t periodo,
                            const std::array<double, 4>& valores) {
    return Toca_Captura(contador, periodo) && h.Anota(valores);
}

// A plain connection for the tests' own looks and changes.
class Sql {
public:
    explicit Sql(const std::string& ruta) {
        if (sqlite3_open_v2(ruta.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            throw std::runtime_error("cannot open " + ruta);
        }
        sqlite3_busy_timeout(db_, 2000);
    }
    ~Sql() { sqlite3_close_v2(db_); }
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    // Runs `sql`; returns the rows, each column as text, joined by '|'.
    std::vector<std::string> Filas(const std::string& sql) {
        std::vector<std::string> filas;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            std::string f;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                if (i) f += '|';
                const auto* t = sqlite3_column_text(s, i);
                f += t ? reinterpret_cast<const char*>(t) : "NULL";
            }
            filas.push_back(f);
        }
        const std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
        sqlite3_finalize(s);
        if (!error.empty()) throw std::runtime_error(sql + ": " + error);
        return filas;
    }
    void Ejecuta(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string e = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + e);
        }
    }
    std::string Uno(const std::string& sql) {
        const auto f = Filas(sql);
        return f.empty() ? std::string() : f.front();
    }

private:
    sqlite3* db_ = nullptr;
};

inline std::string Integridad(const std::string& ruta) { return Sql(ruta).Uno("PRAGMA integrity_check"); }
inline long Cuenta(const std::string& ruta) { return std::stol(Sql(ruta).Uno("SELECT count(*) FROM datos")); }

}  // namespace talvek::prueba
