// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/pg.h"

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

namespace talvek::pg {

namespace {

// libpq's messages end with a newline; a message box wants none.
std::string Limpio(const char* m) {
    std::string t = m ? m : "";
    // Several lines (a hint on a line of its own) read as one.
    for (std::size_t p = t.find("\n\t"); p != std::string::npos; p = t.find("\n\t", p)) t.replace(p, 2, " ");
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
    return t;
}

// Whether libpq reads `uri` (nullopt when it cannot, with its message in
// `error`), and whether it carries a password.
std::optional<bool> Lleva_Clave(std::string_view uri, std::string* error = nullptr) {
    const std::string texto(uri);
    char* e = nullptr;
    PQconninfoOption* opciones = PQconninfoParse(texto.c_str(), &e);
    if (!opciones) {
        if (error) *error = e ? Limpio(e) : std::string("no se puede leer");
        PQfreemem(e);
        return std::nullopt;
    }
    bool clave = false;
    for (PQconninfoOption* o = opciones; o->keyword; ++o) {
        if (std::string_view(o->keyword) == "password" && o->val && *o->val) clave = true;
    }
    PQconninfoFree(opciones);
    return clave;
}

}  // namespace

std::string Problema_Uri(std::string_view uri) {
    if (uri.empty()) return "no nombra ningún servidor";
    std::string error;
    const std::optional<bool> clave = Lleva_Clave(uri, &error);
    if (!clave) return "la URI del servidor no se puede leer (" + error + ")";
    if (*clave) {
        return "la URI lleva una contraseña: póngala en ~/.pgpass (o en el archivo que nombre PGPASSFILE), "
               "nunca en la URI";
    }
    return {};
}

std::string Nombre_Seguro(std::string_view uri) {
    return Lleva_Clave(uri).value_or(false) ? std::string("(URI con contraseña)") : std::string(uri);
}

Valor::Valor(std::int64_t v) {
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    texto_ = std::string(b, r.ptr);
}

Valor::Valor(double v) {
    if (!std::isfinite(v)) return;
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);  // shortest text that reads back exactly
    texto_ = std::string(b, r.ptr);
}

Valor::Valor(std::optional<double> v) : Valor() {
    if (v) *this = Valor(*v);
}

Resultado::~Resultado() { PQclear(r_); }

Resultado& Resultado::operator=(Resultado&& o) noexcept {
    if (this != &o) {
        PQclear(r_);
        r_ = o.r_;
        o.r_ = nullptr;
    }
    return *this;
}

int Resultado::Filas() const { return r_ ? PQntuples(r_) : 0; }

bool Resultado::Nulo(int fila, int col) const { return !r_ || PQgetisnull(r_, fila, col); }

std::string Resultado::Texto(int fila, int col) const {
    if (Nulo(fila, col)) return {};
    return std::string(PQgetvalue(r_, fila, col), static_cast<std::size_t>(PQgetlength(r_, fila, col)));
}

std::int64_t Resultado::Entero(int fila, int col) const {
    if (Nulo(fila, col)) return 0;
    const char* t = PQgetvalue(r_, fila, col);
    const char* fin = t + PQgetlength(r_, fila, col);
    std::int64_t v = 0;
    const auto r = std::from_chars(t, fin, v);
    return r.ec == std::errc() && r.ptr == fin ? v : 0;
}

double Resultado::Real(int fila, int col) const {
    if (Nulo(fila, col)) return 0;
    const char* t = PQgetvalue(r_, fila, col);
    const char* fin = t + PQgetlength(r_, fila, col);
    double v = 0;
    const auto r = std::from_chars(t, fin, v);
    // "NaN" and "Infinity" do not read: the store never hands them on.
    return r.ec == std::errc() && r.ptr == fin && std::isfinite(v) ? v : 0;
}

std::int64_t Resultado::Cambios() const {
    if (!r_) return 0;
    const char* t = PQcmdTuples(r_);
    std::int64_t v = 0;
    std::from_chars(t, t + std::char_traits<char>::length(t), v);
    return v;
}

