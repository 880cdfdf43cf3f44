// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' PostgreSQL server: the one tests/store/servidor_pg.sh starts
// for the test program (its socket and superuser in the environment), a
// class database made on it once per program by talvek-clase's own
// routine, with two trainees (ana, luis) and an instructor (profe) whose
// passwords are in a .pgpass file of the test's own. Without the server
// every test that needs it is skipped.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "store/clase.h"
#include "store/pg.h"

namespace talvek::prueba {

class Servidor_Pg {
public:
    static Servidor_Pg& De_Prueba() {
        static Servidor_Pg s;
        return s;
    }
    bool Hay() const { return !socket_.empty(); }
    // The class database as `usuario` (the superuser without a password,
    // the others through the test's .pgpass).
    std::string Uri(std::string_view usuario, std::string_view base = "talvek") const {
        return "postgresql:///" + std::string(base) + "?host=" + socket_ + "&user=" + std::string(usuario) +
               "&passfile=" + pgpass_;
    }
    std::string Admin(std::string_view base = "talvek") const { return Uri(admin_, base); }
    const std::string& Log() const { return log_; }
    const std::string& Tmp() const { return tmp_; }

    // talvek-clase on `args`, `entrada` as its standard input.
    static int Clase(const std::vector<std::string>& args, const std::string& entrada = {},
                     std::string* err = nullptr) {
        std::istringstream in(entrada);
        std::ostringstream out, e;
        const int r = Ejecuta_Clase(args, in, out, e);
        if (err) *err = e.str();
        return r;
    }

    // A fresh, empty database `base` (dropped first when it exists).
    void Nueva_Base(std::string_view base) const {
        pg::Conexion c(Admin("postgres"));
        const std::string q = c.Cita_Identificador(base);
        c.Ejecuta(("DROP DATABASE IF EXISTS " + q).c_str());
        c.Ejecuta(("CREATE DATABASE " + q).c_str());
    }

private:
    Servidor_Pg() {
        const char* s = std::getenv("TALVEK_PG_SOCKET");
        const char* a = std::getenv("TALVEK_PG_ADMIN");
        const char* l = std::getenv("TALVEK_PG_LOG");
        const char* t = std::getenv("TALVEK_PG_TMP");
        if (!s || !a || !l || !t) return;
        admin_ = a;
        log_ = l;
        tmp_ = t;
        pgpass_ = tmp_ + "/pgpass";
        {
            std::ofstream f(pgpass_);
            f << "*:*:*:ana:clave-de-ana\n*:*:*:luis:clave-de-luis\n*:*:*:profe:clave-de-profe\n";
        }
        chmod(pgpass_.c_str(), 0600);  // libpq ignores a .pgpass others may read
        socket_ = s;
        Nueva_Base("talvek");
        std::string err;
        if (Clase({Admin(), "iniciar"}, {}, &err) != 0) throw std::runtime_error("iniciar: " + err);
        for (const char* n : {"ana", "luis"}) {
            if (Clase({Admin(), "alta", n}, std::string("clave-de-") + n + "\n", &err) != 0) {
                throw std::runtime_error(std::string("alta ") + n + ": " + err);
            }
        }
        if (Clase({Admin(), "alta", "profe", "--instructor"}, "clave-de-profe\n", &err) != 0) {
            throw std::runtime_error("alta profe: " + err);
        }
    }
    std::string socket_, admin_, log_, tmp_, pgpass_;
};

#define TALVEK_CON_SERVIDOR()                                                                               \
    do {                                                                                                    \
        if (!::talvek::prueba::Servidor_Pg::De_Prueba().Hay())                                              \
            GTEST_SKIP() << "no PostgreSQL server: run this program through tests/store/servidor_pg.sh";   \
    } while (0)

// Empties every table of the class database and gives it the passwords of
// the SQLite test files.
inline void Vacia_Base_Pg(const std::string& hash, const std::string& hash_maestra) {
    pg::Conexion c(Servidor_Pg::De_Prueba().Admin());
    c.Ejecuta("TRUNCATE datos, acciones, resultados_tareas, segmentos, sesiones, alarmas, codes, clave_maestra RESTART IDENTITY");
    c.Ejecuta("INSERT INTO codes (clave) VALUES ($1)", {hash});
    c.Ejecuta("INSERT INTO clave_maestra (clave) VALUES ($1)", {hash_maestra});
}

}  // namespace talvek::prueba
