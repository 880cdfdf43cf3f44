// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/grabaciones.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "store/almacen_sqlite.h"
#include "store/esquema.h"
#include "store/historia.h"

namespace talvek {

// Each name is followed by a newline, so {"a", "b"} becomes "a\nb\n" and an empty list becomes an
// empty text; Lee_Sondas turns that back into the same list.
std::string Texto_Sondas(const std::vector<std::string>& sondas) {
    std::string t;
    for (const auto& s : sondas) t.append(s).append(1, '\n');
    return t;
}

// Splits at each newline. A final newline adds no empty name, because the loop stops once the text
// is used up: "a\nb\n" gives "a", "b", while "a\n\nb" gives "a", "", "b". A last piece without a
// newline runs to the end of the text.
std::vector<std::string> Lee_Sondas(std::string_view texto) {
    std::vector<std::string> v;
    while (!texto.empty()) {
        const auto fin = texto.find('\n');
        v.emplace_back(texto.substr(0, fin));
        if (fin == std::string_view::npos) break;
        texto.remove_prefix(fin + 1);
    }
    return v;
}

namespace {

// The stored exercise is clamped to 0..1000 before narrowing to int, so a stored -5 reads as 0 and
// 2^40 reads as 1000 instead of wrapping.
int Ejercicio_De(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, 1000)); }

// Lee_Sesion reads these columns by position: 0 to 6 from the row, 7 the session's segment count,
// 8 its action count. The trailing space lets a WHERE clause be appended.
constexpr const char* Columnas_Sesion =
    "SELECT s.id, s.ejercicio, s.alumno, s.abierta, s.cerrada, s.semilla, s.sondas, "
    "(SELECT count(*) FROM segmentos g WHERE g.sesion = s.id), "
    "(SELECT count(*) FROM acciones a WHERE a.sesion = s.id) FROM sesiones s ";

// The closed time and the seed stay unset when their columns are NULL. The seed is stored as a
// signed 64-bit integer and cast back to unsigned, so a seed above INT64_MAX round-trips through
// its bit pattern.
Sesion_Grabada Lee_Sesion(const bd::Sentencia& s) {
    Sesion_Grabada r;
    r.Id = s.Entero(0);
    r.Ejercicio = Ejercicio_De(s.Entero(1));
    r.Alumno = s.Texto(2);
    r.Abierta = Lee_Fecha(s.Texto(3));
    if (!s.Nulo(4)) r.Cerrada = Lee_Fecha(s.Texto(4));
    if (!s.Nulo(5)) r.Semilla = static_cast<std::uint64_t>(s.Entero(5));
    r.Sondas = Lee_Sondas(s.Texto(6));
    r.Segmentos = s.Entero(7);
    r.Acciones = s.Entero(8);
    return r;
}

}  // namespace

// Each call opens its own write connection. The new row gets the clock's time as its open time and
// no closed time, and its rowid comes from that same connection.
std::int64_t Sesiones_Sqlite::Abre_Grabada(int ejercicio, std::string_view alumno, std::uint64_t semilla,
                                           const std::vector<std::string>& sondas, Reloj& reloj) {
    bd::Conexion_Almacen c(ruta_, bd::Uso::Escritura, espera_ms_);
    bd::Sentencia s(c, "INSERT INTO sesiones (ejercicio, alumno, abierta, semilla, sondas) VALUES (?1, ?2, ?3, ?4, ?5)");
    // An empty view may have no characters at all, which would bind NULL.
    const std::string nombre(alumno);
    s.Liga(1, static_cast<std::int64_t>(ejercicio)).Liga(2, nombre).Liga(3, Texto_Fecha(reloj.Ahora()));
    s.Liga(4, static_cast<std::int64_t>(semilla)).Liga(5, Texto_Sondas(sondas));
    s.Ejecuta();
    return c.Ultimo_Id();
}

void Sesiones_Sqlite::Segmento(std::int64_t sesion, std::int64_t numero, std::string_view situacion) {
    bd::Conexion_Almacen c(ruta_, bd::Uso::Escritura, espera_ms_);
    bd::Sentencia s(c, "INSERT INTO segmentos (sesion, numero, situacion) VALUES (?1, ?2, ?3)");
    s.Liga(1, sesion).Liga(2, numero).Liga(3, situacion).Ejecuta();
}

// Cambios() != 1 means no row matched, for example a segment never started with Segmento or the
// wrong session. That case is reported as a store failure with this English reason.
void Sesiones_Sqlite::Fin_Segmento(std::int64_t sesion, std::int64_t numero, std::int64_t ciclos) {
    bd::Conexion_Almacen c(ruta_, bd::Uso::Escritura, espera_ms_);
    bd::Sentencia s(c, "UPDATE segmentos SET ciclos_fin = ?3 WHERE sesion = ?1 AND numero = ?2");
    s.Liga(1, sesion).Liga(2, numero).Liga(3, ciclos).Ejecuta();
    if (c.Cambios() != 1) c.Falla("no segment " + std::to_string(numero) + " of session " + std::to_string(sesion));
}

