// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/ordenes.h"

#include <gtest/gtest.h>

namespace talvek {
namespace {

TEST(Lee_Ordenes_Programa, ReadsItsOptionsAndRefusesTheRest) {
    using A = Ordenes_Programa::Accion;
    struct Caso {
        std::vector<std::string> args;
        A que;
        std::optional<std::string> historia;
        std::string error;
    };
    const std::vector<Caso> casos = {
        {{}, A::Ejecutar, {}, ""},
        {{"--historia", "/a b.mdb"}, A::Ejecutar, "/a b.mdb", ""},
        {{"--historia=x.mdb"}, A::Ejecutar, "x.mdb", ""},
        {{"--help"}, A::Ayuda, {}, ""},
        {{"-h", "--nada"}, A::Ayuda, {}, ""},
        {{"--version"}, A::Version, {}, ""},
        {{"--historia"}, A::Error, {}, "la opción --historia necesita un archivo"},
        {{"--historia="}, A::Error, {}, "la opción --historia necesita un archivo"},
        {{"--historia", "a", "--historia", "b"}, A::Error, {}, "la opción --historia aparece más de una vez"},
        {{"--nada"}, A::Error, {}, "opción desconocida '--nada'"},
        {{"-platform", "offscreen"}, A::Error, {}, "opción desconocida '-platform'"},
        {{"archivo.mdb"}, A::Error, {}, "argumento inesperado 'archivo.mdb'"},
        {{"--idioma", "xx"}, A::Error, {}, "la opción --idioma necesita es o en"},
        {{"--idioma"}, A::Error, {}, "la opción --idioma necesita es o en"},
        {{"--idioma=", "--help"}, A::Error, {}, "la opción --idioma necesita es o en"},
    };
    for (const auto& k : casos) {
        const Ordenes_Programa o = Lee_Ordenes_Programa(k.args);
        const std::string cual = k.args.empty() ? "(none)" : k.args[0];
        EXPECT_EQ(o.Que, k.que) << cual;
        EXPECT_EQ(o.Historia, k.historia) << cual;
        EXPECT_EQ(o.Error, k.error) << cual;
    }
}

TEST(Lee_Ordenes_Programa, TakesTheLanguageInEitherForm) {
    EXPECT_EQ(Lee_Ordenes_Programa({"--idioma", "en"}).Idioma, "en");
    EXPECT_EQ(Lee_Ordenes_Programa({"--idioma=es", "--historia", "h.mdb"}).Idioma, "es");
    const Ordenes_Programa ayuda = Lee_Ordenes_Programa({"--idioma", "en", "--help"});
    EXPECT_EQ(ayuda.Que, Ordenes_Programa::Accion::Ayuda);
    EXPECT_EQ(ayuda.Idioma, "en");
    EXPECT_TRUE(Ayuda_Programa("", "", "en").starts_with("Usage: talvek "));
    EXPECT_TRUE(Ayuda_Programa("", "").starts_with("Uso: talvek "));
}

// A trainee joins a class with both options; the station takes its own.
TEST(Lee_Ordenes_Programa, ClassOptionsComeTogetherOrAreRefused) {
    struct Caso {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Caso> casos = {
        {{"--clase", "postgresql://aula/talvek", "--alumno", "ana"}, ""},
        {{"--instructor", "service=aula"}, ""},
        {{"--clase", "postgresql://aula/talvek"}, "la opción --clase necesita --alumno NOMBRE"},
        {{"--alumno", "ana"}, "la opción --alumno necesita --clase URL"},
        {{"--clase"}, "la opción --clase necesita un valor"},
        {{"--alumno", ""}, "la opción --alumno necesita un valor"},
        {{"--instructor", "a", "--instructor", "b"}, "la opción --instructor aparece más de una vez"},
        {{"--instructor", "a", "--clase", "b", "--alumno", "c"}, "--instructor y --clase no van juntas"},
    };
    for (const auto& k : casos) {
        const Ordenes_Programa o = Lee_Ordenes_Programa(k.args);
        EXPECT_EQ(o.Error, k.error) << k.args[0];
        EXPECT_EQ(o.Que, k.error.empty() ? Ordenes_Programa::Accion::Ejecutar : Ordenes_Programa::Accion::Error);
    }
    const Ordenes_Programa o = Lee_Ordenes_Programa({"--alumno", "ana", "--clase", "service=aula"});
    EXPECT_EQ(o.Clase, "service=aula");
    EXPECT_EQ(o.Alumno, "ana");
}

}  // namespace
}  // namespace talvek
