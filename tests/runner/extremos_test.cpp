// SPDX-License-Identifier: GPL-3.0-or-later
// No name set to an extreme value puts NaN or infinity into the state: every
// real name of every exercise, alone, at the smallest subnormal, 1e-300 and
// +-1e6, with the controllers as the exercise opens them and in automatic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ayudas.h"
#include "ayudas_runner.h"
#include "core/elementos.h"
#include "model/catalogo.h"

namespace talvek {
namespace {

using namespace prueba;

struct Nombres_Ejercicio {
    std::vector<std::string> Reales, Sondas, Automaticos;
};

Nombres_Ejercicio Nombres_De(int n) {
    Reloj_Fijo reloj;
    Azar_Fijo azar;
    Estado_Programa estado(azar, reloj);
    const auto e = Crea_Ejercicio(n, estado);
    Tabla_Nombres tabla;
    e->Nombres(tabla);
    Nombres_Ejercicio r;
    for (const auto& x : tabla.Todas()) {
        if (x.Tipo == Tipo_Nombre::Boton) continue;
        r.Sondas.push_back(x.Nombre);
        if (x.Tipo == Tipo_Nombre::Real) r.Reales.push_back(x.Nombre);
        if (x.Tipo == Tipo_Nombre::Booleano && x.Nombre.ends_with(".Automatico")) r.Automaticos.push_back(x.Nombre);
    }
    return r;
}

// No value of the CSV (the header's names may hold "nan", as Ganancia does)
// is NaN or infinite.
bool Finita(const std::string& csv) {
    const std::string valores = csv.substr(csv.find('\n') + 1);
    return valores.find("nan") == std::string::npos && valores.find("inf") == std::string::npos;
}

TEST(Extremos, NoRealNameAtAnExtremeBringsNaNOrInfinity) {
    const char* extremos[] = {"5e-324", "1e-300", "1e6", "-1e6"};
    for (int n = 1; n <= 6; ++n) {
        const Nombres_Ejercicio nombres = Nombres_De(n);
        std::vector<std::string> base = {"--exercise", std::to_string(n), "--seconds", "30"};
        for (const auto& s : nombres.Sondas) {
            base.push_back("--probe");
            base.push_back(s);
        }
        std::string automatico;
        for (const auto& a : nombres.Automaticos) automatico += "0 " + a + " 1\n";
        for (const auto& nombre : nombres.Reales) {
            for (const char* v : extremos) {
                for (const std::string& previo : {std::string(), automatico}) {
                    Escenario f(previo + "0 " + nombre + " " + v + "\n");
                    auto args = base;
                    args.push_back("--scenario");
                    args.push_back(f.Ruta());
                    const auto antes = No_Finitos_Detenidos();
                    const auto r = Corre(args);
                    const std::string caso = "exercise " + std::to_string(n) + ", " + nombre + " " + v +
                                             (previo.empty() ? "" : ", automatic");
                    ASSERT_EQ(r.estado, 0) << caso << ": " << r.err;
                    EXPECT_TRUE(Finita(r.out)) << caso;
                    // A guard that had to stop a non-finite value means a
                    // floor is missing upstream.
                    EXPECT_EQ(No_Finitos_Detenidos(), antes) << caso;
                }
            }
        }
    }
}

// Every real name of one exercise at the same extreme at once, controllers
// in automatic: the combinations stay finite too.
TEST(Extremos, AllNamesAtOnceStayFinite) {
    for (int n = 1; n <= 6; ++n) {
        const Nombres_Ejercicio nombres = Nombres_De(n);
        for (const char* v : {"5e-324", "1e-300", "1e6", "-1e6"}) {
            std::string texto;
            for (const auto& a : nombres.Automaticos) texto += "0 " + a + " 1\n";
            for (const auto& x : nombres.Reales) texto += std::string("0 ") + x + " " + v + "\n";
            Escenario f(texto);
            std::vector<std::string> args = {"--exercise", std::to_string(n), "--seconds", "60", "--scenario",
                                             f.Ruta()};
            for (const auto& s : nombres.Sondas) {
                args.push_back("--probe");
                args.push_back(s);
            }
            const auto r = Corre(args);
            ASSERT_EQ(r.estado, 0) << r.err;
            EXPECT_TRUE(Finita(r.out)) << "exercise " << n << " at " << v;
        }
    }
}

}  // namespace
}  // namespace talvek
