// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/esquema_clase.h"

#include <iterator>
#include <string>

namespace talvek::pg {

namespace {

// Step 0 -> 1 of the class's part. It grants to talvek_alumno and talvek_instructor and alters
// `datos` and `acciones`, all of which the store's own Migra makes by its version 2, so it can
// only run after that migration.
void A_Clase_1(Conexion& c) {
    c.Ejecuta("CREATE TABLE version_clase (numero integer NOT NULL)");
    // Version_De_Clase requires exactly this one row; Migra_Clase's final UPDATE stamps the real
    // number once every step has run, inside the same transaction.
    c.Ejecuta("INSERT INTO version_clase (numero) VALUES (0)");
    c.Ejecuta("GRANT SELECT ON version_clase TO talvek_alumno, talvek_instructor");
    // Rows written before the outbox existed have no key; NULLs never clash.
    for (const char* t : {"datos", "acciones"}) {
        const std::string tabla = t;
        c.Ejecuta(("ALTER TABLE " + tabla + " ADD COLUMN sesion text, ADD COLUMN n bigint").c_str());
        // A trainee, session key and number seen twice hit this index, so the second forward of,
        // say, row 7 of one session is rejected as a conflict instead of written again.
        c.Ejecuta(("CREATE UNIQUE INDEX " + tabla + "_envio ON " + tabla + " (alumno, sesion, n)").c_str());
    }
    // Keyed by `alumno` with current_user as the default, so each trainee has at most one live row
    // and never names it. `muestra` comes from the program; `recibida` uses clock_timestamp, the
    // statement's own time, not the transaction's start.
    c.Ejecuta(
        "CREATE TABLE vivo (alumno text PRIMARY KEY DEFAULT current_user, ejercicio integer NOT NULL, "
        "tiempo_sim double precision NOT NULL, datos jsonb NOT NULL, muestra timestamptz NOT NULL, "
        "recibida timestamptz NOT NULL DEFAULT clock_timestamp())");
    c.Ejecuta(
        "CREATE TABLE ordenes (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, alumno text NOT NULL, "
        "linea text NOT NULL, instructor text NOT NULL DEFAULT current_user, "
        "dada timestamptz NOT NULL DEFAULT clock_timestamp(), hecha timestamptz, resultado text)");
    // A partial index holds only orders not yet done, so fetching one trainee's pending orders in
    // id order reads just those.
    c.Ejecuta("CREATE INDEX ordenes_pendientes ON ordenes (alumno, id) WHERE hecha IS NULL");
    c.Ejecuta("GRANT SELECT, INSERT, UPDATE ON vivo TO talvek_alumno");
    c.Ejecuta("GRANT SELECT ON vivo TO talvek_instructor");
    c.Ejecuta("GRANT SELECT ON ordenes TO talvek_alumno");
    // A column-level grant: the trainee can set only `hecha` and `resultado`, never the order's
    // line or its trainee.
    c.Ejecuta("GRANT UPDATE (hecha, resultado) ON ordenes TO talvek_alumno");
    c.Ejecuta("GRANT SELECT, INSERT ON ordenes TO talvek_instructor");
    for (const char* t : {"vivo", "ordenes"}) {
        const std::string tabla = t;
        c.Ejecuta(("ALTER TABLE " + tabla + " ENABLE ROW LEVEL SECURITY").c_str());
        // With no FOR clause, the policy covers every command. USING limits what a trainee sees
        // and updates; WITH CHECK rejects a row written under another trainee's name.
        c.Ejecuta(("CREATE POLICY alumno_propias ON " + tabla +
                   " TO talvek_alumno USING (alumno = current_user) WITH CHECK (alumno = current_user)")
                      .c_str());
        c.Ejecuta(("CREATE POLICY instructor_lee ON " + tabla + " FOR SELECT TO talvek_instructor USING (true)").c_str());
    }
    // With only SELECT and INSERT granted, this opens inserts for any trainee; the instructor
    // cannot change or remove an order once given.
    c.Ejecuta("CREATE POLICY instructor_ordena ON ordenes FOR INSERT TO talvek_instructor WITH CHECK (true)");
    // The notices come from the server itself, whoever writes.
    c.Ejecuta(
        "CREATE FUNCTION talvek_avisa() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
        "PERFORM pg_notify(TG_ARGV[0], NEW.alumno); RETURN NULL; END$$");
    // Both INSERT and UPDATE fire it, since an upsert of the live row does either one.
    c.Ejecuta(
        "CREATE TRIGGER vivo_aviso AFTER INSERT OR UPDATE ON vivo FOR EACH ROW "
        "EXECUTE FUNCTION talvek_avisa('talvek_vivo')");
    c.Ejecuta(
        "CREATE TRIGGER orden_dada AFTER INSERT ON ordenes FOR EACH ROW "
        "EXECUTE FUNCTION talvek_avisa('talvek_orden')");
    // Fires only for an UPDATE whose SET list names `hecha`.
    c.Ejecuta(
        "CREATE TRIGGER orden_hecha AFTER UPDATE OF hecha ON ordenes FOR EACH ROW "
        "EXECUTE FUNCTION talvek_avisa('talvek_orden_hecha')");
}

// Step k brings the class's version k to k + 1. The static_assert stops a new step from compiling
// unless Version_Clase is raised with it.
constexpr void (*Pasos[])(Conexion&) = {A_Clase_1};
static_assert(std::size(Pasos) == Version_Clase);

// This is the same key as the store's migration and Alta take in esquema_pg.cpp, so all of them
// wait for one another. The lock is released when the transaction ends.
constexpr const char* Sql_Cerrojo = "SELECT pg_advisory_xact_lock(730218)";

}  // namespace

// to_regclass yields NULL, not an error, for a missing table; the boolean comes back as the text
// "t" or "f".
std::int64_t Version_De_Clase(Conexion& c) {
    if (c.Ejecuta("SELECT to_regclass('version_clase') IS NULL").Texto(0, 0) == "t") return 0;
    const Resultado r = c.Ejecuta("SELECT numero FROM version_clase");
    if (r.Filas() != 1) c.Falla("la tabla version_clase no tiene una fila");
    return r.Entero(0, 0);
}

// The lock is taken before the version is read, so no other migration can change it before the
// steps run. For example, found 0 runs Pasos[0], stamps 1 and returns 0; found 1 runs no step and
// rewrites 1.
std::int64_t Migra_Clase(Conexion& c) {
    std::int64_t encontrada = 0;
    c.Transaccion([&] {
        c.Ejecuta(Sql_Cerrojo);
        encontrada = Version_De_Clase(c);
        // Any version outside 0..Version_Clase is refused before a single step runs.
        if (encontrada < 0 || encontrada > Version_Clase) {
            c.Falla("la parte de la clase es de una versión más nueva (" + std::to_string(encontrada) +
                    ") que este programa (" + std::to_string(Version_Clase) + ")");
        }
        for (std::int64_t v = encontrada; v < Version_Clase; ++v) Pasos[v](c);
        c.Ejecuta("UPDATE version_clase SET numero = $1", {Version_Clase});
    });
    return encontrada;
}

// Only reads, with no lock taken. Both version 0 and an older version get the `iniciar` message.
void Comprueba_Clase(Conexion& c) {
    const std::int64_t v = Version_De_Clase(c);
    if (v == Version_Clase) return;
    if (v > Version_Clase) {
        c.Falla("la parte de la clase es de una versión más nueva (" + std::to_string(v) + ") que este programa");
    }
    c.Falla("la base no tiene al día la parte de la clase: talvek-clase URL iniciar la pone al día");
}

}  // namespace talvek::pg
