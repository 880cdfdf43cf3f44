// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/enlace_clase.h"

#include <libpq-fe.h>
#include <sodium.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "store/base_datos.h"
#include "store/esquema_clase.h"
#include "store/esquema_pg.h"
#include "store/pg.h"

namespace talvek {

namespace {

// These are the literals 1, 2 and 3 that the outbox's INSERT statements write into the tipo
// column; Reenvia picks the server statement by them.
enum Tipo_Fila : std::int64_t { Fila_Historia_Tipo = 1, Fila_Accion_Tipo = 2, Fila_Hecha_Tipo = 3 };

// Rows forwarded in one transaction.
constexpr int Lote = 256;
// How often the thread looks around when nothing wakes it, tries a server
// that is away, and asks for orders without a notice.
constexpr auto Ronda = std::chrono::milliseconds(200);
constexpr auto Reintento = std::chrono::seconds(1);
constexpr auto Consulta_Ordenes = std::chrono::seconds(5);

// 16 random bytes become 32 hex digits plus the terminator. Each link gets its own key, so
// (sesion, n) stays distinct from earlier runs whose counter also started at 0.
std::string Clave_Sesion() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    unsigned char b[16];
    randombytes_buf(b, sizeof b);
    char hex[2 * sizeof b + 1];
    sodium_bin2hex(hex, sizeof hex, b, sizeof b);
    return hex;
}

// These are wall-clock seconds. The server turns them into a timestamp with to_timestamp, and
// Envia_Vivo compares them to tell one sample from the next.
double Segundos_Epoca() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// libpq parses `uri` in either URL or key=value form. On a parse failure, libpq's message is
// returned in `error`.
std::optional<std::string> Uri_De_Alumno(const std::string& uri, const std::string& alumno, std::string& error) {
    char* e = nullptr;
    PQconninfoOption* opciones = PQconninfoParse(uri.c_str(), &e);
    if (!opciones) {
        error = e ? e : "no se puede leer";
        PQfreemem(e);
        return std::nullopt;
    }
    std::string usuario;
    for (PQconninfoOption* o = opciones; o->keyword; ++o) {
        if (std::string_view(o->keyword) == "user" && o->val) usuario = o->val;
    }
    PQconninfoFree(opciones);
    // A URI already naming the trainee is kept and one naming anyone else is refused. One naming
    // no user gets the trainee added.
    if (usuario == alumno) return uri;
    if (!usuario.empty()) {
        error = "la URL entra como '" + usuario + "', no como el alumno '" + alumno + "'";
        return std::nullopt;
    }
    // The name was checked as a role's name (letters, digits, '_'): it
    // needs no quoting in either form.
    if (uri.starts_with("postgresql://") || uri.starts_with("postgres://")) {
        return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "user=" + alumno;
    }
    return uri + " user=" + alumno;
}

struct Enlace_Clase::Hilo {
    std::string uri;
    int espera_ms;

    // The outbox, shared by the caller's thread and the link's.
    std::mutex mb;
    // This is the SQLite outbox. Each row waits here until the server has taken it, so nothing
    // queued is dropped while the server is away.
    bd::Conexion buzon;
    bd::Sentencia pon_historia, pon_accion, pon_hecha;
    std::int64_t n = 0;
    // This counts the outbox rows. Callers add to it after releasing mb and the thread subtracts
    // from it outside any lock, hence the atomic.
    std::atomic<std::int64_t> pendientes{0};

    // What the caller hands the thread and the thread hands back.
    std::mutex m;
    std::condition_variable cv;
    bool parar = false, despierta = false;
    std::optional<Fila_Vivo> vivo;
    double vivo_muestra = 0;
    // This is true when the newest live row has been sent or none exists; Espera_Envio waits for
    // it.
    bool vivo_enviado = true;
    std::vector<Orden_Clase> ordenes;
    Estado_Enlace estado;

