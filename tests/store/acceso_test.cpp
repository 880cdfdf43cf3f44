// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/acceso.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "../ayudas.h"
#include "ayudas_historia.h"
#include "store/almacen_sqlite.h"

namespace talvek {
namespace {

// The dialog's "Aceptar" as the window runs it: the result, with the
// problem it returned shown through `m`.
enum class R { Cerrar, Clave_No_Valida };
R Acepta(Estado_Programa& e, Claves& k, Almacen_Claves& a, Mensajes& m, std::string_view clave,
         std::string_view nueva, std::string_view confirmacion) {
    const Resultado_Acceso r = Acepta_Acceso(e, k, a, clave, nueva, confirmacion);
    m.Informa(r.Aviso);
    return r.Cerrar ? R::Cerrar : R::Clave_No_Valida;
}

using prueba::Mensajes_Guion;

struct Acceso : ::testing::Test {
    Acceso() {
        prueba::Nueva_Base(ruta);
        claves = Carga_Claves(ruta);
    }
    prueba::Directorio_Temporal dir;
    std::string ruta = dir / "historia.mdb";
    prueba::Programa prog;
    Mensajes_Guion mensajes{false};
    // The access service's own: never in the simulation's state.
    Claves claves;
    Claves_Sqlite almacen{ruta};
};

TEST_F(Acceso, StartUpLoadsTheStoredFormsNotThePasswords) {
    EXPECT_EQ(claves.Actual, prueba::Sql(ruta).Uno("SELECT clave FROM codes"));
    EXPECT_TRUE(claves.Actual.starts_with("$argon2id$"));
    EXPECT_TRUE(claves.Maestra.starts_with("$argon2id$"));
    EXPECT_TRUE(Clave_Coincide(claves.Actual, prueba::Clave_Prueba));
    EXPECT_TRUE(Clave_Coincide(claves.Maestra, prueba::Maestra_Prueba));
    EXPECT_FALSE(Clave_Coincide("", ""));
    EXPECT_FALSE(Clave_Coincide("not a hash", prueba::Clave_Prueba));
}

TEST(Longitud_Clave, FourToEightCharactersNotBytes) {
    struct Caso {
        const char* texto;
        bool valida;
    };
    for (const auto& k : {Caso{"", false}, Caso{"abc", false}, Caso{"abcd", true}, Caso{"abcdefgh", true},
                          Caso{"abcdefghi", false}, Caso{"ñañ", false}, Caso{"ñaña", true},
                          Caso{"ñañañaña", true} /* 16 bytes */, Caso{"ñañañañañ", false}, Caso{"abc ", true}}) {
        EXPECT_EQ(Longitud_Clave_Valida(k.texto), k.valida) << k.texto;
    }
}

struct Caso_Aceptar {
    const char* nombre;
    bool acceso_antes;
    const char *clave, *nueva, *confirmacion;
    R resultado;
    bool acceso_despues;
    std::vector<std::string> avisos;
    const char* clave_nueva;  // nullptr: the password in force stays
    std::vector<const char*> rechazadas_despues;
};
void PrintTo(const Caso_Aceptar& k, std::ostream* os) { *os << k.nombre; }

class Aceptar : public Acceso, public ::testing::WithParamInterface<Caso_Aceptar> {};

const std::vector<std::string> No_Valida{"La contraseña no es válida. Vuelva a intentarlo"};
const std::vector<std::string> Distintas{"Nueva contraseña y confirmación NO son iguales"};

TEST_P(Aceptar, GrantsChangesAndWarnsAsTheRulesSay) {
    const auto& k = GetParam();
    Estado_Programa& e = prog.estado;
    e.Acceso_Concedido = k.acceso_antes;
    const std::string antes = claves.Actual;

    EXPECT_EQ(Acepta(e, claves, almacen, mensajes, k.clave, k.nueva, k.confirmacion), k.resultado);
    EXPECT_EQ(e.Acceso_Concedido, k.acceso_despues);
    EXPECT_EQ(mensajes.avisos, k.avisos);
    EXPECT_EQ(mensajes.titulos,
              k.resultado == R::Clave_No_Valida ? std::vector<std::string>{"Acceso a parámetros"}
                                                               : std::vector<std::string>{});
    EXPECT_TRUE(claves.Actual.starts_with("$argon2id$"));
    EXPECT_EQ(prueba::Sql(ruta).Uno("SELECT clave FROM codes"), claves.Actual);  // written at once
    if (!k.clave_nueva) {
        EXPECT_EQ(claves.Actual, antes);
        return;
    }
    // After the next start: the new password and the master password, and
    // nothing else.
    const Claves otras = Carga_Claves(ruta);
    EXPECT_TRUE(Clave_Coincide(otras.Actual, k.clave_nueva));
    EXPECT_TRUE(Clave_Coincide(otras.Maestra, prueba::Maestra_Prueba));
    for (const char* r : k.rechazadas_despues) {
        EXPECT_FALSE(Clave_Coincide(otras.Actual, r)) << r;
        EXPECT_FALSE(Clave_Coincide(otras.Maestra, r)) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Aceptar,
    ::testing::Values(
        Caso_Aceptar{"RightPasswordEmptyBoxes", false, "clave1", "", "", R::Cerrar, true, {}, nullptr, {}},
        Caso_Aceptar{"MasterPassword", false, "Maest", "", "", R::Cerrar, true, {}, nullptr, {}},
        Caso_Aceptar{"WrongPassword", false, "clave2", "", "", R::Clave_No_Valida, false, No_Valida, nullptr, {}},
        Caso_Aceptar{"WrongPasswordKeepsGrantedAccess", true, "nada", "", "", R::Clave_No_Valida, true, No_Valida,
                     nullptr, {}},
        Caso_Aceptar{"LetterCaseCounts", false, "CLAVE1", "", "", R::Clave_No_Valida, false, No_Valida, nullptr, {}},
        Caso_Aceptar{"TrailingSpaceCounts", false, "clave1 ", "", "", R::Clave_No_Valida, false, No_Valida, nullptr,
                     {}},
        Caso_Aceptar{"EmptyPassword", false, "", "", "", R::Clave_No_Valida, false, No_Valida, nullptr, {}},
        Caso_Aceptar{"WrongPasswordChangesNothing", false, "clave2", "nueva1", "nueva1", R::Clave_No_Valida, false,
                     No_Valida, nullptr, {}},
        Caso_Aceptar{"NewOfThreeIgnored", false, "clave1", "abc", "abc", R::Cerrar, true, {}, nullptr, {}},
        Caso_Aceptar{"NewOfNineIgnored", false, "clave1", "abcdefghi", "abcdefghi", R::Cerrar, true, {}, nullptr, {}},
        Caso_Aceptar{"MismatchGrantsAndKeeps", false, "clave1", "nueva1", "nueva2", R::Cerrar, true, Distintas,
                     nullptr, {}},
        Caso_Aceptar{"ChangeOfSix", false, "clave1", "nueva1", "nueva1", R::Cerrar, true, {}, "nueva1",
                     {"clave1", "NUEVA1"}},
        Caso_Aceptar{"ChangeThroughTheMaster", false, "Maest", "cambio", "cambio", R::Cerrar, true, {}, "cambio",
                     {"clave1"}},
        Caso_Aceptar{"TrailingSpaceKeptAsTyped", false, "clave1", "abcde ", "abcde ", R::Cerrar, true, {}, "abcde ",
                     {"abcde"}},
        Caso_Aceptar{"EightAccentedCharacters", false, "clave1", "ñañañaña", "ñañañaña", R::Cerrar, true, {},
                     "ñañañaña", {"clave1"}}),
    [](const ::testing::TestParamInfo<Caso_Aceptar>& caso) { return std::string(caso.param.nombre); });

TEST_F(Acceso, NastyEntriesAreRefusedAndChangeNothing) {
    using namespace std::string_literals;
    const std::string antes = claves.Actual;
    for (const std::string& t : {""s, " "s, "clave1\0"s, "\0clave1"s, "clave1\r"s, "' OR '1'='1"s, "\xff\xfe\xfd\xfc"s,
                                 "clave1'); DELETE FROM codes; --"s, std::string(10000, 'a'), "nan"s, "\t"s}) {
        mensajes.avisos.clear();
        EXPECT_EQ(Acepta(prog.estado, claves, almacen, mensajes, t, t, t), R::Clave_No_Valida);
        EXPECT_EQ(mensajes.avisos, No_Valida);
    }
    EXPECT_FALSE(prog.estado.Acceso_Concedido);
    EXPECT_EQ(claves.Actual, antes);
    EXPECT_EQ(prueba::Sql(ruta).Uno("SELECT clave FROM codes"), antes);
}

TEST_F(Acceso, TheMasterPasswordStillOpensAfterAChange) {
    ASSERT_EQ(Acepta(prog.estado, claves, almacen, mensajes, "clave1", "nueva1", "nueva1"), R::Cerrar);
    Retira_Acceso(prog.estado);
    EXPECT_EQ(Acepta(prog.estado, claves, almacen, mensajes, "Maest", "", ""), R::Cerrar);
    EXPECT_EQ(Acepta(prog.estado, claves, almacen, mensajes, "clave1", "", ""), R::Clave_No_Valida);
    EXPECT_EQ(Acepta(prog.estado, claves, almacen, mensajes, "nueva1", "", ""), R::Cerrar);
}

TEST_F(Acceso, TheGateShowsTheDialogOnlyWithoutAccess) {
    Estado_Programa& e = prog.estado;
    int mostrado = 0;
    // The dialog as a script of what the trainer does in it.
    std::vector<std::function<void()>> guion;
    auto dialogo = [&] { guion.at(static_cast<std::size_t>(mostrado++))(); };

    guion.push_back([&] {
        EXPECT_EQ(Acepta(e, claves, almacen, mensajes, "mala", "", ""), R::Clave_No_Valida);
        EXPECT_EQ(Acepta(e, claves, almacen, mensajes, "clave1", "", ""), R::Cerrar);
    });
    EXPECT_TRUE(Puerta_Acceso(e, dialogo));
    EXPECT_TRUE(Puerta_Acceso(e, dialogo));  // granted: straight to the parameter dialog
    EXPECT_EQ(mostrado, 1);

    Retira_Acceso(e);  // the main menu became the active window
    guion.push_back([&] { Cancela_Acceso(e); });
    EXPECT_FALSE(Puerta_Acceso(e, dialogo));
    EXPECT_EQ(mostrado, 2);

    guion.push_back([&] { EXPECT_EQ(Acepta(e, claves, almacen, mensajes, "x", "", ""), R::Clave_No_Valida); });
    EXPECT_FALSE(Puerta_Acceso(e, dialogo));  // closed by its window box: nothing granted
    EXPECT_EQ(mostrado, 3);
}

// A stored hash the program would not make: the parameters or the text
// itself. Each is refused without being tried (a crafted cost this high
// would hold the test for minutes if it were), and says why.
std::string Con_Parametros(std::string_view de, std::string_view a) {
    std::string h = prueba::Hash_Rapido(prueba::Clave_Prueba);
    const auto p = h.find(de);
    if (p == std::string::npos) throw std::runtime_error("no " + std::string(de) + " in " + h);
    return h.replace(p, de.size(), a);
}

TEST_F(Acceso, AStoredHashOutsideTheProgramsBoundsIsRefusedAtOnceAndTheMasterPasswordWorks) {
    const std::string ejemplo = prueba::Hash_Rapido(prueba::Clave_Prueba);
    ASSERT_TRUE(ejemplo.starts_with("$argon2id$v=19$m=8,t=1,p=1$")) << ejemplo;
    const std::pair<const char*, std::string> casos[] = {
        {"huge time cost", Con_Parametros(",t=1,", ",t=4000000000,")},
        {"huge memory", Con_Parametros("m=8,", "m=4194304,")},
        {"many lanes", Con_Parametros(",p=1$", ",p=255$")},
        {"argon2i", Con_Parametros("$argon2id$", "$argon2i$")},
        {"plaintext", prueba::Clave_Prueba},
        {"cut short", ejemplo.substr(0, ejemplo.size() - 10)},
        {"empty", ""},
    };
    for (const auto& [nombre, hash] : casos) {
        Estado_Programa& e = prog.estado;
        e.Acceso_Concedido = false;
        claves.Actual = hash;
        EXPECT_FALSE(Hash_Aceptable(hash)) << nombre;
        const auto r = Acepta_Acceso(e, claves, almacen, prueba::Clave_Prueba, "", "");
        EXPECT_FALSE(r.Cerrar) << nombre;
        EXPECT_EQ(r.Aviso.Texto, Texto_Clave_Danada) << nombre;
        EXPECT_FALSE(e.Acceso_Concedido) << nombre;
        // The master password still opens, and a new password repairs the
        // stored one.
        const auto m = Acepta_Acceso(e, claves, almacen, prueba::Maestra_Prueba, "nueva1", "nueva1");
        EXPECT_TRUE(m.Cerrar) << nombre;
        EXPECT_TRUE(Hash_Aceptable(claves.Actual)) << nombre;
        EXPECT_TRUE(Clave_Coincide(claves.Actual, "nueva1")) << nombre;
    }
    EXPECT_TRUE(Hash_Aceptable(ejemplo));
    EXPECT_TRUE(Hash_Aceptable(Cifra_Clave("abcd")));
}

TEST_F(Acceso, ADamagedMasterHashIsNamedToo) {
    Estado_Programa& e = prog.estado;
    claves.Maestra = Con_Parametros(",t=1,", ",t=4000000000,");
    EXPECT_EQ(Acepta_Acceso(e, claves, almacen, "otra", "", "").Aviso.Texto, Texto_Maestra_Danada);
    EXPECT_TRUE(Acepta_Acceso(e, claves, almacen, prueba::Clave_Prueba, "", "").Cerrar);
    claves.Actual = "plana";
    EXPECT_EQ(Acepta_Acceso(e, claves, almacen, prueba::Clave_Prueba, "", "").Aviso.Texto, Texto_Claves_Danadas);
    EXPECT_EQ(Acepta_Acceso(e, claves, almacen, "plana", "", "").Aviso.Texto, Texto_Claves_Danadas);
}

}  // namespace
}  // namespace talvek
