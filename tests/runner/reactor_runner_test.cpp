// SPDX-License-Identifier: GPL-3.0-or-later
// The batch reactor through the headless runner: its names, its buttons and
// the shared controller record behind TIC1001.*.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ayudas_runner.h"

namespace talvek {
namespace {

using namespace prueba;

TEST(Simulador_Reactor, HeaderListAndStartValues) {
    const auto r = Corre({"--exercise", "5", "--seconds", "1", "--probe", "Paso_Actual"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const auto l = Lineas(r.out);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "t,TT1001,TIC1001.Consigna,TIC1001.Salida,pen4,Paso_Actual");
    EXPECT_EQ(l[1], "1,25,160,100,0,0");

    const auto lista = Lineas(Corre({"--exercise", "5", "--list"}).out);
    for (const char* esperado : {"TIC1001.Banda_Proporcional 80", "TIC1001.Rango 300", "TT1001 25", "Paso_Actual 0",
                                 "Nivel_Reactor 0", "Temperatura_Vapor 300", "Temperatura_Agua 30",
                                 "Tiempo_Reaccion 7500", "Factor_Reaccion_I 1100", "Factor_Reaccion_II 1800",
                                 "Apertura_TICV_A 0", "Apertura_TICV_B 0", "Iniciar_Proceso button",
                                 "Catalizador button", "Situacion_Inicial button"}) {
        EXPECT_NE(std::find(lista.begin(), lista.end(), esperado), lista.end()) << esperado;
    }
}

TEST(Simulador_Reactor, ButtonsDriveTheSequenceAndADisabledOneDoesNothing) {
    Escenario f("0 Catalizador\n0 Iniciar_Proceso\n0.2 Iniciar_Proceso\n20 Situacion_Inicial\n");
    const auto r = Corre({"--exercise", "5", "--seconds", "22", "--scenario", f.Ruta(), "--probe", "Paso_Actual",
                          "--probe", "Nivel_Reactor", "--probe", "Catalizador.Habilitado"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const auto l = Lineas(r.out);
    ASSERT_EQ(l.size(), 23u);
    // Second 1 is scan 5: "Catalizador" did nothing, the second start neither.
    EXPECT_EQ(Campos(l[1])[5], "1");
    EXPECT_EQ(Campos(l[1])[6], "4");
    EXPECT_EQ(Campos(l[1])[7], "0");
    EXPECT_EQ(Campos(l[17])[5], "2");  // filled after 80 scans
    EXPECT_EQ(Campos(l[17])[6], "80");
    EXPECT_EQ(Campos(l[21])[5], "0");  // back to rest
    EXPECT_EQ(Campos(l[21])[6], "0");
}

TEST(Simulador_Reactor, TicNamesAddressTheSharedRecord) {
    // The reactor's TIC-1001 is the record of exercise 4's TIC-2001: setting
    // it by name moves this exercise's pen.
    Escenario f("0 TIC1001.Automatico 0\n0 TIC1001.Salida 25\n0 TIC1001.Consigna 150\n");
    const auto r = Corre({"--exercise", "5", "--seconds", "2", "--scenario", f.Ruta(), "--probe",
                          "Apertura_TICV_B", "--probe", "Apertura_TICV_A"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const auto c = Campos(Lineas(r.out)[2]);
    EXPECT_EQ(c[2], "150");
    EXPECT_EQ(c[3], "25");
    EXPECT_EQ(c[5], "50");
    EXPECT_EQ(c[6], "0");
}

TEST(Simulador_Reactor, ExtremeValuesAreHeldAndTheRunStaysFinite) {
    Escenario f(
        "0 Temperatura_Vapor 1e300\n0 Paso_Actual 99\n0 Situacion_Inicial\n0 Iniciar_Proceso\n"
        "0 Tiempo_Reaccion 750\n60 Catalizador\n");
    const auto r = Corre({"--exercise", "5", "--seconds", "600", "--scenario", f.Ruta(), "--probe",
                          "Temperatura_Vapor", "--probe", "Paso_Actual"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const auto l = Lineas(r.out);
    EXPECT_EQ(Campos(l[1])[5], "1000000");
    for (std::size_t i = 1; i < l.size(); ++i) {
        for (const auto& campo : Campos(l[i])) {
            ASSERT_TRUE(std::isfinite(Lee(campo))) << l[i];
            ASSERT_EQ(campo.find_first_of("ni"), std::string::npos) << l[i];
        }
    }
}

}  // namespace
}  // namespace talvek
