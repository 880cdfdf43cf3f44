// SPDX-License-Identifier: GPL-3.0-or-later
// Thin RAII over libpq, under the store on a PostgreSQL server
// (store/almacen_pg.*) and talvek-clase. Every failure is thrown as
// Fallo_Base_Datos with the server's URI and the server's (or libpq's) own
// message.
//
// SQL text is always constant; values travel as parameters of
// PQexecParams / PQexecPrepared, in text form. The one exception is the
// statements that take no parameters at all (CREATE ROLE, GRANT): what goes
// into them is an identifier quoted by PQescapeIdentifier after a strict
// check, or a literal quoted by PQescapeLiteral (Cita_Identificador,
// Cita_Literal).
//
// A URI or conninfo that carries a password is refused: passwords come from
// ~/.pgpass, PGPASSFILE or a service file (libpq's own means), so they never
// stand on a command line, in a process list, in a message or in a log.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "store/fallo.h"

struct pg_conn;
struct pg_result;

namespace talvek::pg {

// How long a connection attempt waits for a server that does not answer,
// unless the URI says otherwise (libpq's connect_timeout, in seconds).
inline constexpr int Espera_Conexion_s = 5;

// Why `uri` cannot name a server: libpq cannot read it, or it carries a
// password. Empty when it can.
std::string Problema_Uri(std::string_view uri);
// What messages name the server by: `uri` itself, or "(URI con contraseña)"
// when it carries one (refused, and never repeated).
std::string Nombre_Seguro(std::string_view uri);

// One parameter in text form; nothing is SQL NULL. A double that is not
// finite travels as NULL: the store holds no NaN or infinity.
class Valor {
public:
    Valor() = default;
    Valor(std::string_view t) : texto_(t) {}
    Valor(const std::string& t) : texto_(t) {}
    Valor(const char* t) : texto_(t) {}
    Valor(std::int64_t v);
    Valor(int v) : Valor(static_cast<std::int64_t>(v)) {}
    Valor(double v);
    Valor(std::optional<double> v);
    const std::optional<std::string>& Texto() const { return texto_; }

private:
    std::optional<std::string> texto_;
};

// A result; rows and columns counted from 0.
class Resultado {
public:
    explicit Resultado(pg_result* r = nullptr) : r_(r) {}
    ~Resultado();
    Resultado(Resultado&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    Resultado& operator=(Resultado&& o) noexcept;
    Resultado(const Resultado&) = delete;
    Resultado& operator=(const Resultado&) = delete;

    int Filas() const;
    bool Nulo(int fila, int col) const;
    std::string Texto(int fila, int col) const;
    // NULL or a text that is not a number reads as 0.
    std::int64_t Entero(int fila, int col) const;
    double Real(int fila, int col) const;
    // Rows an INSERT, UPDATE or DELETE touched.
    std::int64_t Cambios() const;

private:
    pg_result* r_;
};

class Conexion {
public:
    // Connects to the server `uri` names (a libpq URI or conninfo), waiting
    // at most Espera_Conexion_s for an answer; statements wait at most
    // `espera_ms` for a lock.
    explicit Conexion(std::string uri, int espera_ms = Espera_Bloqueo_ms);
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    Resultado Ejecuta(const char* sql, std::initializer_list<Valor> valores = {});
    // A statement prepared once under `nombre` and run by that name.
    void Prepara(const char* nombre, const char* sql, int n_valores);
    Resultado Ejecuta_Preparada(const char* nombre, std::initializer_list<Valor> valores);

    // BEGIN ... COMMIT around `f`, ROLLBACK when it throws.
    template <class F>
    void Transaccion(F&& f, const char* inicio = "BEGIN") {
        Ejecuta(inicio);
        try {
            f();
            Ejecuta("COMMIT");
        } catch (...) {
            Deshaz();
            throw;
        }
    }

    // "identifier" quoted for the server; the caller checks it first.
    std::string Cita_Identificador(std::string_view nombre);
    std::string Cita_Literal(std::string_view texto);

    // Whether the connection still stands (false once the server went away).
    bool Viva() const;
    // The role the server knows this connection by.
    std::string Usuario();

    [[noreturn]] void Falla(std::string_view mensaje) const;
    pg_conn* Nativa() { return c_; }
    const std::string& Uri() const { return uri_; }

private:
    Resultado Revisa(pg_result* r);
    void Deshaz() noexcept;
    std::string uri_;
    pg_conn* c_ = nullptr;
};

// The SQLSTATE of an "undefined table" error, for the store's check that a
// database was made by talvek-clase.
inline constexpr std::string_view Estado_Tabla_Inexistente = "42P01";

// Fallo_Base_Datos with the server's SQLSTATE kept.
class Fallo_Servidor : public Fallo_Base_Datos {
public:
    Fallo_Servidor(std::string_view uri, std::string_view mensaje, std::string estado)
        : Fallo_Base_Datos(uri, mensaje), estado_(std::move(estado)) {}
    const std::string& Estado() const { return estado_; }

private:
    std::string estado_;
};

}  // namespace talvek::pg