    // The thread's own.
    std::unique_ptr<pg::Conexion> pg;
    std::chrono::steady_clock::time_point proximo_intento{}, proxima_consulta{};
    std::int64_t ultima_orden = 0;
    // This is set once the first connection has expired the old orders, so reconnections leave
    // newer orders alone.
    bool caducadas = false;

    // synchronous=FULL makes each queued row durable once its INSERT returns. The pending count
    // starts at the rows already in the outbox, so rows left by an earlier run are forwarded
    // first.
    Hilo(std::string u, const std::string& ruta, int espera) : uri(std::move(u)), espera_ms(espera), buzon(ruta, bd::Modo::Crear, espera) {
        buzon.Ejecuta("PRAGMA journal_mode=WAL");
        buzon.Ejecuta("PRAGMA synchronous=FULL");
        buzon.Ejecuta(
            "CREATE TABLE IF NOT EXISTS salida (id INTEGER PRIMARY KEY AUTOINCREMENT, tipo INTEGER NOT NULL, "
            "sesion TEXT NOT NULL, n INTEGER NOT NULL, fecha TEXT NOT NULL DEFAULT '', ejercicio INTEGER NOT NULL "
            "DEFAULT 0, v1 REAL, v2 REAL, v3 REAL, v4 REAL, tiempo_sim REAL, ventana TEXT, nombre TEXT, antes REAL, "
            "con_antes INTEGER, despues REAL, con_despues INTEGER, boton TEXT, origen TEXT, orden INTEGER, "
            "resultado TEXT)");
        pon_historia = bd::Sentencia(buzon,
                                     "INSERT INTO salida (tipo, sesion, n, fecha, ejercicio, v1, v2, v3, v4) "
                                     "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)");
        pon_accion = bd::Sentencia(buzon,
                                   "INSERT INTO salida (tipo, sesion, n, fecha, ejercicio, tiempo_sim, ventana, "
                                   "nombre, antes, con_antes, despues, con_despues, boton, origen) "
                                   "VALUES (2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        pon_hecha = bd::Sentencia(buzon,
                                  "INSERT INTO salida (tipo, sesion, n, orden, resultado) VALUES (3, ?, ?, ?, ?)");
        bd::Sentencia cuenta(buzon, "SELECT count(*) FROM salida");
        cuenta.Paso();
        pendientes = cuenta.Entero(0);
        estado.Pendientes = pendientes;
    }

    void Despierta() {
        {
            std::lock_guard l(m);
            despierta = true;
        }
        cv.notify_one();
    }

    pg::Conexion& Conecta() {
        // A live connection is reused. Otherwise a new one is checked, prepared and set to LISTEN
        // before it replaces the old one, so a throw at any step leaves pg empty and reaches
        // Vuelta.
        if (pg && pg->Viva()) return *pg;
        pg.reset();
        auto c = std::make_unique<pg::Conexion>(uri, espera_ms);
        pg::Comprueba_Version(*c);
        pg::Comprueba_Clase(*c);
        // ON CONFLICT on (alumno, sesion, n) makes a resent row add nothing. A batch sent again
        // after its deletion failed is therefore not duplicated.
        c->Prepara("historia",
                   "INSERT INTO datos (fecha, valor1, valor2, valor3, valor4, ejercicio, sesion, n) "
                   "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (alumno, sesion, n) DO NOTHING",
                   8);
        c->Prepara("accion",
                   "INSERT INTO acciones (fecha, tiempo_sim, ejercicio, ventana, nombre, antes, despues, boton, "
                   "origen, sesion, n) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) "
                   "ON CONFLICT (alumno, sesion, n) DO NOTHING",
                   11);
        // hecha IS NULL keeps the first result, so an order that is resent or already expired is
        // not overwritten.
        c->Prepara("hecha",
                   "UPDATE ordenes SET hecha = clock_timestamp(), resultado = $2 WHERE id = $1 AND hecha IS NULL", 2);
        c->Prepara("vivo",
                   "INSERT INTO vivo (ejercicio, tiempo_sim, datos, muestra) VALUES ($1, $2, $3::jsonb, "
                   "to_timestamp($4)) ON CONFLICT (alumno) DO UPDATE SET ejercicio = EXCLUDED.ejercicio, "
                   "tiempo_sim = EXCLUDED.tiempo_sim, datos = EXCLUDED.datos, muestra = EXCLUDED.muestra, "
                   "recibida = clock_timestamp()",
                   4);
        c->Ejecuta("LISTEN talvek_orden");
        if (!caducadas) {
            // Orders left from before this run are not for it.
            c->Ejecuta("UPDATE ordenes SET hecha = clock_timestamp(), resultado = 'caducada' WHERE hecha IS NULL");
            caducadas = true;
        }
        pg = std::move(c);
        // The time is reset so that the first Busca_Ordenes after connecting queries at once,
        // catching orders issued while disconnected.
        proxima_consulta = {};
        return *pg;
    }

