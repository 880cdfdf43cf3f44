// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-initdb: creates historia.mdb at installation. See README.md.
#include <iostream>
#include <string>
#include <vector>

#include "store/instalacion.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args) {
        if (a == "--version") {
            std::cout << "talvek-initdb " TALVEK_VERSION "\n";
            return 0;
        }
        if (a == "--help" || a == "-h") {
            std::cout << talvek::Uso_Initdb << "\n\n"
                      << "Makes the database file of TALVEK (the history and the passwords), which must not exist.\n"
                         "  --password P            the password (4 to 8 characters); drawn at random if not given\n"
                         "  --master-password M     the master password (5 letters); drawn at random if not given\n"
                         "  --passwords-from-stdin  read the password, then the master password, one per line\n"
                         "  --group NAME            the file and its journals readable and writable by group NAME\n"
                         "  --check FILE            run SQLite's integrity check on an existing file\n"
                         "  --help, --version       this help, the version\n"
                         "Passwords given on the command line can be seen by other local users (in the\n"
                         "process list); --passwords-from-stdin keeps them out of it.\n"
                         "Drawn passwords are printed once. See talvek-initdb(1).\n";
            return 0;
        }
    }
    return talvek::Ejecuta_Initdb(args, std::cin, std::cout, std::cerr);
}
