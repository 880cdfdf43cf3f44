// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/texto_numero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "corpus.h"

namespace talvek {
namespace {

const Formato_Numero Punto = Formato_Numero::De(".", ",");
const Formato_Numero Coma = Formato_Numero::De(",", ".");        // es_ES
const Formato_Numero Coma_Espacio = Formato_Numero::De(",", "\xE2\x80\xAF");  // fr_FR

TEST(Texto_Numero, FixedPatterns) {
    EXPECT_EQ(Texto_Fijo(96.38, 1, Coma), "96,4");
    EXPECT_EQ(Texto_Fijo(96.38, 1, Punto), "96.4");
    EXPECT_EQ(Texto_Fijo(55, 2, Coma), "55,00");
    EXPECT_EQ(Texto_Fijo(-0.04, 1, Punto), "0.0");  // never "-0.0"
    EXPECT_EQ(Texto_Fijo(-3.26, 1, Punto), "-3.3");
    EXPECT_EQ(Texto_Fijo(NAN, 1, Punto), "0.0");
}

TEST(Texto_Numero, TheShortestGeneralText) {
    const struct {
        double v;
        const char* punto;
        const char* coma;
    } casos[] = {
        {120, "120", "120"},           {0.45, "0.45", "0,45"},     {0.035, "0.035", "0,035"},
        {400, "400", "400"},           {60, "60", "60"},           {1000, "1000", "1000"},
        {0.1, "0.1", "0,1"},           {0.02, "0.02", "0,02"},     {-3, "-3", "-3"},
        {0.1 + 0.2, "0.3", "0,3"},     {1e20, "1e+20", "1e+20"},   {1e-7, "1e-07", "1e-07"},
        {123456789012345.0, "123456789012345", "123456789012345"}, {0, "0", "0"},
        {2.5e-5, "0.000025", "0,000025"},   {1.0 / 3, "0.333333333333333", "0,333333333333333"},
        {1.7976931348623157e308, "1.7976931348623157e+308", "1,7976931348623157e+308"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Texto_General(c.v, Punto), c.punto) << c.v;
        EXPECT_EQ(Texto_General(c.v, Coma), c.coma) << c.v;
    }
}

TEST(Texto_Numero, ReadsWhatWasMeant) {
    const struct {
        const char* texto;
        const Formato_Numero* f;
        double v;
    } casos[] = {
        {"55", &Punto, 55},        {" 12.5 ", &Punto, 12.5},   {"12,5", &Coma, 12.5},  {"-4", &Punto, -4},
        {"+7", &Punto, 7},         {"1e3", &Punto, 1000},      {".5", &Punto, 0.5},    {"5.", &Punto, 5},
        {"-0", &Punto, 0},         {"\xE2\x88\x92" "5", &Punto, -5},  {"2.5", &Coma_Espacio, 2.5},
        {"2,5", &Coma_Espacio, 2.5}, {"\t3\t", &Punto, 3},
    };
    for (const auto& c : casos) {
        const auto v = Lee_Numero(c.texto, *c.f);
        ASSERT_TRUE(v) << c.texto;
        EXPECT_EQ(*v, c.v) << c.texto;
        EXPECT_FALSE(std::signbit(*v) && *v == 0) << c.texto;
    }
}

TEST(Texto_Numero, RefusesWhatIsNotANumber) {
    const struct {
        const char* texto;
        const Formato_Numero* f;
    } casos[] = {
        {"", &Punto},      {"abc", &Punto},  {"12abc", &Punto}, {"nan", &Punto},   {"inf", &Punto},
        {"1e999", &Punto}, {"1e-999", &Punto}, {"0x10", &Punto}, {"1..5", &Punto},  {"1.5.5", &Punto},
        {"--5", &Punto},   {"5-", &Punto},   {"5e", &Punto},    {".", &Punto},     {"1 000", &Punto},
        {"1,5", &Punto},   {"1.5", &Coma},   {"1.000", &Coma},  {"\xEF\xBC\x95", &Punto},  // fullwidth 5
        {"5\xE2\x80\x8B", &Punto},  // zero-width space
    };
    for (const auto& c : casos) EXPECT_FALSE(Lee_Numero(c.texto, *c.f)) << c.texto;
}

TEST(Texto_Numero, TheCorpusOfBadEntries) {
    std::vector<std::string> entradas = prueba::Entradas_Malas();
    entradas.push_back(std::string(10000, '9'));
    entradas.push_back(std::string(10000, 'x'));
    ASSERT_GT(entradas.size(), 40u);
    for (const Formato_Numero* f : {&Punto, &Coma}) {
        for (const std::string& e : entradas) {
            const auto v = Lee_Numero(e, *f);
            if (v) {
                EXPECT_TRUE(std::isfinite(*v)) << e;
                // What reads as a number shows as one and reads back (to 15
                // significant digits).
                const auto atras = Lee_Numero(Texto_General(*v, *f), *f);
                ASSERT_TRUE(atras) << e;
                EXPECT_NEAR(*atras, *v, std::abs(*v) * 1e-14) << e;
            }
        }
    }
}

// A box of n characters: the text is never longer, and it is the most
// precise that fits.
TEST(Texto_Numero, WhatFitsTheBox) {
    const struct {
        double v;
        int caracteres;
        const char* general;
        const char* fijo_2;
    } casos[] = {
        {12.740342712345678, 20, "12.7403427123457", "12.74"},
        {12.740342712345678, 7, "12.7403", "12.74"},
        {12.740342712345678, 4, "12.7", "12.7"},
        {12.740342712345678, 2, "13", "13"},
        {-12.5, 4, "-12", "-12"},  // halves to even
        {1234567.891, 7, "1234568", "1234568"},
        {1234567.891, 6, "1e+06", "1e+06"},
        {1e20, 5, "1e+20", "1e+20"},
        {0.000012345, 7, "0.00001", "0.00"},
        {7.25, 1, "7", "7"},
        {123456789, 1, "1e+08", "1e+08"},  // nothing fits: the shortest form
    };
    for (const auto& c : casos) {
        const std::size_t n = static_cast<std::size_t>(c.caracteres);
        const auto cabe = [n](std::string_view t) { return t.size() <= n; };
        EXPECT_EQ(Texto_Que_Cabe(c.v, Punto, cabe), c.general) << c.v << " in " << n;
        EXPECT_EQ(Texto_Fijo_Que_Cabe(c.v, 2, Punto, cabe), c.fijo_2) << c.v << " in " << n;
    }
    // The locale's separator, as everywhere.
    EXPECT_EQ(Texto_Que_Cabe(12.740342712345678, Coma, [](std::string_view t) { return t.size() <= 7; }), "12,7403");
}

}  // namespace
}  // namespace talvek
