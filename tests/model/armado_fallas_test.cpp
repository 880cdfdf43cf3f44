// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/armado_fallas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <variant>

#include "model/sesion.h"
#include "model/tareas.h"

namespace talvek {
namespace {

// Each test gets its own freshly opened session on exercise 1.
struct Armado : ::testing::Test {
    void SetUp() override {
        s = Sesion::Crea(1);
        s->Abre();
    }
    void Avanza(int ciclos) {
        for (int k = 0; k < ciclos; ++k) s->Ciclo();
    }
    // Arms against the session's current names and scan count, so the scans already run decide
    // what counts as past.
    std::variant<Accion_Escenario, Mensaje> Arma(Pedido_Falla p) { return Arma_Falla(p, s->Nombres(), s->Ciclos()); }
    std::unique_ptr<Sesion> s;
};

// Traced after 50 scans, at 10 s: Ahora gives the next scan, 51. T = 60 gives ceil(300) + 1 = 301.
// T = 10 gives 51, the next scan. T = 60.1 gives ceil(300.5) + 1 = 302.
TEST_F(Armado, EachMomentGivesItsScan) {
    Avanza(50);  // 10 s run
    struct Caso {
        Momento_Falla Cuando;
        double Desde, Hasta;
        std::int64_t Ciclo;
    };
    // A time T acts at scan ceil(5 T) + 1, as a scenario's line does.
    for (const Caso c : {Caso{Momento_Falla::Ahora, 0, 0, 51}, Caso{Momento_Falla::En_Tiempo, 60, 0, 301},
                         Caso{Momento_Falla::En_Tiempo, 10, 0, 51}, Caso{Momento_Falla::En_Tiempo, 60.1, 0, 302}}) {
        // The fields are the name, the value, the moment, the window's start and end in seconds,
        // and the seed.
        const auto r = Arma({"Falla.LT1001.Sesgo", 3, c.Cuando, c.Desde, c.Hasta, 0});
        ASSERT_TRUE(std::holds_alternative<Accion_Escenario>(r)) << c.Desde;
        const auto& a = std::get<Accion_Escenario>(r);
        EXPECT_EQ(a.Ciclo, c.Ciclo) << c.Desde;
        EXPECT_EQ(a.Valor, 3);
        EXPECT_EQ(a.Origen, Origen_Accion::Instructor);
        EXPECT_EQ(a.Destino->Nombre, "Falla.LT1001.Sesgo");
    }
}

// A window from 100 s to 160 s maps to scans 501 through 801 by the same ceil(5 T) + 1 rule, and
// the same seed must give the same scan twice.
TEST_F(Armado, ARandomMomentRepeatsWithItsSeedAndStaysInItsWindow) {
    std::set<std::int64_t> vistos;
    for (std::uint64_t semilla = 0; semilla < 200; ++semilla) {
        const Pedido_Falla p{"Falla.LT1001.Congelada", 1, Momento_Falla::Al_Azar, 100, 160, semilla};
        const auto a = std::get<Accion_Escenario>(Arma(p));
        EXPECT_GE(a.Ciclo, 501);
        EXPECT_LE(a.Ciclo, 801);
        EXPECT_EQ(std::get<Accion_Escenario>(Arma(p)).Ciclo, a.Ciclo);
        vistos.insert(a.Ciclo);
    }
    // The seeds spread the moment over the window.
    EXPECT_GT(vistos.size(), 100u);
    // A window already under way starts at the next scan.
    Avanza(600);
    for (std::uint64_t semilla = 0; semilla < 50; ++semilla) {
        EXPECT_GE(std::get<Accion_Escenario>(Arma({"Falla.LT1001.Congelada", 1, Momento_Falla::Al_Azar, 100, 160,
                                                  semilla}))
                      .Ciclo,
                  601);
    }
}

// At 100 s of run, a time of 50 s, a NaN time and a window wholly before now all count as a past
// moment. A setpoint and an unknown fault class are not faults. A NaN value and 2 for Congelada
// are refused values, and a window whose end comes before its start is refused as reversed.
TEST_F(Armado, RefusesWhatCannotBeArmed) {
    Avanza(500);  // 100 s run
    struct Caso {
        Pedido_Falla P;
        Id_Mensaje Id;
    };
    const double nan = std::nan("");
    for (const Caso& c : {
             Caso{{"LIC1001.Consigna", 1, Momento_Falla::Ahora, 0, 0, 0}, Id_Mensaje::Falla_No_Es_Falla},
             Caso{{"Falla.LT1001.Nada", 1, Momento_Falla::Ahora, 0, 0, 0}, Id_Mensaje::Falla_No_Es_Falla},
             Caso{{"Falla.LT1001.Congelada", 2, Momento_Falla::Ahora, 0, 0, 0}, Id_Mensaje::Falla_Valor_No_Valido},
             Caso{{"Falla.LT1001.Sesgo", nan, Momento_Falla::Ahora, 0, 0, 0}, Id_Mensaje::Falla_Valor_No_Valido},
             Caso{{"Falla.LT1001.Sesgo", 1, Momento_Falla::En_Tiempo, 50, 0, 0}, Id_Mensaje::Falla_Momento_Pasado},
             Caso{{"Falla.LT1001.Sesgo", 1, Momento_Falla::En_Tiempo, nan, 0, 0}, Id_Mensaje::Falla_Momento_Pasado},
             Caso{{"Falla.LT1001.Sesgo", 1, Momento_Falla::Al_Azar, 200, 150, 0}, Id_Mensaje::Falla_Ventana_Al_Reves},
             Caso{{"Falla.LT1001.Sesgo", 1, Momento_Falla::Al_Azar, 10, 50, 0}, Id_Mensaje::Falla_Momento_Pasado},
         }) {
        const auto r = Arma(c.P);
        ASSERT_TRUE(std::holds_alternative<Mensaje>(r)) << c.P.Nombre;
        EXPECT_EQ(std::get<Mensaje>(r).Id, c.Id) << c.P.Nombre << " " << Texto(std::get<Mensaje>(r));
    }
}

TEST_F(Armado, ListsArmedAndActiveFaultsAndTakesThemAway) {
    const auto elementos = Elementos_Falla(s->Nombres());
    ASSERT_FALSE(elementos.empty());
    EXPECT_EQ(elementos.front().Tag, "LT1001");
    EXPECT_EQ(elementos.front().Clases.front(), "Congelada");
    s->Programa().Programa({std::get<Accion_Escenario>(Arma({"Falla.LT1001.Sesgo", 4, Momento_Falla::Ahora, 0, 0, 0})),
                            std::get<Accion_Escenario>(Arma({"Falla.P1001.Disparo", 1, Momento_Falla::En_Tiempo, 30, 0, 0}))},
                           0);
    // Before any scan both actions are still waiting, so both are listed as armed.
    auto f = Fallas_En_Curso(s->Nombres(), s->Programa());
    ASSERT_EQ(f.size(), 2u);
    EXPECT_TRUE(f[0].Armada && f[1].Armada);
    // One scan applies the immediate fault, which then shows as active with its value of 4, while
    // the one due at 30 s stays armed.
    Avanza(1);
    f = Fallas_En_Curso(s->Nombres(), s->Programa());
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].Nombre, "Falla.LT1001.Sesgo");
    EXPECT_FALSE(f[0].Armada);
    EXPECT_EQ(f[0].Valor, 4);
    EXPECT_TRUE(f[1].Armada);
    EXPECT_DOUBLE_EQ(f[1].Tiempo_s, 30);
    // "Quitar": the armed one cancelled, the active one back to 0 at the next scan.
    EXPECT_TRUE(Quita_Falla(f[1], s->Nombres(), s->Programa(), s->Ciclos()));
    EXPECT_TRUE(Quita_Falla(f[0], s->Nombres(), s->Programa(), s->Ciclos()));
    Avanza(1);
    EXPECT_TRUE(Fallas_En_Curso(s->Nombres(), s->Programa()).empty());
}

