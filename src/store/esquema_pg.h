// SPDX-License-Identifier: GPL-3.0-or-later
// The class database's schema on a PostgreSQL server, its roles and who may
// see what. The tables and columns are those of the SQLite file at the same
// version (store/esquema.h), each table keyed by an identity column `id`
// where SQLite has its rowid, and the version in the one-row table
// `version`:
//
//   0  a database talvek-clase never made (no table `version`);
//   1  `datos`, `codes`, `clave_maestra`, `acciones`, `resultados_tareas`;
//   2  the history and the action log rows carry the exercise and the
//      trainee, `sesiones`, the roles and row-level security.
//
// Rows carry their trainee in `alumno`, which the server fills with the
// role of the connection (current_user): the program never names it. Two
// group roles share the rights:
//
//   talvek_alumno      a trainee: reads and writes only rows whose `alumno`
//                      is the trainee's own role (row-level security), and
//                      may empty only the trainee's own history;
//   talvek_instructor  reads every row and may change the password in force.
//
// The schema is made and migrated only by talvek-clase (`iniciar`, as the
// database's owner with the right to make roles); the program's services
// check the version and refuse any other than Version_Esquema.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/pg.h"

namespace talvek::pg {

inline constexpr std::string_view Rol_Alumno = "talvek_alumno";
inline constexpr std::string_view Rol_Instructor = "talvek_instructor";

// The database's version (0 when talvek-clase never made it).
std::int64_t Version(Conexion& c);

// Refuses a database whose version is not Version_Esquema: one not made,
// an older one ("talvek-clase URL iniciar" brings it up to date) and a
// newer one (Texto_Version_Ajena).
void Comprueba_Version(Conexion& c);

// Makes the roles, tables and rules, or brings an older database to
// Version_Esquema, in one transaction; a newer one is refused and left as
// it is. Returns the version found.
std::int64_t Migra(Conexion& c);

// Why `nombre` cannot be a trainee's or an instructor's role: it must be 1
// to 63 lower-case ASCII letters, digits and '_', starting with a letter,
// and none of the server's or TALVEK's own. Empty when it can.
std::string Problema_Nombre_Rol(std::string_view nombre);

// Why `clave` cannot be a role's password; empty when it can.
std::string Problema_Clave_Rol(std::string_view clave);

enum class Clase_Rol { Alumno, Instructor };

// Makes the login role `nombre` in the group of `clase`, or gives a role
// TALVEK made before a new password and that group. The password reaches
// the server as a SCRAM-SHA-256 verifier only (PQencryptPasswordConn), so
// the clear text is never in a statement or in the server's log. A role
// TALVEK did not make, or one with rights of its own (superuser, making
// roles or databases, replication, bypassing row-level security), is
// refused and left as it is.
void Alta(Conexion& c, std::string_view nombre, std::string_view clave, Clase_Rol clase);

}  // namespace talvek::pg
