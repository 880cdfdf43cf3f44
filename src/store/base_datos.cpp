// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/base_datos.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace talvek::bd {

Conexion::Conexion(std::string ruta, Modo modo, int espera_ms) : ruta_(std::move(ruta)) {
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (modo) {
        case Modo::Lectura_Escritura: flags |= SQLITE_OPEN_READWRITE; break;
        case Modo::Lectura: flags |= SQLITE_OPEN_READONLY; break;
        case Modo::Crear: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    // SQLite may read a name that starts with "file:" as a URI with options
    // (an in-memory database, another mode); a path here is only ever a path.
    const std::string nombre = ruta_.starts_with("file:") ? "./" + ruta_ : ruta_;
    if (modo == Modo::Crear) {
        // SQLite would create the file with 0644 less the umask; the file
        // holds password hashes, so it is made here for its owner alone.
        const int fd = ::open(nombre.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) throw Fallo_Base_Datos(ruta_, std::strerror(errno));
        ::close(fd);
    }
    const int rc = sqlite3_open_v2(nombre.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string mensaje = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Fallo_Base_Datos(ruta_, mensaje);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, espera_ms);
    // A file we may not write opens read-only without a word from SQLite;
    // the writer must know now, not at its first row.
    if (modo != Modo::Lectura && sqlite3_db_readonly(db_, "main") == 1) {
        const std::string mensaje = sqlite3_errstr(SQLITE_READONLY);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Fallo_Base_Datos(ruta_, mensaje);
    }
}

Conexion::~Conexion() {
    // Every statement is finalised by its owner before this runs.
    sqlite3_close_v2(db_);
}

void Conexion::Ejecuta(const char* sql) {
    Sentencia(*this, sql).Ejecuta();
}

std::int64_t Conexion::Cambios() const { return sqlite3_changes64(db_); }
std::int64_t Conexion::Ultimo_Id() const { return sqlite3_last_insert_rowid(db_); }

void Conexion::Comprueba_Archivo() {
    int movido = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &movido) != SQLITE_OK) Falla();
    if (movido) Falla(Mensaje{Id_Mensaje::Bd_Movido});
}

std::vector<std::string> Conexion::Revisa_Integridad(bool completa) {
    Sentencia s(*this, completa ? "PRAGMA integrity_check" : "PRAGMA quick_check");
    std::vector<std::string> lineas;
    while (s.Paso()) lineas.push_back(s.Texto(0));
    s.Reinicia();
    return lineas;
}

void Conexion::Falla(std::string_view detalle) {
    const std::string mensaje = detalle.empty() ? std::string(sqlite3_errmsg(db_)) : std::string(detalle);
    throw Fallo_Base_Datos(ruta_, mensaje);
}

void Conexion::Falla(Mensaje motivo) { throw Fallo_Base_Datos(ruta_, std::move(motivo)); }

Sentencia::Sentencia(Conexion& c, const char* sql) : c_(&c) {
    if (sqlite3_prepare_v3(c.Manejador(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK) {
        s_ = nullptr;
        c.Falla();
    }
}

Sentencia::~Sentencia() { sqlite3_finalize(s_); }

Sentencia::Sentencia(Sentencia&& o) noexcept : c_(std::exchange(o.c_, nullptr)), s_(std::exchange(o.s_, nullptr)) {}

Sentencia& Sentencia::operator=(Sentencia&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(s_);
        c_ = std::exchange(o.c_, nullptr);
        s_ = std::exchange(o.s_, nullptr);
    }
    return *this;
}

Sentencia& Sentencia::Liga(int pos, std::int64_t v) {
    if (sqlite3_bind_int64(s_, pos, v) != SQLITE_OK) c_->Falla();
    return *this;
}

Sentencia& Sentencia::Liga(int pos, double v) {
    if (sqlite3_bind_double(s_, pos, v) != SQLITE_OK) c_->Falla();
    return *this;
}

Sentencia& Sentencia::Liga(int pos, std::string_view v) {
    if (sqlite3_bind_text64(s_, pos, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) c_->Falla();
    return *this;
}

bool Sentencia::Paso() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Take the message before the reset, which leaves it in place anyway.
    const std::string mensaje = sqlite3_errmsg(c_->Manejador());
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
    c_->Falla(mensaje);
}

void Sentencia::Ejecuta() {
    while (Paso()) {
    }
    Reinicia();
}

void Sentencia::Reinicia() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
}

std::int64_t Sentencia::Entero(int col) const { return sqlite3_column_int64(s_, col); }
double Sentencia::Real(int col) const { return sqlite3_column_double(s_, col); }
bool Sentencia::Nulo(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }

std::string Sentencia::Texto(int col) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    const int n = sqlite3_column_bytes(s_, col);
    return t ? std::string(t, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace talvek::bd