// A task on exercise 1 with the fault criteria, the fault and the
// trainee's actions as its disturbances.
Resultado_Tarea Corre(const std::string& perturbaciones, const std::string& criterios) {
    // The header gives the task a title, exercise 1 and a limit of 60, then the disturbance and
    // criterion lines follow. A falsy result from Empieza_Tarea means the task started, and the
    // session then runs exactly the task's scan count before its result is taken.
    std::istringstream in("titulo: T\nejercicio: 1\nlimite: 60\n" + perturbaciones + criterios);
    const Tarea_Leida l = Lee_Tarea(in, "t.txt");
    EXPECT_TRUE(l.Que) << l.Error;
    auto s = Sesion::Crea(1);
    s->Abre();
    EXPECT_FALSE(s->Empieza_Tarea(*l.Que, nullptr));
    for (std::int64_t k = 0; k < l.Que->Ciclos; ++k) s->Ciclo();
    return s->Termina_Tarea()->Resultado;
}

// Traced with the fault at 10 s: an output change at 20 s gives a 10 s response. The tolerance of
// 0.21 allows about one 0.2 s scan. A change at 40 s gives 30 s, over the 15 s limit. Going back
// to automatic at 45 s then breaks the condition that Automatico stay 0 after the fault.
TEST(Criterios_Falla, TimeToFirstActionManualAndLimitsCountFromTheFault) {
    const std::string criterios =
        "criterio: respuesta LIC1001 < 15\n"
        "criterio: manual LIC1001 tras la falla\n"
        "criterio: LIC1001.Automatico == 0 tras la falla\n";
    // The loop starts in manual: only what follows the fault counts.
    const auto sin_falla = Corre("perturbacion: 20 LIC1001.Salida 30\n", criterios);
    for (const auto& c : sin_falla.Criterios) {
        EXPECT_EQ(c.Estado, Estado_Criterio::No_Cumplido);
        EXPECT_EQ(c.Motivo.Id, Id_Mensaje::Detalle_Sin_Falla);
    }
    const auto a_tiempo = Corre(
        "perturbacion: 10 Falla.LT1001.Congelada 1\nperturbacion: 20 LIC1001.Salida 30\n", criterios);
    EXPECT_EQ(a_tiempo.Criterios[0].Estado, Estado_Criterio::Cumplido) << a_tiempo.Criterios[0].Detalle;
    EXPECT_NEAR(*a_tiempo.Criterios[0].Valor, 10, 0.21);
    EXPECT_EQ(a_tiempo.Criterios[1].Estado, Estado_Criterio::Cumplido);
    EXPECT_EQ(a_tiempo.Criterios[2].Estado, Estado_Criterio::Cumplido);
    // Late, and back in automatic after it: the limit on the name breaks.
    const auto tarde = Corre(
        "perturbacion: 10 Falla.LT1001.Congelada 1\nperturbacion: 40 LIC1001.Salida 30\n"
        "perturbacion: 45 LIC1001.Automatico 1\n",
        criterios);
    EXPECT_EQ(tarde.Criterios[0].Estado, Estado_Criterio::No_Cumplido);
    EXPECT_NEAR(*tarde.Criterios[0].Valor, 30, 0.21);
    EXPECT_EQ(tarde.Criterios[2].Estado, Estado_Criterio::No_Cumplido);
    EXPECT_EQ(tarde.Criterios[2].Motivo.Id, Id_Mensaje::Detalle_Roto);
}

TEST(Criterios_Falla, TheReaderRefusesMalformedOnes) {
    for (const std::string criterio : {"respuesta LIC1001 == 5", "respuesta XX1001 < 5", "manual LIC1001 al final",
                                       "respuesta LIC1001 < 5 y mas", "LT1001 < 5 tras la averia"}) {
        std::istringstream in("titulo: T\nejercicio: 1\nlimite: 60\ncriterio: " + criterio + "\n");
        const Tarea_Leida l = Lee_Tarea(in, "t.txt");
        EXPECT_FALSE(l.Que) << criterio;
        EXPECT_TRUE(l.Error.starts_with("t.txt:4: ")) << l.Error;
    }
}

}  // namespace
}  // namespace talvek
