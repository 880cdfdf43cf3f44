// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/instalacion.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "../ayudas.h"
#include "ayudas_historia.h"
#include "store/acceso.h"
#include "store/historia.h"

namespace talvek {
namespace {

struct Resultado {
    int estado;
    std::string out, err;
};

Resultado Initdb(std::vector<std::string> args, const std::string& entrada = {}) {
    std::istringstream in(entrada);
    std::ostringstream out, err;
    const int e = Ejecuta_Initdb(args, in, out, err, Idioma::Ingles);
    return {e, out.str(), err.str()};
}

struct Initdb_Prueba : ::testing::Test {
    prueba::Directorio_Temporal dir;
    std::string ruta = dir / "historia.mdb";
};

TEST_F(Initdb_Prueba, DrawsBothPasswordsPrintsThemOnceAndStoresOnlyTheirHashes) {
    const auto r = Initdb({ruta});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::istringstream lineas(r.out);
    std::string l1, l2;
    std::getline(lineas, l1);
    std::getline(lineas, l2);
    ASSERT_TRUE(l1.starts_with("password: ")) << r.out;
    ASSERT_TRUE(l2.starts_with("master password: ")) << r.out;
    const std::string clave = l1.substr(10), maestra = l2.substr(17);
    EXPECT_EQ(clave.size(), 8u);
    EXPECT_EQ(clave.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos);
    EXPECT_EQ(maestra.size(), 5u);
    EXPECT_EQ(maestra.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos);

    prueba::Sql sql(ruta);
    EXPECT_EQ(sql.Uno("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(sql.Uno("SELECT count(*) FROM datos"), "0");
    EXPECT_EQ(sql.Uno("SELECT count(*) FROM codes"), "1");
    prueba::Programa prog;
    prueba::Mensajes_Guion m{false};
    const Claves claves = Carga_Claves(ruta);
    EXPECT_EQ(claves.Actual.find(clave), std::string::npos);
    EXPECT_TRUE(Clave_Coincide(claves.Actual, clave));
    EXPECT_TRUE(Clave_Coincide(claves.Maestra, maestra));
}

TEST_F(Initdb_Prueba, GivenPasswordsAreNeverPrinted) {
    const auto r = Initdb({ruta, "--password", "ñandú 1", "--master-password", "QwErT"});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    prueba::Programa prog;
    prueba::Mensajes_Guion m{false};
    const Claves claves = Carga_Claves(ruta);
    EXPECT_TRUE(Clave_Coincide(claves.Actual, "ñandú 1"));
    EXPECT_TRUE(Clave_Coincide(claves.Maestra, "QwErT"));
}

TEST_F(Initdb_Prueba, AnExistingFileIsLeftAlone) {
    { std::ofstream(ruta) << "mine"; }
    const auto r = Initdb({ruta, "--password", "abcd", "--master-password", "abcde"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "talvek-initdb: " + ruta + ": already exists; nothing changed\n");
    std::ifstream f(ruta);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "mine");
}

TEST_F(Initdb_Prueba, AMissingDirectoryMakesNothing) {
    const std::string otra = dir / "no/historia.mdb";
    const auto r = Initdb({otra, "--password", "abcd", "--master-password", "abcde"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.err, "talvek-initdb: " + otra + ": No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(otra));
}

TEST_F(Initdb_Prueba, ANameLikeAUriIsAPlainFile) {
    const auto antes = std::filesystem::current_path();
    std::filesystem::current_path(dir.Ruta());
    const std::string nombre = "file:h.mdb?mode=memory";
    const auto r = Initdb({nombre, "--password", "abcd", "--master-password", "abcde"});
    prueba::Mensajes_Guion m{false};
    prueba::Reloj_Fijo reloj;
    Historia h(nombre, reloj);
    h.Abrir_Historia();
    std::int32_t contador = 1;
    prueba::Anotar_Historia(h, contador, 1, {1, 2, 3, 4});
    h.Cerrar_Historia();
    std::filesystem::current_path(antes);
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(prueba::Cuenta(dir / nombre), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "h.mdb"));
}

TEST_F(Initdb_Prueba, BadCommandLinesMakeNothingAndNameNoPassword) {
    struct Caso {
        std::vector<std::string> args;
        std::string error;
    };
    const std::string clave = "the password must have 4 to 8 characters, none of them a control character";
    const std::string maestra = "the master password must be 5 letters (A-Z, a-z)";
    const std::vector<Caso> casos = {
        {{}, Texto(Mensaje{Id_Mensaje::Initdb_Uso}, Idioma::Ingles)},
        {{"--check", ruta, "--password", "abcd"}, "--check takes no password"},
        {{"--check", ruta, "--passwords-from-stdin"}, "--check takes no password"},
        {{"--check", ruta, "--group", "root"}, "--check takes no --group"},
        {{ruta, "--passwords-from-stdin", "--password", "abcd"},
         "--passwords-from-stdin takes no --password or --master-password"},
        {{ruta, "--passwords-from-stdin"},
         "--passwords-from-stdin needs two lines: the password, then the master password"},
        {{ruta, "--group", "no-such-group-talvek"}, "unknown group 'no-such-group-talvek'"},
        {{ruta, "--group"}, "option --group needs a value"},
        {{ruta, "--password"}, "option --password needs a value"},
        {{ruta, "--pasword", "abcd"}, "unknown option '--pasword'"},
        {{ruta, "otro"}, "more than one FILE given"},
        {{ruta, "--password", "abc"}, clave},
        {{ruta, "--password", "abcdefghi"}, clave},
        {{ruta, "--password", "ab\ncd"}, clave},
        {{ruta, "--master-password", "abcd"}, maestra},
        {{ruta, "--master-password", "abcd1"}, maestra},
        {{ruta, "--master-password", "ñandú"}, maestra},
    };
    for (const auto& k : casos) {
        const auto r = Initdb(k.args, "abcd\n");  // one line only: a second is missing
        EXPECT_EQ(r.estado, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "talvek-initdb: " + k.error + "\n");
        EXPECT_FALSE(std::filesystem::exists(ruta));
    }
}

TEST_F(Initdb_Prueba, CheckRunsTheIntegrityCheckAndSaysWhatItFound) {
    ASSERT_EQ(Initdb({ruta, "--password", "abcd", "--master-password", "Abcde"}).estado, 0);
    auto r = Initdb({"--check", ruta});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out, ruta + ": ok\n");
    {
        std::fstream f(ruta, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(2 * 4096);  // the header of page 3, which no append touches
        for (int i = 0; i < 8; ++i) f.put(static_cast<char>(0xA5));
    }
    r = Initdb({"--check", ruta});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("talvek-initdb: " + ruta + ": ")) << r.err;
    r = Initdb({"--check", dir / "ninguno.mdb"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_TRUE(r.err.starts_with("talvek-initdb: " + dir / "ninguno.mdb" + ": ")) << r.err;
}

TEST_F(Initdb_Prueba, CheckRefusesWhatIsNotATalvekDatabaseAndLeavesNoJournals) {
    ASSERT_EQ(Initdb({ruta, "--password", "abcd", "--master-password", "Abcde"}).estado, 0);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const char* n : {"vacio.mdb", "otra.mdb", "sin-columna.mdb"}) std::ofstream(dir / n).close();
    prueba::Sql(dir / "otra.mdb").Ejecuta("CREATE TABLE t (x)");
    prueba::Sql(dir / "sin-columna.mdb")
        .Ejecuta("CREATE TABLE datos (fecha, valor1); CREATE TABLE codes (clave); CREATE TABLE clave_maestra (clave)");
    std::filesystem::copy_file(ruta, dir / "futura.mdb");
    prueba::Sql(dir / "futura.mdb").Ejecuta("PRAGMA user_version = 99");
    const std::pair<std::string, std::string> casos[] = {
        {dir / "vacio.mdb", "not a TALVEK database (no table 'datos')"},
        {dir / "otra.mdb", "not a TALVEK database (no table 'datos')"},
        {dir / "sin-columna.mdb", "not a TALVEK database (table 'datos' has no column 'valor2')"},
        {dir / "futura.mdb", "made by another version of TALVEK (schema version 99, this program knows up to " +
                                 std::to_string(Version_Esquema) + ")"},
        {dir / "fifo", "not a regular file but a pipe (FIFO)"},
        {"/dev/zero", "not a regular file but a device"},
    };
    for (const auto& [archivo, mensaje] : casos) {
        const auto r = Initdb({"--check", archivo});
        EXPECT_EQ(r.estado, 1) << archivo;
        EXPECT_EQ(r.out, "") << archivo;
        EXPECT_NE(r.err.find(archivo + ": " + mensaje), std::string::npos) << r.err;
    }
    // A sound file: ok, and nothing left beside it.
    const auto r = Initdb({"--check", ruta});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(ruta + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(ruta + "-shm"));
    EXPECT_EQ(std::filesystem::file_size(dir / "vacio.mdb"), 0u);
}

// The file and the journal files SQLite makes beside it are the owner's
// alone under the usual umask.
TEST_F(Initdb_Prueba, TheFileAndItsJournalsAreForTheOwnerOnly) {
    const mode_t antes = umask(022);
    const auto r = Initdb({ruta, "--password", "abcd", "--master-password", "Abcde"});
    ASSERT_EQ(r.estado, 0) << r.err;
    prueba::Reloj_Fijo reloj;
    Historia h(ruta, reloj);
    h.Abrir_Historia();
    std::int32_t c = 1;
    prueba::Anotar_Historia(h, c, 1, {1, 2, 3, 4});
    for (const char* sufijo : {"", "-wal", "-shm"}) {
        struct stat st {};
        ASSERT_EQ(stat((ruta + sufijo).c_str(), &st), 0) << sufijo;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << sufijo;
    }
    h.Cerrar_Historia();
    umask(antes);
}

TEST_F(Initdb_Prueba, PasswordsFromStandardInputOnePerLineUnderTheSameRules) {
    // Lines ended by CRLF are lines too.
    const auto r = Initdb({ruta, "--passwords-from-stdin"}, "ñandú 1\r\nQwErT\r\n");
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out, "");  // given, so never printed
    prueba::Programa prog;
    prueba::Mensajes_Guion m{false};
    const Claves claves = Carga_Claves(ruta);
    EXPECT_TRUE(Clave_Coincide(claves.Actual, "ñandú 1"));
    EXPECT_TRUE(Clave_Coincide(claves.Maestra, "QwErT"));

    const std::string otra = dir / "otra.mdb";
    const std::string clave = "the password must have 4 to 8 characters, none of them a control character";
    const std::pair<std::string, std::string> casos[] = {
        {"abc\nQwErT\n", clave},
        {"abcd\nQwErT1\n", "the master password must be 5 letters (A-Z, a-z)"},
        {"ab\rcd\nQwErT\n", clave},  // a CR inside a line is a control character
        {"abcd\nQwErT\nsobra\n", "--passwords-from-stdin takes two lines only: the password, then the master password"},
        {"abcd\nQwErT\n\n", "--passwords-from-stdin takes two lines only: the password, then the master password"},
        {"ab\xff\xfe\nQwErT\n", "a password is not valid UTF-8 text"},
        {"ab\xc3\nQwErT\n", "a password is not valid UTF-8 text"},
        {"ab\xc0\xaf" "cd\nQwErT\n", "a password is not valid UTF-8 text"},  // an overlong '/'
        {"ab\xed\xa0\x80\nQwErT\n", "a password is not valid UTF-8 text"},  // a surrogate
    };
    for (const auto& [entrada, mensaje] : casos) {
        const auto mal = Initdb({otra, "--passwords-from-stdin"}, entrada);
        EXPECT_EQ(mal.estado, 2) << entrada;
        EXPECT_EQ(mal.err, "talvek-initdb: " + mensaje + "\n") << entrada;
        EXPECT_FALSE(std::filesystem::exists(otra));
    }
}

// A class's shared install: owner and group read and write the file and
// the journals, whatever the umask; the file belongs to the group named.
TEST_F(Initdb_Prueba, WithGroupTheFileAndItsJournalsAreTheGroupsToo) {
    // As root, a group other than our own shows the change of group; any
    // other user may only give the file to a group of its own.
    const group* g = geteuid() == 0 ? getgrnam("users") : nullptr;
    if (!g) g = getgrgid(getegid());
    ASSERT_NE(g, nullptr);
    const gid_t gid = g->gr_gid;
    const mode_t antes = umask(027);
    const auto r = Initdb({ruta, "--password", "abcd", "--master-password", "Abcde", "--group", g->gr_name});
    ASSERT_EQ(r.estado, 0) << r.err;
    prueba::Reloj_Fijo reloj;
    Historia h(ruta, reloj);
    h.Abrir_Historia();
    std::int32_t c = 1;
    prueba::Anotar_Historia(h, c, 1, {1, 2, 3, 4});
    for (const char* sufijo : {"", "-wal", "-shm"}) {
        struct stat st {};
        ASSERT_EQ(stat((ruta + sufijo).c_str(), &st), 0) << sufijo;
        EXPECT_EQ(st.st_mode & 0777, 0660u) << sufijo;
        EXPECT_EQ(st.st_gid, gid) << sufijo;
    }
    h.Cerrar_Historia();
    umask(antes);
}

}  // namespace
}  // namespace talvek