// Ejercicio 0 and an empty Alumno match any exercise and any trainee. A negative n is bound as 0,
// which returns no rows. Because dates are stored as fixed-width text, the open start ("") sorts
// before every date and the open end sorts after every date. Rows come newest first, with ties
// broken by the higher id.
std::vector<Sesion_Grabada> Sesiones_Sqlite::Lista(const Filtro_Sesiones& f, int n) {
    bd::Conexion_Almacen c(ruta_, bd::Uso::Lectura_Migrada, espera_ms_);
    // Every filter is a bound value; an open end matches everything.
    const std::string sql = std::string(Columnas_Sesion) +
                            "WHERE (?1 = 0 OR s.ejercicio = ?1) AND (?2 = '' OR s.alumno = ?2) AND s.abierta >= ?3 "
                            "AND s.abierta <= ?4 ORDER BY s.abierta DESC, s.id DESC LIMIT ?5";
    bd::Sentencia s(c, sql.c_str());
    s.Liga(1, static_cast<std::int64_t>(f.Ejercicio)).Liga(2, f.Alumno);
    s.Liga(3, f.Desde ? Texto_Fecha(*f.Desde) : std::string());
    s.Liga(4, f.Hasta ? Texto_Fecha(*f.Hasta) : std::string("9999-99-99 99:99:99"));
    s.Liga(5, static_cast<std::int64_t>(std::max(n, 0)));
    std::vector<Sesion_Grabada> v;
    while (s.Paso()) v.push_back(Lee_Sesion(s));
    // Resetting after the last row releases the statement's read before the connection closes.
    s.Reinicia();
    return v;
}

// Returns nothing when no session has this id. Otherwise it returns the session, its segments by
// number, and its actions and task results in insertion (id) order.
std::optional<Grabacion> Sesiones_Sqlite::Carga(std::int64_t id) {
    bd::Conexion_Almacen c(ruta_, bd::Uso::Lectura_Migrada, espera_ms_);
    // One read transaction: the three selections see the same file.
    c.Ejecuta("BEGIN");
    Grabacion g;
    try {
        {
            const std::string sql = std::string(Columnas_Sesion) + "WHERE s.id = ?1";
            bd::Sentencia s(c, sql.c_str());
            s.Liga(1, id);
            // Before returning nothing, the statement is reset and the read transaction committed,
            // so no transaction stays open on the connection.
            if (!s.Paso()) {
                s.Reinicia();
                c.Ejecuta("COMMIT");
                return std::nullopt;
            }
            g.Datos = Lee_Sesion(s);
            s.Reinicia();
        }
        {
            bd::Sentencia s(c, "SELECT numero, situacion, ciclos_fin FROM segmentos WHERE sesion = ?1 ORDER BY numero");
            s.Liga(1, id);
            while (s.Paso()) {
                Segmento_Grabado x;
                x.Numero = s.Entero(0);
                x.Situacion = s.Texto(1);
                // ciclos_fin stays NULL until Fin_Segmento records the segment's end.
                if (!s.Nulo(2)) x.Ciclos_Fin = s.Entero(2);
                g.Segmentos.push_back(std::move(x));
            }
            s.Reinicia();
        }
        {
            bd::Sentencia s(c,
                            "SELECT tiempo_sim, ejercicio, ventana, nombre, antes, despues, boton, origen, alumno, "
                            "segmento, ciclo, valor FROM acciones WHERE sesion = ?1 ORDER BY id");
            s.Liga(1, id);
            while (s.Paso()) {
                Accion a;
                a.Tiempo_Simulado = s.Real(0);
                a.Ejercicio = Ejercicio_De(s.Entero(1));
                a.Ventana = s.Texto(2);
                a.Nombre = s.Texto(3);
                if (!s.Nulo(4)) a.Antes = s.Real(4);
                if (!s.Nulo(5)) a.Despues = s.Real(5);
                a.Boton = s.Texto(6);
                // An origin text that Lee_Origen cannot read is taken as the trainee's.
                a.Origen = Lee_Origen(s.Texto(7)).value_or(Origen_Accion::Alumno);
                a.Alumno = s.Texto(8);
                // The session is not a selected column; it is filled from the id that was asked
                // for.
                a.Sesion = id;
                a.Segmento = s.Entero(9);
                a.Ciclo = s.Entero(10);
                if (!s.Nulo(11)) a.Valor = s.Real(11);
                g.Acciones.push_back(std::move(a));
            }
            s.Reinicia();
        }
        {
            bd::Sentencia s(c,
                            "SELECT archivo, coalesce(segmento, 0), puntuacion FROM resultados_tareas WHERE sesion = ?1 "
                            "ORDER BY id");
            s.Liga(1, id);
            while (s.Paso()) g.Tareas.push_back({s.Texto(0), s.Entero(1), s.Real(2)});
            s.Reinicia();
        }
        c.Ejecuta("COMMIT");
    } catch (...) {
        // A failing ROLLBACK is swallowed so that the original exception, not the rollback's, is
        // rethrown.
        try {
            c.Ejecuta("ROLLBACK");
        } catch (const Fallo_Base_Datos&) {
        }
        throw;
    }
    return g;
}

}  // namespace talvek
