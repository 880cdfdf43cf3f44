// SPDX-License-Identifier: GPL-3.0-or-later
// The pending actions an instructor schedules into a running exercise.
#include "model/escenario.h"

#include <gtest/gtest.h>

#include <sstream>

namespace talvek {
namespace {

struct Tabla {
    double x = 0;
    std::vector<double> escritos;
    Tabla_Nombres t;
    Tabla() {
        t.Agrega({"X", Tipo_Nombre::Real, [this] { return x; }, [this](double v) {
                      x = v;
                      escritos.push_back(v);
                  }, nullptr});
    }
    Escenario_Leido Lee(const std::string& texto) {
        std::istringstream in(texto);
        return Lee_Escenario(in, "e.txt", t);
    }
};

TEST(Programa_Acciones, ShiftedByTheScansRunAndAppliedInOrderWhenDue) {
    Tabla t;
    const auto l = t.Lee("1 X 2\n0 X 1\n1 X 3\n");
    ASSERT_EQ(l.Error, "");
    Programa_Acciones p;
    p.Programa(l.Acciones, 100);  // loaded after 100 scans: due at scans 101 and 106
    ASSERT_EQ(p.Pendientes().size(), 3u);
    EXPECT_EQ(p.Pendientes()[0].Que.Ciclo, 101);
    EXPECT_EQ(p.Pendientes()[2].Que.Ciclo, 106);
    EXPECT_EQ(p.Aplica_Debidas(105), 1u);
    EXPECT_EQ(t.escritos, (std::vector<double>{1}));
    // A second scenario's action due at the same scan runs after those
    // already waiting for it.
    p.Programa(t.Lee("0.2 X 4\n").Acciones, 104);
    EXPECT_EQ(p.Aplica_Debidas(106), 3u);
    EXPECT_EQ(t.escritos, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_TRUE(p.Pendientes().empty());
}

TEST(Programa_Acciones, ACancelledActionNeverRuns) {
    Tabla t;
    Programa_Acciones p;
    p.Programa(t.Lee("1 X 1\n2 X 2\n3 X 3\n").Acciones, 0);
    const std::uint64_t segunda = p.Pendientes()[1].Id;
    EXPECT_TRUE(p.Cancela(segunda));
    EXPECT_FALSE(p.Cancela(segunda));
    p.Aplica_Debidas(1000);
    EXPECT_EQ(t.escritos, (std::vector<double>{1, 3}));
}

TEST(Programa_Acciones, TellsEachAppliedActionWithItsValueBeforeAndAfter) {
    Tabla t;
    t.x = 7;
    const auto l = t.Lee("0 X 2\n0.2 X 5\n");
    ASSERT_EQ(l.Error, "");
    Programa_Acciones p;
    p.Programa(l.Acciones, 0);
    std::vector<std::pair<double, double>> vistos;
    const auto n = p.Aplica_Debidas(2, [&vistos](const Accion_Escenario& a, std::optional<double> antes,
                                                 std::optional<double> despues) {
        EXPECT_EQ(a.Destino->Nombre, "X");
        ASSERT_TRUE(antes && despues);
        vistos.emplace_back(*antes, *despues);
    });
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(vistos, (std::vector<std::pair<double, double>>{{7, 2}, {2, 5}}));
}

TEST(Programa_Acciones, GoingBackRearmsTheActionsAppliedAfterItButNotTheCancelledOnes) {
    Tabla t;
    Programa_Acciones p;
    p.Programa(t.Lee("6 X 1\n120 X 2\n120 X 3\n200 X 4\n").Acciones, 0);
    ASSERT_TRUE(p.Cancela(p.Pendientes()[3].Id));
    p.Aplica_Debidas(1000);
    ASSERT_EQ(t.escritos, (std::vector<double>{1, 2, 3}));
    // Back to 60 s: the two actions at 120 s wait again, in their order.
    EXPECT_EQ(p.Rearma(300), 2u);
    ASSERT_EQ(p.Pendientes().size(), 2u);
    EXPECT_EQ(p.Pendientes()[0].Que.Valor, 2);
    EXPECT_EQ(p.Pendientes()[1].Que.Valor, 3);
    p.Aplica_Debidas(1000);
    EXPECT_EQ(t.escritos, (std::vector<double>{1, 2, 3, 2, 3}));
    // Back to the start: all three again, and nothing twice.
    EXPECT_EQ(p.Rearma(0), 3u);
    EXPECT_EQ(p.Pendientes().size(), 3u);
    p.Vacia();
    EXPECT_EQ(p.Rearma(0), 0u);
}

TEST(Lee_Escenario, AnErrorSchedulesNothing) {
    Tabla t;
    const auto l = t.Lee("1 X 1\n2 Y 2\n");
    EXPECT_EQ(l.Error.rfind("e.txt:2: el nombre 'Y' no existe en este ejercicio", 0), 0u) << l.Error;
    EXPECT_TRUE(l.Acciones.empty());
}

TEST(Lee_Escenario, MessagesAreSpanishWithTheLineAndAHint) {
    Tabla_Nombres n;
    double c = 0;
    bool b = false;
    n.Real("LIC1001.Consigna", c);
    n.Booleano("Abierto", b);
    const struct {
        const char* texto;
        const char* mensaje;
    } casos[] = {
        {"1 LIC1001.Consigna 60,5", "e.txt:1: '60,5' no es un número: use el punto decimal en los escenarios"},
        {"1 LIC1001.Cosnigna 60", "e.txt:1: el nombre 'LIC1001.Cosnigna' no existe en este ejercicio: "
                                  "¿quiso decir 'LIC1001.Consigna'?"},
        {"1 Abierto 2", "e.txt:1: '2' no vale para 'Abierto': debe ser 0 o 1"},
        {"1,5 Abierto 1", "e.txt:1: el tiempo '1,5' no es un número: use el punto decimal en los escenarios"},
        {"\n\n3 LIC1001.Consigna", "e.txt:3: falta el valor de 'LIC1001.Consigna': cada línea es TIEMPO NOMBRE VALOR"},
        {"1 Abierto 1 2", "e.txt:1: sobra '2': cada línea es TIEMPO NOMBRE [VALOR]; un comentario empieza por #"},
    };
    for (const auto& k : casos) {
        std::istringstream in(k.texto);
        EXPECT_EQ(Lee_Escenario(in, "e.txt", n).Error, k.mensaje) << k.texto;
    }
    EXPECT_EQ(Lee_Escenario("/no/existe.txt", n).Error,
              "/no/existe.txt: no se puede abrir (no existe)");
}

}  // namespace
}  // namespace talvek
