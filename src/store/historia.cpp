// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/historia.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "store/esquema.h"

namespace talvek {

// The executable's path comes from /proc/self/exe. If that link cannot be read, the current
// directory is used instead, and if that also fails the path is empty and the result is the
// relative name alone.
std::string Ruta_Historia_Aplicacion() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path dir = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    return (dir / Nombre_Archivo_Historia).string();
}

// campo writes digits right to left and keeps only the low ones, so month 7 gives "07" and year
// 12345 gives "2345"; a negative value becomes zeros. The fixed width makes text order equal time
// order, which the date filters rely on.
std::string Texto_Fecha(const Fecha_Hora& f) {
    // "YYYY-MM-DD hh:mm:ss"; each field cut to the digits it has room for.
    std::string t = "0000-00-00 00:00:00";
    auto campo = [&t](std::size_t pos, std::size_t ancho, int v) {
        if (v < 0) v = 0;
        for (std::size_t i = ancho; i-- > 0;) {
            t[pos + i] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
    };
    campo(0, 4, f.Anio);
    campo(5, 2, f.Mes);
    campo(8, 2, f.Dia);
    campo(11, 2, f.Hora);
    campo(14, 2, f.Minuto);
    campo(17, 2, f.Segundo);
    return t;
}

// Only the exact length and the separator positions are checked, and each field must parse in
// full. Values are not range-checked, so a month of 13 reads as 13.
Fecha_Hora Lee_Fecha(std::string_view t) {
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return {};
    int campos[6] = {};
    const std::size_t pos[6] = {0, 5, 8, 11, 14, 17};
    const std::size_t ancho[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        const char* ini = t.data() + pos[i];
        const char* fin = ini + ancho[i];
        const auto r = std::from_chars(ini, fin, campos[i]);
        if (r.ec != std::errc() || r.ptr != fin) return {};
    }
    return {campos[0], campos[1], campos[2], campos[3], campos[4], campos[5]};
}

// ---------------------------------------------------------------------------
// Writer

struct Historia::Abierto {
    explicit Abierto(const std::string& ruta, int espera_ms)
        : c(ruta, bd::Uso::Escritura, espera_ms),
          // The table first: a file that is not a history is refused before
          // anything is written to it.
          hay_filas(c, "SELECT 1 FROM datos LIMIT 1"),
          inserta(c,
                  "INSERT INTO datos (fecha, valor1, valor2, valor3, valor4, ejercicio, alumno) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)") {}

    // The members are built in declaration order, so the connection exists before the statements
    // are prepared on it. They are destroyed in reverse, so the statements are finalized before
    // the connection closes.
    bd::Conexion_Almacen c;
    bd::Sentencia hay_filas;
    bd::Sentencia inserta;
};

Historia::Historia(std::string ruta, Reloj& reloj, int espera_ms)
    : ruta_(std::move(ruta)), reloj_(reloj), espera_ms_(espera_ms) {}

Historia::~Historia() = default;

// The old connection is dropped first and the new one is kept only once every step succeeds, so a
// failure leaves the history closed. The quick check runs only when the size can be read and is at
// most Tamano_Revision_Rapida. The check passes only if its report is exactly the single line
// "ok".
bool Historia::Abrir_Historia() {
    conexion_.reset();
    auto a = std::make_unique<Abierto>(ruta_, espera_ms_);
    std::error_code ec;
    const std::uintmax_t tam = std::filesystem::file_size(ruta_, ec);
    if (!ec && tam <= Tamano_Revision_Rapida) {
        const auto lineas = a->c.Revisa_Integridad(false);
        if (lineas.size() != 1 || lineas[0] != "ok") {
            a->c.Falla(Archivo_Danado(lineas));
        }
    }
    // Paso is true when at least one row exists.
    const bool con_filas = a->hay_filas.Paso();
    // No snapshot is held while the question waits for an answer.
    a->hay_filas.Reinicia();
    conexion_ = std::move(a);
    return con_filas;
}

// Without an open history this does nothing.
void Historia::Nueva_Historia() {
    // One statement, one transaction: SQLite drops the table's pages whole
    // instead of deleting row by row.
    if (conexion_) bd::Sentencia(conexion_->c, "DELETE FROM datos").Ejecuta();
}

// The exercise and trainee stamp every row appended after this call until it is called again.
void Historia::Pon_Autor(int ejercicio, std::string alumno) {
    ejercicio_ = ejercicio;
    alumno_ = std::move(alumno);
}

// The file is checked before anything is bound, so a moved or replaced file fails before any
// insert. The prepared statement is reused, and all seven parameters are rebound on every call.
bool Historia::Anota(const std::array<double, 4>& valores) {
    if (!conexion_) return false;
    conexion_->c.Comprueba_Archivo();
    bd::Sentencia& s = conexion_->inserta;
    s.Liga(1, Texto_Fecha(reloj_.Ahora()));
    for (int k = 0; k < 4; ++k) s.Liga(k + 2, valores[static_cast<std::size_t>(k)]);
    s.Liga(6, static_cast<std::int64_t>(ejercicio_)).Liga(7, alumno_);
    s.Ejecuta();  // autocommit: the row is committed when this returns
    return true;
}

void Historia::Cerrar_Historia() { conexion_.reset(); }

// ---------------------------------------------------------------------------
// Reader

namespace {
// Named columns: a file of any known version reads the same.
#define TALVEK_FILA "SELECT rowid, fecha, valor1, valor2, valor3, valor4 FROM datos "
// Each query yields at most one row and is ordered by rowid, which is what makes a move a single
// index seek.
constexpr const char* Sql_Ultima = TALVEK_FILA "ORDER BY rowid DESC LIMIT 1";
constexpr const char* Sql_Primera = TALVEK_FILA "ORDER BY rowid LIMIT 1";
constexpr const char* Sql_Anterior = TALVEK_FILA "WHERE rowid < ?1 ORDER BY rowid DESC LIMIT 1";
// ?2 is the newest rowid remembered when the cursor was placed, so rows appended after that are
// skipped until it is placed again.
constexpr const char* Sql_Siguiente = TALVEK_FILA "WHERE rowid > ?1 AND rowid <= ?2 ORDER BY rowid LIMIT 1";
#undef TALVEK_FILA
}  // namespace

struct Cursor_Historia::Abierto {
    Abierto(const std::string& ruta, int espera_ms)
        : c(ruta, bd::Uso::Lectura, espera_ms),
          ultima(c, Sql_Ultima),
          primera(c, Sql_Primera),
          anterior(c, Sql_Anterior),
          siguiente(c, Sql_Siguiente) {}

    bd::Conexion_Almacen c;
    bd::Sentencia ultima, primera, anterior, siguiente;
};

Cursor_Historia::Cursor_Historia(std::string ruta, int espera_ms) : a_(std::make_unique<Abierto>(ruta, espera_ms)) {
    Coloca();
}

Cursor_Historia::~Cursor_Historia() = default;

// Takes the row the statement found (or none) and releases the statement,
// so no read snapshot outlives the move.
bool Cursor_Historia::Busca(Busqueda que, std::int64_t a, std::int64_t b, std::int64_t& clave, Fila_Historia& fila) {
    // Ultima binds nothing, Anterior binds a as an exclusive upper bound, and Siguiente binds a as
    // an exclusive lower bound and b as an inclusive upper bound. Fields are read before the
    // reset, while the row is still current.
    bd::Sentencia& s = que == Busqueda::Ultima ? a_->ultima : que == Busqueda::Anterior ? a_->anterior : a_->siguiente;
    if (que == Busqueda::Anterior) s.Liga(1, a);
    if (que == Busqueda::Siguiente) s.Liga(1, a).Liga(2, b);
    const bool hay = s.Paso();
    if (hay) {
        clave = s.Entero(0);
        fila.Fecha = Lee_Fecha(s.Texto(1));
        for (int k = 0; k < 4; ++k) fila.Valor[static_cast<std::size_t>(k)] = s.Real(k + 2);
    }
    s.Reinicia();
    return hay;
}

// ---------------------------------------------------------------------------
// Export walk

struct Recorrido_Historia::Abierto {
    // The open ends take the same sentinels as Lista. With both ends open, the query has no WHERE
    // clause, so even a row whose fecha is not a valid date text is exported.
    Abierto(const std::string& ruta, std::optional<Fecha_Hora> d, std::optional<Fecha_Hora> h, int espera_ms)
        : desde(d ? Texto_Fecha(*d) : std::string()),
          hasta(h ? Texto_Fecha(*h) : std::string("9999-99-99 99:99:99")),
          todo(!d && !h),
          c(ruta, bd::Uso::Lectura, espera_ms),
          filas(c, todo ? "SELECT fecha, valor1, valor2, valor3, valor4 FROM datos ORDER BY rowid"
                        : "SELECT fecha, valor1, valor2, valor3, valor4 FROM datos "
                          "WHERE fecha >= ?1 AND fecha <= ?2 ORDER BY rowid") {
        // The bounds are bound once; the same statement then steps through the rows across
        // Siguiente calls.
        if (!todo) filas.Liga(1, desde).Liga(2, hasta);
    }
    std::string desde, hasta;
    bool todo;
    bd::Conexion_Almacen c;
    bd::Sentencia filas;
    // Once the rows run out the statement is reset. Without this flag, a later Paso would start
    // the walk again from the first row.
    bool fin = false;
};

Recorrido_Historia::Recorrido_Historia(std::string ruta, std::optional<Fecha_Hora> desde,
                                       std::optional<Fecha_Hora> hasta, int espera_ms)
    : a_(std::make_unique<Abierto>(ruta, desde, hasta, espera_ms)) {}

Recorrido_Historia::~Recorrido_Historia() = default;

bool Recorrido_Historia::Siguiente(Fila_Historia& fila) {
    if (a_->fin) return false;
    bd::Sentencia& s = a_->filas;
    if (!s.Paso()) {
        a_->fin = true;
        s.Reinicia();
        return false;
    }
    fila.Fecha = Lee_Fecha(s.Texto(0));
    for (int k = 0; k < 4; ++k) fila.Valor[static_cast<std::size_t>(k)] = s.Real(k + 1);
    return true;
}

// Uses a separate statement on the walk's connection with the same bounds, so the count matches
// the rows that Siguiente yields when nothing is appended in between.
std::int64_t Recorrido_Historia::Total() {
    bd::Sentencia s(a_->c, a_->todo ? "SELECT count(*) FROM datos"
                                    : "SELECT count(*) FROM datos WHERE fecha >= ?1 AND fecha <= ?2");
    if (!a_->todo) s.Liga(1, a_->desde).Liga(2, a_->hasta);
    const std::int64_t n = s.Paso() ? s.Entero(0) : 0;
    s.Reinicia();
    return n;
}

}  // namespace talvek
