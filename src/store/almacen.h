// SPDX-License-Identifier: GPL-3.0-or-later
// The store as the rest of the program sees it: interfaces for the history,
// the action log, the task results, the stored passwords and the sessions,
// and the store found by a URI. Nothing here names a database engine; the
// SQLite implementation (store/almacen_sqlite.*, on historia.mdb) is one of
// them, and a database server would be another behind the same interfaces.
//
// Every failure is thrown as Fallo_Base_Datos (store/fallo.h): the store's
// identity and the engine's message. The store shows nothing itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/grabacion.h"
#include "model/lector_acciones.h"
#include "model/lector_historia.h"
#include "model/plataforma.h"
#include "model/tareas.h"
#include "store/fallo.h"

namespace talvek {

// Every row of a selection, oldest first, one at a time: memory stays the
// same whatever the table's size (the CSV exports).
template <class Fila>
class Recorrido {
public:
    virtual ~Recorrido() = default;
    // The next row; false after the last.
    virtual bool Siguiente(Fila& fila) = 0;
    // How many rows the selection holds (for a progress bar; a pass of its own).
    virtual std::int64_t Total() = 0;
};

inline constexpr std::string_view Pregunta_Nueva_Historia = "Quiere iniciar una nueva historia ?";

// The history's writer: one row per capture, the date and time, the four
// history values, and whose they are. Every row is committed as it is
// appended.
class Escritor_Historia {
public:
    virtual ~Escritor_Historia() = default;
    // Opens the history; returns whether it holds rows (the caller then asks
    // "Quiere iniciar una nueva historia ?" and on Yes calls Nueva_Historia).
    virtual bool Abrir_Historia() = 0;
    // Deletes every row, whoever wrote it.
    virtual void Nueva_Historia() = 0;
    // The exercise and the trainee the rows appended from now on belong to
    // (0 and an empty name until set).
    virtual void Pon_Autor(int ejercicio, std::string alumno) = 0;
    // Appends and commits one row stamped with the writer's clock; returns
    // whether a row was written (nothing is without an open history).
    virtual bool Anota(const std::array<double, 4>& valores) = 0;
    virtual void Cerrar_Historia() = 0;
    virtual bool Abierta() const = 0;
};

// The action log's writer: one row per action, committed as it is recorded.
class Escritor_Acciones {
public:
    virtual ~Escritor_Acciones() = default;
    virtual void Anota(const Accion& a) = 0;
    virtual void Cerrar() = 0;
};

// One change of an alarm's state as the alarm journal keeps it
// (model/alarmas_isa.h: the state entered as its ISA-18.2 code).
struct Fila_Alarma {
    Fecha_Hora Fecha;            // the writer's clock when recorded
    double Tiempo_Simulado = 0;  // seconds since the exercise opened
    int Ejercicio = 0;
    std::string Alarma;          // "LIC1001.ALTO"
    std::string Estado;          // "NORM", "UNACK", ...
    double Valor = 0;
    int Prioridad = 2;
    std::string Detalle;         // the reason of a shelving, who acknowledged
    std::string Alumno;
};

// The alarm journal's writer: one row per transition, committed as it is
// recorded and stamped with the writer's clock (Fecha is not read).
class Escritor_Alarmas {
public:
    virtual ~Escritor_Alarmas() = default;
    virtual void Anota(const Fila_Alarma& f) = 0;
    virtual void Cerrar() = 0;
};

// The assessed tasks.
class Almacen_Resultados {
public:
    virtual ~Almacen_Resultados() = default;
    // One result, committed when this returns.
    virtual void Guarda(const Registro_Tarea& r) = 0;
    // The newest `n` results first.
    virtual std::vector<Registro_Tarea> Lista(int n) = 0;
};

// The stored forms (Argon2id hashes, store/acceso.h) of the password in force
// and of the master password. They belong to the access service, never to
// the simulation's state.
struct Claves {
    std::string Actual;
    std::string Maestra;
};

class Almacen_Claves {
public:
    virtual ~Almacen_Claves() = default;
    // Both stored forms; a store without them is a failure.
    virtual Claves Carga() = 0;
    // The stored form of a new password in force, committed at once.
    virtual void Guarda_Clave(std::string_view hash) = 0;
};

// Sessions on the store: that an exercise was opened and closed, by whom.
class Almacen_Sesiones {
public:
    virtual ~Almacen_Sesiones() = default;
    // Records an opening stamped with `reloj`; returns the session's key.
    virtual std::int64_t Abre(int ejercicio, std::string_view alumno, Reloj& reloj) = 0;
    // Records the closing of session `id`.
    virtual void Cierra(std::int64_t id, Reloj& reloj) = 0;