    // The oldest rows of the outbox to the server, in one transaction;
    // false when the outbox is empty.
    bool Reenvia(pg::Conexion& c) {
        struct Fila {
            std::int64_t id, tipo, n, ejercicio, orden;
            std::string sesion, fecha, ventana, nombre, boton, origen, resultado;
            double v[4], tiempo;
            std::optional<double> antes, despues;
        };
        std::vector<Fila> filas;
        {
            std::lock_guard l(mb);
            bd::Sentencia s(buzon,
                            "SELECT id, tipo, sesion, n, fecha, ejercicio, v1, v2, v3, v4, tiempo_sim, ventana, nombre, "
                            "antes, con_antes, despues, con_despues, boton, origen, orden, resultado "
                            "FROM salida ORDER BY id LIMIT ?");
            // At most Lote rows are read per call; Vuelta calls again until the outbox is empty.
            s.Liga(1, std::int64_t{Lote});
            while (s.Paso()) {
                Fila f;
                f.id = s.Entero(0);
                f.tipo = s.Entero(1);
                f.sesion = s.Texto(2);
                f.n = s.Entero(3);
                f.fecha = s.Texto(4);
                f.ejercicio = s.Entero(5);
                for (int k = 0; k < 4; ++k) {
                    // A NULL value column comes back as NaN.
                    f.v[k] = s.Nulo(6 + k) ? std::nan("") : s.Real(6 + k);
                }
                f.tiempo = s.Real(10);
                f.ventana = s.Texto(11);
                f.nombre = s.Texto(12);
                // The con_ flags restore the optionals that Accion stored as a value plus a flag.
                if (s.Entero(14) != 0) f.antes = s.Real(13);
                if (s.Entero(16) != 0) f.despues = s.Real(15);
                f.boton = s.Texto(17);
                f.origen = s.Texto(18);
                f.orden = s.Entero(19);
                f.resultado = s.Texto(20);
                filas.push_back(std::move(f));
            }
        }
        if (filas.empty()) return false;
        // mb is not held while talking to the server, so callers keep queuing meanwhile. Their new
        // rows get higher ids than the ones read here.
        c.Transaccion([&] {
            for (const Fila& f : filas) {
                if (f.tipo == Fila_Historia_Tipo) {
                    c.Ejecuta_Preparada("historia", {f.fecha, f.v[0], f.v[1], f.v[2], f.v[3], f.ejercicio, f.sesion, f.n});
                } else if (f.tipo == Fila_Accion_Tipo) {
                    c.Ejecuta_Preparada("accion", {f.fecha, f.tiempo, f.ejercicio, f.ventana, f.nombre, f.antes,
                                                   f.despues, f.boton, f.origen, f.sesion, f.n});
                } else if (f.tipo == Fila_Hecha_Tipo) {
                    c.Ejecuta_Preparada("hecha", {f.orden, f.resultado});
                }
            }
        });
        {
            std::lock_guard l(mb);
            // Deleting up to the last id sent removes exactly this batch, since rows were read in
            // id order and later rows have larger ids. If the transaction threw, this step is not
            // reached and the batch is resent on a later round.
            bd::Sentencia d(buzon, "DELETE FROM salida WHERE id <= ?");
            d.Liga(1, filas.back().id);
            d.Ejecuta();
        }
        pendientes -= static_cast<std::int64_t>(filas.size());
        return true;
    }

