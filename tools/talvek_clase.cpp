// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-clase: the class's database on a PostgreSQL server. See README.md.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "logic/exportar.h"
#include "store/clase.h"

namespace {

// The terminal as it was before the password was typed, put back on the
// way out, also on Ctrl-C.
termios terminal_antes;
bool eco_apagado = false;

void Pon_Eco() {
    if (eco_apagado) tcsetattr(STDIN_FILENO, TCSANOW, &terminal_antes);
    eco_apagado = false;
}

extern "C" void Al_Interrumpir(int) {
    if (eco_apagado) tcsetattr(STDIN_FILENO, TCSANOW, &terminal_antes);
    _exit(130);
}

void Quita_Eco() {
    if (tcgetattr(STDIN_FILENO, &terminal_antes) != 0) return;
    termios sin_eco = terminal_antes;
    sin_eco.c_lflag &= static_cast<tcflag_t>(~ECHO);
    struct sigaction a {};
    a.sa_handler = Al_Interrumpir;
    sigaction(SIGINT, &a, nullptr);
    sigaction(SIGTERM, &a, nullptr);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &sin_eco) == 0) eco_apagado = true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args) {
        if (a == "--version") {
            std::cout << "talvek-clase " TALVEK_VERSION "\n";
            return 0;
        }
        if (a == "--help" || a == "-h") {
            std::cout << talvek::Uso_Clase << "\n\n"
                      << "The class's database on a PostgreSQL server.\n"
                         "  URL                a libpq URI (postgresql://SERVER/DATABASE) or service=NAME;\n"
                         "                     the password comes from ~/.pgpass, never from the URL\n"
                         "  iniciar            make the tables, the roles talvek_alumno and talvek_instructor\n"
                         "                     and the row-level security, or bring an older database up to date\n"
                         "  alta NOMBRE        a trainee's login role, its password read from standard input\n"
                         "  --instructor       (with alta) an instructor's role instead, who reads every row\n"
                         "  alumnos            the trainees' live rows, as JSON\n"
                         "  orden NOMBRE|todos LINEA\n"
                         "                     an order for one trainee or all who joined: a scenario line\n"
                         "                     NAME VALUE applied at the next scan, or congelar, continuar,\n"
                         "                     velocidad X, mensaje TEXTO\n"
                         "  exporta NOMBRE     the trainee's history as CSV\n"
                         "  resultados         every task result of the class as CSV\n"
                         "  --help, --version  this help, the version\n"
                         "See talvek-clase(1).\n";
            return 0;
        }
    }
    const bool terminal = args.size() >= 2 && args[1] == "alta" && isatty(STDIN_FILENO);
    if (terminal) Quita_Eco();
    talvek::Formatos_Clase formatos;
    formatos.Historia = [](const std::array<std::string, 4>& plumas,
                           const std::function<bool(talvek::Fila_Historia&)>& siguiente, std::ostream& out) {
        std::string texto = talvek::Cabecera_Historia(plumas);
        talvek::Fila_Historia f;
        while (siguiente(f)) {
            talvek::Linea_Historia(texto, f);
            if (texto.size() > talvek::Tamano_Bufer) {
                out << texto;
                texto.clear();
            }
        }
        out << texto;
    };
    formatos.Resultados = [](const std::vector<talvek::Registro_Tarea>& v, std::ostream& out) {
        std::string texto = talvek::Cabecera_Resultados();
        for (const auto& r : v) talvek::Linea_Resultado(texto, r);
        out << texto;
    };
    const int estado = talvek::Ejecuta_Clase(args, std::cin, std::cout, std::cerr, terminal, &formatos);
    Pon_Eco();
    return estado;
}
