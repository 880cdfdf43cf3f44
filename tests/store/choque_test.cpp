// SPDX-License-Identifier: GPL-3.0-or-later
// A recording talvek-sim killed with SIGKILL at random moments loses no
// committed row and leaves a sound file that the next run opens normally.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "ayudas_historia.h"

extern char** environ;

namespace talvek {
namespace {

pid_t Lanza(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&acciones);
    return pid;
}

TEST(Choque, KillsAtRandomMomentsLoseNoCommittedRow) {
    prueba::Directorio_Temporal dir;
    const std::string ruta = dir / "historia.mdb";
    prueba::Nueva_Base(ruta);
    // What stands in the file up to row `hasta`: the count and the sums of
    // every column, so that a lost or changed row shows.
    auto Resumen = [&ruta](const std::string& hasta) {
        return prueba::Sql(ruta).Uno(
            "SELECT count(*), total(rowid), total(length(fecha)), max(fecha), total(valor1), total(valor2), "
            "total(valor3), total(valor4) FROM datos WHERE rowid <= " + hasta);
    };

    std::mt19937 azar(20240615u);
    std::uniform_int_distribution<int> espera_ms(2, 60);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i + 1));
        const long filas_antes = prueba::Cuenta(ruta);
        const pid_t pid = Lanza({TALVEK_SIM, "--exercise", "1", "--seconds", "1000000", "--history", ruta});
        ASSERT_GT(pid, 0);
        // The kill falls while the runner records: once it has appended a row
        // (its start-up, with the file's check, takes longer in a sanitizer
        // build or on a loaded machine), then at a random moment.
        for (int n = 0; n < 500 && prueba::Cuenta(ruta) == filas_antes; ++n)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(espera_ms(azar)));
        // Rows another connection can see are committed.
        std::string ultima = prueba::Sql(ruta).Uno("SELECT coalesce(max(rowid), 0) FROM datos");
        const std::string confirmadas = Resumen(ultima);
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int estado = 0;
        ASSERT_EQ(waitpid(pid, &estado, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);

        EXPECT_EQ(prueba::Integridad(ruta), "ok");
        EXPECT_EQ(Resumen(ultima), confirmadas);
    }
    // The next run opens the file, keeps the rows and appends after them.
    const long antes = prueba::Cuenta(ruta);
    EXPECT_GT(antes, 0);
    const pid_t pid = Lanza({TALVEK_SIM, "--exercise", "1", "--seconds", "3", "--history", ruta});
    ASSERT_GT(pid, 0);
    int estado = 0;
    ASSERT_EQ(waitpid(pid, &estado, 0), pid);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    EXPECT_EQ(prueba::Cuenta(ruta), antes + 2);
    EXPECT_EQ(prueba::Integridad(ruta), "ok");
}

}  // namespace
}  // namespace talvek
