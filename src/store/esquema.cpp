// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/esquema.h"

namespace talvek {

Mensaje Version_Ajena(std::int64_t version) {
    return {Id_Mensaje::Bd_Version_Ajena, {std::to_string(version), std::to_string(Version_Esquema)}};
}

std::string Texto_Version_Ajena(std::int64_t version) { return Texto(Version_Ajena(version), Idioma::Ingles); }

namespace bd {
namespace {

// The tables of every file, as the first databases had them.
void Crea_Base(Conexion& c) {
    c.Ejecuta("CREATE TABLE datos (fecha TEXT NOT NULL, valor1 REAL, valor2 REAL, valor3 REAL, valor4 REAL)");
    c.Ejecuta("CREATE TABLE codes (clave TEXT NOT NULL)");
    c.Ejecuta("CREATE TABLE clave_maestra (clave TEXT NOT NULL)");
}

// 0 -> 1: the action log and the task results, each made only when missing
// (files of version 0 may hold either).
void A_Version_1(Conexion& c) {
    // id orders the rows recorded in the same second; the indexes carry it
    // so a page is one seek in (fecha, id) order, for one exercise or all.
    c.Ejecuta(
        "CREATE TABLE IF NOT EXISTS acciones (id INTEGER PRIMARY KEY, fecha TEXT NOT NULL, tiempo_sim REAL NOT NULL, "
        "ejercicio INTEGER NOT NULL, ventana TEXT NOT NULL, nombre TEXT NOT NULL, antes REAL, despues REAL, "
        "boton TEXT NOT NULL, origen TEXT NOT NULL)");
    c.Ejecuta("CREATE INDEX IF NOT EXISTS acciones_fecha ON acciones (fecha, id)");
    c.Ejecuta("CREATE INDEX IF NOT EXISTS acciones_ejercicio ON acciones (ejercicio, fecha, id)");
    c.Ejecuta(
        "CREATE TABLE IF NOT EXISTS resultados_tareas (id INTEGER PRIMARY KEY, alumno TEXT NOT NULL, "
        "ejercicio INTEGER NOT NULL, titulo TEXT NOT NULL, archivo TEXT NOT NULL, inicio TEXT NOT NULL, "
        "fin TEXT NOT NULL, segundos REAL NOT NULL, puntuacion REAL NOT NULL, informe TEXT NOT NULL)");
    c.Ejecuta("CREATE INDEX IF NOT EXISTS resultados_tareas_inicio ON resultados_tareas (inicio, id)");
}

// 1 -> 2: whose rows they are, in a store several trainees share; and the
// sessions.
void A_Version_2(Conexion& c) {
    c.Ejecuta("ALTER TABLE datos ADD COLUMN ejercicio INTEGER NOT NULL DEFAULT 0");
    c.Ejecuta("ALTER TABLE datos ADD COLUMN alumno TEXT NOT NULL DEFAULT ''");
    c.Ejecuta("ALTER TABLE acciones ADD COLUMN alumno TEXT NOT NULL DEFAULT ''");
    c.Ejecuta(
        "CREATE TABLE sesiones (id INTEGER PRIMARY KEY, ejercicio INTEGER NOT NULL, alumno TEXT NOT NULL, "
        "abierta TEXT NOT NULL, cerrada TEXT)");
}

// 2 -> 3: the alarm journal, one row per change of an alarm's state.
void A_Version_3(Conexion& c) {
    c.Ejecuta(
        "CREATE TABLE alarmas (id INTEGER PRIMARY KEY, fecha TEXT NOT NULL, tiempo_sim REAL NOT NULL, "
        "ejercicio INTEGER NOT NULL, alarma TEXT NOT NULL, estado TEXT NOT NULL, valor REAL, "
        "prioridad INTEGER NOT NULL, detalle TEXT NOT NULL, alumno TEXT NOT NULL DEFAULT '')");
    c.Ejecuta("CREATE INDEX alarmas_ejercicio ON alarmas (ejercicio, id)");
}

// 3 -> 4: sessions that can be replayed. A session keeps its generator's
// seed and the probes of its CSV; each segment the situation it started
// from (number 0 the session's start, one more at each restore) and the
// scans run when it ended; an action its session, segment, scan and the
// value written; a task result the session and segment it was assessed on.
void A_Version_4(Conexion& c) {
    c.Ejecuta("ALTER TABLE sesiones ADD COLUMN semilla INTEGER");
    c.Ejecuta("ALTER TABLE sesiones ADD COLUMN sondas TEXT NOT NULL DEFAULT ''");
    c.Ejecuta(
        "CREATE TABLE segmentos (sesion INTEGER NOT NULL REFERENCES sesiones (id), numero INTEGER NOT NULL, "
        "situacion TEXT NOT NULL, ciclos_fin INTEGER, PRIMARY KEY (sesion, numero))");
    c.Ejecuta("ALTER TABLE acciones ADD COLUMN sesion INTEGER");
    c.Ejecuta("ALTER TABLE acciones ADD COLUMN segmento INTEGER");
    c.Ejecuta("ALTER TABLE acciones ADD COLUMN ciclo INTEGER");
    c.Ejecuta("ALTER TABLE acciones ADD COLUMN valor REAL");
    c.Ejecuta("CREATE INDEX acciones_sesion ON acciones (sesion, id)");
    c.Ejecuta("ALTER TABLE resultados_tareas ADD COLUMN sesion INTEGER");
    c.Ejecuta("ALTER TABLE resultados_tareas ADD COLUMN segmento INTEGER");
}

// Step k brings a file of version k to version k + 1.
constexpr void (*Pasos[])(Conexion&) = {A_Version_1, A_Version_2, A_Version_3, A_Version_4};
static_assert(std::size(Pasos) == Version_Esquema);

void Pon_Version(Conexion& c, std::int64_t v) {
    // PRAGMA takes no bound parameter; the number is the program's own.
    c.Ejecuta(("PRAGMA user_version = " + std::to_string(v)).c_str());
}

// In the caller's transaction.
void Aplica_Pasos(Conexion& c, std::int64_t desde) {
    for (std::int64_t v = desde; v < Version_Esquema; ++v) Pasos[v](c);
    Pon_Version(c, Version_Esquema);
}

bool Conocida(std::int64_t v) { return v >= 0 && v <= Version_Esquema; }

}  // namespace

std::int64_t Version(Conexion& c) {
    Sentencia s(c, "PRAGMA user_version");
    const std::int64_t v = s.Paso() ? s.Entero(0) : 0;
    s.Reinicia();
    return v;
}

void Comprueba_Version(Conexion& c) {
    const std::int64_t v = Version(c);
    if (!Conocida(v)) c.Falla(Version_Ajena(v));
}

void Migra(Conexion& c) {
    Comprueba_Version(c);
    if (Version(c) == Version_Esquema) return;
    c.Ejecuta("BEGIN IMMEDIATE");
    try {
        // Another program may have migrated the file meanwhile.
        const std::int64_t v = Version(c);
        if (!Conocida(v)) c.Falla(Version_Ajena(v));
        if (v < Version_Esquema) Aplica_Pasos(c, v);
        c.Ejecuta("COMMIT");
    } catch (...) {
        try {
            c.Ejecuta("ROLLBACK");
        } catch (const Fallo_Base_Datos&) {
        }
        throw;
    }
}

void Crea_Esquema(Conexion& c) {
    Crea_Base(c);
    Aplica_Pasos(c, 0);
}

Conexion_Almacen::Conexion_Almacen(const std::string& ruta, Uso uso, int espera_ms)
    : Conexion((uso == Uso::Lectura_Migrada ? Migra_Archivo(ruta, espera_ms) : void(), ruta),
               uso == Uso::Escritura ? Modo::Lectura_Escritura : Modo::Lectura, espera_ms) {
    Ejecuta("PRAGMA foreign_keys = ON");
    if (uso != Uso::Escritura) {
        Comprueba_Version(*this);
        return;
    }
    Migra(*this);
    Sentencia modo(*this, "PRAGMA journal_mode=WAL");
    if (!modo.Paso() || modo.Texto(0) != "wal") {
        const std::string actual = modo.Texto(0);
        modo.Reinicia();
        Falla(Mensaje{Id_Mensaje::Bd_Sin_Wal, {actual}});
    }
    modo.Reinicia();
    Ejecuta("PRAGMA synchronous=NORMAL");
}

void Migra_Archivo(const std::string& ruta, int espera_ms) {
    {
        // A current file is only read: a reader never needs to write it.
        Conexion l(ruta, Modo::Lectura, espera_ms);
        if (Version(l) == Version_Esquema) return;
    }
    Conexion c(ruta, Modo::Lectura_Escritura, espera_ms);
    Migra(c);
}

}  // namespace bd
}  // namespace talvek
