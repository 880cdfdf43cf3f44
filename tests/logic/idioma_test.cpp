// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/idioma.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace talvek {
namespace {

TEST(Idioma_Del_Entorno, TheFirstSetVariableDecidesAndOnlyEnglishIsEnglish) {
    struct Caso {
        std::map<std::string, std::string> variables;
        std::string_view idioma;
    };
    const Caso casos[] = {
        {{}, Idioma_Espanol},
        {{{"LANG", "en_US.UTF-8"}}, Idioma_Ingles},
        {{{"LANG", "en"}}, Idioma_Ingles},
        {{{"LANG", "en@quot"}}, Idioma_Ingles},
        {{{"LANG", "es_ES.UTF-8"}}, Idioma_Espanol},
        {{{"LANG", "C.UTF-8"}}, Idioma_Espanol},
        {{{"LANG", "POSIX"}}, Idioma_Espanol},
        {{{"LANG", "de_DE.UTF-8"}}, Idioma_Espanol},
        {{{"LANG", "eng"}}, Idioma_Espanol},  // not a language code of ours
        {{{"LANG", "es_ES.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, Idioma_Ingles},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, Idioma_Espanol},
        {{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LC_ALL", "es_ES.UTF-8"}}, Idioma_Espanol},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", ""}}, Idioma_Ingles},  // empty counts as unset
    };
    for (const Caso& c : casos) {
        const auto variable = [&c](const char* nombre) -> const char* {
            const auto i = c.variables.find(nombre);
            return i == c.variables.end() ? nullptr : i->second.c_str();
        };
        std::string cual;
        for (const auto& [k, v] : c.variables) cual += k + "=" + v + " ";
        EXPECT_EQ(Idioma_Del_Entorno(variable), c.idioma) << cual;
    }
}

TEST(Elige_Idioma, CommandLineThenSettingsThenLocale) {
    EXPECT_EQ(Elige_Idioma("en", "es", Idioma_Espanol), Idioma_Ingles);
    EXPECT_EQ(Elige_Idioma("es", "en", Idioma_Ingles), Idioma_Espanol);
    EXPECT_EQ(Elige_Idioma(std::nullopt, "en", Idioma_Espanol), Idioma_Ingles);
    EXPECT_EQ(Elige_Idioma(std::nullopt, "es", Idioma_Ingles), Idioma_Espanol);
    EXPECT_EQ(Elige_Idioma(std::nullopt, std::nullopt, Idioma_Ingles), Idioma_Ingles);
    // A settings file edited by hand: a code not known is passed over.
    EXPECT_EQ(Elige_Idioma(std::nullopt, "fr", Idioma_Ingles), Idioma_Ingles);
    EXPECT_EQ(Elige_Idioma(std::nullopt, "", Idioma_Espanol), Idioma_Espanol);
}

}  // namespace
}  // namespace talvek
