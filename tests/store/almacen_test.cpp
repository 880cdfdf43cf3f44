// SPDX-License-Identifier: GPL-3.0-or-later
// The store found by its URI, the schema's versions and migrations, and
// whose rows they are.
#include "store/almacen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../ayudas.h"
#include "ayudas_historia.h"
#include "store/acceso.h"
#include "store/esquema.h"

namespace talvek {
namespace {

TEST(Lee_Uri, APlainPathOrSqliteNamesAFileAndAnUnknownSchemeIsRefused) {
    struct Caso {
        const char* texto;
        const char* ruta;   // nullptr: refused
        const char* error;  // a part of the refusal
    };
    // The cases show the rules. A scheme prefix is matched regardless of case, and only the first
    // "sqlite:" is stripped, so "file:h.mdb" and "service=aula" become file names after it. A bare
    // "file:" is an unknown scheme, while "./a:b.mdb" is a path. Server forms are refused as not
    // being files.
    for (const auto& k : {Caso{"/var/lib/talvek/historia.mdb", "/var/lib/talvek/historia.mdb", ""},
                          Caso{"historia.mdb", "historia.mdb", ""}, Caso{"./a:b.mdb", "./a:b.mdb", ""},
                          Caso{"sqlite:/tmp/h.mdb", "/tmp/h.mdb", ""}, Caso{"SQLite:h.mdb", "h.mdb", ""},
                          Caso{"sqlite:file:h.mdb", "file:h.mdb", ""},
                          Caso{"postgresql://aula/talvek", nullptr, "un servidor de clase no es un archivo"},
                          Caso{"service=aula", nullptr, "un servidor de clase no es un archivo"},
                          Caso{"sqlite:service=aula", "service=aula", ""},
                          Caso{"mysql://aula/talvek", nullptr, "almacén desconocido 'mysql:'"},
                          Caso{"file:h.mdb", nullptr, "almacén desconocido 'file:'"},
                          Caso{"sqlite:", nullptr, "no nombra ningún archivo"}, Caso{"", nullptr, "no nombra ningún almacén"}}) {
        // A reading has either a Uri or an Error.
        const Lectura_Uri l = Lee_Uri(k.texto);
        if (k.ruta) {
            ASSERT_TRUE(l.Uri) << k.texto << ": " << l.Error;
            EXPECT_EQ(l.Uri->Esquema, "sqlite") << k.texto;
            EXPECT_EQ(l.Uri->Ruta, k.ruta) << k.texto;
        } else {
            EXPECT_FALSE(l.Uri) << k.texto;
            EXPECT_NE(l.Error.find(k.error), std::string::npos) << k.texto << ": " << l.Error;
        }
    }
}

TEST(Abre_Almacen, NamesItsFileAndRefusesAnUnknownSchemeWithTheName) {
    // Neither the SQLite path nor the server exists here, so Abre_Almacen must return its store
    // without touching either.
    EXPECT_EQ(Abre_Almacen("sqlite:/x/historia.mdb")->Identidad(), "/x/historia.mdb");
    EXPECT_EQ(Abre_Almacen("/x/historia.mdb")->Identidad(), "/x/historia.mdb");
    EXPECT_EQ(Abre_Almacen("postgresql://aula/talvek")->Identidad(), "postgresql://aula/talvek");
    try {
        // An unknown scheme fails when opened, with the whole text as the failure's path.
        Abre_Almacen("mysql://aula/talvek");
        FAIL() << "no failure";
    } catch (const Fallo_Base_Datos& e) {
        EXPECT_EQ(e.Ruta(), "mysql://aula/talvek");
        EXPECT_NE(e.Mensaje().find("mysql"), std::string::npos) << e.what();
    }
}

struct Esquema : ::testing::Test {
    prueba::Directorio_Temporal dir;
    std::string ruta = dir / "historia.mdb";
    prueba::Reloj_Fijo reloj;

