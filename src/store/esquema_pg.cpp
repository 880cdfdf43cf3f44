// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/esquema_pg.h"

#include <libpq-fe.h>

#include <iterator>
#include <memory>

#include "store/esquema.h"

namespace talvek::pg {

namespace {

// 0 -> 1: the tables of a version-1 file, and the version. Dates are
// compared byte by byte ("C"), as SQLite compares them, whatever the
// database's collation.
void A_Version_1(Conexion& c) {
    // The table is made first, at 0. Migra stamps Version_Esquema only after every step, so a
    // failed run, rolled back as a whole, leaves no higher number behind.
    c.Ejecuta("CREATE TABLE version (numero integer NOT NULL)");
    c.Ejecuta("INSERT INTO version (numero) VALUES (0)");
    // GENERATED ALWAYS means the server alone assigns `id`, which plays SQLite's rowid, so the
    // (fecha, id) index order matches the SQLite file's.
    c.Ejecuta(
        "CREATE TABLE datos (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, fecha text COLLATE \"C\" NOT NULL, "
        "valor1 double precision, valor2 double precision, valor3 double precision, valor4 double precision)");
    c.Ejecuta("CREATE TABLE codes (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, clave text NOT NULL)");
    c.Ejecuta("CREATE TABLE clave_maestra (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, clave text NOT NULL)");
    c.Ejecuta(
        "CREATE TABLE acciones (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, fecha text COLLATE \"C\" NOT NULL, "
        "tiempo_sim double precision NOT NULL, ejercicio integer NOT NULL, ventana text NOT NULL, "
        "nombre text NOT NULL, antes double precision, despues double precision, boton text NOT NULL, "
        "origen text NOT NULL)");
    c.Ejecuta("CREATE INDEX acciones_fecha ON acciones (fecha, id)");
    c.Ejecuta("CREATE INDEX acciones_ejercicio ON acciones (ejercicio, fecha, id)");
    c.Ejecuta(
        "CREATE TABLE resultados_tareas (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, alumno text NOT NULL, "
        "ejercicio integer NOT NULL, titulo text NOT NULL, archivo text NOT NULL, inicio text COLLATE \"C\" NOT NULL, "
        "fin text NOT NULL, segundos double precision NOT NULL, puntuacion double precision NOT NULL, "
        "informe text NOT NULL)");
    c.Ejecuta("CREATE INDEX resultados_tareas_inicio ON resultados_tareas (inicio, id)");
}

// 1 -> 2: whose rows they are, the sessions, the roles and who sees what.
void A_Version_2(Conexion& c) {
    // Rows already present get exercise 0 from the default.
    c.Ejecuta("ALTER TABLE datos ADD COLUMN ejercicio integer NOT NULL DEFAULT 0");
    // Rows already there keep an empty name; new ones get the server's.
    for (const char* t : {"datos", "acciones"}) {
        // An empty name matches no trainee's policy, because Problema_Nombre_Rol refuses empty
        // names, so only the instructor sees those rows.
        c.Ejecuta((std::string("ALTER TABLE ") + t + " ADD COLUMN alumno text NOT NULL DEFAULT ''").c_str());
    }
    for (const char* t : {"datos", "acciones", "resultados_tareas"}) {
        // `resultados_tareas` already had `alumno` as NOT NULL in version 1, so here it only gets
        // the default. The default is set after the ADD so that existing rows are not filled with
        // the migrating role's name.
        c.Ejecuta((std::string("ALTER TABLE ") + t + " ALTER COLUMN alumno SET DEFAULT current_user").c_str());
    }
    c.Ejecuta(
        "CREATE TABLE sesiones (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, ejercicio integer NOT NULL, "
        "alumno text NOT NULL DEFAULT current_user, abierta text NOT NULL, cerrada text)");
    // A trainee's queries are filtered on the name first.
    c.Ejecuta("CREATE INDEX datos_alumno ON datos (alumno, id)");
    // It carries `fecha` so that one trainee's log, read by date, is one index range.
    c.Ejecuta("CREATE INDEX acciones_alumno ON acciones (alumno, fecha, id)");

    // The group roles belong to the server, not to one database: another
    // class's database may have made them already.
    c.Ejecuta(
        "DO $$BEGIN "
        "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'talvek_alumno') THEN "
        "CREATE ROLE talvek_alumno NOLOGIN; END IF; "
        "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'talvek_instructor') THEN "
        "CREATE ROLE talvek_instructor NOLOGIN; END IF; END$$");
    // The group roles exist from here on; Alta and A_Clase_1 both rely on them.
    c.Ejecuta("GRANT SELECT ON version, codes, clave_maestra TO talvek_alumno, talvek_instructor");
    c.Ejecuta("GRANT UPDATE ON codes TO talvek_instructor");
    // DELETE is granted only on `datos`; row-level security limits it to the trainee's own rows,
    // which lets a trainee empty that history and nothing else.
    c.Ejecuta("GRANT SELECT, INSERT, DELETE ON datos TO talvek_alumno");
    c.Ejecuta("GRANT SELECT, INSERT ON acciones, resultados_tareas, sesiones TO talvek_alumno");
    // On a session, a trainee may change only its closing time.
    c.Ejecuta("GRANT UPDATE (cerrada) ON sesiones TO talvek_alumno");
    c.Ejecuta("GRANT SELECT ON datos, acciones, resultados_tareas, sesiones TO talvek_instructor");
    for (const char* t : {"datos", "acciones", "resultados_tareas", "sesiones"}) {
        const std::string tabla = t;
        c.Ejecuta(("ALTER TABLE " + tabla + " ENABLE ROW LEVEL SECURITY").c_str());
        // Covers every command: USING filters reads and deletes, WITH CHECK rejects an insert
        // under another trainee's name.
        c.Ejecuta(("CREATE POLICY alumno_propias ON " + tabla +
                   " TO talvek_alumno USING (alumno = current_user) WITH CHECK (alumno = current_user)")
                      .c_str());
        c.Ejecuta(("CREATE POLICY instructor_lee ON " + tabla + " FOR SELECT TO talvek_instructor USING (true)").c_str());
    }
}

// 2 -> 3: the alarm journal, each trainee's own rows as in the other tables.
void A_Version_3(Conexion& c) {
    // `alumno` defaults to current_user from the start, since this table has no older rows to
    // keep.
    c.Ejecuta(
        "CREATE TABLE alarmas (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, fecha text NOT NULL, "
        "tiempo_sim double precision NOT NULL, ejercicio integer NOT NULL, alarma text NOT NULL, "
        "estado text NOT NULL, valor double precision, prioridad integer NOT NULL, detalle text NOT NULL, "
        "alumno text NOT NULL DEFAULT current_user)");
    c.Ejecuta("CREATE INDEX alarmas_alumno ON alarmas (alumno, ejercicio, id)");
    c.Ejecuta("GRANT SELECT, INSERT ON alarmas TO talvek_alumno");
    c.Ejecuta("GRANT SELECT ON alarmas TO talvek_instructor");
    c.Ejecuta("ALTER TABLE alarmas ENABLE ROW LEVEL SECURITY");
    c.Ejecuta(
        "CREATE POLICY alumno_propias ON alarmas TO talvek_alumno USING (alumno = current_user) "
        "WITH CHECK (alumno = current_user)");
    c.Ejecuta("CREATE POLICY instructor_lee ON alarmas FOR SELECT TO talvek_instructor USING (true)");
}

// 3 -> 4: the columns and table of a replayable session, as for SQLite.
// Nothing on this server fills them yet: its sessions answer that they
// cannot be replayed.
void A_Version_4(Conexion& c) {
    c.Ejecuta("ALTER TABLE sesiones ADD COLUMN semilla bigint");
    c.Ejecuta("ALTER TABLE sesiones ADD COLUMN sondas text NOT NULL DEFAULT ''");
    c.Ejecuta(
        "CREATE TABLE segmentos (sesion bigint NOT NULL REFERENCES sesiones (id), numero bigint NOT NULL, "
        "situacion text NOT NULL, ciclos_fin bigint, PRIMARY KEY (sesion, numero))");
    // The action log's link to a recorded session joins when sessions are
    // recorded here: in a class, `acciones.sesion` is already the outbox's
    // key (store/esquema_clase.cpp).
    c.Ejecuta("ALTER TABLE resultados_tareas ADD COLUMN sesion bigint, ADD COLUMN segmento bigint");
    // The only grant on `segmentos` is SELECT for the instructor; no grant to the trainee is made.
    c.Ejecuta("GRANT SELECT ON segmentos TO talvek_instructor");
}

// Step k brings a database of version k to version k + 1, as for SQLite.
constexpr void (*Pasos[])(Conexion&) = {A_Version_1, A_Version_2, A_Version_3, A_Version_4};
static_assert(std::size(Pasos) == Version_Esquema);

// Any version from 0 up to Version_Esquema is known; a negative one counts as foreign.
bool Conocida(std::int64_t v) { return v >= 0 && v <= Version_Esquema; }

// Taken inside the migration's transaction: two talvek-clase at once wait
// for each other (any fixed number of TALVEK's own).
constexpr const char* Sql_Cerrojo = "SELECT pg_advisory_xact_lock(730218)";

// Plain ASCII ranges, which the locale cannot change, unlike islower or isdigit.
bool Minuscula(char ch) { return ch >= 'a' && ch <= 'z'; }
bool Digito(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

std::int64_t Version(Conexion& c) {
    if (c.Ejecuta("SELECT to_regclass('version') IS NULL").Texto(0, 0) == "t") return 0;
    const Resultado r = c.Ejecuta("SELECT numero FROM version");
    if (r.Filas() != 1) c.Falla("la tabla version no tiene una fila");
    return r.Entero(0, 0);
}

// The order of checks sets the message. For example, 4 passes; 0 asks for a database to be made; 7
// and -1 get Texto_Version_Ajena; 2 gets the older-version message.
void Comprueba_Version(Conexion& c) {
    const std::int64_t v = Version(c);
    if (v == Version_Esquema) return;
    if (v == 0) c.Falla("la base de la clase no está hecha: talvek-clase URL iniciar la hace");
    if (!Conocida(v)) c.Falla(Texto_Version_Ajena(v));
    c.Falla("la base de la clase es de una versión anterior (" + std::to_string(v) +
            "): talvek-clase URL iniciar la pone al día");
}

// The lock comes first, so two talvek-clase runs cannot both read 0 and both make the tables.
// Falla throws, which leaves the transaction to be rolled back with nothing applied.
std::int64_t Migra(Conexion& c) {
    std::int64_t encontrada = 0;
    c.Transaccion([&] {
        c.Ejecuta(Sql_Cerrojo);
        encontrada = Version(c);
        if (!Conocida(encontrada)) c.Falla(Texto_Version_Ajena(encontrada));
        for (std::int64_t v = encontrada; v < Version_Esquema; ++v) Pasos[v](c);
        c.Ejecuta("UPDATE version SET numero = $1", {Version_Esquema});
    });
    return encontrada;
}

// Checks run in order and the first failure is returned. For example, "ana_3" passes, "3ana" and
// "Ana" fail on the first letter, and "talvek_x" is reserved. 63 bytes is PostgreSQL's identifier
// limit.
std::string Problema_Nombre_Rol(std::string_view nombre) {
    if (nombre.empty() || nombre.size() > 63) return "un nombre de rol tiene de 1 a 63 caracteres";
    if (!Minuscula(nombre[0])) return "un nombre de rol empieza por una letra minúscula (a-z)";
    for (char ch : nombre) {
        if (!Minuscula(ch) && !Digito(ch) && ch != '_') {
            return "un nombre de rol solo lleva letras minúsculas sin acento (a-z), cifras y '_'";
        }
    }
    if (nombre.starts_with("pg_") || nombre.starts_with("talvek_") || nombre == "public" || nombre == "none" ||
        nombre == "postgres" || nombre == "current_user" || nombre == "session_user" || nombre == "current_role" ||
        nombre == "user" || nombre == "all") {
        return "el nombre está reservado al servidor o a TALVEK";
    }
    return {};
}

std::string Problema_Clave_Rol(std::string_view clave) {
    if (clave.empty()) return "la contraseña está vacía";
    if (clave.size() > 1024) return "la contraseña tiene más de 1024 bytes";
    // The cast lets bytes of 0x80 and above, such as UTF-8, through; only bytes below 0x20 and
    // 0x7f are refused.
    for (char ch : clave) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return "la contraseña lleva caracteres de control";
    }
    return {};
}

// Name and password are checked before any statement is sent. Comprueba_Version makes sure the
// group roles exist, since they come at version 2.
void Alta(Conexion& c, std::string_view nombre, std::string_view clave, Clase_Rol clase) {
    if (const std::string p = Problema_Nombre_Rol(nombre); !p.empty()) c.Falla(p);
    if (const std::string p = Problema_Clave_Rol(clave); !p.empty()) c.Falla(p);
    Comprueba_Version(c);
    const std::string rol(nombre), texto(clave);
    // libpq builds the verifier on the client using the connection's settings. It returns a string
    // that must be freed with PQfreemem, or null on failure, with the reason in PQerrorMessage.
    const std::unique_ptr<char, decltype(&PQfreemem)> verificador(
        PQencryptPasswordConn(c.Nativa(), texto.c_str(), rol.c_str(), "scram-sha-256"), &PQfreemem);
    if (!verificador) c.Falla("no se pudo cifrar la contraseña (" + std::string(PQerrorMessage(c.Nativa())) + ")");
    // CREATE ROLE and ALTER ROLE take no bound parameters, so the role name and the verifier are
    // quoted into the text.
    const std::string q = c.Cita_Identificador(rol);
    const std::string grupo(clase == Clase_Rol::Instructor ? Rol_Instructor : Rol_Alumno);
    const std::string v = c.Cita_Literal(verificador.get());
    c.Transaccion([&] {
        c.Ejecuta(Sql_Cerrojo);
        // The first column is true when the role has any right of its own; the second is true when
        // it belongs to either TALVEK group.
        const Resultado r = c.Ejecuta(
            "SELECT r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls, "
            "EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
            "WHERE m.member = r.oid AND g.rolname IN ('talvek_alumno', 'talvek_instructor')) "
            "FROM pg_roles r WHERE r.rolname = $1",
            {rol});
        // A missing role is made with login, verifier and group in one statement.
        if (r.Filas() == 0) {
            c.Ejecuta(("CREATE ROLE " + q + " LOGIN PASSWORD " + v + " IN ROLE " + grupo).c_str());
            return;
        }
        // For example, an existing "ana" in talvek_alumno with no rights of its own passes and
        // gets the new verifier; a role outside both groups, or with any such right, is refused
        // unchanged.
        if (r.Texto(0, 0) == "t" || r.Texto(0, 1) != "t") {
            c.Falla("el rol " + rol + " ya existe en el servidor y no es de un alumno ni de un instructor de TALVEK");
        }
        c.Ejecuta(("ALTER ROLE " + q + " LOGIN PASSWORD " + v).c_str());
        // GRANT only adds a membership, so a role already in the other TALVEK group keeps that one
        // too.
        c.Ejecuta(("GRANT " + grupo + " TO " + q).c_str());
    });
}

}  // namespace talvek::pg
