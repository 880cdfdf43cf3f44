// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-sim and its files: a refused or failed command changes no file,
// outputs never name an input or each other, and no input file can hang or
// exhaust the runner.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "../store/ayudas_historia.h"
#include "runner/simulador.h"

namespace talvek::prueba {
namespace {

struct Salida {
    int estado;
    std::string out, err;
};

Salida Sim(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int e = Ejecuta_Simulador(args, out, err);
    return {e, out.str(), err.str()};
}

std::string Contenido(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void Escribe(const std::string& ruta, const std::string& texto) { std::ofstream(ruta, std::ios::binary) << texto; }

// Every file of the directory with its content: what a refused command
// must leave exactly as it was (no temporary file left behind either).
std::map<std::string, std::string> Foto(const Directorio_Temporal& d) {
    std::map<std::string, std::string> m;
    for (const auto& e : std::filesystem::recursive_directory_iterator(d.Ruta())) {
        if (e.is_symlink())
            m[e.path().string()] = "-> " + std::filesystem::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            m[e.path().string()] = Contenido(e.path().string());
        else
            m[e.path().string()] = "(other)";
    }
    return m;
}

struct Caso_Rechazo {
    const char* que;
    std::vector<std::string> args;  // "D/" is replaced by the directory
    int estado;
    std::string mensaje;
};

TEST(Archivos_Runner, ARefusedOrFailedCommandLeavesEveryFileAsItWas) {
    Directorio_Temporal d;
    const std::string D = d.Ruta().string() + "/";
    Nueva_Base(D + "h.mdb");
    std::filesystem::create_directory(D + "sub");
    Escribe(D + "old.json", "{\"antes\": 1}\n");
    Escribe(D + "esc.txt", "1 LIC1001.Consigna 60\n");
    Escribe(D + "empty.mdb", "");
    std::filesystem::create_symlink(D + "esc.txt", D + "enlace.txt");
    const Caso_Rechazo casos[] = {
        {"an error found after an output option",
         {"--exercise", "1", "--report", "LIC1001", "D/old.json", "--step-test", "NOPE", "5", "D/x.json"},
         2,
         "controlador desconocido 'NOPE'"},
        {"the history as a report",
         {"--exercise", "1", "--history", "D/h.mdb", "--report", "LIC1001", "D/h.mdb"},
         2,
         "la salida de --report es el archivo de --history"},
        {"the history as a situation, by another path",
         {"--exercise", "1", "--seconds", "10", "--save-at", "5", "D/sub/../h.mdb", "--history", "D/h.mdb"},
         2,
         "la salida de --save-at es el archivo de --history"},
        {"the history's journal",
         {"--exercise", "1", "--history", "D/h.mdb", "--report", "LIC1001", "D/h.mdb-wal"},
         2,
         "la salida de --report es el archivo de --history"},
        {"one file for two outputs",
         {"--exercise", "1", "--report", "LIC1001", "D/a.json", "--step-test", "LIC1001", "5", "D/sub/../a.json"},
         2,
         "el mismo archivo para dos salidas (--report y --step-test)"},
        {"an existing file for two outputs",
         {"--exercise", "1", "--save-at", "1", "D/old.json", "--report", "LIC1001", "D/old.json"},
         2,
         "el mismo archivo para dos salidas (--save-at y --report)"},
        {"the scenario through a link",
         {"--exercise", "1", "--scenario", "D/esc.txt", "--report", "LIC1001", "D/enlace.txt"},
         2,
         "la salida de --report es el archivo de --scenario"},
        {"the situation loaded",
         {"--load", "D/old.json", "--save-at", "0", "D/old.json"},
         2,
         "la salida de --save-at es el archivo de --load"},
        {"an output where none can be made",
         {"--exercise", "1", "--report", "LIC1001", "D/no/hay/x.json"},
         2,
         "no/hay/x.json: no se puede escribir (no existe)"},
        {"a directory as an output", {"--exercise", "1", "--report", "LIC1001", "D/sub"}, 2, "sub: es un directorio"},
        {"a history file without the tables",
         {"--exercise", "1", "--seconds", "3", "--history", "D/empty.mdb", "--report", "LIC1001", "D/old.json"},
         1,
         "empty.mdb: no such table: datos"},
    };
    for (const auto& c : casos) {
        std::vector<std::string> args;
        for (std::string a : c.args) args.push_back(a.starts_with("D/") ? D + a.substr(2) : a);
        const auto antes = Foto(d);
        const Salida r = Sim(args);
        EXPECT_EQ(r.estado, c.estado) << c.que << ": " << r.err;
        EXPECT_NE(r.err.find(c.mensaje), std::string::npos) << c.que << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.que << ": " << r.err;
        EXPECT_EQ(Foto(d), antes) << c.que;
    }
    EXPECT_EQ(Cuenta(D + "h.mdb"), 0);
    EXPECT_EQ(Integridad(D + "h.mdb"), "ok");
}

TEST(Archivos_Runner, OutputsTakeTheirNamesOnlyWhenTheRunSucceeded) {
    Directorio_Temporal d;
    const std::string D = d.Ruta().string() + "/";
    Escribe(D + "informe.json", "viejo");
    Escribe(D + "s.json", "viejo");
    const Salida r = Sim({"--exercise", "1", "--seconds", "10", "--report", "LIC1001", D + "informe.json", "--save-at",
                          "5", D + "s.json"});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_TRUE(Contenido(D + "informe.json").starts_with("{")) << Contenido(D + "informe.json");
    EXPECT_NE(Contenido(D + "s.json").find("talvek-situacion"), std::string::npos);
    // Nothing else is left in the directory.
    EXPECT_EQ(Foto(d).size(), 2u);
}

TEST(Archivos_Runner, AStaleTemporaryFileOfOursIsRemovedAndAHeldOneIsNot) {
    Directorio_Temporal d;
    const std::string D = d.Ruta().string() + "/";
    const std::string viejo = D + ".a.json.0badcafe.tmp", vivo = D + ".a.json.12345678.tmp";
    const std::string otro = D + ".a.json.notours.tmp", notas = D + "notas.txt";
    Escribe(viejo, std::string(1000, 'x'));
    Escribe(vivo, "en curso");
    Escribe(otro, "ajeno");
    Escribe(notas, "mis notas");
    std::filesystem::create_symlink(notas, D + ".a.json.0000abcd.tmp");
    const int fd = ::open(vivo.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // a writer still at work
    ASSERT_EQ(Sim({"--exercise", "1", "--seconds", "2", "--report", "LIC1001", D + "a.json"}).estado, 0);
    ::close(fd);
    EXPECT_FALSE(std::filesystem::exists(viejo));
    EXPECT_TRUE(std::filesystem::exists(vivo));
    EXPECT_TRUE(std::filesystem::exists(otro));
    EXPECT_TRUE(std::filesystem::is_symlink(D + ".a.json.0000abcd.tmp"));
    EXPECT_EQ(Contenido(notas), "mis notas");
}

TEST(Archivos_Runner, ASaveNeverFollowsAPlantedLink) {
    Directorio_Temporal d;
    const std::string D = d.Ruta().string() + "/";
    Escribe(D + "notas.txt", "mis notas");
    // The old fixed temporary name, planted as a link to someone's notes.
    std::filesystem::create_symlink(D + "notas.txt", D + "sit.json.tmp");
    // The destination itself a link: the save replaces the link, never
    // writes through it.
    std::filesystem::create_symlink(D + "notas.txt", D + "enlace.json");
    ASSERT_EQ(Sim({"--exercise", "1", "--seconds", "2", "--save-at", "1", D + "sit.json"}).estado, 0);
    ASSERT_EQ(Sim({"--exercise", "1", "--seconds", "2", "--save-at", "1", D + "enlace.json"}).estado, 0);
    EXPECT_EQ(Contenido(D + "notas.txt"), "mis notas");
    EXPECT_FALSE(std::filesystem::is_symlink(D + "enlace.json"));
    EXPECT_NE(Contenido(D + "sit.json").find("talvek-situacion"), std::string::npos);
}

TEST(Archivos_Runner, NoInputFileHangsOrExhaustsTheRunner) {
    Directorio_Temporal d;
    const std::string D = d.Ruta().string() + "/";
    ASSERT_EQ(::mkfifo((D + "fifo").c_str(), 0600), 0);
    // A sparse file beyond every format's limit.
    { std::ofstream(D + "enorme.txt"); }
    std::filesystem::resize_file(D + "enorme.txt", std::uintmax_t{17} << 20);
    Escribe(D + "larga.txt", "1 " + std::string(5 << 20, 'x') + " 3\n");
    const std::string cabecera =
        "titulo: Prueba\nejercicio: 1\nlimite: 10\ncriterio: LIC1001.Automatico == 1 siempre\n";
    Escribe(D + "inicio-fifo.txt", cabecera + "inicio: fifo\n");
    Escribe(D + "perturbaciones-fifo.txt", cabecera + "perturbaciones: fifo\n");
    Escribe(D + "perturbaciones-cero.txt", cabecera + "perturbaciones: /dev/zero\n");
    const Caso_Rechazo casos[] = {
        {"a situation that is a FIFO",
         {"--load", "D/fifo"},
         2,
         "fifo: no es un archivo normal, sino una tubería (FIFO)"},
        {"a scenario that is a FIFO",
         {"--exercise", "1", "--scenario", "D/fifo"},
         2,
         "no es un archivo normal, sino una tubería (FIFO)"},
        {"a task that is a FIFO", {"--task", "D/fifo"}, 2, "no es un archivo normal, sino una tubería (FIFO)"},
        {"a task starting from a FIFO",
         {"--task", "D/inicio-fifo.txt"},
         2,
         "no es un archivo normal, sino una tubería (FIFO)"},
        {"a task's disturbances from a FIFO", {"--task", "D/perturbaciones-fifo.txt"}, 2, "tubería (FIFO)"},
        {"a task's disturbances from /dev/zero",
         {"--task", "D/perturbaciones-cero.txt"},
         2,
         "/dev/zero: no es un archivo normal, sino un dispositivo"},
        {"a scenario from /dev/zero",
         {"--exercise", "1", "--scenario", "/dev/zero"},
         2,
         "/dev/zero: no es un archivo normal, sino un dispositivo"},
        {"a directory as a situation", {"--load", "D/"}, 2, "no es un archivo normal, sino un directorio"},
        {"a scenario beyond its size",
         {"--exercise", "1", "--scenario", "D/enorme.txt"},
         2,
         "demasiado grande para un archivo de escenario (más de 16 MB)"},
        {"a situation beyond its size",
         {"--load", "D/enorme.txt"},
         2,
         "demasiado grande para un archivo de situación (más de 8 MB)"},
        {"a task beyond its size",
         {"--task", "D/enorme.txt"},
         2,
         "demasiado grande para un archivo de tarea (más de 1 MB)"},
        {"a 5 MB word in a scenario",
         {"--exercise", "1", "--scenario", "D/larga.txt"},
         2,
         "larga.txt:1: línea demasiado larga (más de 1024 bytes): '1 xxx"},
    };
    for (const auto& c : casos) {
        std::vector<std::string> args;
        for (std::string a : c.args) args.push_back(a.starts_with("D/") ? D + a.substr(2) : a);
        const Salida r = Sim(args);
        EXPECT_EQ(r.estado, c.estado) << c.que << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.que;
        EXPECT_NE(r.err.find(c.mensaje), std::string::npos) << c.que << ": " << r.err;
        // A short message, whatever the file held.
        EXPECT_LT(r.err.size(), 400u) << c.que;
    }
}

}  // namespace
}  // namespace talvek::prueba
