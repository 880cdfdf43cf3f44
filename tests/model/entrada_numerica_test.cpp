// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/entrada_numerica.h"

#include <gtest/gtest.h>

#include <cmath>

namespace talvek {
namespace {

TEST(Lee_Numero, ReadsWhatAPersonClearlyMeant) {
    struct Caso {
        const char* texto;
        char separador;
        double valor;
    };
    for (const auto& k : {Caso{"5", '.', 5}, Caso{" 42.5\t", '.', 42.5}, Caso{"+7", '.', 7}, Caso{"-3.25", '.', -3.25},
                          Caso{".5", '.', 0.5}, Caso{"5.", '.', 5}, Caso{"1e3", '.', 1000}, Caso{"2.5E-1", '.', 0.25},
                          Caso{"1,5", ',', 1.5}, Caso{"-,25", ',', -0.25}, Caso{"007", '.', 7},
                          Caso{"\xe2\x88\x92" "5", '.', -5}}) {  // the typographic minus sign
        const auto v = Lee_Numero(k.texto, k.separador);
        ASSERT_TRUE(v) << k.texto;
        EXPECT_EQ(*v, k.valor) << k.texto;
    }
    const auto cero = Lee_Numero("-0");
    ASSERT_TRUE(cero);
    EXPECT_FALSE(std::signbit(*cero)) << "no negative zero to show as \"-0\"";
}

TEST(Lee_Numero, RefusesEverythingElse) {
    struct Caso {
        const char* texto;
        char separador;
    };
    for (const auto& k : {Caso{"", '.'},
                          Caso{"  ", '.'},
                          Caso{".", '.'},
                          Caso{"-", '.'},
                          Caso{"1,5", '.'},
                          Caso{"1.5", ','},
                          Caso{"1 000", '.'},
                          Caso{"1..5", '.'},
                          Caso{"--5", '.'},
                          Caso{"+-5", '.'},
                          Caso{"5-", '.'},
                          Caso{"5e", '.'},
                          Caso{"e5", '.'},
                          Caso{"0x10", '.'},
                          Caso{"nan", '.'},
                          Caso{"inf", '.'},
                          Caso{"1e999", '.'},
                          Caso{"-1e999", '.'},
                          Caso{"1e-999", '.'},
                          Caso{"\xef\xbc\x95", '.'},
                          Caso{"5\xe2\x80\x8b", '.'},
                          Caso{"5;6", '.'},
                          Caso{"1/2", '.'}}) {
        EXPECT_FALSE(Lee_Numero(k.texto, k.separador)) << k.texto;
    }
}

TEST(Entrada_Numerica, TheDecimalCommaIsAskedForOnlyWhenAPointWouldMakeANumber) {
    const struct {
        const char* texto;
        char separador;
        std::string_view mensaje;
    } casos[] = {
        {"45.5", ',', Mensaje_No_Numerico_Coma},
        {" -1.5e3 ", ',', Mensaje_No_Numerico_Coma},
        {"abc", ',', Mensaje_No_Numerico},
        {"45.5.1", ',', Mensaje_No_Numerico},
        {"", ',', Mensaje_No_Numerico},
        {"45,5", '.', Mensaje_No_Numerico},  // a point locale never says so
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Entrada_No_Numerica(c.texto, c.separador).Mensaje, c.mensaje) << c.texto;
        EXPECT_FALSE(Entrada_No_Numerica(c.texto, c.separador).Caja);
    }
    EXPECT_EQ(Mensaje_Sin_Numero(Mensaje_Debe_Ser_Numerico, "2.5", ','), Mensaje_Debe_Ser_Numerico_Coma);
    EXPECT_EQ(Mensaje_Sin_Numero(Mensaje_Debe_Ser_Numerico, "x", ','), Mensaje_Debe_Ser_Numerico);
}

}  // namespace
}  // namespace talvek