    static std::vector<std::string> Tablas(const std::string& r) {
        // The whole schema, for comparing a migrated file with a new one.
        return prueba::Sql(r).Filas("SELECT type, name, sql FROM sqlite_master ORDER BY name");
    }
    static std::string Bytes(const std::string& r) {
        // The raw bytes, to prove that a file was not written at all.
        std::ifstream f(r, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

// Files of every earlier version open, keep their rows and end with the
// same tables as a file made today.
TEST_F(Esquema, OlderFilesAreMigratedKeepingTheirRows) {
    const std::string nueva = dir / "nueva.mdb";
    prueba::Nueva_Base(nueva);
    ASSERT_EQ(prueba::Sql(nueva).Uno("PRAGMA user_version"), std::to_string(Version_Esquema));
    // Each older version is filled with the rows it could hold: data in all of them, an action
    // from version 1 on, and a session in version 2.
    for (int version : {0, 1, 2}) {
        std::filesystem::remove(ruta);
        prueba::Base_Version(ruta, version);
        prueba::Sql(ruta).Ejecuta(
            "INSERT INTO datos (fecha, valor1, valor2, valor3, valor4) VALUES ('2026-12-15 09:00:00', 1.5, 2, 3, 4)");
        if (version == 2) {
            // A session of before: listed, never replayable.
            prueba::Sql(ruta).Ejecuta(
                "INSERT INTO sesiones (ejercicio, alumno, abierta) VALUES (4, 'Ana', '2026-12-15 09:00:00')");
        }
        if (version >= 1) {
            prueba::Sql(ruta).Ejecuta(
                "INSERT INTO acciones (fecha, tiempo_sim, ejercicio, ventana, nombre, boton, origen) "
                "VALUES ('2026-12-15 09:00:00', 1, 2, 'f_FIC', 'FIC1001.Consigna', '', 'alumno')");
        }
        auto almacen = Abre_Almacen("sqlite:" + ruta);
        // Opening the history writer is what migrates the file.
        auto h = almacen->Nuevo_Escritor_Historia(reloj);
        h->Pon_Autor(3, "Ana");
        EXPECT_TRUE(h->Abrir_Historia()) << version;
        EXPECT_TRUE(h->Anota({5, 6, 7, 8}));
        h->Cerrar_Historia();
        EXPECT_EQ(Tablas(ruta), Tablas(nueva)) << version;
        EXPECT_EQ(prueba::Sql(ruta).Uno("PRAGMA user_version"), std::to_string(Version_Esquema));
        // The old row gets exercise 0 and an empty trainee. The new row carries the author set by
        // Pon_Autor.
        EXPECT_EQ(prueba::Sql(ruta).Filas("SELECT fecha, valor1, ejercicio, alumno FROM datos ORDER BY rowid"),
                  (std::vector<std::string>{"2026-12-15 09:00:00|1.5|0|", "2026-12-15 09:05:07|5.0|3|Ana"}))
            << version;
        // The old action gets an empty trainee.
        EXPECT_EQ(prueba::Sql(ruta).Filas("SELECT nombre, alumno FROM acciones"),
                  version >= 1 ? std::vector<std::string>{"FIC1001.Consigna|"} : std::vector<std::string>{});
        if (version == 2) {
            const auto lista = almacen->Sesiones().Lista({}, 10);
            ASSERT_EQ(lista.size(), 1u);
            EXPECT_EQ(lista[0].Alumno, "Ana");
            // An old session has no seed and no segments, so it can be listed but not replayed.
            EXPECT_FALSE(lista[0].Semilla);
            EXPECT_TRUE(almacen->Sesiones().Carga(lista[0].Id)->Segmentos.empty());
        }
        EXPECT_TRUE(Clave_Coincide(almacen->Acceso().Carga().Actual, prueba::Clave_Prueba));
        EXPECT_EQ(prueba::Integridad(ruta), "ok");
    }
}

// A reader reads an older file as it is and never writes it.
TEST_F(Esquema, TheHistoryReaderLeavesAnOlderFileAsItIs) {
    prueba::Base_Version(ruta, 1);
    prueba::Sql(ruta).Ejecuta("INSERT INTO datos VALUES ('2026-12-15 09:00:00', 1.5, 2, 3, 4)");
    // The bytes are captured before any store opens the file.
    const std::string antes = Bytes(ruta);
    auto almacen = Abre_Almacen(ruta);
    auto c = almacen->Nuevo_Cursor_Historia();
    ASSERT_TRUE(c->Fila());
    EXPECT_EQ(c->Fila()->Valor[0], 1.5);
    // The cursor is released before the bytes are compared.
    c.reset();
    EXPECT_EQ(Bytes(ruta), antes);
    // The stamp is still 1: the reader did not migrate the file.
    EXPECT_EQ(prueba::Sql(ruta).Uno("PRAGMA user_version"), "1");
}

// A file from a newer program is refused by every service, with the
// version in the message, and is not touched.
TEST_F(Esquema, ANewerFileIsRefusedEverywhereAndNeverWritten) {
    prueba::Nueva_Base(ruta);
    prueba::Sql(ruta).Ejecuta("PRAGMA user_version = " + std::to_string(Version_Esquema + 1));
    // The checkpoint folds the write-ahead log into the main file, so its bytes already hold the
    // new stamp before the comparison.
    prueba::Sql(ruta).Ejecuta("PRAGMA wal_checkpoint(TRUNCATE)");
    const std::string antes = Bytes(ruta);
    auto almacen = Abre_Almacen(ruta);
    // The expected text is the path, a colon and the version message, which must name the file's
    // version (checked at the end).
    const std::string texto = ruta + ": " + Texto_Version_Ajena(Version_Esquema + 1);
    // Runs one service and requires exactly that message from it.
    auto falla = [&](const char* que, const std::function<void()>& f) {
        try {
            f();
            ADD_FAILURE() << que << ": no failure";
        } catch (const Fallo_Base_Datos& e) {
            EXPECT_EQ(e.what(), texto) << que;
        }
    };
    // Every service is tried, the writers as well as the readers, and each one must refuse.
    falla("history", [&] { almacen->Nuevo_Escritor_Historia(reloj)->Abrir_Historia(); });
    falla("viewer", [&] { almacen->Nuevo_Cursor_Historia(); });
    falla("export", [&] { almacen->Nuevo_Recorrido_Historia({}, {}); });
    falla("action log", [&] { almacen->Nuevo_Diario(reloj)->Anota(Accion{}); });
    falla("action log's reader", [&] { almacen->Nuevo_Cursor_Acciones(); });
    falla("results", [&] { almacen->Resultados().Lista(10); });
    falla("passwords", [&] { almacen->Acceso().Carga(); });
    falla("new password", [&] { almacen->Acceso().Guarda_Clave("x"); });
    falla("sessions", [&] { almacen->Sesiones().Abre(1, "", reloj); });
    EXPECT_EQ(Bytes(ruta), antes);
    EXPECT_NE(texto.find("schema version " + std::to_string(Version_Esquema + 1)), std::string::npos);
}

TEST_F(Esquema, ActionRowsCarryTheirTrainee) {
    prueba::Nueva_Base(ruta);
    auto almacen = Abre_Almacen(ruta);
    Accion a;
    a.Ejercicio = 4;
    a.Ventana = "f_TIC";
    a.Nombre = "TIC1001.Consigna";
    a.Alumno = "Ana Pérez";
    almacen->Nuevo_Diario(reloj)->Anota(a);
    a.Alumno.clear();
    // The same action again with no trainee, so the two rows differ only in Alumno.
    almacen->Nuevo_Diario(reloj)->Anota(a);
    const auto filas = almacen->Nuevo_Cursor_Acciones()->Anteriores({}, std::nullopt, 10);
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[1].Datos.Alumno, "Ana Pérez");
    // Newest first: row 0 is the second write, with an empty trainee.
    EXPECT_EQ(filas[0].Datos.Alumno, "");
}

TEST_F(Esquema, SessionsRecordTheirOpeningAndClosing) {
    prueba::Nueva_Base(ruta);
    auto almacen = Abre_Almacen(ruta);
    const std::int64_t id = almacen->Sesiones().Abre(2, "Ana", reloj);
    // The clock moves 25 minutes, so the second opening and the closing share the new time.
    reloj.hora.Minuto = 30;
    const std::int64_t otra = almacen->Sesiones().Abre(5, "", reloj);
    EXPECT_NE(id, otra);
    almacen->Sesiones().Cierra(id, reloj);
    // Cierra stamps cerrada with the clock's time; a session still open keeps NULL.
    EXPECT_EQ(prueba::Sql(ruta).Filas("SELECT ejercicio, alumno, abierta, cerrada FROM sesiones ORDER BY id"),
              (std::vector<std::string>{"2|Ana|2026-12-15 09:05:07|2026-12-15 09:30:07",
                                        "5||2026-12-15 09:30:07|NULL"}));
    EXPECT_THROW(almacen->Sesiones().Cierra(otra + 100, reloj), Fallo_Base_Datos);
}

TEST_F(Esquema, RecordedSessionsAreListedByExerciseTraineeAndDateNewestFirst) {
    prueba::Nueva_Base(ruta);
    auto almacen = Abre_Almacen(ruta);
    Almacen_Sesiones& s = almacen->Sesiones();
    // Session a has the generator's seed and two probes. b and c are opened a day later in the
    // same second, so their order rests on the id alone.
    const std::int64_t a = s.Abre_Grabada(2, "Ana", Semilla_Generador, {"LT1001", "FIC1001.Salida"}, reloj);
    reloj.hora.Dia = 16;
    // A trainee name made of SQL text, to check that filtering treats it as plain text.
    const std::int64_t b = s.Abre_Grabada(2, "Luis'; DROP TABLE sesiones; --", 7, {}, reloj);
    const std::int64_t c = s.Abre_Grabada(5, "Ana", 7, {}, reloj);
    s.Segmento(a, 0, "{}");
    s.Fin_Segmento(a, 0, 300);
    // Segment 1 was never started, so ending it fails.
    EXPECT_THROW(s.Fin_Segmento(a, 1, 300), Fallo_Base_Datos);
    struct Caso {
        Filtro_Sesiones f;
        std::vector<std::int64_t> ids;
    };
    // In a filter, exercise 0 and an empty trainee mean any. Desde and Hasta bound the opening
    // date with both ends included. Results come newest first, with ties broken by id.
    const Caso casos[] = {
        {{}, {c, b, a}},
        {{2, "", {}, {}}, {b, a}},
        {{0, "Ana", {}, {}}, {c, a}},
        {{0, "Luis'; DROP TABLE sesiones; --", {}, {}}, {b}},
        {{0, "", Fecha_Hora{2026, 12, 16, 0, 0, 0}, {}}, {c, b}},
        {{0, "", {}, Fecha_Hora{2026, 12, 15, 23, 59, 59}}, {a}},
    };
    for (const auto& k : casos) {
        std::vector<std::int64_t> ids;
        for (const auto& x : s.Lista(k.f, 10)) ids.push_back(x.Id);
        EXPECT_EQ(ids, k.ids);
    }
    const auto g = s.Carga(a);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Datos.Sondas, (std::vector<std::string>{"LT1001", "FIC1001.Salida"}));
    EXPECT_EQ(g->Datos.Semilla, Semilla_Generador);
    ASSERT_EQ(g->Segmentos.size(), 1u);
    EXPECT_EQ(g->Segmentos[0].Ciclos_Fin, 300);
    // An unknown id loads nothing.
    EXPECT_FALSE(s.Carga(c + 1));
}

}  // namespace
}  // namespace talvek
