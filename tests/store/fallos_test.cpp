// SPDX-License-Identifier: GPL-3.0-or-later
// Every failure of the database file is shown once, with the file's path and
// SQLite's own message, and thrown for the caller to end the program; what
// was committed before stays, and the file stays sound.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "../ayudas.h"
#include "ayudas_historia.h"
#include "store/acceso.h"
#include "store/historia.h"

namespace talvek {
namespace {

using prueba::Mensajes_Guion;

// What one attempt threw: "path: message | what()", or "sin fallo". The
// store shows nothing itself; the error carries the path and SQLite's
// message for whoever reports it.
template <class F>
std::string Intenta(F&& f) {
    try {
        f();
    } catch (const Fallo_Base_Datos& e) {
        return e.Ruta() + ": " + e.Mensaje() + " | " + e.what();
    }
    return "sin fallo";
}

// Runs `f` in a child process under an ordinary user's id, so that file
// permissions bind even when the tests run as root; returns what it returned.
std::string Sin_Privilegios(const std::function<std::string()>& f) {
    if (geteuid() != 0) return f();
    int tubo[2];
    if (pipe(tubo) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(tubo[0]);
        std::string r = "setuid failed";
        if (setgid(65534) == 0 && setuid(65534) == 0) r = f();
        const ssize_t escritos = write(tubo[1], r.data(), r.size());
        _exit(escritos == static_cast<ssize_t>(r.size()) ? 0 : 1);
    }
    close(tubo[1]);
    std::string r;
    char buf[512];
    for (ssize_t n; (n = read(tubo[0], buf, sizeof buf)) > 0;) r.append(buf, static_cast<std::size_t>(n));
    close(tubo[0]);
    int estado = 0;
    waitpid(pid, &estado, 0);
    return r;
}

struct Fallos : ::testing::Test {
    prueba::Directorio_Temporal dir;
    std::string ruta = dir / "historia.mdb";
    prueba::Reloj_Fijo reloj;
    Mensajes_Guion mensajes{false};
};

struct Caso_Apertura {
    const char* nombre;
    std::function<void(Fallos&)> prepara;
    const char* mensaje;  // SQLite's message
    bool sin_privilegios = false;
};
void PrintTo(const Caso_Apertura& k, std::ostream* os) { *os << k.nombre; }

class Apertura : public Fallos, public ::testing::WithParamInterface<Caso_Apertura> {};

TEST_P(Apertura, TheWriterShowsTheFileAndTheMessageOnceAndThrows) {
    const auto& k = GetParam();
    k.prepara(*this);
    auto intento = [this] {
        Historia h(ruta, reloj, 100);
        return Intenta([&h] { h.Abrir_Historia(); });
    };
    const std::string r = k.sin_privilegios ? Sin_Privilegios(intento) : intento();
    const std::string texto = ruta + ": " + k.mensaje;
    EXPECT_EQ(r, texto + " | " + texto);
}

void Escribe_Basura(const std::string& ruta, long desde, long n) {
    std::fstream f(ruta, std::ios::in | std::ios::out | std::ios::binary);
    if (!f) f.open(ruta, std::ios::out | std::ios::binary);
    f.seekp(desde);
    for (long i = 0; i < n; ++i) f.put(static_cast<char>(0xA5));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Apertura,
    ::testing::Values(
        Caso_Apertura{"MissingFile", [](Fallos&) {}, "unable to open database file"},
        Caso_Apertura{"Unreadable",
                      [](Fallos& f) {
                          prueba::Nueva_Base(f.ruta);
                          chmod(f.ruta.c_str(), 0);
                          chmod(f.dir.Ruta().c_str(), 0755);
                      },
                      "unable to open database file", true},
        Caso_Apertura{"ReadOnly",
                      [](Fallos& f) {
                          prueba::Nueva_Base(f.ruta);
                          chmod(f.ruta.c_str(), 0444);
                          chmod(f.dir.Ruta().c_str(), 0555);
                      },
                      "attempt to write a readonly database", true},
        Caso_Apertura{"NotADatabase", [](Fallos& f) { Escribe_Basura(f.ruta, 0, 8192); }, "file is not a database"},
        Caso_Apertura{"DamagedPage",
                      [](Fallos& f) {
                          prueba::Nueva_Base(f.ruta);
                          Escribe_Basura(f.ruta, 4096, 4096);  // page 2: the root of `datos`
                      },
                      "database disk image is malformed"},
        Caso_Apertura{"MissingTable",
                      [](Fallos& f) {
                          prueba::Nueva_Base(f.ruta);
                          prueba::Sql(f.ruta).Ejecuta("DROP TABLE datos");
                      },
                      "no such table: datos"}),
    [](const ::testing::TestParamInfo<Caso_Apertura>& caso) { return std::string(caso.param.nombre); });

TEST_F(Fallos, AFileLockedByAnotherProgramFailsAfterTheWait) {
    prueba::Nueva_Base(ruta);
    prueba::Sql otro(ruta);
    otro.Ejecuta("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM datos");
    Historia h(ruta, reloj, 100);
    const std::string texto = ruta + ": database is locked";
    EXPECT_EQ(Intenta([&h] { h.Abrir_Historia(); }), texto + " | " + texto);
    EXPECT_FALSE(h.Abierta());
}

struct Anotacion : Fallos {
    Anotacion() {
        prueba::Nueva_Base(ruta);
        h.Abrir_Historia();
        std::int32_t c = 1;
        prueba::Anotar_Historia(h, c, 1, {1, 2, 3, 4});
        prueba::Anotar_Historia(h, c, 1, {5, 6, 7, 8});
    }
    std::string Anota() {
        std::int32_t c = 1;
        return Intenta([&] { prueba::Anotar_Historia(h, c, 1, {9, 9, 9, 9}); });
    }
    void Sigue_Sano() {
        EXPECT_EQ(prueba::Sql(ruta).Filas("SELECT valor1 FROM datos ORDER BY rowid"),
                  (std::vector<std::string>{"1.0", "5.0"}));
        EXPECT_EQ(prueba::Integridad(ruta), "ok");
    }
    Historia h{ruta, reloj, 100};
};

TEST_F(Anotacion, AnAppendWhileAnotherProgramHoldsTheFileFailsAndKeepsTheRows) {
    {
        prueba::Sql otro(ruta);
        otro.Ejecuta("BEGIN EXCLUSIVE");
        const std::string texto = ruta + ": database is locked";
        EXPECT_EQ(Anota(), texto + " | " + texto);
    }
    Sigue_Sano();
}

TEST_F(Anotacion, ARefusedAppendFailsAndKeepsTheRows) {
    prueba::Sql(ruta).Ejecuta(
        "CREATE TRIGGER rechazo BEFORE INSERT ON datos BEGIN SELECT RAISE(ABORT, 'append refused'); END");
    const std::string texto = ruta + ": append refused";
    EXPECT_EQ(Anota(), texto + " | " + texto);
    Sigue_Sano();
}

// Deleted or renamed under the writer: SQLite would go on writing to a file
// nobody can open; the next append fails instead, with the path.
TEST_F(Anotacion, AFileDeletedOrMovedWhileRecordingFailsAtTheNextAppend) {
    const std::string texto = ruta + ": " + std::string(Mensaje_Archivo_Movido);
    EXPECT_EQ(Anota(), "sin fallo");
    std::filesystem::rename(ruta, ruta + ".movido");
    EXPECT_EQ(Anota(), texto + " | " + texto);
    std::filesystem::rename(ruta + ".movido", ruta);
    h.Abrir_Historia();
    std::filesystem::remove(ruta);
    EXPECT_EQ(Anota(), texto + " | " + texto);
}

// Damage to a page the writer never touches (here the password table's):
// found by the check when the history opens, not missed until it is read.
TEST_F(Fallos, DamageAnywhereInASmallFileFailsTheOpening) {
    prueba::Nueva_Base(ruta);
    ASSERT_LE(std::filesystem::file_size(ruta), Tamano_Revision_Rapida);
    Escribe_Basura(ruta, 2 * 4096, 8);  // the header of page 3: `codes`
    EXPECT_ANY_THROW(prueba::Integridad(ruta));  // too damaged to say more than "malformed"
    Historia h(ruta, reloj, 100);
    const std::string r = Intenta([&h] { h.Abrir_Historia(); });
    EXPECT_TRUE(r.starts_with(ruta + ": ")) << r;
    EXPECT_FALSE(h.Abierta());
}

// At start the passwords are read, and a small file is checked whole then
// too: damage in the history's pages is not missed until an exercise opens.
TEST_F(Fallos, DamageInASmallFileFailsTheStart) {
    prueba::Nueva_Base(ruta);
    Escribe_Basura(ruta, 4096, 8);  // the header of page 2: the root of `datos`
    prueba::Programa prog;
    const std::string r = Intenta([&] { Carga_Claves(ruta, 100); });
    EXPECT_TRUE(r.starts_with(ruta + ": ")) << r;
}

TEST_F(Fallos, TheReaderFailsTheSameWay) {
    struct Caso {
        std::function<void()> prepara;
        std::string mensaje;
    };
    const Caso casos[] = {
        {[] {}, "unable to open database file"},
        {[this] { Escribe_Basura(ruta, 0, 8192); }, "file is not a database"},
        {[this] {
             std::filesystem::remove(ruta);
             prueba::Nueva_Base(ruta);
             prueba::Sql(ruta).Ejecuta("DROP TABLE datos");
         },
         "no such table: datos"},
        // A damaged page the viewer reads.
        {[this] {
             std::filesystem::remove(ruta);
             prueba::Nueva_Base(ruta);
             Escribe_Basura(ruta, 4096, 4096);  // page 2: the root of `datos`
         },
         "database disk image is malformed"},
    };
    for (const auto& k : casos) {
        k.prepara();
        const std::string texto = ruta + ": " + k.mensaje;
        EXPECT_EQ(Intenta([&] { Cursor_Historia c(ruta, 100); }), texto + " | " + texto);
    }
}

TEST_F(Fallos, PasswordsNeedTheirTablesAndRecords) {
    struct Caso {
        const char* sql;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"DROP TABLE codes", "no such table: codes"},
        {"DELETE FROM codes", "the table codes holds no record"},
        {"DROP TABLE clave_maestra", "no such table: clave_maestra"},
        {"DELETE FROM clave_maestra", "the table clave_maestra holds no record"},
    };
    for (const auto& k : casos) {
        std::filesystem::remove(ruta);
        prueba::Nueva_Base(ruta);
        prueba::Sql(ruta).Ejecuta(k.sql);
        const std::string texto = ruta + ": " + k.mensaje;
        EXPECT_EQ(Intenta([&] { Carga_Claves(ruta, 100); }), texto + " | " + texto);
    }
    // A change with no record to hold it.
    prueba::Sql(ruta).Ejecuta("DELETE FROM codes");
    Claves_Sqlite claves(ruta, 100);
    const std::string texto = ruta + ": the table codes holds no record";
    EXPECT_EQ(Intenta([&] { claves.Guarda_Clave("x"); }), texto + " | " + texto);
}

}  // namespace
}  // namespace talvek