    // Sessions recorded for replay (model/grabacion.h). An opening as
    // above with the generator's seed and the runner's probes.
    virtual std::int64_t Abre_Grabada(int ejercicio, std::string_view alumno, std::uint64_t semilla,
                                      const std::vector<std::string>& sondas, Reloj& reloj) = 0;
    // Segment `numero` of session `sesion` starts from `situacion` (JSON);
    // and ends at `ciclos` scans since the exercise opened.
    virtual void Segmento(std::int64_t sesion, std::int64_t numero, std::string_view situacion) = 0;
    virtual void Fin_Segmento(std::int64_t sesion, std::int64_t numero, std::int64_t ciclos) = 0;
    // Up to `n` sessions of the filter, the newest first.
    virtual std::vector<Sesion_Grabada> Lista(const Filtro_Sesiones& f, int n) = 0;
    // Session `id` with its segments, linked actions and stored task
    // results; nullopt when there is no such session.
    virtual std::optional<Grabacion> Carga(std::int64_t id) = 0;
};

// One store. Writers and readers each hold a connection of their own, so
// the viewer reads while the exercise writes.
class Almacen {
public:
    virtual ~Almacen() = default;
    // What failures and messages name: the database file's path.
    virtual const std::string& Identidad() const = 0;

    // Rows stamped with `reloj`, which must outlive the writer.
    virtual std::unique_ptr<Escritor_Historia> Nuevo_Escritor_Historia(Reloj& reloj) = 0;
    virtual std::unique_ptr<Lector_Historia> Nuevo_Cursor_Historia() = 0;
    // The history rows of a wall-clock span (both ends included; a missing
    // end is open), in append order.
    virtual std::unique_ptr<Recorrido<Fila_Historia>> Nuevo_Recorrido_Historia(std::optional<Fecha_Hora> desde,
                                                                                std::optional<Fecha_Hora> hasta) = 0;

    virtual std::unique_ptr<Escritor_Acciones> Nuevo_Diario(Reloj& reloj) = 0;
    virtual std::unique_ptr<Lector_Acciones> Nuevo_Cursor_Acciones() = 0;
    virtual std::unique_ptr<Recorrido<Fila_Accion>> Nuevo_Recorrido_Acciones(const Filtro_Acciones& f) = 0;

    virtual Almacen_Resultados& Resultados() = 0;
    virtual Almacen_Claves& Acceso() = 0;
    virtual Almacen_Sesiones& Sesiones() = 0;
    // The alarm journal's writer, rows stamped with `reloj`; nullptr from a
    // store that keeps no journal.
    virtual std::unique_ptr<Escritor_Alarmas> Nuevo_Diario_Alarmas(Reloj& reloj) {
        (void)reloj;
        return nullptr;
    }
    // The newest `n` rows of the journal of exercise `ejercicio` (0: every
    // exercise), newest first.
    virtual std::vector<Fila_Alarma> Lee_Alarmas(int ejercicio, int n) {
        (void)ejercicio;
        (void)n;
        return {};
    }
};

// ---- Finding a store by its URI
//
//   sqlite:PATH               the SQLite database file PATH;
//   PATH                      the same: a name without a scheme is a file's path;
//   postgresql://HOST/DB      a class's database on a PostgreSQL server: any
//   postgres://HOST/DB        libpq URI, or a libpq connection string that
//   service=NAME ...          starts with service= (pg_service.conf).
//
// A name that starts with a scheme (letters, then letters, digits, '+',
// '-' or '.', then ':') this program does not know is refused. A file whose
// name looks like a URI, or starts with "service=", is written sqlite:NAME.
// A server's URI that carries a password is refused: passwords live in
// ~/.pgpass (store/pg.h).
struct Uri_Almacen {
    std::string Esquema;  // "sqlite" or "postgresql"
    std::string Ruta;     // the file's path for sqlite; the whole URI for a server
};
inline constexpr std::string_view Esquema_Sqlite = "sqlite";
inline constexpr std::string_view Esquema_Postgresql = "postgresql";

// The URI read, or a message naming the unknown scheme.
struct Lectura_Uri {
    std::optional<Uri_Almacen> Uri;
    std::string Error;
};
// Any store this program knows.
Lectura_Uri Lee_Uri_Almacen(std::string_view texto);
// A database file only: a server's URI is refused with a message that says
// so (the options that take a file).
Lectura_Uri Lee_Uri(std::string_view texto);

// The store named by `uri`. An unknown scheme or an empty name is thrown as
// Fallo_Base_Datos (the name and the reason). Opening touches nothing: each
// service opens its own connection when it is first used.
std::unique_ptr<Almacen> Abre_Almacen(std::string_view uri, int espera_ms = Espera_Bloqueo_ms);

}  // namespace talvek
