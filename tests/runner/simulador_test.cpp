// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/simulador.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../ayudas.h"
#include "ayudas_runner.h"
#include "model/ciclo.h"
#include "model/level/model.h"

namespace talvek {
namespace {

using namespace prueba;

TEST(Quintos, ScanBoundariesWorkedOutOnTheDigits) {
    struct Caso {
        const char* texto;
        std::int64_t abajo, arriba;
    };
    for (const auto& k : {Caso{"0", 0, 0}, Caso{"0.2", 1, 1}, Caso{"0.1", 0, 1}, Caso{"0.6", 3, 3},
                          Caso{"0.2000000000000000001", 1, 2}, Caso{"0.19999999999999999999", 0, 1},
                          Caso{"12.4", 62, 62}, Caso{"12.5", 62, 63}, Caso{"-0.1", -1, 0}, Caso{"-0.4", -2, -2},
                          Caso{"1e1", 50, 50}, Caso{"86400", 432000, 432000}, Caso{"7.", 35, 35},
                          // Read as a box reads them: '+', the minus sign U+2212.
                          Caso{"+1", 5, 5}, Caso{"\xE2\x88\x92" "0.1", -1, 0}, Caso{"+12.5e0", 62, 63}}) {
        EXPECT_EQ(Quintos(k.texto, false), k.abajo) << k.texto;
        EXPECT_EQ(Quintos(k.texto, true), k.arriba) << k.texto;
    }
    for (const char* malo : {"", "abc", "1,5", "nan", "inf", "1e999", "0x10", "1.2.3", "++1", "1 2"}) {
        EXPECT_FALSE(Quintos(malo, false)) << malo;
    }
}

TEST(Texto_Maquina, ReadsBackToTheSameDouble) {
    for (double v : {0.1, 96.379103567, 1e-300, -0.0, 50.0, 1.0 / 3}) {
        EXPECT_EQ(Lee(Texto_Maquina(v)), v);
    }
    EXPECT_EQ(Texto_Maquina(50), "50");
}

TEST(Simulador, HeaderAndFirstRows) {
    const auto r = Corre({"--exercise", "1", "--seconds", "3.3", "--probe", "Nivel", "--probe", "LIC1001.Automatico"});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto l = Lineas(r.out);
    ASSERT_EQ(l.size(), 4u);  // 16 scans: rows at scans 5, 10, 15
    EXPECT_EQ(l[0], "t,LT1001,LIC1001.Consigna,LIC1001.Salida,FT1002,Nivel,LIC1001.Automatico");
    const auto f = Campos(l[1]);
    ASSERT_EQ(f.size(), 7u);
    EXPECT_EQ(f[0], "1");
    EXPECT_NEAR(Lee(f[1]), 50, 0.01);
    EXPECT_EQ(f[2], "55");
    EXPECT_EQ(f[3], "0");
    EXPECT_EQ(f[4], "0");
    EXPECT_EQ(f[6], "0");
    EXPECT_EQ(Campos(l[3])[0], "3");
}

TEST(Simulador, DefaultIsSixtySeconds) {
    const auto l = Lineas(Corre({"--exercise", "1"}).out);
    EXPECT_EQ(l.size(), 61u);
}

// The probe values of the runner equal the core driven by hand, with the
// write made before scan `ciclo`.
double Apertura_Con_Escritura_En(int ciclo, int ciclos) {
    prueba::Reloj_Fijo reloj;
    Generador_Uniforme azar;
    Estado_Programa estado(azar, reloj);
    Ejercicio_Nivel e(estado);
    prueba::Consumidor_Registro c;
    Abre_Ejercicio(estado, e, c);
    for (int k = 1; k <= ciclos; ++k) {
        if (k == ciclo) estado.LIC1001.Salida = 100;
        Ejecuta_Ciclo(e, c);
    }
    return estado.Nivel.Apertura_Valvula;
}

TEST(Simulador, ActionsApplyAtTheStartOfTheFirstScanAtOrAfterTheirTime) {
    struct Caso {
        const char* tiempo;
        int ciclo;
    };
    for (const auto& k : {Caso{"0", 1}, Caso{"-2", 1}, Caso{"0.1", 2}, Caso{"0.2", 2}, Caso{"0.2000001", 3},
                          Caso{"0.6", 4}}) {
        Escenario f(std::string("# comment\n\n") + k.tiempo + " LIC1001.Salida 100\n");
        const auto r = Corre({"--exercise", "1", "--seconds", "3", "--scenario", f.Ruta(), "--probe",
                              "Apertura_Valvula"});
        ASSERT_EQ(r.estado, 0) << r.err;
        const auto l = Lineas(r.out);
        // The row of second 3 comes from scan 15, before its process step.
        EXPECT_EQ(Lee(Campos(l[3])[5]), Apertura_Con_Escritura_En(k.ciclo, 14)) << k.tiempo;
    }
}

TEST(Simulador, ActionsOfOneScanApplyInFileOrder) {
    Escenario f("1 LIC1001.Salida 30\n0.9 LIC1001.Salida 70\n1 LIC1001.Salida 40\n");
    const auto r = Corre({"--exercise", "1", "--seconds", "2", "--scenario", f.Ruta()});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(Campos(Lineas(r.out)[2])[3], "40");
}

TEST(Simulador, HugeValuesAreHeldWithinTheNameLimit) {
    Escenario f("0 LIC1001.Banda_Proporcional 0.1\n0 LIC1001.Consigna -1e300\n0 Cv_Valvula 1e300\n"
              "0 LIC1001.Automatico 0\n2 LIC1001.Automatico 1\n");
    const auto r = Corre({"--exercise", "1", "--seconds", "5", "--scenario", f.Ruta(), "--probe",
                          "LIC1001.Consigna", "--probe", "LIC1001.Realimentacion", "--probe", "Caudal_Entrada"});
    ASSERT_EQ(r.estado, 0) << r.err;
    for (const auto& l : Lineas(r.out)) {
        EXPECT_EQ(l.find("inf"), std::string::npos) << l;
        EXPECT_EQ(l.find("nan"), std::string::npos) << l;
    }
    EXPECT_EQ(Campos(Lineas(r.out)[1])[5], "-1000000");
}

// A scenario value means what the same text typed in a box means.
TEST(Simulador, ScenarioValuesAreReadAsABoxReadsThem) {
    struct Caso {
        const char* texto;
        const char* csv;
    };
    for (const auto& k : {Caso{"+0", "0"}, Caso{"-0", "0"}, Caso{"\xE2\x88\x92" "5", "-5"}, Caso{"+2.5e1", "25"},
                          Caso{"7.", "7"}}) {
        Escenario f(std::string("0 Alarma_Alto ") + k.texto + "\n");
        const auto r = Corre({"--exercise", "1", "--seconds", "1", "--scenario", f.Ruta(), "--probe", "Alarma_Alto"});
        ASSERT_EQ(r.estado, 0) << k.texto << ": " << r.err;
        EXPECT_EQ(Campos(Lineas(r.out)[1])[5], k.csv) << k.texto;
    }
}

TEST(Simulador, ListShowsNamesWithTheirValues) {
    const auto r = Corre({"--exercise", "1", "--list"});
    ASSERT_EQ(r.estado, 0);
    const auto l = Lineas(r.out);
    EXPECT_NE(std::find(l.begin(), l.end(), "LIC1001.Consigna 55"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "Diametro 0.5"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "LIC1001.Tracking_Consigna 0"), l.end());
}

TEST(Simulador, ErrorsExitTwoWithNothingOnStandardOutput) {
    Escenario mal_tiempo("0 LIC1001.Salida 10\nsoon LIC1001.Salida 10\n");
    Escenario mal_nombre("1 LIC1001.Nada 10\n");
    Escenario mal_valor("1 LIC1001.Salida diez\n");
    Escenario mal_booleano("1 Bomba_Marcha 2\n");
    Escenario sin_valor("1 LIC1001.Salida\n");
    Escenario de_mas("1 LIC1001.Salida 5 6\n");
    Escenario nan("1 LIC1001.Salida nan\n");
    struct Caso {
        std::vector<std::string> args;
        std::string en_error;
    };
    const std::vector<Caso> casos = {
        {{"--exercise", "7"}, "'7'"},
        {{"--exercise", "uno"}, "'uno'"},
        {{"--exercise", "1.5"}, "'1.5'"},
        {{}, "--exercise"},
        {{"--exercise", "1", "--speed", "2"}, "'--speed'"},
        {{"--exercise", "1", "--seconds", "mucho"}, "'mucho'"},
        {{"--exercise", "1", "--seconds", "-1"}, "'-1'"},
        {{"--exercise", "1", "--seconds", "\xE2\x88\x92" "1"}, "'\xE2\x88\x92" "1'"},
        {{"--exercise", "1", "--seconds", "1e308"}, "demasiados segundos '1e308' (como mucho 315360000)"},
        {{"--exercise", "1", "--seconds", "315360000.2"}, "'315360000.2'"},
        {{"--exercise", "1", "--seconds"}, "--seconds"},
        {{"--exercise", "1", "--probe", "Temperatura"}, "'Temperatura'"},
        {{"--exercise", "1", "--scenario", "/nonexistent/escenario.txt"}, "/nonexistent/escenario.txt"},
        {{"--exercise", "1", "--scenario", mal_tiempo.Ruta()}, mal_tiempo.Ruta() + ":2: el tiempo 'soon' no es un número"},
        {{"--exercise", "1", "--scenario", mal_nombre.Ruta()}, mal_nombre.Ruta() + ":1: el nombre 'LIC1001.Nada' no existe en este ejercicio"},
        {{"--exercise", "1", "--scenario", mal_valor.Ruta()}, ":1: 'diez' no es un número"},
        {{"--exercise", "1", "--scenario", mal_booleano.Ruta()}, ":1: '2' no vale para"},
        {{"--exercise", "1", "--scenario", sin_valor.Ruta()}, ":1: falta el valor"},
        {{"--exercise", "1", "--scenario", de_mas.Ruta()}, ":1: sobra '6'"},
        {{"--exercise", "1", "--scenario", nan.Ruta()}, ":1: 'nan' no es un número"},
    };
    for (const auto& k : casos) {
        const auto r = Corre(k.args);
        EXPECT_EQ(r.estado, 2) << k.en_error;
        EXPECT_EQ(r.out, "") << k.en_error;
        EXPECT_NE(r.err.find(k.en_error), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(Simulador, TheProgramItselfExitsTwoOnABadExercise) {
    const std::string orden = std::string(TALVEK_SIM) + " --exercise 9 2>/dev/null";
    FILE* p = popen(orden.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[64];
    const std::size_t leidos = std::fread(buf, 1, sizeof buf, p);
    const int estado = pclose(p);
    EXPECT_EQ(leidos, 0u);
    EXPECT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 2);
}

}  // namespace
}  // namespace talvek
