// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "runner/ayudas_runner.h"

namespace talvek::prueba {
namespace {

using nlohmann::json;

// A path in the temporary directory for one output file, removed with the
// object.
class Salida {
public:
    explicit Salida(const std::string& nombre)
        : ruta_(std::filesystem::temp_directory_path() /
                ("talvek-" + nombre + "-" + std::to_string(::getpid()) + ".json")) {}
    ~Salida() {
        std::error_code ec;
        std::filesystem::remove(ruta_, ec);
    }
    std::string Ruta() const { return ruta_.string(); }
    json Lee() const { return json::parse(std::ifstream(ruta_)); }

private:
    std::filesystem::path ruta_;
};

// LIC-1001 in automatic on "Set 2" with the pump running; the set point
// moves from 55 to 65 after five minutes.
const char* const Escenario_Nivel =
    "0 LIC1001.Banda_Proporcional 120\n"
    "0 LIC1001.Tiempo_Reajuste 0.45\n"
    "0 LIC1001.Tiempo_Avance 0.3\n"
    "0 LIC1001.Automatico 1\n"
    "0 Bomba_Marcha 1\n"
    "0 Velocidad_Bomba 10\n"
    "300 LIC1001.Consigna 65\n";

TEST(Analisis_Runner, ReportGivesTheRunAndEachStepAndLeavesTheCsvAlone) {
    const Escenario e(Escenario_Nivel);
    const Salida s("informe");
    const std::vector<std::string> base{"--exercise", "1", "--seconds", "900", "--scenario", e.Ruta()};
    auto con = base;
    con.insert(con.end(), {"--report", "LIC-1001", s.Ruta()});
    const Resultado sin_informe = Corre(base);
    const Resultado r = Corre(con);
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out, sin_informe.out);
    const json j = s.Lee();
    EXPECT_EQ(j["tag"], "LIC-1001");
    EXPECT_NEAR(j["run"]["duration"].get<double>(), 899.8, 1e-9);
    EXPECT_FALSE(j["run"]["step"].get<bool>());
    ASSERT_EQ(j["steps"].size(), 1u);
    const json& p = j["steps"][0];
    EXPECT_EQ(p["start"].get<double>(), 300);
    EXPECT_EQ(p["to"].get<double>(), 65);
    EXPECT_TRUE(p["rise_time"].is_number());
    EXPECT_TRUE(p["overshoot"].is_number());
    EXPECT_GT(p["iae"].get<double>(), 0);
}

TEST(Analisis_Runner, StepTestFitsTheLevelAsIntegratingWithItsTuningTable) {
    const Escenario e(Escenario_Nivel);
    const Salida s("escalon");
    const Resultado r = Corre({"--exercise", "1", "--seconds", "300", "--scenario", e.Ruta(), "--step-test",
                               "LIC1001", "5", s.Ruta()});
    ASSERT_EQ(r.estado, 0) << r.err;
    const json j = s.Lee();
    EXPECT_TRUE(j["refusal"].is_null()) << j.dump();
    EXPECT_EQ(j["model"]["type"], "integrating");
    EXPECT_GT(j["model"]["gain"].get<double>(), 0);
    EXPECT_EQ(j["algorithm"], "positional");
    ASSERT_EQ(j["tuning"].size(), 6u);
    for (const json& f : j["tuning"]) {
        EXPECT_GE(f["band"].get<double>(), 0.1);
        EXPECT_LE(f["band"].get<double>(), 1000);
        EXPECT_FALSE(f["direct_action"].get<bool>());
    }
}

TEST(Analisis_Runner, StepTestRefusesAStepBeyondTheOutputRange) {
    const Salida s("escalon-malo");
    const Resultado r = Corre({"--exercise", "1", "--seconds", "10", "--step-test", "LIC1001", "150", s.Ruta()});
    ASSERT_EQ(r.estado, 0) << r.err;
    const json j = s.Lee();
    EXPECT_TRUE(j["model"].is_null());
    EXPECT_NE(j["refusal"].get<std::string>().find("fuera de 0..100"), std::string::npos);
}

TEST(Analisis_Runner, AutotuneWeighsTheSetPointStepAndTheUsualLoadStep) {
    const Escenario e(Escenario_Nivel);
    const Salida s("autosintonia");
    // Without the Ms ceiling (on Set 2 the fitted model calls the preset's
    // rate unstable); the ceiling is checked below.
    const Resultado r = Corre({"--exercise", "1", "--seconds", "300", "--scenario", e.Ruta(), "--autotune",
                               "LIC1001", "10", s.Ruta(), "--autotune-ms-max", "0"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const json j = s.Lee();
    EXPECT_TRUE(j["refusal"].is_null());
    EXPECT_EQ(j["experiment"], "both");
    EXPECT_EQ(j["load"]["input"], "Velocidad_Bomba");
    EXPECT_EQ(j["load"]["diagram"], "P-1001: velocidad de la bomba (%)");
    EXPECT_EQ(j["load"]["from"].get<double>(), 10);
    EXPECT_EQ(j["load"]["to"].get<double>(), 15);
    EXPECT_EQ(j["load"]["at"].get<double>(), 600);
    EXPECT_EQ(j["load_weight"].get<double>(), 0.5);
    EXPECT_EQ(j["current"]["band"].get<double>(), 120);
    EXPECT_LT(j["best"]["cost"].get<double>(), j["current"]["cost"].get<double>());
    EXPECT_TRUE(j["best"]["within_ceilings"].get<bool>());
    EXPECT_FALSE(j["best_at_limit"].get<bool>());
    EXPECT_FALSE(j["best"]["load_figures"]["step"].get<bool>());
    EXPECT_LT(std::fabs(j["best"]["load_figures"]["remaining_error"].get<double>()), 0.1);

    // One experiment alone, as asked.
    const Salida s2("autosintonia-consigna");
    const Resultado r2 = Corre({"--exercise", "1", "--seconds", "300", "--scenario", e.Ruta(), "--autotune",
                                "LIC1001", "10", s2.Ruta(), "--autotune-experiment", "setpoint", "--autotune-ms-max",
                                "0"});
    ASSERT_EQ(r2.estado, 0) << r2.err;
    const json j2 = s2.Lee();
    EXPECT_EQ(j2["experiment"], "setpoint");
    EXPECT_TRUE(j2["load"].is_null());
    EXPECT_TRUE(j2["best"]["load_figures"].is_null());
    EXPECT_LT(j2["best"]["figures"]["iae"].get<double>(), j2["current"]["figures"]["iae"].get<double>());
    EXPECT_TRUE(j2["ms_max"].is_null());

    // The default ceiling: the best's Ms on the model at or under it.
    const Salida s3("autosintonia-ms");
    const Resultado r3 = Corre({"--exercise", "1", "--seconds", "300", "--scenario", e.Ruta(), "--autotune",
                                "LIC1001", "10", s3.Ruta()});
    ASSERT_EQ(r3.estado, 0) << r3.err;
    const json j3 = s3.Lee();
    EXPECT_EQ(j3["ms_max"].get<double>(), 1.6);
    EXPECT_LE(j3["best"]["ms"].get<double>(), 1.6 * 1.001);
    EXPECT_FALSE(j3["best"]["unstable_on_model"].get<bool>());
    EXPECT_TRUE(j3["current"]["unstable_on_model"].get<bool>());
    EXPECT_TRUE(j3["current"]["ms"].is_null());
}

struct Mal_Uso {
    std::vector<std::string> args;
    const char* mensaje;
};

TEST(Analisis_Runner, BadAnalysisOptionsStopBeforeSimulating) {
    const Mal_Uso casos[] = {
        {{"--report", "XIC9"}, "necesita un valor"},
        {{"--report", "TIC1001", "/tmp/x.json"}, "controlador desconocido 'TIC1001'"},
        {{"--step-test", "LIC1001", "abc", "/tmp/x.json"}, "tamaño de escalón no válido 'abc'"},
        {{"--autotune", "LIC1001", "0", "/tmp/x.json"}, "tamaño de escalón no válido '0'"},
        {{"--autotune-experiment", "carga"}, "experimento no válido 'carga' en --autotune-experiment"},
        {{"--autotune-ms-max", "0.5"}, "Ms máxima no válida '0.5' en --autotune-ms-max"},
        {{"--autotune-ms-max", "nan"}, "Ms máxima no válida 'nan'"},
        {{"--autotune-ms-max"}, "necesita un valor"},
        {{"--report", "LIC1001", "/nonexistent-dir/x.json"}, "/nonexistent-dir/x.json: no se puede escribir (no existe)"},
    };
    for (const Mal_Uso& c : casos) {
        std::vector<std::string> args{"--exercise", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Resultado r = Corre(args);
        EXPECT_EQ(r.estado, 2) << c.mensaje;
        EXPECT_EQ(r.out, "") << c.mensaje;
        EXPECT_NE(r.err.find(c.mensaje), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace talvek::prueba
