// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/almacen_pg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "store/acciones.h"
#include "store/cursor_historia.h"
#include "store/esquema_pg.h"
#include "store/historia.h"

namespace talvek {

// Reuses the connection while it is alive; otherwise it drops it and builds a new one. The version
// check runs before the new connection is stored, so if the check throws, c_ stays empty and the
// next call tries again. When *nueva comes back true, the caller must prepare its statements
// again, because they belong to the old connection.
pg::Conexion& Enlace_Pg::Abre(bool* nueva) {
    if (nueva) *nueva = false;
    if (c_ && c_->Viva()) return *c_;
    c_.reset();
    auto c = std::make_unique<pg::Conexion>(uri_, espera_ms_);
    pg::Comprueba_Version(*c);
    c_ = std::move(c);
    if (nueva) *nueva = true;
    return *c_;
}

namespace {

// The walks read this many rows at a time, each page one index seek.
constexpr int Filas_Pagina = 512;
// All nines, so when compared as text it comes after any date written in the same shape. It serves
// as the upper bound when no 'hasta' is given.
constexpr const char* Fecha_Maxima = "9999-99-99 99:99:99";

// Narrows a 64-bit column to int by clamping instead of wrapping; for example 2^40 becomes
// INT_MAX.
int Entero_Acotado(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// ---------------------------------------------------------------------------
// History

class Historia_Pg final : public Escritor_Historia {
public:
    // Opens no connection until first use; Enlazada connects on demand.
    Historia_Pg(const std::string& uri, Reloj& reloj, int espera_ms) : enlace_(uri, espera_ms), reloj_(reloj) {}

    // Closing first forces a new connection, so the insert statement is prepared again on it. The
    // result tells whether any row visible to this role already exists.
    bool Abrir_Historia() override {
        enlace_.Cierra();
        pg::Conexion& c = Enlazada();
        abierta_ = true;
        // A trainee sees only the trainee's own rows.
        return c.Ejecuta("SELECT EXISTS (SELECT 1 FROM datos)").Texto(0, 0) == "t";
    }
    // A trainee's role deletes only the trainee's own rows.
    void Nueva_Historia() override {
        // Does nothing unless the history is open.
        if (abierta_) Enlazada().Ejecuta("DELETE FROM datos");
    }
    void Pon_Autor(int ejercicio, std::string) override { ejercicio_ = ejercicio; }
    bool Anota(const std::array<double, 4>& valores) override {
        // Rows before opening or after closing are dropped and reported with false.
        if (!abierta_) return false;
        Enlazada().Ejecuta_Preparada("inserta_historia", {Texto_Fecha(reloj_.Ahora()), valores[0], valores[1],
                                                         valores[2], valores[3], ejercicio_});
        return true;
    }
    void Cerrar_Historia() override {
        abierta_ = false;
        enlace_.Cierra();
    }
    bool Abierta() const override { return abierta_; }

private:
    // Every path to the server goes through here, so any reconnection by Enlace_Pg::Abre gets
    // inserta_historia prepared again before it is used.
    pg::Conexion& Enlazada() {
        bool nueva = false;
        pg::Conexion& c = enlace_.Abre(&nueva);
        if (nueva) {
            c.Prepara("inserta_historia",
                      "INSERT INTO datos (fecha, valor1, valor2, valor3, valor4, ejercicio) "
                      "VALUES ($1, $2, $3, $4, $5, $6)",
                      6);
        }
        return c;
    }
    Enlace_Pg enlace_;
    Reloj& reloj_;
    int ejercicio_ = 0;
    bool abierta_ = false;
};

// Expects the date at column col and the four values in the next four columns; the id column is
// read by the caller.
void Lee_Valores(const pg::Resultado& r, int fila, int col, Fila_Historia& f) {
    f.Fecha = Lee_Fecha(r.Texto(fila, col));
    for (int k = 0; k < 4; ++k) f.Valor[static_cast<std::size_t>(k)] = r.Real(fila, col + 1 + k);
}

class Cursor_Historia_Pg final : public Cursor_Por_Clave {
public:
    // Connects at construction, so a server that cannot be reached shows up when the cursor is
    // made rather than at the first search.
    Cursor_Historia_Pg(const std::string& uri, int espera_ms) : enlace_(uri, espera_ms) {
        enlace_.Abre();
        Coloca();
    }

private:
    // Ultima takes the highest id; Anterior takes the greatest id below a; any other request takes
    // the smallest id in (a, b]. It returns false with clave and fila untouched when no row
    // matches.
    bool Busca(Busqueda que, std::int64_t a, std::int64_t b, std::int64_t& clave, Fila_Historia& fila) override {
#define TALVEK_FILA "SELECT id, fecha, valor1, valor2, valor3, valor4 FROM datos "
        pg::Conexion& c = enlace_.Abre();
        const pg::Resultado r =
            que == Busqueda::Ultima     ? c.Ejecuta(TALVEK_FILA "ORDER BY id DESC LIMIT 1")
            : que == Busqueda::Anterior ? c.Ejecuta(TALVEK_FILA "WHERE id < $1 ORDER BY id DESC LIMIT 1", {a})
                                        : c.Ejecuta(TALVEK_FILA "WHERE id > $1 AND id <= $2 ORDER BY id LIMIT 1", {a, b});
#undef TALVEK_FILA
        if (r.Filas() == 0) return false;
        clave = r.Entero(0, 0);
        Lee_Valores(r, 0, 1, fila);
        return true;
    }
    Enlace_Pg enlace_;
};

class Recorrido_Historia_Pg final : public Recorrido<Fila_Historia> {
public:
    Recorrido_Historia_Pg(const std::string& uri, std::optional<Fecha_Hora> d, std::optional<Fecha_Hora> h,
                          int espera_ms)
        : enlace_(uri, espera_ms),
          desde_(d ? Texto_Fecha(*d) : std::string()),
          hasta_(h ? Texto_Fecha(*h) : std::string(Fecha_Maxima)) {
        enlace_.Abre();
    }
    // Keyset paging by id: each page asks for ids above the last one returned, so rows added
    // during the walk past that point still show up. A short page sets fin_: with 1000 rows in
    // range, the first page is full at 512, the second holds 488 and ends the walk without a third
    // query. With exactly 512 rows, one more query returns nothing.
    bool Siguiente(Fila_Historia& fila) override {
        if (i_ >= pagina_.Filas()) {
            if (fin_) return false;
            pagina_ = enlace_.Abre().Ejecuta(
                "SELECT id, fecha, valor1, valor2, valor3, valor4 FROM datos "
                "WHERE id > $1 AND fecha >= $2 AND fecha <= $3 ORDER BY id LIMIT $4",
                {ultima_, desde_, hasta_, Filas_Pagina});
            i_ = 0;
            fin_ = pagina_.Filas() < Filas_Pagina;
            if (pagina_.Filas() == 0) return false;
        }
        ultima_ = pagina_.Entero(i_, 0);
        Lee_Valores(pagina_, i_, 1, fila);
        ++i_;
        return true;
    }
    // Counts by date only, whatever the walk has already read.
    std::int64_t Total() override {
        return enlace_.Abre()
            .Ejecuta("SELECT count(*) FROM datos WHERE fecha >= $1 AND fecha <= $2", {desde_, hasta_})
            .Entero(0, 0);
    }

private:
    Enlace_Pg enlace_;
    std::string desde_, hasta_;
    // Starts below any id, so the first page begins at the smallest id in range.
    std::int64_t ultima_ = std::numeric_limits<std::int64_t>::min();
    pg::Resultado pagina_;
    int i_ = 0;
    bool fin_ = false;
};

// ---------------------------------------------------------------------------
// Action log

#define TALVEK_COLUMNAS \
    "SELECT id, fecha, tiempo_sim, ejercicio, ventana, nombre, antes, despues, boton, origen, alumno FROM acciones "

// Clave.Fecha keeps the raw text so the next page's (fecha, id) bound matches the stored value
// exactly. Antes and Despues stay unset when NULL, and an origin text that Lee_Origen does not
// know reads as Alumno.
Fila_Accion Lee_Accion(const pg::Resultado& r, int i) {
    Fila_Accion f;
    f.Clave.Id = r.Entero(i, 0);
    f.Clave.Fecha = r.Texto(i, 1);
    f.Fecha = Lee_Fecha(f.Clave.Fecha);
    Accion& a = f.Datos;
    a.Tiempo_Simulado = r.Real(i, 2);
    a.Ejercicio = Entero_Acotado(r.Entero(i, 3));
    a.Ventana = r.Texto(i, 4);
    a.Nombre = r.Texto(i, 5);
    if (!r.Nulo(i, 6)) a.Antes = r.Real(i, 6);
    if (!r.Nulo(i, 7)) a.Despues = r.Real(i, 7);
    a.Boton = r.Texto(i, 8);
    a.Origen = Lee_Origen(r.Texto(i, 9)).value_or(Origen_Accion::Alumno);
    a.Alumno = r.Texto(i, 10);
    return f;
}

class Diario_Pg final : public Escritor_Acciones {
public:
    Diario_Pg(const std::string& uri, Reloj& reloj, int espera_ms) : enlace_(uri, espera_ms), reloj_(reloj) {}
    // Prepares the insert on each new connection. A non-finite simulated time is stored as 0.0.
    // The alumno column is not sent.
    void Anota(const Accion& a) override {
        bool nueva = false;
        pg::Conexion& c = enlace_.Abre(&nueva);
        if (nueva) {
            c.Prepara("inserta_accion",
                      "INSERT INTO acciones (fecha, tiempo_sim, ejercicio, ventana, nombre, antes, despues, boton, "
                      "origen) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                      9);
        }
        c.Ejecuta_Preparada("inserta_accion",
                            {Texto_Fecha(reloj_.Ahora()), std::isfinite(a.Tiempo_Simulado) ? a.Tiempo_Simulado : 0.0,
                             a.Ejercicio, a.Ventana, a.Nombre, a.Antes, a.Despues, a.Boton,
                             Texto_Origen(a.Origen)});
    }
    void Cerrar() override { enlace_.Cierra(); }

private:
    Enlace_Pg enlace_;
    Reloj& reloj_;
};

std::vector<Fila_Accion> Lee_Acciones(const pg::Resultado& r) {
    std::vector<Fila_Accion> v;
    v.reserve(static_cast<std::size_t>(r.Filas()));
    for (int i = 0; i < r.Filas(); ++i) v.push_back(Lee_Accion(r, i));
    return v;
}

class Cursor_Acciones_Pg final : public Lector_Acciones {
public:
    Cursor_Acciones_Pg(const std::string& uri, int espera_ms) : enlace_(uri, espera_ms) { enlace_.Abre(); }

    // Gives up to n rows strictly before the bound in (fecha, id) order, newest first, no older
    // than the filter's start, and only from the filter's exercise when that is nonzero. A
    // non-positive n gives nothing without a query.
    std::vector<Fila_Accion> Anteriores(const Filtro_Acciones& f, const std::optional<Clave_Accion>& antes_de,
                                        int n) override {
        if (n <= 0) return {};
        const Clave_Accion t = Tope_Anteriores(f, antes_de);
        pg::Conexion& c = enlace_.Abre();
        return Lee_Acciones(
            f.Ejercicio ? c.Ejecuta(TALVEK_COLUMNAS "WHERE ejercicio = $5 AND (fecha, id) < ($1, $2) AND fecha >= $3 "
                                                    "ORDER BY fecha DESC, id DESC LIMIT $4",
                                    {t.Fecha, t.Id, Texto_Desde(f), n, f.Ejercicio})
                        : c.Ejecuta(TALVEK_COLUMNAS "WHERE (fecha, id) < ($1, $2) AND fecha >= $3 "
                                                    "ORDER BY fecha DESC, id DESC LIMIT $4",
                                    {t.Fecha, t.Id, Texto_Desde(f), n}));
    }
    // The ascending query picks the n rows nearest after the bound; reversing them gives newest
    // first, as Anteriores does. Example: rows 5, 6, 7, 8 follow the bound and n is 2, so the
    // query yields 5, 6 and the call returns 6, 5.
    std::vector<Fila_Accion> Posteriores(const Filtro_Acciones& f, const Clave_Accion& despues_de, int n) override {
        if (n <= 0) return {};
        const Clave_Accion t = Tope_Posteriores(f, despues_de);
        pg::Conexion& c = enlace_.Abre();
        auto v = Lee_Acciones(
            f.Ejercicio ? c.Ejecuta(TALVEK_COLUMNAS "WHERE ejercicio = $5 AND (fecha, id) > ($1, $2) AND fecha <= $3 "
                                                    "ORDER BY fecha, id LIMIT $4",
                                    {t.Fecha, t.Id, Texto_Hasta(f), n, f.Ejercicio})
                        : c.Ejecuta(TALVEK_COLUMNAS "WHERE (fecha, id) > ($1, $2) AND fecha <= $3 "
                                                    "ORDER BY fecha, id LIMIT $4",
                                    {t.Fecha, t.Id, Texto_Hasta(f), n}));
        std::reverse(v.begin(), v.end());
        return v;
    }

private:
    Enlace_Pg enlace_;
};

class Recorrido_Acciones_Pg final : public Recorrido<Fila_Accion> {
public:
    // The initial bound is (the filter's start, lowest id), so rows dated exactly at the start are
    // included.
    Recorrido_Acciones_Pg(const std::string& uri, const Filtro_Acciones& f, int espera_ms)
        : enlace_(uri, espera_ms), f_(f), tope_{Texto_Desde(f), std::numeric_limits<std::int64_t>::min()} {
        enlace_.Abre();
    }
    // Same paging as the history walk, but keyed on (fecha, id), with the bound moving to each
    // returned row's key. A nonzero exercise in the filter adds the ejercicio condition.
    bool Siguiente(Fila_Accion& fila) override {
        if (i_ >= pagina_.Filas()) {
            if (fin_) return false;
            pg::Conexion& c = enlace_.Abre();
            pagina_ = f_.Ejercicio
                          ? c.Ejecuta(TALVEK_COLUMNAS "WHERE ejercicio = $5 AND (fecha, id) > ($1, $2) AND fecha <= $3 "
                                                      "ORDER BY fecha, id LIMIT $4",
                                      {tope_.Fecha, tope_.Id, Texto_Hasta(f_), Filas_Pagina, f_.Ejercicio})
                          : c.Ejecuta(TALVEK_COLUMNAS "WHERE (fecha, id) > ($1, $2) AND fecha <= $3 "
                                                      "ORDER BY fecha, id LIMIT $4",
                                      {tope_.Fecha, tope_.Id, Texto_Hasta(f_), Filas_Pagina});
            i_ = 0;
            fin_ = pagina_.Filas() < Filas_Pagina;
            if (pagina_.Filas() == 0) return false;
        }
        fila = Lee_Accion(pagina_, i_++);
        tope_ = fila.Clave;
        return true;
    }
    // Counts with the same date and exercise filter as the walk, without the paging bound.
    std::int64_t Total() override {
        pg::Conexion& c = enlace_.Abre();
        const pg::Resultado r =
            f_.Ejercicio ? c.Ejecuta("SELECT count(*) FROM acciones WHERE ejercicio = $3 AND fecha >= $1 AND fecha <= $2",
                                     {Texto_Desde(f_), Texto_Hasta(f_), f_.Ejercicio})
                         : c.Ejecuta("SELECT count(*) FROM acciones WHERE fecha >= $1 AND fecha <= $2",
                                     {Texto_Desde(f_), Texto_Hasta(f_)});
        return r.Entero(0, 0);
    }

private:
    Enlace_Pg enlace_;
    Filtro_Acciones f_;
    Clave_Accion tope_;
    pg::Resultado pagina_;
    int i_ = 0;
    bool fin_ = false;
};

#undef TALVEK_COLUMNAS

// ---------------------------------------------------------------------------
// Results, passwords, sessions

class Resultados_Pg final : public Almacen_Resultados {
public:
    Resultados_Pg(const std::string& uri, int espera_ms) : enlace_(uri, espera_ms) {}
    // Non-finite seconds or scores are stored as 0.0.
    void Guarda(const Registro_Tarea& r) override {
        const auto finito = [](double v) { return std::isfinite(v) ? v : 0.0; };
        enlace_.Abre().Ejecuta(
            "INSERT INTO resultados_tareas (ejercicio, titulo, archivo, inicio, fin, segundos, puntuacion, informe) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
            {r.Ejercicio, r.Titulo, r.Archivo, Texto_Fecha(r.Inicio), Texto_Fecha(r.Fin), finito(r.Segundos),
             finito(r.Puntuacion), r.Informe});
    }
    // Newest start first, with ties broken by id. A negative n becomes LIMIT 0, so no rows.
    std::vector<Registro_Tarea> Lista(int n) override {
        const pg::Resultado f = enlace_.Abre().Ejecuta(
            "SELECT alumno, ejercicio, titulo, archivo, inicio, fin, segundos, puntuacion, informe "
            "FROM resultados_tareas ORDER BY inicio DESC, id DESC LIMIT $1",
            {std::max(n, 0)});
        return Registros_Tarea_Pg(f);
    }

private:
    Enlace_Pg enlace_;
};

class Claves_Pg final : public Almacen_Claves {
public:
    Claves_Pg(const std::string& uri, int espera_ms) : enlace_(uri, espera_ms) {}
    // One query reads the first row by id of each table. A NULL means the table has no row, or
    // that row's clave is NULL; each case is passed to Falla.
    Claves Carga() override {
        pg::Conexion& c = enlace_.Abre();
        const pg::Resultado r = c.Ejecuta(
            "SELECT (SELECT clave FROM codes ORDER BY id LIMIT 1), "
            "(SELECT clave FROM clave_maestra ORDER BY id LIMIT 1)");
        if (r.Nulo(0, 0)) c.Falla("the table codes holds no record");
        if (r.Nulo(0, 1)) c.Falla("the table clave_maestra holds no record");
        return {r.Texto(0, 0), r.Texto(0, 1)};
    }
    void Guarda_Clave(std::string_view hash) override {
        pg::Conexion& c = enlace_.Abre();
        // Updates the same lowest-id row that Carga reads; anything other than one changed row
        // goes to Falla.
        if (c.Ejecuta("UPDATE codes SET clave = $1 WHERE id = (SELECT min(id) FROM codes)", {hash}).Cambios() != 1) {
            c.Falla("the table codes holds no record");
        }
    }

private:
    Enlace_Pg enlace_;
};

// Every recorded-session call ends here with a Fallo_Base_Datos exception.
[[noreturn]] void No_Grabadas() {
    throw Fallo_Base_Datos("postgresql", "recorded sessions are not supported on a PostgreSQL store yet");
}

class Sesiones_Pg final : public Almacen_Sesiones {
public:
    Sesiones_Pg(const std::string& uri, int espera_ms) : enlace_(uri, espera_ms) {}
    // The new session's id comes back from RETURNING, in the same round trip.
    std::int64_t Abre(int ejercicio, std::string_view, Reloj& reloj) override {
        return enlace_.Abre()
            .Ejecuta("INSERT INTO sesiones (ejercicio, abierta) VALUES ($1, $2) RETURNING id",
                     {ejercicio, Texto_Fecha(reloj.Ahora())})
            .Entero(0, 0);
    }
    void Cierra(std::int64_t id, Reloj& reloj) override {
        pg::Conexion& c = enlace_.Abre();
        // An id that matches no session changes nothing and goes to Falla.
        if (c.Ejecuta("UPDATE sesiones SET cerrada = $2 WHERE id = $1", {id, Texto_Fecha(reloj.Ahora())}).Cambios() !=
            1) {
            c.Falla("no session " + std::to_string(id));
        }
    }

    // Sessions for replay are recorded on SQLite only so far: here the
    // calls say so and change nothing.
    std::int64_t Abre_Grabada(int, std::string_view, std::uint64_t, const std::vector<std::string>&, Reloj&) override {
        No_Grabadas();
    }
    void Segmento(std::int64_t, std::int64_t, std::string_view) override { No_Grabadas(); }
    void Fin_Segmento(std::int64_t, std::int64_t, std::int64_t) override { No_Grabadas(); }
    std::vector<Sesion_Grabada> Lista(const Filtro_Sesiones&, int) override { No_Grabadas(); }
    std::optional<Grabacion> Carga(std::int64_t) override { No_Grabadas(); }

private:
    Enlace_Pg enlace_;
};

}  // namespace

// The rows of a SELECT of resultados_tareas's nine columns, in the order of
// Registro_Tarea's reading (alumno ... informe).
std::vector<Registro_Tarea> Registros_Tarea_Pg(const pg::Resultado& f) {
    std::vector<Registro_Tarea> v;
    for (int i = 0; i < f.Filas(); ++i) {
        Registro_Tarea r;
        r.Alumno = f.Texto(i, 0);
        // The exercise is clamped to 0..1000, so 5000 reads as 1000 and -3 as 0.
        r.Ejercicio = static_cast<int>(std::clamp<std::int64_t>(f.Entero(i, 1), 0, 1000));
        r.Titulo = f.Texto(i, 2);
        r.Archivo = f.Texto(i, 3);
        r.Inicio = Lee_Fecha(f.Texto(i, 4));
        r.Fin = Lee_Fecha(f.Texto(i, 5));
        r.Segundos = f.Real(i, 6);
        r.Puntuacion = f.Real(i, 7);
        r.Informe = f.Texto(i, 8);
        v.push_back(std::move(r));
    }
    return v;
}

// One service of each kind per store, each with its own link. Their constructors do not connect,
// so a connection is made only on first use.
struct Almacen_Pg::Servicios {
    Servicios(const std::string& uri, int espera_ms)
        : resultados(uri, espera_ms), claves(uri, espera_ms), sesiones(uri, espera_ms) {}
    Resultados_Pg resultados;
    Claves_Pg claves;
    Sesiones_Pg sesiones;
};

// The services receive uri_, since the parameter uri has already been moved into it.
Almacen_Pg::Almacen_Pg(std::string uri, int espera_ms)
    : uri_(std::move(uri)), espera_ms_(espera_ms), s_(std::make_unique<Servicios>(uri_, espera_ms)) {}

Almacen_Pg::~Almacen_Pg() = default;

// Each call builds a new object with its own connection, so writers, cursors and walks never share
// a session.
std::unique_ptr<Escritor_Historia> Almacen_Pg::Nuevo_Escritor_Historia(Reloj& reloj) {
    return std::make_unique<Historia_Pg>(uri_, reloj, espera_ms_);
}
std::unique_ptr<Lector_Historia> Almacen_Pg::Nuevo_Cursor_Historia() {
    return std::make_unique<Cursor_Historia_Pg>(uri_, espera_ms_);
}
std::unique_ptr<Recorrido<Fila_Historia>> Almacen_Pg::Nuevo_Recorrido_Historia(std::optional<Fecha_Hora> desde,
                                                                                std::optional<Fecha_Hora> hasta) {
    return std::make_unique<Recorrido_Historia_Pg>(uri_, desde, hasta, espera_ms_);
}
std::unique_ptr<Escritor_Acciones> Almacen_Pg::Nuevo_Diario(Reloj& reloj) {
    return std::make_unique<Diario_Pg>(uri_, reloj, espera_ms_);
}
std::unique_ptr<Lector_Acciones> Almacen_Pg::Nuevo_Cursor_Acciones() {
    return std::make_unique<Cursor_Acciones_Pg>(uri_, espera_ms_);
}
std::unique_ptr<Recorrido<Fila_Accion>> Almacen_Pg::Nuevo_Recorrido_Acciones(const Filtro_Acciones& f) {
    return std::make_unique<Recorrido_Acciones_Pg>(uri_, f, espera_ms_);
}
Almacen_Resultados& Almacen_Pg::Resultados() { return s_->resultados; }
Almacen_Claves& Almacen_Pg::Acceso() { return s_->claves; }
Almacen_Sesiones& Almacen_Pg::Sesiones() { return s_->sesiones; }

}  // namespace talvek
