// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/almacen_sqlite.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "store/acciones.h"
#include "store/alarmas.h"
#include "store/esquema.h"
#include "store/historia.h"

namespace talvek {

// Opens the file for reading before any check, so a missing or unopenable file fails here with
// Fallo_Base_Datos. Every failure below goes through c.Falla, which throws, so a Claves is
// returned only with both fields read.
Claves Carga_Claves(const std::string& ruta, int espera_ms) {
    bd::Conexion_Almacen c(ruta, bd::Uso::Lectura, espera_ms);
    // At start, as when the history opens: a small file is checked whole.
    std::error_code ec;
    // The error_code overload does not throw. A size that cannot be read just skips the quick
    // check, and the tables are still read.
    const std::uintmax_t tam = std::filesystem::file_size(ruta, ec);
    if (!ec && tam <= Tamano_Revision_Rapida) {
        // quick_check, not the full integrity_check. A sound file gives exactly the one line "ok";
        // an empty list or any other line is reported as a damaged file with those lines.
        const auto lineas = c.Revisa_Integridad(false);
        if (lineas.size() != 1 || lineas[0] != "ok") {
            c.Falla(Archivo_Danado(lineas));
        }
    }
    // Steps once and reads column 0 of the first row, which with SELECT * is the table's first
    // column. The statement is reset before throwing and before returning, so it gives up its read
    // snapshot either way.
    auto primera = [&c](const char* sql, std::string_view tabla) {
        bd::Sentencia s(c, sql);
        if (!s.Paso()) {
            s.Reinicia();
            c.Falla(Mensaje{Id_Mensaje::Bd_Tabla_Vacia, {std::string(tabla)}});
        }
        std::string t = s.Texto(0);
        s.Reinicia();
        return t;
    };
    Claves k;
    k.Actual = primera("SELECT * FROM codes ORDER BY rowid LIMIT 1", "codes");
    k.Maestra = primera("SELECT * FROM clave_maestra ORDER BY rowid LIMIT 1", "clave_maestra");
    return k;
}

void Guarda_Clave(const std::string& ruta, std::string_view hash, int espera_ms) {
    bd::Conexion_Almacen c(ruta, bd::Uso::Escritura, espera_ms);
    // Targets the lowest rowid, the same row Carga_Claves reads. With `codes` empty the subquery
    // yields NULL, no row matches, Cambios is 0 and the call throws.
    bd::Sentencia s(c, "UPDATE codes SET clave = ?1 WHERE rowid = (SELECT min(rowid) FROM codes)");
    s.Liga(1, hash).Ejecuta();
    if (c.Cambios() != 1) c.Falla(Mensaje{Id_Mensaje::Bd_Tabla_Vacia, {"codes"}});
}

// Each call opens its own connection, and the id must be read from that same connection before it
// closes. Ultimo_Id is the rowid SQLite gave the insert.
std::int64_t Sesiones_Sqlite::Abre(int ejercicio, std::string_view alumno, Reloj& reloj) {
    bd::Conexion_Almacen c(ruta_, bd::Uso::Escritura, espera_ms_);
    bd::Sentencia s(c, "INSERT INTO sesiones (ejercicio, alumno, abierta) VALUES (?1, ?2, ?3)");
    s.Liga(1, static_cast<std::int64_t>(ejercicio)).Liga(2, alumno).Liga(3, Texto_Fecha(reloj.Ahora()));
    s.Ejecuta();  // autocommit
    return c.Ultimo_Id();
}

// An id with no row changes nothing, so Cambios is 0 and the call fails with that id. An already
// closed session is updated again, and its closing stamp replaced.
void Sesiones_Sqlite::Cierra(std::int64_t id, Reloj& reloj) {
    bd::Conexion_Almacen c(ruta_, bd::Uso::Escritura, espera_ms_);
    bd::Sentencia s(c, "UPDATE sesiones SET cerrada = ?2 WHERE id = ?1");
    s.Liga(1, id).Liga(2, Texto_Fecha(reloj.Ahora())).Ejecuta();
    if (c.Cambios() != 1) c.Falla(Mensaje{Id_Mensaje::Bd_Sin_Sesion, {std::to_string(id)}});
}

// Members start in declaration order, so ruta_ is set before resultados_, claves_ and sesiones_
// read it. The parameter `ruta` has been moved from by then and must not be used in their place.
Almacen_Sqlite::Almacen_Sqlite(std::string ruta, int espera_ms)
    : ruta_(std::move(ruta)),
      espera_ms_(espera_ms),
      resultados_(ruta_, espera_ms),
      claves_(ruta_, espera_ms),
      sesiones_(ruta_, espera_ms) {}

// Each factory call builds a new object that opens its own connections on the path, and the caller
// owns it.
std::unique_ptr<Escritor_Historia> Almacen_Sqlite::Nuevo_Escritor_Historia(Reloj& reloj) {
    return std::make_unique<Historia>(ruta_, reloj, espera_ms_);
}

std::unique_ptr<Lector_Historia> Almacen_Sqlite::Nuevo_Cursor_Historia() {
    return std::make_unique<Cursor_Historia>(ruta_, espera_ms_);
}

std::unique_ptr<Recorrido<Fila_Historia>> Almacen_Sqlite::Nuevo_Recorrido_Historia(std::optional<Fecha_Hora> desde,
                                                                                    std::optional<Fecha_Hora> hasta) {
    return std::make_unique<Recorrido_Historia>(ruta_, desde, hasta, espera_ms_);
}

std::unique_ptr<Escritor_Acciones> Almacen_Sqlite::Nuevo_Diario(Reloj& reloj) {
    return std::make_unique<Diario_Acciones>(ruta_, reloj, espera_ms_);
}

std::unique_ptr<Lector_Acciones> Almacen_Sqlite::Nuevo_Cursor_Acciones() {
    return std::make_unique<Cursor_Acciones>(ruta_, espera_ms_);
}

std::unique_ptr<Recorrido<Fila_Accion>> Almacen_Sqlite::Nuevo_Recorrido_Acciones(const Filtro_Acciones& f) {
    return std::make_unique<Recorrido_Acciones>(ruta_, f, espera_ms_);
}

std::unique_ptr<Escritor_Alarmas> Almacen_Sqlite::Nuevo_Diario_Alarmas(Reloj& reloj) {
    return std::make_unique<Diario_Alarmas_Sqlite>(ruta_, reloj, espera_ms_);
}

// The talvek:: qualifier is needed because this member's name hides the free function it calls.
std::vector<Fila_Alarma> Almacen_Sqlite::Lee_Alarmas(int ejercicio, int n) {
    return talvek::Lee_Alarmas(ruta_, ejercicio, n, espera_ms_);
}

}  // namespace talvek
