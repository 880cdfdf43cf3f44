// SPDX-License-Identifier: GPL-3.0-or-later
// --margins and --relay on exercise 6, whose process is known exactly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "analysis/frecuencia.h"
#include "runner/ayudas_runner.h"

namespace talvek::prueba {
namespace {

using nlohmann::json;

class Salida_Json {
public:
    explicit Salida_Json(const std::string& nombre)
        : ruta_(std::filesystem::temp_directory_path() /
                ("talvek-" + nombre + "-" + std::to_string(::getpid()) + ".json")) {}
    ~Salida_Json() {
        std::error_code ec;
        std::filesystem::remove(ruta_, ec);
    }
    std::string Ruta() const { return ruta_.string(); }
    json Lee() const { return json::parse(std::ifstream(ruta_)); }
    bool Existe() const { return std::filesystem::exists(ruta_); }

private:
    std::filesystem::path ruta_;
};

// C-1001 in automatic with a PI, settled at its set point 55.
const char* const Escenario_Comparacion =
    "0 C1001.Banda_Proporcional 300\n"
    "0 C1001.Tiempo_Reajuste 0.5\n"
    "0 C1001.Automatico 1\n";

TEST(Margenes_Runner, GivesTheMarginsOfThePresentTuningOnTheFittedModel) {
    const Escenario e(Escenario_Comparacion);
    const Salida_Json s("margenes");
    const std::vector<std::string> base{"--exercise", "6", "--seconds", "900", "--scenario", e.Ruta()};
    auto con = base;
    con.insert(con.end(), {"--margins", "C-1001", "10", s.Ruta()});
    const Resultado sin = Corre(base);
    const Resultado r = Corre(con);
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out, sin.out);
    const json j = s.Lee();
    ASSERT_TRUE(j["refusal"].is_null()) << j["refusal"];
    EXPECT_EQ(j["algorithm"], "interacting");
    EXPECT_EQ(j["tuning"]["band"].get<double>(), 300);
    EXPECT_EQ(j["tuning"]["reset"].get<double>(), 0.5);
    EXPECT_NEAR(j["model"]["dead_time"].get<double>(), 10.8, 0.3);
    EXPECT_TRUE(j["stable"].get<bool>());
    for (const char* k : {"gain_margin", "phase_margin", "delay_margin", "ms", "mt", "wc", "w180"}) {
        ASSERT_TRUE(j[k].is_number()) << k;
    }
    // The exact process (a line of 55 samples, a lag of 150) under the same
    // tuning: the fitted model's figures are within a few percent.
    Modelo_Proceso m;
    m.Ganancia = 1;
    m.Constante_Tiempo = -0.2 / std::log(1 - 1.0 / 150);
    m.Tiempo_Muerto = 10.8;
    const Margenes exacto = Calcula_Margenes({m, 100, Algoritmo_Pid::Interactivo, 300, 0.5, 0, 10, false});
    EXPECT_NEAR(j["gain_margin"].get<double>(), *exacto.Ganancia, 0.03 * *exacto.Ganancia);
    EXPECT_NEAR(j["w180"].get<double>(), *exacto.W180, 0.03 * *exacto.W180);
    EXPECT_NEAR(j["ms"].get<double>(), exacto.Ms, 0.03 * exacto.Ms);
    // Every rule of the table carries its own figures.
    ASSERT_EQ(j["rules"].size(), 9u);
    for (const json& f : j["rules"]) EXPECT_TRUE(f["ms"].is_number()) << f["rule"];
}

TEST(Rele_Runner, GivesTheUltimateGainAndPeriodAndTheirRules) {
    const Escenario e(Escenario_Comparacion);
    const Salida_Json s("rele");
    const Resultado r =
        Corre({"--exercise", "6", "--seconds", "900", "--scenario", e.Ruta(), "--relay", "C1001", "5", s.Ruta()});
    ASSERT_EQ(r.estado, 0) << r.err;
    const json j = s.Lee();
    ASSERT_TRUE(j["refusal"].is_null()) << j["refusal"];
    // The exact ultimate point of the sampled loop: Ku 4.966, Pu 38.62 s
    // (as tests/analysis/rele_test.cpp works them out).
    EXPECT_NEAR(j["ku"].get<double>(), 4.966, 0.1 * 4.966);
    EXPECT_NEAR(j["pu"].get<double>(), 38.62, 0.1 * 38.62);
    EXPECT_TRUE(j["caveat"].is_string());
    EXPECT_TRUE(j["static_gain"].is_number());
    ASSERT_EQ(j["rules"].size(), 5u);
    EXPECT_EQ(j["rules"][4]["rule"], "AMIGO (frecuencia)");
}

struct Caso_Uso {
    std::vector<std::string> Opcion;
    const char* Mensaje;
};

class Opciones_Analisis : public ::testing::TestWithParam<Caso_Uso> {};

TEST_P(Opciones_Analisis, AreRefusedBeforeTheRun) {
    const Caso_Uso k = GetParam();
    const Salida_Json s("uso");
    std::vector<std::string> a{"--exercise", "6", "--seconds", "10"};
    a.insert(a.end(), k.Opcion.begin(), k.Opcion.end());
    if (a.back() == "FILE") a.back() = s.Ruta();
    const Resultado r = Corre(a);
    EXPECT_EQ(r.estado, 2);
    EXPECT_NE(r.err.find(k.Mensaje), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(s.Existe());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Opciones_Analisis,
    ::testing::Values(Caso_Uso{{"--relay", "C1001", "0", "FILE"}, "tamaño de escalón no válido"},
                      Caso_Uso{{"--relay", "C1001", "60", "FILE"}, "amplitud de relé no válida"},
                      Caso_Uso{{"--relay", "C1001", "-5", "FILE"}, "amplitud de relé no válida"},
                      Caso_Uso{{"--margins", "C1001", "x", "FILE"}, "tamaño de escalón no válido"},
                      Caso_Uso{{"--margins", "TIC9", "10", "FILE"}, "controlador desconocido"},
                      Caso_Uso{{"--relay", "C1001", "5"}, "necesita un valor"},
                      Caso_Uso{{"--margins", "C1001", "10", "/"}, "es un directorio"}));

}  // namespace
}  // namespace talvek::prueba
