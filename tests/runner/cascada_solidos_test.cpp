// SPDX-License-Identifier: GPL-3.0-or-later
// The headless runner on the cascade (2) and solids-flow (3) exercises.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ayudas_runner.h"

namespace talvek {
namespace {

using namespace prueba;

// Column `col` of the row of second `segundo`.
double Valor(const Resultado& r, int segundo, std::size_t col) {
    return Lee(Partes(Partes(r.out, '\n').at(static_cast<std::size_t>(segundo)), ',').at(col));
}

TEST(Simulador_Cascada_Solidos, EveryNamedQuantityIsAccepted) {
    struct Caso {
        const char* ejercicio;
        std::vector<std::string> nombres;
    };
    const std::vector<Caso> casos = {
        {"2",
         {"LIC1001.Salida", "LIC1001.Tracking_Consigna", "FIC1001.Consigna", "FIC1001.Remoto", "Volumen", "Nivel",
          "LT1001", "FT1001", "FT1002", "Apertura_FV1001", "Caudal_FV1001", "Caudal_Entrada", "Caudal_Salida",
          "Cv_FV1001", "Caracteristica_Iso_FV1001", "Presion_1_FV1001", "Presion_2_FV1001", "Ruido_FT1001",
          "Ruido_LT1001", "Bomba_Marcha", "Velocidad_Bomba", "Apertura_Bypass", "Q_Max_Bomba", "Rango_FT1001",
          "Rango_FT1002", "Diametro", "Altura_Util"}},
        {"3",
         {"WIC1001.Salida", "WIC1001.Tiempo_Ciclo", "WIC1001.Tiempo_On", "WIC1001.Tracking", "WT1001", "Slider1",
          "Apertura_Tolva", "Ruido_Tolva", "Tiempo_Transporte", "S(0)", "S(24)"}},
    };
    for (const auto& k : casos) {
        const auto r = Corre({"--exercise", k.ejercicio, "--list"});
        ASSERT_EQ(r.estado, 0) << r.err;
        std::vector<std::string> listados;
        for (const auto& l : Partes(r.out, '\n')) listados.push_back(l.substr(0, l.find(' ')));
        for (const auto& n : k.nombres) {
            EXPECT_NE(std::find(listados.begin(), listados.end(), n), listados.end()) << k.ejercicio << " " << n;
        }
    }
}

TEST(Simulador_Cascada_Solidos, CascadeRowsAndTheRemoteSetPoint) {
    Escenario f("0 FIC1001.Remoto 1\n0 LIC1001.Salida 70\n2 Rango_FT1001 50\n");
    const auto r = Corre({"--exercise", "2", "--seconds", "4", "--scenario", f.Ruta(), "--probe", "FIC1001.Consigna"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const auto l = Partes(r.out, '\n');
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], "t,LT1001,FT1001,FIC1001.Salida,FT1002,FIC1001.Consigna");
    EXPECT_NEAR(Valor(r, 1, 1), 83.333333, 1e-6);
    EXPECT_EQ(Valor(r, 2, 5), 70);
    EXPECT_EQ(Valor(r, 3, 5), 35) << "the remote set point follows the new range";
}

TEST(Simulador_Cascada_Solidos, SolidsRowsAndTheSecondFeeder) {
    Escenario f("0 Slider1 100\n0 WIC1001.Salida 0\n");
    const auto r = Corre({"--exercise", "3", "--seconds", "30", "--scenario", f.Ruta(), "--probe", "S(0)"});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(Partes(r.out, '\n')[0], "t,WT1001,WIC1001.Consigna,WIC1001.Salida,pen4,S(0)");
    EXPECT_EQ(Valor(r, 2, 5), 42.5);
    EXPECT_EQ(Valor(r, 28, 1), 0);
    EXPECT_EQ(Valor(r, 29, 1), 15) << "weighed 23 advances of 1.2 s after it was fed";
    EXPECT_EQ(Partes(Partes(r.out, '\n')[29], ',')[4], "0");
}

TEST(Simulador_Cascada_Solidos, APlainValueBypassesTheDialogsLimits) {
    // The transport-time dialog stores at least 1 s; the runner's 0 makes
    // the belt advance on every tick from the first.
    Escenario f("0 Tiempo_Transporte 0\n");
    const auto r = Corre({"--exercise", "3", "--seconds", "5", "--scenario", f.Ruta()});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(Valor(r, 4, 1), 0);
    EXPECT_EQ(Valor(r, 5, 1), 25.5);
}

}  // namespace
}  // namespace talvek
