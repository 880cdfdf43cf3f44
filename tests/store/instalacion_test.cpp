// SPDX-License-Identifier: GPL-3.0-or-later
// Where the database lives, talvek's help, and what the first-run window
// relies on: the password rules and the making of the directories.
#include "store/instalacion.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <set>

#include "ayudas_historia.h"
#include "logic/ordenes.h"
#include "store/acceso.h"

namespace talvek {
namespace {

struct Caso_Busqueda {
    const char* nombre;
    std::optional<std::string> opcion;
    std::string variable, xdg, home;
    std::set<std::string> existen;
    std::string ruta;
    Origen_Historia origen;
    bool existe;
};

TEST(Busca_Historia, TakesTheFirstPlaceInItsOrder) {
    const std::string junto = "/opt/talvek/bin/historia.mdb", usuario = "/home/ana/.local/share/talvek/historia.mdb";
    const std::string xdg = "/datos/talvek/historia.mdb", sistema = "/var/lib/talvek/historia.mdb";
    using O = Origen_Historia;
    const std::vector<Caso_Busqueda> casos = {
        {"option first, even missing", "/x/h.mdb", "/v.mdb", "", "/home/ana", {"/v.mdb", junto}, "/x/h.mdb", O::Opcion,
         false},
        {"option found", "/x/h.mdb", "", "", "/home/ana", {"/x/h.mdb"}, "/x/h.mdb", O::Opcion, true},
        {"variable before the rest, even missing", {}, "/v.mdb", "", "/home/ana", {junto, sistema}, "/v.mdb",
         O::Variable, false},
        {"beside the program", {}, "", "", "/home/ana", {junto, usuario, sistema}, junto, O::Programa, true},
        {"the user's", {}, "", "", "/home/ana", {usuario, sistema}, usuario, O::Usuario, true},
        {"XDG_DATA_HOME moves the user's", {}, "", "/datos", "/home/ana", {usuario, xdg}, xdg, O::Usuario, true},
        {"relative XDG_DATA_HOME is ignored", {}, "", "datos", "/home/ana", {usuario}, usuario, O::Usuario, true},
        {"the system's", {}, "", "", "/home/ana", {sistema}, sistema, O::Sistema, true},
        {"none: the user's place, to be made", {}, "", "", "/home/ana", {}, usuario, O::Usuario, false},
        {"none and no home", {}, "", "", "", {}, "", O::Ninguno, false},
        {"no home, but the system's", {}, "", "", "", {sistema}, sistema, O::Sistema, true},
    };
    for (const auto& k : casos) {
        Entorno_Historia e{k.variable, k.xdg, k.home, "/opt/talvek/bin",
                           [&k](const std::string& r) { return k.existen.count(r) > 0; }};
        const Lugar_Historia l = Busca_Historia(k.opcion, e);
        EXPECT_EQ(l.Ruta, k.ruta) << k.nombre;
        EXPECT_EQ(l.Origen, k.origen) << k.nombre;
        EXPECT_EQ(l.Existe, k.existe) << k.nombre;
    }
}

TEST(Texto_Lugar_Historia, SaysWhichFileAndWhy) {
    EXPECT_EQ(Texto_Lugar_Historia({"/v.mdb", Origen_Historia::Variable, false}),
              "Base de datos: /v.mdb (variable TALVEK_HISTORIA; no existe)");
    EXPECT_EQ(Texto_Lugar_Historia({"/h/t/historia.mdb", Origen_Historia::Usuario, false}),
              "Base de datos: ninguna; la del usuario se crearía en /h/t/historia.mdb");
    EXPECT_EQ(Texto_Lugar_Historia({"/var/lib/talvek/historia.mdb", Origen_Historia::Sistema, true}),
              "Base de datos: /var/lib/talvek/historia.mdb (la del sistema)");
}

TEST(Orden_Crear_Historia, IsACommandAShellRunsAsShown) {
    EXPECT_EQ(Orden_Crear_Historia("/home/ana/.local/share/talvek/historia.mdb"),
              "mkdir -p -m 700 /home/ana/.local/share/talvek && "
              "talvek-initdb /home/ana/.local/share/talvek/historia.mdb");
    EXPECT_EQ(Orden_Crear_Historia("/home/o'neil x/t/historia.mdb"),
              "mkdir -p -m 700 '/home/o'\\''neil x/t' && talvek-initdb '/home/o'\\''neil x/t/historia.mdb'");
    EXPECT_EQ(Cita_Shell(""), "''");
    EXPECT_EQ(Cita_Shell("$HOME"), "'$HOME'");
}

TEST(Ayuda_Programa, ListsTheSearchOrderAndWhatWasFound) {
    const Lugar_Historia l{"/var/lib/talvek/historia.mdb", Origen_Historia::Sistema, true};
    const std::string a = Ayuda_Programa(Texto_Busqueda_Historia(), Texto_Lugar_Historia(l));
    std::size_t pos = 0;
    for (const char* paso : {"--historia ARCHIVO;", "TALVEK_HISTORIA;", "junto al programa;",
                             "~/.local/share/talvek/historia.mdb", "/var/lib/talvek/historia.mdb (",
                             "Base de datos: /var/lib/talvek/historia.mdb (la del sistema)\n"}) {
        pos = a.find(paso, pos);
        ASSERT_NE(pos, std::string::npos) << paso;
    }
    EXPECT_EQ(Version_Programa("0.1", Texto_Lugar_Historia(l)), "talvek 0.1\nBase de datos: /var/lib/talvek/historia.mdb (la del sistema)\n");
}

TEST(Revisa_Claves_Nuevas, TheFirstBrokenRuleOrNothing) {
    struct Caso {
        const char *clave, *repite, *maestra, *repite_maestra, *problema;
    };
    const Caso casos[] = {
        {"abcd", "abcd", "QwErT", "QwErT", ""},
        {"ñandú 1", "ñandú 1", "abcde", "abcde", ""},
        {"abc", "abc", "QwErT", "QwErT", "La contraseña debe tener de 4 a 8 caracteres, ninguno de control"},
        {"abcdefghi", "abcdefghi", "QwErT", "QwErT", "La contraseña debe tener de 4 a 8 caracteres, ninguno de control"},
        {"ab\tcd", "ab\tcd", "QwErT", "QwErT", "La contraseña debe tener de 4 a 8 caracteres, ninguno de control"},
        {"abcd", "abce", "QwErT", "QwErT", "La contraseña y su repetición NO son iguales"},
        {"abcd", "abcd", "QwEr1", "QwEr1", "La contraseña maestra debe tener 5 letras (A-Z, a-z)"},
        {"abcd", "abcd", "ñandú", "ñandú", "La contraseña maestra debe tener 5 letras (A-Z, a-z)"},
        {"abcd", "abcd", "QwErT", "qwert", "La contraseña maestra y su repetición NO son iguales"},
    };
    for (const auto& k : casos) {
        EXPECT_EQ(Revisa_Claves_Nuevas(k.clave, k.repite, k.maestra, k.repite_maestra).Texto, k.problema) << k.clave;
    }
}

mode_t Modo(const std::string& r) {
    struct stat st {};
    return stat(r.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(Crea_Directorios, MakesTheMissingOnesForTheOwnerOnlyAndLeavesTheRest) {
    prueba::Directorio_Temporal dir;
    chmod(dir.Ruta().c_str(), 0755);
    const mode_t antes = umask(022);
    EXPECT_FALSE(Crea_Directorios(dir / "a/b/talvek"));
    umask(antes);
    EXPECT_EQ(Modo(dir.Ruta()), 0755u);
    EXPECT_EQ(Modo(dir / "a"), 0700u);
    EXPECT_EQ(Modo(dir / "a/b/talvek"), 0700u);
    EXPECT_FALSE(Crea_Directorios(dir / "a/b/talvek"));  // already there

    { std::ofstream(dir / "archivo") << "x"; }
    const auto no_carpeta = Crea_Directorios(dir / "archivo/talvek");
    ASSERT_TRUE(no_carpeta);
    EXPECT_EQ(Texto(*no_carpeta, Idioma::Ingles), dir / "archivo" + ": not a directory");
    EXPECT_EQ(Texto(*no_carpeta), dir / "archivo" + ": no es una carpeta: elija otra ruta para la base de datos");
}

TEST(Crea_Base_Datos, MakesAFileThatOpensWithItsPasswordsAndNeverReplacesOne) {
    prueba::Directorio_Temporal dir;
    const std::string ruta = dir / "historia.mdb";
    ASSERT_FALSE(Crea_Base_Datos(ruta, "abcd", "QwErT"));
    EXPECT_EQ(Modo(ruta), 0600u);
    EXPECT_TRUE(Clave_Coincide(Carga_Claves(ruta).Actual, "abcd"));
    EXPECT_TRUE(Clave_Coincide(Carga_Claves(ruta).Maestra, "QwErT"));
    const auto existe = Crea_Base_Datos(ruta, "efgh", "AsDfG");
    ASSERT_TRUE(existe);
    EXPECT_EQ(Texto(*existe, Idioma::Ingles), ruta + ": already exists; nothing changed");
    EXPECT_EQ(Texto(*existe), ruta + ": ya existe; no se ha cambiado nada");
    EXPECT_TRUE(Clave_Coincide(Carga_Claves(ruta).Actual, "abcd"));
}

}  // namespace
}  // namespace talvek