    void Envia_Vivo(pg::Conexion& c) {
        Fila_Vivo f;
        double muestra = 0;
        {
            std::lock_guard l(m);
            // The row is copied under m and sent without holding it, so Vivo never waits on the
            // server.
            if (vivo_enviado || !vivo) return;
            f = *vivo;
            muestra = vivo_muestra;
        }
        c.Ejecuta_Preparada("vivo", {f.Ejercicio, f.Tiempo_Simulado, f.Datos, muestra});
        std::lock_guard l(m);
        // The row is marked sent only if no newer sample arrived during the send; otherwise the
        // newer one goes out on the next round.
        if (vivo_muestra == muestra) vivo_enviado = true;
    }

    void Busca_Ordenes(pg::Conexion& c) {
        bool aviso = false;
        // This reads what the socket holds so that pending talvek_orden notifications can be
        // drained. Any notice forces a query now.
        PQconsumeInput(c.Nativa());
        while (PGnotify* aviso_pg = PQnotifies(c.Nativa())) {
            aviso = true;
            PQfreemem(aviso_pg);
        }
        const auto ahora = std::chrono::steady_clock::now();
        if (!aviso && ahora < proxima_consulta) return;
        proxima_consulta = ahora + Consulta_Ordenes;
        const pg::Resultado r =
            c.Ejecuta("SELECT id, linea FROM ordenes WHERE hecha IS NULL AND id > $1 ORDER BY id", {ultima_orden});
        if (r.Filas() == 0) return;
        std::lock_guard l(m);
        for (int i = 0; i < r.Filas(); ++i) {
            // Rows come ordered by id, so ultima_orden ends at the highest one and no order is
            // handed over twice.
            ultima_orden = r.Entero(i, 0);
            ordenes.push_back({ultima_orden, r.Texto(i, 1)});
        }
    }

