// SPDX-License-Identifier: GPL-3.0-or-later
// The class database on a PostgreSQL server: who may read and write what,
// talvek-clase's schema and roles, the versions, and a server that is away
// or goes away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../ayudas.h"
#include "ayudas_historia.h"
#include "ayudas_pg.h"
#include "store/acceso.h"
#include "store/almacen.h"
#include "store/esquema.h"
#include "store/esquema_pg.h"

namespace talvek {
namespace {

using prueba::Servidor_Pg;

std::string Texto_De(const std::string& ruta) {
    std::ifstream f(ruta);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Clase : ::testing::Test {
    void SetUp() override {
        TALVEK_CON_SERVIDOR();
        prueba::Vacia_Base_Pg(prueba::Hash_Rapido(prueba::Clave_Prueba), prueba::Hash_Rapido(prueba::Maestra_Prueba));
    }
    static std::unique_ptr<Almacen> De(std::string_view rol) { return Abre_Almacen(Servidor_Pg::De_Prueba().Uri(rol)); }

    // Everything a trainee's program writes: two history rows, an action, a
    // task result and a session.
    void Escribe_Todo(Almacen& a, double valor) {
        auto h = a.Nuevo_Escritor_Historia(reloj);
        h->Pon_Autor(1, "otro nombre");
        h->Abrir_Historia();
        h->Anota({valor, 0, 0, 0});
        h->Anota({valor + 1, 0, 0, 0});
        Accion x;
        x.Ejercicio = 1;
        x.Nombre = "LIC1001.Consigna";
        x.Alumno = "luis";  // the server stamps the connection's role, not this
        x.Despues = valor;
        a.Nuevo_Diario(reloj)->Anota(x);
        Registro_Tarea r;
        r.Alumno = "luis";
        r.Titulo = "t";
        r.Puntuacion = valor;
        a.Resultados().Guarda(r);
        a.Sesiones().Abre(1, "", reloj);
    }
    // What `a` reads: the history's first values, the actions' trainees and
    // values, the results' trainees.
    static std::string Ve(Almacen& a) {
        std::string t = "historia";
        auto w = a.Nuevo_Recorrido_Historia({}, {});
        Fila_Historia f;
        while (w->Siguiente(f)) t += " " + std::to_string(int(f.Valor[0]));
        t += "; acciones";
        for (const auto& x : a.Nuevo_Cursor_Acciones()->Anteriores({}, std::nullopt, 50))
            t += " " + x.Datos.Alumno + "=" + std::to_string(int(*x.Datos.Despues));
        t += "; resultados";
        for (const auto& r : a.Resultados().Lista(50)) t += " " + r.Alumno;
        return t;
    }
    prueba::Reloj_Fijo reloj;
};

TEST_F(Clase, ATraineeReadsOnlyTheTraineesOwnRowsAndTheInstructorReadsAll) {
    auto ana = De("ana"), luis = De("luis"), profe = De("profe");
    Escribe_Todo(*ana, 10);
    Escribe_Todo(*luis, 20);
    EXPECT_EQ(Ve(*ana), "historia 10 11; acciones ana=10; resultados ana");
    EXPECT_EQ(Ve(*luis), "historia 20 21; acciones luis=20; resultados luis");
    EXPECT_EQ(Ve(*profe), "historia 10 11 20 21; acciones luis=20 ana=10; resultados luis ana");
    EXPECT_EQ(Ve(*profe).find("otro nombre"), std::string::npos);
    // The cursor and the totals too.
    auto c = ana->Nuevo_Cursor_Historia();
    c->Mover_Ultimo();
    EXPECT_EQ(c->Fila()->Valor[0], 11);
    EXPECT_EQ(luis->Nuevo_Recorrido_Acciones({})->Total(), 1);
    EXPECT_EQ(profe->Nuevo_Recorrido_Historia({}, {})->Total(), 4);

    // A new history empties the trainee's own rows only.
    auto h = ana->Nuevo_Escritor_Historia(reloj);
    EXPECT_TRUE(h->Abrir_Historia());
    h->Nueva_Historia();
    EXPECT_FALSE(h->Abrir_Historia());
    EXPECT_EQ(profe->Nuevo_Recorrido_Historia({}, {})->Total(), 2);
}

// The rules hold for any statement a trainee's role could send, not only
// for the program's own.
TEST_F(Clase, ATraineeCannotWriteAnothersRowsNorTheInstructorsRights) {
    auto luis = De("luis");
    Escribe_Todo(*luis, 20);
    pg::Conexion ana(Servidor_Pg::De_Prueba().Uri("ana"));
    EXPECT_EQ(ana.Usuario(), "ana");
    const std::vector<std::string> refusals = {
        "INSERT INTO datos (fecha, alumno) VALUES ('2026-12-15 09:00:00', 'luis')",
        "INSERT INTO acciones (fecha, tiempo_sim, ejercicio, ventana, nombre, boton, origen, alumno) "
        "VALUES ('x', 0, 1, '', '', '', 'alumno', 'luis')",
        "INSERT INTO resultados_tareas (alumno, ejercicio, titulo, archivo, inicio, fin, segundos, puntuacion, "
        "informe) VALUES ('luis', 1, '', '', '', '', 0, 0, '')",
        "UPDATE codes SET clave = 'x'",
        "UPDATE datos SET valor1 = 0",
        "UPDATE version SET numero = 1",
        "DROP TABLE datos",
        "GRANT talvek_instructor TO ana",
    };
    for (const auto& sql : refusals) EXPECT_THROW(ana.Ejecuta(sql.c_str()), Fallo_Base_Datos) << sql;
    // What no policy lets through is simply not there for the trainee.
    EXPECT_EQ(ana.Ejecuta("DELETE FROM datos").Cambios(), 0);
    EXPECT_EQ(ana.Ejecuta("UPDATE sesiones SET cerrada = 'x'").Cambios(), 0);
    EXPECT_EQ(ana.Ejecuta("SELECT count(*) FROM sesiones").Entero(0, 0), 0);
    EXPECT_EQ(De("profe")->Nuevo_Recorrido_Historia({}, {})->Total(), 2);
}

TEST_F(Clase, OnlyTheInstructorChangesThePasswordInForceAndReadsButNeverWritesRows) {
    auto ana = De("ana"), profe = De("profe");
    EXPECT_THROW(ana->Acceso().Guarda_Clave("nuevo"), Fallo_Base_Datos);
    profe->Acceso().Guarda_Clave("nuevo");
    EXPECT_EQ(ana->Acceso().Carga().Actual, "nuevo");
    auto h = profe->Nuevo_Escritor_Historia(reloj);
    h->Abrir_Historia();
    EXPECT_THROW(h->Anota({1, 2, 3, 4}), Fallo_Base_Datos);
}

// The roles' passwords reach the server as SCRAM verifiers only: the server
// logs every statement, and no password is in its log.
TEST_F(Clase, NoPasswordReachesTheServersLog) {
    const std::string log = Texto_De(Servidor_Pg::De_Prueba().Log());
    EXPECT_NE(log.find("CREATE ROLE \"ana\" LOGIN PASSWORD 'SCRAM-SHA-256$"), std::string::npos);
    for (const char* clave : {"clave-de-ana", "clave-de-luis", "clave-de-profe"}) {
        EXPECT_EQ(log.find(clave), std::string::npos) << clave;
    }
}

TEST_F(Clase, AltaGivesATalvekRoleANewPasswordAndRefusesAnyOtherRole) {
    const std::string admin = Servidor_Pg::De_Prueba().Admin();
    std::string err;
    // Again for luis: a new password, the old one no longer lets him in.
    ASSERT_EQ(Servidor_Pg::Clase({admin, "alta", "luis"}, "otra-clave\n", &err), 0) << err;
    EXPECT_THROW(De("luis")->Resultados().Lista(1), Fallo_Base_Datos);
    ASSERT_EQ(Servidor_Pg::Clase({admin, "alta", "luis"}, "clave-de-luis\n", &err), 0) << err;
    EXPECT_NO_THROW(De("luis")->Resultados().Lista(1));

    pg::Conexion c(admin);
    c.Ejecuta("DROP ROLE IF EXISTS ajeno");
    c.Ejecuta("CREATE ROLE ajeno LOGIN CREATEDB");
    EXPECT_EQ(Servidor_Pg::Clase({admin, "alta", "ajeno"}, "x\n", &err), 1);
    EXPECT_NE(err.find("ya existe"), std::string::npos) << err;
    EXPECT_EQ(c.Ejecuta("SELECT rolpassword IS NULL FROM pg_authid WHERE rolname = 'ajeno'").Texto(0, 0), "t");
    c.Ejecuta("DROP ROLE ajeno");

    EXPECT_EQ(Servidor_Pg::Clase({admin, "alta", "nadie"}, "", &err), 1);
    EXPECT_NE(err.find("falta la contraseña"), std::string::npos) << err;
    EXPECT_EQ(Servidor_Pg::Clase({admin, "alta", "nadie"}, "\n", &err), 1);
    EXPECT_NE(err.find("vacía"), std::string::npos) << err;
    EXPECT_EQ(c.Ejecuta("SELECT count(*) FROM pg_roles WHERE rolname = 'nadie'").Entero(0, 0), 0);
}

TEST(Problema_Nombre_Rol, OnlyPlainLowerCaseNamesThatAreNobodyElsesAreRoles) {
    for (const char* bueno : {"ana", "a", "luis_2", "alumno07"}) {
        EXPECT_EQ(pg::Problema_Nombre_Rol(bueno), "") << bueno;
    }
    EXPECT_EQ(pg::Problema_Nombre_Rol(std::string(63, 'a')), "");
    for (const std::string& malo :
         {std::string(), std::string(64, 'a'), std::string("Ana"), std::string("1ana"), std::string("ana pérez"),
          std::string("ana\"; DROP ROLE x; --"), std::string("pg_monitor"), std::string("talvek_instructor"),
          std::string("postgres"), std::string("public"), std::string("ana\nluis"), std::string("ana\0b", 5)}) {
        EXPECT_NE(pg::Problema_Nombre_Rol(malo), "") << malo;
    }
}

TEST(Problema_Clave_Rol, APasswordIsOneLineOfAtMost1024Bytes) {
    EXPECT_EQ(pg::Problema_Clave_Rol("contraseña con espacios y ñ"), "");
    for (const std::string& mala : {std::string(), std::string(1025, 'x'), std::string("a\tb"), std::string("a\0b", 3)})
        EXPECT_NE(pg::Problema_Clave_Rol(mala), "") << mala;
}

// Names the server's URI: the schemes and the service, a password never.
TEST(Lee_Uri_Almacen, ServersAreFoundByTheirUriAndOneWithAPasswordIsRefusedWithoutRepeatingIt) {
    for (const char* uri : {"postgresql://aula/talvek", "postgres://aula:5433/talvek?sslmode=verify-full",
                            "POSTGRESQL://aula/talvek", "service=aula", "postgresql:///talvek?host=/run/pg"}) {
        const Lectura_Uri l = Lee_Uri_Almacen(uri);
        ASSERT_TRUE(l.Uri) << uri << ": " << l.Error;
        EXPECT_EQ(l.Uri->Esquema, "postgresql") << uri;
        const std::string minusculas = uri[0] == 'P' ? "postgresql" + std::string(uri).substr(10) : uri;
        EXPECT_EQ(l.Uri->Ruta, minusculas);
        EXPECT_EQ(Abre_Almacen(uri)->Identidad(), minusculas);  // nothing connects yet
        EXPECT_FALSE(Lee_Uri(uri).Uri) << uri;           // where a file is wanted
    }
    for (const char* uri : {"postgresql://ana:s3cr3t@aula/talvek", "postgresql://aula/talvek?password=s3cr3t",
                            "service=aula password=s3cr3t"}) {
        EXPECT_FALSE(Lee_Uri_Almacen(uri).Uri) << uri;
        try {
            Abre_Almacen(uri);
            ADD_FAILURE() << uri;
        } catch (const Fallo_Base_Datos& e) {
            EXPECT_EQ(std::string(e.what()).find("s3cr3t"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("pgpass"), std::string::npos) << e.what();
        }
        std::string err;
        EXPECT_EQ(Servidor_Pg::Clase({uri, "iniciar"}, {}, &err), 2);
        EXPECT_EQ(err.find("s3cr3t"), std::string::npos) << err;
    }
    EXPECT_FALSE(Lee_Uri_Almacen("postgresql://aula/talvek?nadie=1").Uri);
}

TEST(Ejecuta_Clase, AWrongCommandLineIsStatus2WithUsageAndTouchesNoServer) {
    struct Caso {
        std::vector<std::string> args;
        const char* mensaje;
    };
    const std::string uri = "postgresql:///talvek?host=/nonexistent";
    for (const auto& k : {Caso{{}, "faltan la URL"}, Caso{{uri}, "faltan la URL"},
                          Caso{{"/tmp/h.mdb", "iniciar"}, "no es un servidor PostgreSQL"},
                          Caso{{"mysql://x/y", "iniciar"}, "almacén desconocido"},
                          Caso{{uri, "borrar"}, "orden desconocida 'borrar'"},
                          Caso{{uri, "iniciar", "ya"}, "iniciar no lleva"}, Caso{{uri, "alta"}, "alta necesita"},
                          Caso{{uri, "alta", "ana", "luis"}, "de más"}, Caso{{uri, "alta", "--clave"}, "de más"},
                          Caso{{uri, "alta", "Ana; DROP ROLE x"}, "letra minúscula"}}) {
        std::string err;
        EXPECT_EQ(Servidor_Pg::Clase(k.args, "x\n", &err), 2) << k.mensaje;
        EXPECT_NE(err.find(k.mensaje), std::string::npos) << err;
        EXPECT_NE(err.find("Uso: talvek-clase"), std::string::npos) << err;
    }
    // A good command line and no server: status 1 and the reason.
    std::string err;
    EXPECT_EQ(Servidor_Pg::Clase({uri, "iniciar"}, {}, &err), 1);
    EXPECT_NE(err.find("no se puede conectar"), std::string::npos) << err;
}

// Every nasty entry as a store's name: a store or a message, never a crash.
TEST(Lee_Uri_Almacen, NastyEntriesGiveAStoreOrAMessage) {
    std::ifstream f("/work/shared/data/bad-entries.txt");
    std::string linea;
    while (std::getline(f, linea)) {
        const Lectura_Uri l = Lee_Uri_Almacen(linea);
        EXPECT_TRUE(l.Uri || !l.Error.empty()) << linea;
    }
}

// A database talvek-clase never made, an older one and a newer one: every
// service refuses it with a message, and iniciar makes or migrates it but
// leaves a newer one as it is.
TEST(Version_Pg, EveryServiceRefusesADatabaseOfAnotherVersionAndIniciarBringsItUpToDate) {
    TALVEK_CON_SERVIDOR();
    Servidor_Pg& s = Servidor_Pg::De_Prueba();
    s.Nueva_Base("talvek_version");
    const std::string admin = s.Admin("talvek_version");
    prueba::Reloj_Fijo reloj;
    auto almacen = Abre_Almacen(admin);
    const auto todos = [&](const std::string& parte) {
        const std::vector<std::pair<const char*, std::function<void()>>> servicios = {
            {"history", [&] { almacen->Nuevo_Escritor_Historia(reloj)->Abrir_Historia(); }},
            {"viewer", [&] { almacen->Nuevo_Cursor_Historia(); }},
            {"export", [&] { almacen->Nuevo_Recorrido_Historia({}, {}); }},
            {"action log", [&] { almacen->Nuevo_Diario(reloj)->Anota(Accion{}); }},
            {"action log's reader", [&] { almacen->Nuevo_Cursor_Acciones(); }},
            {"action walk", [&] { almacen->Nuevo_Recorrido_Acciones({}); }},
            {"results", [&] { almacen->Resultados().Lista(10); }},
            {"passwords", [&] { almacen->Acceso().Carga(); }},
            {"sessions", [&] { almacen->Sesiones().Abre(1, "", reloj); }}};
        for (const auto& [que, f] : servicios) {
            try {
                f();
                ADD_FAILURE() << que << ": no failure";
            } catch (const Fallo_Base_Datos& e) {
                EXPECT_EQ(e.Mensaje().find(parte) == std::string::npos ? e.what() : "", std::string()) << que;
            }
        }
    };
    todos("no está hecha: talvek-clase URL iniciar");

    std::string err;
    ASSERT_EQ(Servidor_Pg::Clase({admin, "iniciar"}, {}, &err), 0) << err;
    pg::Conexion c(admin);
    EXPECT_EQ(pg::Version(c), Version_Esquema);
    ASSERT_EQ(Servidor_Pg::Clase({admin, "iniciar"}, {}, &err), 0) << err;  // nothing to do
    EXPECT_NO_THROW(Abre_Almacen(admin)->Resultados().Lista(1));

    c.Ejecuta("UPDATE version SET numero = $1", {Version_Esquema - 1});
    todos("de una versión anterior");
    c.Ejecuta("UPDATE version SET numero = $1", {Version_Esquema + 1});
    todos(Texto_Version_Ajena(Version_Esquema + 1));
    EXPECT_EQ(Servidor_Pg::Clase({admin, "iniciar"}, {}, &err), 1);
    EXPECT_NE(err.find(Texto_Version_Ajena(Version_Esquema + 1)), std::string::npos) << err;
    EXPECT_EQ(pg::Version(c), Version_Esquema + 1);
}

// Nobody answers: a clear message at once, no hang.
TEST(Servidor_Ausente, NoServerIsAFailureWithAMessage) {
    prueba::Directorio_Temporal vacio;
    auto almacen = Abre_Almacen("postgresql:///talvek?host=" + vacio.Ruta().string() + "&user=ana");
    prueba::Reloj_Fijo reloj;
    try {
        almacen->Nuevo_Escritor_Historia(reloj)->Abrir_Historia();
        FAIL() << "no failure";
    } catch (const Fallo_Base_Datos& e) {
        EXPECT_NE(e.Mensaje().find("no se puede conectar con el servidor de la clase"), std::string::npos) << e.what();
    }
}

// The server drops the connection (a restart, a network cut): the row at
// hand is a failure with a message, and the next one connects again.
TEST_F(Clase, ALostConnectionIsAFailureAndTheNextRowConnectsAgain) {
    auto ana = De("ana");
    auto h = ana->Nuevo_Escritor_Historia(reloj);
    h->Abrir_Historia();
    ASSERT_TRUE(h->Anota({1, 0, 0, 0}));
    pg::Conexion admin(Servidor_Pg::De_Prueba().Admin());
    admin.Ejecuta("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = 'ana'");
    try {
        h->Anota({2, 0, 0, 0});
        ADD_FAILURE() << "no failure";
    } catch (const Fallo_Base_Datos& e) {
        EXPECT_NE(e.Mensaje().find("conexión"), std::string::npos) << e.what();
    }
    ASSERT_TRUE(h->Anota({3, 0, 0, 0}));
    EXPECT_EQ(admin.Ejecuta("SELECT string_agg(valor1::text, ' ' ORDER BY id) FROM datos").Texto(0, 0), "1 3");
}

}  // namespace
}  // namespace talvek