Conexion::Conexion(std::string uri, int espera_ms) : uri_(std::move(uri)) {
    if (const std::string p = Problema_Uri(uri_); !p.empty()) throw Fallo_Base_Datos(Nombre_Seguro(uri_), p);
    // Ours first: what the URI itself says comes later and wins.
    const std::string espera = std::to_string(Espera_Conexion_s);
    const char* claves[] = {"connect_timeout", "client_encoding", "application_name", "keepalives_idle",
                            "keepalives_interval", "keepalives_count", "tcp_user_timeout", "dbname", nullptr};
    const char* valores[] = {espera.c_str(), "UTF8", "talvek", "10", "5", "3", "15000", uri_.c_str(), nullptr};
    c_ = PQconnectdbParams(claves, valores, 1);
    if (!c_) throw Fallo_Base_Datos(uri_, "no hay memoria para la conexión con el servidor de la clase");
    if (PQstatus(c_) != CONNECTION_OK) {
        const std::string m = Limpio(PQerrorMessage(c_));
        PQfinish(c_);
        c_ = nullptr;
        throw Fallo_Base_Datos(uri_, "no se puede conectar con el servidor de la clase (" + m + ")");
    }
    // The server's notices ("already a member", "does not exist, skipping")
    // are not for the user.
    PQsetNoticeProcessor(c_, [](void*, const char*) {}, nullptr);
    Ejecuta("SELECT set_config('lock_timeout', $1, false)", {std::to_string(espera_ms < 0 ? 0 : espera_ms)});
}

Conexion::~Conexion() { PQfinish(c_); }

void Conexion::Falla(std::string_view mensaje) const { throw Fallo_Base_Datos(uri_, mensaje); }

bool Conexion::Viva() const { return c_ && PQstatus(c_) == CONNECTION_OK; }

std::string Conexion::Usuario() { return Ejecuta("SELECT current_user").Texto(0, 0); }

Resultado Conexion::Revisa(pg_result* r) {
    Resultado res(r);
    const ExecStatusType e = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (e == PGRES_COMMAND_OK || e == PGRES_TUPLES_OK) return res;
    if (!Viva()) {
        throw Fallo_Base_Datos(uri_, "se perdió la conexión con el servidor de la clase (" +
                                         Limpio(PQerrorMessage(c_)) + ")");
    }
    const char* estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    throw Fallo_Servidor(uri_, Limpio(r ? PQresultErrorMessage(r) : PQerrorMessage(c_)), estado ? estado : "");
}

namespace {
struct Parametros {
    explicit Parametros(std::initializer_list<Valor> v) {
        for (const Valor& x : v) punteros.push_back(x.Texto() ? x.Texto()->c_str() : nullptr);
    }
    int N() const { return static_cast<int>(punteros.size()); }
    const char* const* Datos() const { return punteros.empty() ? nullptr : punteros.data(); }
    std::vector<const char*> punteros;
};
}  // namespace

Resultado Conexion::Ejecuta(const char* sql, std::initializer_list<Valor> valores) {
    const Parametros p(valores);
    return Revisa(PQexecParams(c_, sql, p.N(), nullptr, p.Datos(), nullptr, nullptr, 0));
}

void Conexion::Prepara(const char* nombre, const char* sql, int n_valores) {
    Revisa(PQprepare(c_, nombre, sql, n_valores, nullptr));
}

Resultado Conexion::Ejecuta_Preparada(const char* nombre, std::initializer_list<Valor> valores) {
    const Parametros p(valores);
    return Revisa(PQexecPrepared(c_, nombre, p.N(), p.Datos(), nullptr, nullptr, 0));
}

std::string Conexion::Cita_Identificador(std::string_view nombre) {
    const std::unique_ptr<char, decltype(&PQfreemem)> q(PQescapeIdentifier(c_, nombre.data(), nombre.size()),
                                                         &PQfreemem);
    if (!q) Falla("nombre no válido (" + Limpio(PQerrorMessage(c_)) + ")");
    return q.get();
}

std::string Conexion::Cita_Literal(std::string_view texto) {
    const std::unique_ptr<char, decltype(&PQfreemem)> q(PQescapeLiteral(c_, texto.data(), texto.size()), &PQfreemem);
    if (!q) Falla("texto no válido (" + Limpio(PQerrorMessage(c_)) + ")");
    return q.get();
}

void Conexion::Deshaz() noexcept {
    if (!Viva()) return;
    PQclear(PQexec(c_, "ROLLBACK"));
}

}  // namespace talvek::pg