    // One round: connected (a server away is tried again after Reintento),
    // the outbox forwarded, the live row sent, the orders looked for.
    void Vuelta(bool ultima) {
        const auto ahora = std::chrono::steady_clock::now();
        // While disconnected and before proximo_intento, the round is skipped. The last round
        // always tries.
        if (!(pg && pg->Viva()) && ahora < proximo_intento && !ultima) return;
        try {
            pg::Conexion& c = Conecta();
            while (Reenvia(c)) {
            }
            Envia_Vivo(c);
            // The last round only forwards rows and the live row; it does not look for orders.
            if (!ultima) Busca_Ordenes(c);
            std::lock_guard l(m);
            estado.Conectado = true;
            estado.Error.clear();
        } catch (const Fallo_Base_Datos& e) {
            // Any failure drops the connection, so the next round reconnects from scratch after
            // Reintento. Unsent rows stay in the outbox.
            pg.reset();
            proximo_intento = std::chrono::steady_clock::now() + Reintento;
            std::lock_guard l(m);
            estado.Conectado = false;
            estado.Error = e.what();
        }
    }
};

Enlace_Clase::Enlace_Clase(std::string uri, std::string buzon, int espera_ms)
    : sesion_(Clave_Sesion()), h_(std::make_unique<Hilo>(std::move(uri), buzon, espera_ms)) {
    // The thread starts in the body, once h_ exists, because Trabaja reads it at once.
    hilo_ = std::thread([this] { Trabaja(); });
}

Enlace_Clase::~Enlace_Clase() {
    {
        // parar is set under m so the waiting thread cannot miss it. join then waits for the final
        // round, which tries once more to flush the outbox.
        std::lock_guard l(h_->m);
        h_->parar = true;
    }
    h_->cv.notify_one();
    hilo_.join();
}

void Enlace_Clase::Trabaja() {
    Hilo& h = *h_;
    for (;;) {
        bool parar = false;
        {
            std::unique_lock l(h.m);
            // The thread wakes after Ronda, or when stopped or woken. despierta is cleared, so one
            // wake-up serves every row queued so far.
            h.cv.wait_for(l, Ronda, [&] { return h.parar || h.despierta; });
            h.despierta = false;
            parar = h.parar;
        }
        h.Vuelta(parar);
        if (parar) return;
    }
}

void Enlace_Clase::Historia(const std::string& fecha, const std::array<double, 4>& valores, int ejercicio) {
    {
        std::lock_guard l(h_->mb);
        bd::Sentencia& s = h_->pon_historia;
        // n is incremented under mb, so each row of this link gets a distinct number within its
        // session.
        s.Liga(1, sesion_).Liga(2, ++h_->n).Liga(3, fecha).Liga(4, std::int64_t{ejercicio});
        for (int k = 0; k < 4; ++k) s.Liga(5 + k, valores[static_cast<std::size_t>(k)]);
        s.Ejecuta();
    }
    ++h_->pendientes;
    // Waking the thread forwards the row without waiting out Ronda.
    h_->Despierta();
}

void Enlace_Clase::Accion(const std::string& fecha, const talvek::Accion& a) {
    {
        std::lock_guard l(h_->mb);
        bd::Sentencia& s = h_->pon_accion;
        s.Liga(1, sesion_).Liga(2, ++h_->n).Liga(3, fecha).Liga(4, std::int64_t{a.Ejercicio});
        // A non-finite simulated time is stored as 0. A missing Antes or Despues is stored as 0
        // with its flag at 0, which Reenvia turns back into no value.
        s.Liga(5, std::isfinite(a.Tiempo_Simulado) ? a.Tiempo_Simulado : 0.0).Liga(6, a.Ventana).Liga(7, a.Nombre);
        s.Liga(8, a.Antes.value_or(0)).Liga(9, std::int64_t{a.Antes.has_value()});
        s.Liga(10, a.Despues.value_or(0)).Liga(11, std::int64_t{a.Despues.has_value()});
        s.Liga(12, a.Boton).Liga(13, Texto_Origen(a.Origen));
        s.Ejecuta();
    }
    ++h_->pendientes;
    h_->Despierta();
}

void Enlace_Clase::Hecha(std::int64_t orden, const std::string& resultado) {
    {
        std::lock_guard l(h_->mb);
        // The result goes through the outbox like the other rows, so it reaches the server even if
        // the server is away now.
        h_->pon_hecha.Liga(1, sesion_).Liga(2, ++h_->n).Liga(3, orden).Liga(4, resultado);
        h_->pon_hecha.Ejecuta();
    }
    ++h_->pendientes;
    h_->Despierta();
}

void Enlace_Clase::Vivo(Fila_Vivo fila) {
    {
        std::lock_guard l(h_->m);
        // Only the newest live row is kept, replacing any unsent earlier one; the thread sends it
        // on its next round.
        h_->vivo = std::move(fila);
        h_->vivo_muestra = Segundos_Epoca();
        h_->vivo_enviado = false;
    }
    h_->cv.notify_one();
}

std::vector<Orden_Clase> Enlace_Clase::Ordenes() {
    std::lock_guard l(h_->m);
    // The queued orders are handed over and the list is left empty, so each order is returned
    // once.
    return std::exchange(h_->ordenes, {});
}

Estado_Enlace Enlace_Clase::Estado() const {
    std::lock_guard l(h_->m);
    Estado_Enlace e = h_->estado;
    e.Pendientes = h_->pendientes;
    return e;
}

bool Enlace_Clase::Espera_Envio(std::chrono::milliseconds tope) {
    const auto fin = std::chrono::steady_clock::now() + tope;
    for (;;) {
        {
            std::lock_guard l(h_->m);
            // Sending is done when the outbox is empty and the newest live row has been sent.
            if (h_->pendientes == 0 && h_->vivo_enviado) return true;
        }
        if (std::chrono::steady_clock::now() >= fin) return false;
        // The thread is woken on each 20 ms poll; the method returns false once `tope` has passed.
        h_->Despierta();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace talvek
