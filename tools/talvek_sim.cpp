// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-sim: the headless runner. See README.md for its use.
#include <iostream>
#include <string>
#include <vector>

#include "runner/simulador.h"

int main(int argc, char** argv) {
    // Unsyncing from C stdio speeds up the CSV rows written to standard output, but output written
    // with C stdio calls could then appear out of order with it.
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    // This scan runs before any other parsing, so a bad run such as "--exercise 9 --help" still
    // prints the usage and exits 0.
    for (const std::string& a : args) {
        if (a == "--version") {
            std::cout << "talvek-sim " TALVEK_VERSION "\n";
            return 0;
        }
        if (a == "--help" || a == "-h") {
            // Unlike talvek-initdb, this text is fixed English and does not follow the
            // environment's language.
            std::cout << "usage: talvek-sim --exercise N [--seconds S] [--scenario FILE] [--probe NAME]... [--list]\n"
                         "                  [--history FILE [--new-history]] [--save-at T FILE] [--load FILE]\n"
                         "                  [--report TAG FILE] [--step-test TAG SIZE FILE] [--autotune TAG SIZE FILE]\n"
                         "                  [--margins TAG SIZE FILE] [--relay TAG AMPLITUDE FILE]\n"
                         "                  [--autotune-experiment both|setpoint|load] [--autotune-ms-max MS]\n"
                         "                  [--alarm-log FILE]\n"
                         "       talvek-sim --task FILE [--scenario FILE] [--history FILE [--new-history]]\n"
                         "       talvek-sim --history FILE --sessions | --replay ID [--task FILE]\n"
                         "       talvek-sim --help | --version\n"
                         "Runs exercise N (1..6) of TALVEK without a display and writes its pens, one row\n"
                         "each simulated second, as CSV on standard output. With --task, runs the task\n"
                         "(its start, disturbances and time limit) with the scenario as the trainee's\n"
                         "actions and writes the assessment as JSON instead. See talvek-sim(1).\n";
            return 0;
        }
    }
    // All other parsing, including the check on the exercise number, is left to Ejecuta_Simulador.
    // The arguments reach it without the program name, results go to standard output and messages
    // to standard error, and its return value is the exit status.
    return talvek::Ejecuta_Simulador(args, std::cout, std::cerr);
}
