// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/acciones.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "store/esquema.h"
#include "store/historia.h"

namespace talvek {

std::string Texto_Desde(const Filtro_Acciones& f) { return f.Desde ? Texto_Fecha(*f.Desde) : std::string(); }
std::string Texto_Hasta(const Filtro_Acciones& f) {
    return f.Hasta ? Texto_Fecha(*f.Hasta) : std::string("9999-99-99 99:99:99");
}

Clave_Accion Tope_Anteriores(const Filtro_Acciones& f, const std::optional<Clave_Accion>& antes_de) {
    // The newest row of the span is the one below (Hasta, any id); a key
    // past the span's end counts as its end.
    if (antes_de && antes_de->Fecha <= Texto_Hasta(f)) return *antes_de;
    return {Texto_Hasta(f), std::numeric_limits<std::int64_t>::max()};
}

Clave_Accion Tope_Posteriores(const Filtro_Acciones& f, const Clave_Accion& despues_de) {
    // The oldest row of the span is the one above (Desde, any id).
    if (despues_de.Fecha < Texto_Desde(f)) return {Texto_Desde(f), std::numeric_limits<std::int64_t>::min()};
    return despues_de;
}

namespace {

constexpr const char* Columnas =
    "SELECT id, fecha, tiempo_sim, ejercicio, ventana, nombre, antes, despues, boton, origen, alumno FROM acciones ";

Fila_Accion Lee_Accion(const bd::Sentencia& s) {
    Fila_Accion f;
    f.Clave.Id = s.Entero(0);
    f.Clave.Fecha = s.Texto(1);
    f.Fecha = Lee_Fecha(f.Clave.Fecha);
    Accion& a = f.Datos;
    a.Tiempo_Simulado = s.Real(2);
    a.Ejercicio = static_cast<int>(std::clamp<std::int64_t>(s.Entero(3), std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max()));
    a.Ventana = s.Texto(4);
    a.Nombre = s.Texto(5);
    if (!s.Nulo(6)) a.Antes = s.Real(6);
    if (!s.Nulo(7)) a.Despues = s.Real(7);
    a.Boton = s.Texto(8);
    a.Origen = Lee_Origen(s.Texto(9)).value_or(Origen_Accion::Alumno);
    a.Alumno = s.Texto(10);
    return f;
}

std::vector<Fila_Accion> Lee_Filas(bd::Sentencia& s, int n) {
    std::vector<Fila_Accion> filas;
    filas.reserve(static_cast<std::size_t>(std::clamp(n, 0, 4096)));
    while (s.Paso()) filas.push_back(Lee_Accion(s));
    s.Reinicia();
    return filas;
}

}  // namespace

// ---------------------------------------------------------------------------
// Writer

struct Diario_Acciones::Abierta {
    Abierta(const std::string& ruta, int espera_ms)
        : c(ruta, bd::Uso::Escritura, espera_ms),
          inserta(c,
                  "INSERT INTO acciones (fecha, tiempo_sim, ejercicio, ventana, nombre, antes, despues, boton, "
                  "origen, alumno, sesion, segmento, ciclo, valor) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
                  "?13, ?14)") {}
    bd::Conexion_Almacen c;
    bd::Sentencia inserta;
};

Diario_Acciones::Diario_Acciones(std::string ruta, Reloj& reloj, int espera_ms)
    : ruta_(std::move(ruta)), reloj_(reloj), espera_ms_(espera_ms) {}

Diario_Acciones::~Diario_Acciones() = default;

void Diario_Acciones::Abrir() {
    a_.reset();
    a_ = std::make_unique<Abierta>(ruta_, espera_ms_);
}

void Diario_Acciones::Anota(const Accion& a) {
    if (!a_) Abrir();
    a_->c.Comprueba_Archivo();
    bd::Sentencia& s = a_->inserta;
    s.Reinicia();  // no value of an earlier row stays bound
    s.Liga(1, Texto_Fecha(reloj_.Ahora()));
    s.Liga(2, std::isfinite(a.Tiempo_Simulado) ? a.Tiempo_Simulado : 0.0);
    s.Liga(3, static_cast<std::int64_t>(a.Ejercicio));
    s.Liga(4, a.Ventana);
    s.Liga(5, a.Nombre);
    // An unbound parameter is NULL: a missing value stays missing.
    if (a.Antes && std::isfinite(*a.Antes)) s.Liga(6, *a.Antes);
    if (a.Despues && std::isfinite(*a.Despues)) s.Liga(7, *a.Despues);
    s.Liga(8, a.Boton);
    s.Liga(9, Texto_Origen(a.Origen));
    s.Liga(10, a.Alumno);
    if (a.Sesion != 0) {
        s.Liga(11, a.Sesion).Liga(12, a.Segmento).Liga(13, a.Ciclo);
        if (a.Valor && std::isfinite(*a.Valor)) s.Liga(14, *a.Valor);
    }
    s.Ejecuta();  // autocommit: the row is committed when this returns
}

void Diario_Acciones::Cerrar() { a_.reset(); }

// ---------------------------------------------------------------------------
// Pages

namespace {
const std::string Sql_Anteriores = std::string(Columnas) +
                                   "WHERE (fecha, id) < (?1, ?2) AND fecha >= ?3 "
                                   "ORDER BY fecha DESC, id DESC LIMIT ?4";
const std::string Sql_Anteriores_Ej = std::string(Columnas) +
                                      "WHERE ejercicio = ?5 AND (fecha, id) < (?1, ?2) AND fecha >= ?3 "
                                      "ORDER BY fecha DESC, id DESC LIMIT ?4";
const std::string Sql_Posteriores = std::string(Columnas) +
                                    "WHERE (fecha, id) > (?1, ?2) AND fecha <= ?3 "
                                    "ORDER BY fecha, id LIMIT ?4";
const std::string Sql_Posteriores_Ej = std::string(Columnas) +
                                       "WHERE ejercicio = ?5 AND (fecha, id) > (?1, ?2) AND fecha <= ?3 "
                                       "ORDER BY fecha, id LIMIT ?4";
}  // namespace

struct Cursor_Acciones::Abierto {
    Abierto(const std::string& ruta, int espera_ms)
        : c(ruta, bd::Uso::Lectura_Migrada, espera_ms),
          anteriores(c, Sql_Anteriores.c_str()),
          anteriores_ej(c, Sql_Anteriores_Ej.c_str()),
          posteriores(c, Sql_Posteriores.c_str()),
          posteriores_ej(c, Sql_Posteriores_Ej.c_str()) {}
    bd::Conexion_Almacen c;
    bd::Sentencia anteriores, anteriores_ej, posteriores, posteriores_ej;
};

Cursor_Acciones::Cursor_Acciones(std::string ruta, int espera_ms) : a_(std::make_unique<Abierto>(ruta, espera_ms)) {}
Cursor_Acciones::~Cursor_Acciones() = default;

std::vector<Fila_Accion> Cursor_Acciones::Anteriores(const Filtro_Acciones& f,
                                                     const std::optional<Clave_Accion>& antes_de, int n) {
    if (n <= 0) return {};
    bd::Sentencia& s = f.Ejercicio ? a_->anteriores_ej : a_->anteriores;
    const Clave_Accion tope = Tope_Anteriores(f, antes_de);
    s.Liga(1, tope.Fecha).Liga(2, tope.Id);
    s.Liga(3, Texto_Desde(f)).Liga(4, static_cast<std::int64_t>(n));
    if (f.Ejercicio) s.Liga(5, static_cast<std::int64_t>(f.Ejercicio));
    return Lee_Filas(s, n);
}

std::vector<Fila_Accion> Cursor_Acciones::Posteriores(const Filtro_Acciones& f, const Clave_Accion& despues_de,
                                                      int n) {
    if (n <= 0) return {};
    bd::Sentencia& s = f.Ejercicio ? a_->posteriores_ej : a_->posteriores;
    const Clave_Accion tope = Tope_Posteriores(f, despues_de);
    s.Liga(1, tope.Fecha).Liga(2, tope.Id);
    s.Liga(3, Texto_Hasta(f)).Liga(4, static_cast<std::int64_t>(n));
    if (f.Ejercicio) s.Liga(5, static_cast<std::int64_t>(f.Ejercicio));
    auto filas = Lee_Filas(s, n);
    std::reverse(filas.begin(), filas.end());
    return filas;
}

// ---------------------------------------------------------------------------
// Export walk

struct Recorrido_Acciones::Abierto {
    Abierto(const std::string& ruta, const Filtro_Acciones& filtro, int espera_ms)
        : f(filtro),
          c(ruta, bd::Uso::Lectura_Migrada, espera_ms),
          filas(c, (std::string(Columnas) + (f.Ejercicio ? "WHERE ejercicio = ?3 AND fecha >= ?1 AND fecha <= ?2 "
                                                           "ORDER BY fecha, id"
                                                         : "WHERE fecha >= ?1 AND fecha <= ?2 ORDER BY fecha, id"))
                       .c_str()) {
        filas.Liga(1, Texto_Desde(f)).Liga(2, Texto_Hasta(f));
        if (f.Ejercicio) filas.Liga(3, static_cast<std::int64_t>(f.Ejercicio));
    }
    Filtro_Acciones f;
    bd::Conexion_Almacen c;
    bd::Sentencia filas;
    bool fin = false;
};

Recorrido_Acciones::Recorrido_Acciones(std::string ruta, const Filtro_Acciones& f, int espera_ms)
    : a_(std::make_unique<Abierto>(ruta, f, espera_ms)) {}

Recorrido_Acciones::~Recorrido_Acciones() = default;

bool Recorrido_Acciones::Siguiente(Fila_Accion& fila) {
    if (a_->fin) return false;
    if (!a_->filas.Paso()) {
        a_->fin = true;
        a_->filas.Reinicia();
        return false;
    }
    fila = Lee_Accion(a_->filas);
    return true;
}

std::int64_t Recorrido_Acciones::Total() {
    bd::Sentencia s(a_->c, a_->f.Ejercicio
                               ? "SELECT count(*) FROM acciones WHERE ejercicio = ?3 AND fecha >= ?1 AND fecha <= ?2"
                               : "SELECT count(*) FROM acciones WHERE fecha >= ?1 AND fecha <= ?2");
    s.Liga(1, Texto_Desde(a_->f)).Liga(2, Texto_Hasta(a_->f));
    if (a_->f.Ejercicio) s.Liga(3, static_cast<std::int64_t>(a_->f.Ejercicio));
    const std::int64_t n = s.Paso() ? s.Entero(0) : 0;
    s.Reinicia();
    return n;
}

}  // namespace talvek
