// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm journal (--alarm-log) and the alarm load in --report, through
// the headless runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ayudas_runner.h"

namespace talvek {
namespace {

using namespace prueba;

std::string Contenido(const std::string& ruta) {
    std::ifstream in(ruta);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Salida_Temporal {
    Salida_Temporal() : escenario("") { std::filesystem::remove(escenario.Ruta()); }
    Escenario escenario;  // a free name in the temporary directory
    std::string Ruta() const { return escenario.Ruta(); }
};

TEST(Simulador_Alarmas, TheJournalAndTheLoadAgree) {
    // The level rests at 50 %: its high alarm at 40 % comes in, is
    // acknowledged, shelved and goes out of service; ACK takes the rest.
    Escenario f("0 Alarma_Alto 40\n5 ACK.LIC1001.ALTO\n8 SHLV.LIC1001.ALTO 4\n20 OOS.LIC1001.ALTO 1\n21 ACK\n");
    Salida_Temporal diario, informe;
    const auto r = Corre({"--exercise", "1", "--seconds", "30", "--scenario", f.Ruta(), "--alarm-log", diario.Ruta(),
                          "--report", "LIC1001", informe.Ruta()});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(Contenido(diario.Ruta()),
              "t,alarma,estado,valor\n"
              "1,LV1001.CERRADA,UNACK,0\n"
              "1,LIC1001.DESV,DSUPR,5\n"
              "2,LIC1001.ALTO,UNACK,50\n"
              "5,LIC1001.ALTO,ACKED,50\n"
              "8,LIC1001.ALTO,SHLVD,50\n"
              "12,LIC1001.ALTO,UNACK,50\n"
              "20,LIC1001.ALTO,OOSRV,50\n"
              "21,LV1001.CERRADA,ACKED,0\n");
    const auto j = nlohmann::json::parse(Contenido(informe.Ruta()));
    ASSERT_TRUE(j.contains("alarm_load"));
    EXPECT_EQ(j["alarm_load"]["annunciated"], 3);
    EXPECT_EQ(j["alarm_load"]["per_10_min_peak"], 3);
    EXPECT_EQ(j["alarm_load"]["chattering"], 0);  // LIC1001.ALTO came in twice only
    EXPECT_EQ(j["alarm_load"]["floods"], 0);
    EXPECT_EQ(j["alarm_load"]["standing"], 0);
    EXPECT_TRUE(j.contains("run"));
}

TEST(Simulador_Alarmas, TheJournalIsRefusedWithATaskAndNeverNamesAnInput) {
    Escenario f("0 LIC1001.Salida 10\n");
    const auto t = Corre({"--task", "no-importa.txt", "--alarm-log", "x.csv"});
    EXPECT_EQ(t.estado, 2);
    EXPECT_NE(t.err.find("--alarm-log"), std::string::npos) << t.err;
    const auto e = Corre({"--exercise", "1", "--scenario", f.Ruta(), "--alarm-log", f.Ruta()});
    EXPECT_EQ(e.estado, 2);
    EXPECT_EQ(Contenido(f.Ruta()), "0 LIC1001.Salida 10\n");
}

}  // namespace
}  // namespace talvek
