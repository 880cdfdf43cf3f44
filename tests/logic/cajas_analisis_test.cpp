// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's boxes: a number within the box's rule is taken, a
// text without one gets the program's message, a number outside the rule
// the box's own; nothing taken is ever NaN or infinite.
#include "logic/cajas_analisis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../model/entradas_malas.h"
#include "model/entrada_numerica.h"

namespace talvek {
namespace {

const Formato_Numero Punto{".", {}}, Coma{",", {}};

TEST(Lee_Caja_Analisis, TakesWhatTheRuleAllowsAndRefusesTheRestWithTheBoxsMessage) {
    struct Caso {
        const char* texto;
        Regla_Caja regla;
        std::optional<double> valor;
        std::string_view mensaje;
    };
    const Caso casos[] = {
        {"10", Regla_Escalon_Salida, 10, {}},
        {"-10", Regla_Escalon_Salida, -10, {}},
        {"0", Regla_Escalon_Salida, std::nullopt, Regla_Escalon_Salida.Fuera},
        {"-0", Regla_Escalon_Salida, std::nullopt, Regla_Escalon_Salida.Fuera},
        {"diez", Regla_Escalon_Salida, std::nullopt, Mensaje_No_Numerico},
        {"0", Regla_Tau_C, std::nullopt, Regla_Tau_C.Fuera},
        {"-1", Regla_Tau_C, std::nullopt, Regla_Tau_C.Fuera},
        {"1e-9", Regla_Tau_C, 1e-9, {}},
        {"100", Regla_Sobreimpulso, 100, {}},
        {"100.001", Regla_Sobreimpulso, std::nullopt, Regla_Sobreimpulso.Fuera},
        {"10000", Regla_Recorrido, 10000, {}},
        {"-1", Regla_Peso_Carga, std::nullopt, Regla_Peso_Carga.Fuera},
        {"1.6", Regla_Ms_Maxima, 1.6, {}},
        {"1.1", Regla_Ms_Maxima, 1.1, {}},
        {"5", Regla_Ms_Maxima, 5, {}},
        {"1.09", Regla_Ms_Maxima, std::nullopt, Regla_Ms_Maxima.Fuera},
        {"5.01", Regla_Ms_Maxima, std::nullopt, Regla_Ms_Maxima.Fuera},
        {"", Regla_Ms_Maxima, std::nullopt, {}},  // empty: no ceiling
        {"  ", Regla_Ms_Maxima, std::nullopt, {}},
        {"", Regla_Sobreimpulso, std::nullopt, Mensaje_No_Numerico},
        {"50", Regla_Amplitud_Rele, 50, {}},
        {"0", Regla_Amplitud_Rele, std::nullopt, Regla_Amplitud_Rele.Fuera},
        {"51", Regla_Amplitud_Rele, std::nullopt, Regla_Amplitud_Rele.Fuera},
        {"-100", Regla_Escalon_Consigna(100), -100, {}},
        {"100.5", Regla_Escalon_Consigna(100), std::nullopt, Regla_Escalon_Consigna(100).Fuera},
    };
    for (const Caso& c : casos) {
        const Lectura_Caja l = Lee_Caja_Analisis(c.texto, Punto, c.regla);
        EXPECT_EQ(l.Valor, c.valor) << c.texto;
        EXPECT_EQ(l.Mensaje, c.mensaje) << c.texto;
    }
}

TEST(Lee_Caja_Analisis, ANumberWithAPointWhereTheCommaIsTheSeparatorSaysSo) {
    EXPECT_EQ(Lee_Caja_Analisis("1,6", Coma, Regla_Ms_Maxima).Valor, 1.6);
    EXPECT_EQ(Lee_Caja_Analisis("1.6", Coma, Regla_Ms_Maxima).Mensaje, Mensaje_No_Numerico_Coma);
}

TEST(Lee_Caja_Analisis, TheBadEntriesCorpusIsRefusedOrTakenFiniteWithinTheRule) {
    const Regla_Caja reglas[] = {Regla_Escalon_Salida, Regla_Tau_C,       Regla_Sobreimpulso,  Regla_Peso_Carga,
                                 Regla_Recorrido,      Regla_Ms_Maxima,   Regla_Amplitud_Rele, Regla_Escalon_Consigna(50),
                                 Regla_Caja{}};
    for (const std::string& t : prueba::Entradas_Malas())
        for (const Formato_Numero& f : {Punto, Coma})
            for (const Regla_Caja& r : reglas) {
                const Lectura_Caja l = Lee_Caja_Analisis(t, f, r);
                if (!l.Valor) continue;
                EXPECT_TRUE(l.Aceptada()) << t;
                EXPECT_TRUE(std::isfinite(*l.Valor)) << t;
                EXPECT_GE(*l.Valor, r.Minimo) << t;
                EXPECT_LE(*l.Valor, r.Maximo) << t;
            }
}

}  // namespace
}  // namespace talvek
