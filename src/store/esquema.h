// SPDX-License-Identifier: GPL-3.0-or-later
// The SQLite database's schema and the one way a connection is set up.
//
// Every table of historia.mdb is defined here and nowhere else. The file
// carries its schema version in PRAGMA user_version:
//
//   0  files made before the version was stamped: `datos`, `codes`,
//      `clave_maestra`, perhaps `acciones` and `resultados_tareas`;
//   1  the five tables, as talvek-initdb made them;
//   2  the history and the action log rows carry the exercise and the
//      trainee's name (empty by default), and `sesiones` records the
//      sessions opened on the store;
//   3  `alarmas`, the alarm journal;
//   4  replayable sessions: `segmentos`, the sessions' seeds and probes, the
//      actions' and task results' session, segment and scan.
//
// A new file is made at version 0 and migrated like any older file, so a
// made file and a migrated one have the same tables. A migration runs in
// one transaction, rolled back on failure; a file of a newer version is
// refused with a message and never written.
#pragma once

#include <cstdint>
#include <string>

#include "store/base_datos.h"

namespace talvek {

// The schema version this program writes and reads.
inline constexpr std::int64_t Version_Esquema = 4;

// "made by another version of TALVEK (schema version N, this program knows
// up to M)": the refusal of a newer (or nonsensical) version, as a message
// and as the database's English text.
Mensaje Version_Ajena(std::int64_t version);
std::string Texto_Version_Ajena(std::int64_t version);

namespace bd {

// PRAGMA user_version of the open file.
std::int64_t Version(Conexion& c);

// Refuses (Fallo_Base_Datos, Version_Ajena) a file whose version this
// program does not know; writes nothing.
void Comprueba_Version(Conexion& c);

// Brings an older file to Version_Esquema in one transaction (nothing is
// written to a current one); refuses a newer one as Comprueba_Version.
void Migra(Conexion& c);

// Makes the tables of a new, empty file at Version_Esquema (with `codes`
// and `clave_maestra` empty).
void Crea_Esquema(Conexion& c);

// The connection set-up every store service uses: one open file, the busy
// timeout, foreign keys on, and by use:
//
//   Escritura        read-write, the WAL journal (the viewer reads while the
//                    exercise writes; a commit is safe from a crash of the
//                    program as soon as it returns, only a power cut may take
//                    the last rows back, and the file stays sound) with
//                    synchronous NORMAL, and an older schema migrated;
//   Lectura          read-only, the version checked; an older file is read
//                    as it is;
//   Lectura_Migrada  an older file is migrated first through a short
//                    read-write connection (for readers of tables an older
//                    file may lack), then read-only as Lectura.
enum class Uso { Escritura, Lectura, Lectura_Migrada };

class Conexion_Almacen : public Conexion {
public:
    Conexion_Almacen(const std::string& ruta, Uso uso, int espera_ms = Espera_Bloqueo_ms);
};

// An older file brought to Version_Esquema through a short connection of
// its own (nothing is written to a current one).
void Migra_Archivo(const std::string& ruta, int espera_ms = Espera_Bloqueo_ms);

}  // namespace bd
}  // namespace talvek
