// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/nivel_set2.h"
#include "analysis/prueba.h"
#include "model/situacion.h"

namespace talvek {
namespace {

using prueba::Nivel_Set2;

TEST(Autosintonia, ImprovesOnTheSet2PresetWithinTheOvershootCeiling) {
    Ajustes_Autosintonia a;
    a.Escalon = 10;
    a.Sobreimpulso_Maximo = 10;
    const Resultado_Autosintonia r = Autosintonia(Nivel_Set2, "LIC-1001", a);
    ASSERT_FALSE(r.Rechazo) << r.Rechazo.Texto;
    ASSERT_TRUE(r.Modelo);
    EXPECT_EQ(r.Modelo->Tipo, Tipo_Modelo::Integrador);
    EXPECT_EQ(r.Actual.Ajuste.Banda, 120);
    EXPECT_LT(r.Mejor.F.IAE, r.Actual.F.IAE);
    EXPECT_TRUE(r.Mejor.Cumple);
    EXPECT_LE(r.Mejor.F.Sobreimpulso.value_or(0), a.Sobreimpulso_Maximo);
    EXPECT_LE(r.Mejor.F.Recorrido, r.Recorrido_Maximo);
    // The predicted response is the one the best tuning gives on a copy.
    const Respuesta_Sintonia otra = Simula_Sintonia(Nivel_Set2, "LIC1001", r.Mejor.Ajuste, a, true);
    EXPECT_EQ(otra.F.IAE, r.Mejor.F.IAE);
    EXPECT_EQ(otra.Medida.size(), 600u);
}

TEST(Autosintonia, SameResultWhateverTheNumberOfThreads) {
    Ajustes_Autosintonia a;
    a.Evaluaciones = 20;
    a.Hilos = 1;
    const Resultado_Autosintonia uno = Autosintonia(Nivel_Set2, "LIC1001", a);
    a.Hilos = 3;
    const Resultado_Autosintonia tres = Autosintonia(Nivel_Set2, "LIC1001", a);
    EXPECT_EQ(uno.Mejor.Ajuste.Banda, tres.Mejor.Ajuste.Banda);
    EXPECT_EQ(uno.Mejor.Ajuste.Reajuste, tres.Mejor.Ajuste.Reajuste);
    EXPECT_EQ(uno.Mejor.F.IAE, tres.Mejor.F.IAE);
}

TEST(Autosintonia, CancelStopsTheSearchAndKeepsAResult) {
    std::atomic<bool> cancelar{true};
    const Resultado_Autosintonia r = Autosintonia(Nivel_Set2, "LIC1001", {}, &cancelar);
    EXPECT_TRUE(r.Cancelada);
    EXPECT_EQ(r.Evaluaciones, 0);
    EXPECT_GT(r.Mejor.F.IAE, 0);
}

TEST(Autosintonia, UnknownControllerIsRefused) {
    const Resultado_Autosintonia r = Autosintonia(Nivel_Set2, "TIC9999", {});
    EXPECT_TRUE(r.Rechazo);
}

TEST(Autosintonia, LoadDisturbanceSearchDoesNotWorsenIaeAndLeavesTheLiveRunAlone) {
    // The copies come from a situation of the live run, as the window takes them.
    const auto vivo = Nivel_Set2();
    const auto s = std::make_shared<const Situacion>(Toma_Situacion(vivo->Estado(), vivo->Modelo(), {}));
    const std::string antes = Escribe_Situacion(*s);
    const Fabrica_Copias fabrica = [s] {
        auto c = Sesion::Crea(s->Ejercicio);
        c->Abre();
        c->Pon(*s);
        return c;
    };
    Ajustes_Autosintonia a;
    a.Experimento = Experimento_Sintonia::Perturbacion_Carga;
    a.Perturbacion = "Velocidad_Bomba";
    a.Valor_Perturbacion = 20;
    a.Sobreimpulso_Maximo = 0;  // no set-point step: the ceiling does not apply
    a.Evaluaciones = 30;
    const Resultado_Autosintonia r = Autosintonia(fabrica, "LIC-1001", a);
    ASSERT_FALSE(r.Rechazo) << r.Rechazo.Texto;
    EXPECT_FALSE(r.Actual.F.Es_Escalon);
    EXPECT_GT(r.Actual.F.IAE, 0);
    EXPECT_LT(r.Mejor.F.IAE, r.Actual.F.IAE);
    EXPECT_TRUE(r.Mejor.Cumple);
    EXPECT_LE(r.Mejor.F.Recorrido, r.Recorrido_Maximo);
    EXPECT_EQ(Escribe_Situacion(Toma_Situacion(vivo->Estado(), vivo->Modelo(), {})), antes);
    EXPECT_EQ(vivo->Estado().Nivel.Velocidad_Bomba, 10);
}

TEST(Autosintonia, UnusableDisturbancesAreRefusedBeforeAnyRun) {
    struct Caso {
        const char* Nombre;
        double Valor;
    };
    // LT1001 and FT1002 (a transmitter here) are recomputed at every scan: no lasting load.
    for (const Caso c : {Caso{"No_Existe", 20}, Caso{"", 20}, Caso{"Bomba_Marcha", 0}, Caso{"LIC1001.Consigna", 40},
                         Caso{"LT1001", 60}, Caso{"FT1002", 30},
                         Caso{"LIC1001.Salida", 40}, Caso{"LIC1001.Banda_Proporcional", 50},
                         Caso{"Velocidad_Bomba", std::nan("")},
                         Caso{"Velocidad_Bomba", std::numeric_limits<double>::infinity()}}) {
        std::atomic<int> llamadas{0};
        Ajustes_Autosintonia a;
        a.Experimento = Experimento_Sintonia::Perturbacion_Carga;
        a.Perturbacion = c.Nombre;
        a.Valor_Perturbacion = c.Valor;
        const Resultado_Autosintonia r =
            Autosintonia(Nivel_Set2, "LIC-1001", a, nullptr, [&](int, int) { ++llamadas; });
        EXPECT_TRUE(r.Rechazo) << c.Nombre << " " << c.Valor;
        EXPECT_EQ(llamadas.load(), 0) << c.Nombre;
    }
    // The names offered are those that pass.
    const auto copia = Nivel_Set2();
    const std::vector<std::string> nombres = Nombres_Perturbacion(copia->Nombres(), 1, "LIC-1001");
    EXPECT_EQ(nombres, (std::vector<std::string>{"Velocidad_Bomba", "Apertura_Bypass"}));
    for (const std::string& n : nombres) {
        Ajustes_Autosintonia a;
        a.Experimento = Experimento_Sintonia::Perturbacion_Carga;
        a.Perturbacion = n;
        EXPECT_FALSE(Comprueba_Perturbacion(copia->Nombres(), 1, "LIC1001", a)) << n;
        EXPECT_FALSE(n.starts_with("LIC1001.")) << n;
    }
}

TEST(Prueba_Escalon, LeavesTheLiveStateAlone) {
    // The step test runs on its copy: another copy, replayed the same way,
    // is where the first one started, generator included.
    auto a = Nivel_Set2();
    auto b = Nivel_Set2();
    const auto l = Lazo::Busca(a->Nombres(), "LIC1001");
    ASSERT_TRUE(l);
    const Resultado_Prueba p = Prueba_Escalon(*a, *l, {.Escalon = 5});
    EXPECT_TRUE(p.Ajuste.Modelo) << p.Rechazo.Texto;
    EXPECT_FALSE(p.Tabla.empty());
    auto c = Nivel_Set2();
    EXPECT_EQ(b->Estado().Nivel.Nivel, c->Estado().Nivel.Nivel);
    EXPECT_EQ(b->Estado().Azar.Uniforme(), c->Estado().Azar.Uniforme());
}

// A first-order process y = 40 + 0.8 u-step (1 - exp(-(t - 4) / 30)),
// recorded as a window records the live loop: one sample a scan.
struct Caso_Registro {
    double Ganancia;  // units per percent
    Registro_Escalon::Estado Fin;
};

TEST(Registro_Escalon, EndsAsTheResponseDictatesAndFitsWhatItRecorded) {
    for (const Caso_Registro c : {Caso_Registro{0.8, Registro_Escalon::Estado::Asentada},
                                  Caso_Registro{8.0, Registro_Escalon::Estado::Al_Limite}}) {
        Registro_Escalon r(100, {.Escalon = 10, .Antes = 20, .Maximo = 900});
        for (int i = 0; i < 400; ++i) r.Antes(40);  // more than Antes: only the latest 20 s stay
        EXPECT_EQ(r.Datos().Medida.size(), 100u);
        r.Escalon(50, 60);
        Registro_Escalon::Estado e = Registro_Escalon::Estado::Sigue;
        int k = 0;
        while (e == Registro_Escalon::Estado::Sigue) {
            const double t = 0.2 * ++k;
            e = r.Anota(40 + (t > 4 ? c.Ganancia * 10 * (1 - std::exp(-(t - 4) / 30)) : 0));
        }
        EXPECT_EQ(e, c.Fin) << c.Ganancia;
        const Resultado_Prueba p = r.Termina(Algoritmo_Pid::Posicional, 0);
        if (c.Fin == Registro_Escalon::Estado::Asentada) {
            ASSERT_TRUE(p.Ajuste.Modelo) << p.Rechazo.Texto;
            EXPECT_NEAR(p.Ajuste.Modelo->Ganancia, 0.8, 0.02);
            EXPECT_NEAR(p.Ajuste.Modelo->Constante_Tiempo, 30, 1.5);
            EXPECT_FALSE(p.Tabla.empty());
        } else {
            EXPECT_LT(r.Segundos(), 60);
            EXPECT_FALSE(p.Ajuste.Modelo);
            EXPECT_NE(p.Rechazo.Texto.find("límite"), std::string::npos) << p.Rechazo.Texto;
        }
    }
}

}  // namespace
}  // namespace talvek
