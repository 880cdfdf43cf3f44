// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-sim --history: records as the desktop program does.
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "../ayudas.h"
#include "../store/ayudas_historia.h"
#include "runner/simulador.h"
#include "store/historia.h"

namespace talvek {
namespace {

struct Resultado {
    int estado;
    std::string out, err;
};

struct Simulador_Historia : ::testing::Test {
    Simulador_Historia() { prueba::Nueva_Base(ruta); }
    Resultado Corre(std::vector<std::string> extra, const char* segundos = "3") {
        std::vector<std::string> args{"--exercise", "1", "--seconds", segundos};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        const int e = Ejecuta_Simulador(args, out, err);
        return {e, out.str(), err.str()};
    }
    std::vector<std::array<double, 4>> Filas() {
        prueba::Mensajes_Guion m{false};
        Cursor_Historia c(ruta);
        std::vector<std::array<double, 4>> v;
        for (; !c.Despues_Del_Ultimo(); c.Mover_Siguiente()) v.push_back(c.Fila()->Valor);
        return v;
    }
    prueba::Directorio_Temporal dir;
    std::string ruta = dir / "historia.mdb";
};

std::vector<std::array<double, 4>> Filas_Csv(const std::string& csv) {
    std::vector<std::array<double, 4>> v;
    std::istringstream in(csv);
    std::string linea;
    std::getline(in, linea);  // header
    while (std::getline(in, linea)) {
        std::array<double, 4> f{};
        const char* p = linea.data() + linea.find(',') + 1;
        for (double& x : f) p = std::from_chars(p, linea.data() + linea.size(), x).ptr + 1;
        v.push_back(f);
    }
    return v;
}

TEST_F(Simulador_Historia, TheScenarioActionsGoToTheActionLog) {
    const std::string e = dir / "e.txt";
    std::ofstream(e) << "0 LIC1001.Consigna 70\n1.1 Bomba_Marcha 1\n";
    const auto r = Corre({"--history", ruta, "--scenario", e});
    ASSERT_EQ(r.estado, 0) << r.err;
    prueba::Sql s(ruta);
    EXPECT_EQ(s.Filas("SELECT tiempo_sim, ejercicio, ventana, nombre, antes, despues, origen FROM acciones ORDER BY id"),
              (std::vector<std::string>{"0.0|1|Escenario|LIC1001.Consigna|55.0|70.0|escenario",
                                        "1.2|1|Escenario|Bomba_Marcha|0.0|1.0|escenario"}));
}

TEST_F(Simulador_Historia, RecordsEverySecondAfterTheFirstWithTheCsvValues) {
    const auto r = Corre({"--history", ruta}, "10");
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto csv = Filas_Csv(r.out);
    ASSERT_EQ(csv.size(), 10u);  // the CSV keeps its row every second
    const std::vector<std::array<double, 4>> desde_el_segundo_2(csv.begin() + 1, csv.end());
    EXPECT_EQ(Filas(), desde_el_segundo_2);
    EXPECT_EQ(prueba::Integridad(ruta), "ok");
}

TEST_F(Simulador_Historia, NoKeepsTheRowsAndNewHistoryStartsAfresh) {
    ASSERT_EQ(Corre({"--history", ruta}).estado, 0);
    EXPECT_EQ(prueba::Cuenta(ruta), 2);
    ASSERT_EQ(Corre({"--history", ruta}).estado, 0);
    EXPECT_EQ(prueba::Cuenta(ruta), 4);
    ASSERT_EQ(Corre({"--history", ruta, "--new-history"}).estado, 0);
    EXPECT_EQ(prueba::Cuenta(ruta), 2);
}

TEST_F(Simulador_Historia, NewHistoryNeedsAFile) {
    const auto r = Corre({"--new-history"});
    EXPECT_EQ(r.estado, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "talvek-sim: --new-history necesita --history ARCHIVO\n");
}

TEST_F(Simulador_Historia, AnUnusableFileExitsOneBeforeAnyRow) {
    const std::string falta = dir / "falta.mdb";
    const std::string basura = dir / "basura.mdb";
    { std::ofstream(basura) << std::string(5000, 'x'); }
    for (const auto& [archivo, mensaje] : {std::pair{falta, "unable to open database file"},
                                           std::pair{basura, "file is not a database"}}) {
        const auto r = Corre({"--history", archivo});
        EXPECT_EQ(r.estado, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "talvek-sim: " + archivo + ": " + mensaje + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(falta));
}

TEST_F(Simulador_Historia, AFailedAppendExitsOneAndKeepsTheCommittedRows) {
    prueba::Sql(ruta).Ejecuta(
        "CREATE TRIGGER lleno BEFORE INSERT ON datos WHEN (SELECT count(*) FROM datos) >= 3 "
        "BEGIN SELECT RAISE(ABORT, 'append refused'); END");
    const auto r = Corre({"--history", ruta}, "10");
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.err, "talvek-sim: " + ruta + ": append refused\n");
    EXPECT_EQ(Filas_Csv(r.out).size(), 5u);  // seconds 2, 3, 4 recorded; second 5 failed
    EXPECT_EQ(prueba::Cuenta(ruta), 3);
    EXPECT_EQ(prueba::Integridad(ruta), "ok");
}

TEST_F(Simulador_Historia, TheProgramItselfExitsOne) {
    const std::string orden = std::string(TALVEK_SIM) + " --exercise 1 --history '" + (dir / "falta.mdb") + "' 2>&1";
    FILE* p = popen(orden.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string salida;
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) salida.append(buf, n);
    const int estado = pclose(p);
    EXPECT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 1);
    EXPECT_EQ(salida, "talvek-sim: " + (dir / "falta.mdb") + ": unable to open database file\n");
}

TEST_F(Simulador_Historia, ListNeverTouchesTheHistory) {
    ASSERT_EQ(Corre({"--history", ruta}).estado, 0);
    const auto r = Corre({"--list", "--history", ruta, "--new-history"});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(prueba::Cuenta(ruta), 2);
    // Not even opened: a file that is not there is no failure of --list.
    std::filesystem::remove(ruta);
    EXPECT_EQ(Corre({"--list", "--history", ruta}).estado, 0);
    EXPECT_FALSE(std::filesystem::exists(ruta));
}

// The file deleted while the run records: the next append fails with the
// path, the run ends with status 1, and no later row goes anywhere.
TEST_F(Simulador_Historia, AFileDeletedWhileRecordingEndsTheRunWithStatusOne) {
    auto corrida = std::async(std::launch::async, [this] { return Corre({"--history", ruta}, "1000000"); });
    // Wait for the first rows, then delete the file under the run.
    for (int i = 0; i < 2000 && prueba::Cuenta(ruta) < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(prueba::Cuenta(ruta), 3);
    for (const char* sufijo : {"", "-wal", "-shm"}) std::filesystem::remove(ruta + sufijo);
    const auto r = corrida.get();
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.err, "talvek-sim: " + ruta + ": " + Texto(Mensaje{Id_Mensaje::Bd_Movido}) + "\n");
}

}  // namespace
}  // namespace talvek
