// SPDX-License-Identifier: GPL-3.0-or-later
// The runner names of the heat-exchanger (4) and controller-comparison (6)
// exercises.
#include <gtest/gtest.h>

#include <optional>

#include "ayudas_runner.h"

namespace talvek {
namespace {

struct Resultado {
    int estado;
    std::vector<std::string> lineas;
    std::string err;
};

// Runs talvek-sim with `escenario` as its scenario file.
Resultado Corre(std::vector<std::string> args, const std::string& escenario = "") {
    std::optional<prueba::Escenario> f;
    if (!escenario.empty()) {
        f.emplace(escenario);
        args.push_back("--scenario");
        args.push_back(f->Ruta());
    }
    const auto r = prueba::Corre(args);
    return {r.estado, prueba::Lineas(r.out), r.err};
}

std::vector<double> Numeros(const std::string& linea) {
    std::vector<double> v;
    for (const auto& c : prueba::Campos(linea)) v.push_back(prueba::Lee(c));
    return v;
}

TEST(Simulador_Intercambiador, FeedforwardThroughTheRunnerNames) {
    const auto r = Corre({"--exercise", "4", "--seconds", "10", "--probe", "Consigna_Feedforward", "--probe",
                          "FIC1001.Consigna", "--probe", "TT1002", "--probe", "Llag.T1"},
                         "0 FIC1001.Remoto 1\n0 TIC1001.Salida 60\n");
    ASSERT_EQ(r.estado, 0) << r.err;
    ASSERT_EQ(r.lineas.size(), 11u);
    EXPECT_EQ(r.lineas[0], "t,TT1001,TT2001,FT1001,FT1002,Consigna_Feedforward,FIC1001.Consigna,TT1002,Llag.T1");
    const auto f = Numeros(r.lineas[10]);
    EXPECT_EQ(f[1], 20);
    EXPECT_EQ(f[4], 60);
    EXPECT_NEAR(f[5], 51.84, 1e-12);
    EXPECT_EQ(f[6], f[5]);
    EXPECT_EQ(f[7], 20);
    EXPECT_EQ(f[8], 6);
}

TEST(Simulador_Intercambiador, AFlowSetAsAPlainValueSkipsTheEntryClamp) {
    const auto r = Corre({"--exercise", "4", "--seconds", "2"}, "0 FT1002 0\n");
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(Numeros(r.lineas[2])[4], 0);
}

TEST(Simulador_Comparacion, NamesAndPens) {
    const auto r = Corre({"--exercise", "6", "--seconds", "12", "--probe", "C1001.Precarga", "--probe", "Perturbacion",
                          "--probe", "Algoritmo", "--probe", "Proceso.Muestras_Retardo"});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.lineas[0],
              "t,Medida,Consigna,Salida,pen4,C1001.Precarga,Perturbacion,Algoritmo,Proceso.Muestras_Retardo");
    EXPECT_EQ(Numeros(r.lineas[11]), (std::vector<double>{11, 0, 55, 0, 0, 100, 5, 3, 55}));
    // Scan 56 on: the disturbance has come through the 54-sample delay.
    EXPECT_GT(Numeros(r.lineas[12])[1], 0);
}

TEST(Simulador_Comparacion, CountsAreCutAndOnlyTheThreeOptionsExist) {
    const auto r = Corre({"--exercise", "6", "--seconds", "3", "--probe", "Algoritmo", "--probe",
                          "Proceso.Muestras_Retardo", "--probe", "Proceso.Muestras_Lag"},
                         "0 Proceso.Muestras_Retardo 100000\n0 Proceso.Muestras_Lag -7\n0 Algoritmo 1\n"
                         "1 Algoritmo 7\n1 Algoritmo 2.5\n2 Algoritmo 2\n");
    ASSERT_EQ(r.estado, 0) << r.err;
    // The element cuts the dead-time count to 299 and a lag below 1 to 1.
    EXPECT_EQ(Numeros(r.lineas[1]), (std::vector<double>{1, 0, 55, 0, 0, 1, 299, 1}));
    EXPECT_EQ(Numeros(r.lineas[2])[5], 1);
    EXPECT_EQ(Numeros(r.lineas[3])[5], 2);
}

TEST(Simulador_Comparacion, AnHourOfRampRunsOnPastTheChartScales) {
    const auto r = Corre({"--exercise", "6", "--seconds", "3600"}, "0 Rampa 1\n0 Lazo_Abierto 1\n");
    ASSERT_EQ(r.estado, 0) << r.err;
    // The row of second 3600 comes before the process step of scan 18000.
    EXPECT_NEAR(Numeros(r.lineas.back())[1], 0.1 * 17999, 1e-6);
}

}  // namespace
}  // namespace talvek
