// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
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

// The searches below weigh the overshoot, travel and load; the Ms ceiling
// has a test of its own. (On Set 2 the fitted model, an integrator with
// dead time, calls the preset's 0.3 min rate unstable, so under a ceiling
// the preset would lose for that reason alone.)
Ajustes_Autosintonia Sin_Ms() {
    Ajustes_Autosintonia a;
    a.Ms_Maximo = 0;
    return a;
}

// A fresh exercise `n` as it opens, after `ciclos` scans.
std::unique_ptr<Copia_Simulacion> Ejercicio_Inicial(int n, int ciclos = 0) {
    auto c = Sesion::Crea(n);
    c->Abre();
    for (int k = 0; k < ciclos; ++k) c->Ciclo();
    return c;
}

TEST(Autosintonia, ImprovesOnTheSet2PresetWithinTheOvershootCeiling) {
    Ajustes_Autosintonia a = Sin_Ms();
    a.Experimento = Experimento_Sintonia::Escalon_Consigna;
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

// On Set 2 the set-point step alone is best served by a reset on its 60 min
// limit, which leaves an offset after a load change; the default search adds
// the loop's usual load step (the running pump 10 -> 15 %) and finds a
// tuning with integral action that recovers from it.
TEST(Autosintonia, TheDefaultSearchWeighsALoadStepSoAnOffsetIsNotTheBest) {
    Ajustes_Autosintonia solo = Sin_Ms();
    solo.Experimento = Experimento_Sintonia::Escalon_Consigna;
    const Resultado_Autosintonia consigna = Autosintonia(Nivel_Set2, "LIC1001", solo);
    ASSERT_FALSE(consigna.Rechazo) << consigna.Rechazo.Texto;
    EXPECT_TRUE(consigna.Mejor_Al_Limite);
    EXPECT_NEAR(consigna.Mejor.Ajuste.Reajuste, 60, 1);
    EXPECT_FALSE(consigna.Mejor.Con_Carga);

    const Resultado_Autosintonia r = Autosintonia(Nivel_Set2, "LIC1001", Sin_Ms());
    ASSERT_FALSE(r.Rechazo) << r.Rechazo.Texto;
    EXPECT_EQ(r.Experimento, Experimento_Sintonia::Consigna_Y_Carga);
    EXPECT_EQ(r.Perturbacion, "Velocidad_Bomba");
    EXPECT_EQ(r.Perturbacion_Desde, 10);
    EXPECT_EQ(r.Perturbacion_Hasta, 15);
    EXPECT_FALSE(r.Mejor_Al_Limite);
    EXPECT_LT(r.Mejor.Ajuste.Reajuste, 10);
    EXPECT_TRUE(r.Mejor.Cumple);
    ASSERT_TRUE(r.Mejor.Con_Carga);
    EXPECT_EQ(r.Mejor.Momento_Carga, 600);
    EXPECT_EQ(r.Mejor.Medida.size(), 1200u);
    EXPECT_FALSE(r.Mejor.F_Carga.Es_Escalon);
    EXPECT_LT(std::fabs(*r.Mejor.F_Carga.Error_Remanente), 0.1);
    EXPECT_LT(r.Mejor.Coste, r.Actual.Coste);
    // The cost of both: each IAE over the start's, the load weighing half.
    EXPECT_NEAR(r.Mejor.Coste,
                0.5 * r.Mejor.F.IAE / r.Referencia_Consigna + 0.5 * r.Mejor.F_Carga.IAE / r.Referencia_Carga, 1e-9);
    EXPECT_EQ(r.Referencia_Carga, r.Inicial.F_Carga.IAE);

    // The set-point-only best, put through the same load step, holds an
    // offset and a load IAE several times the default search's best.
    Ajustes_Autosintonia ambos = Sin_Ms();
    ambos.Perturbacion = r.Perturbacion;
    ambos.Valor_Perturbacion = r.Perturbacion_Hasta;
    const Respuesta_Sintonia con_carga = Simula_Sintonia(Nivel_Set2, "LIC1001", consigna.Mejor.Ajuste, ambos, false);
    ASSERT_TRUE(con_carga.Con_Carga);
    EXPECT_GT(std::fabs(*con_carga.F_Carga.Error_Remanente), 1.0);
    EXPECT_GT(con_carga.F_Carga.IAE, 3 * r.Mejor.F_Carga.IAE);
}

// The usual load step of each loop: its input, from its value now to the
// value the step sets.
TEST(Autosintonia, EachLoopHasItsUsualLoadStep) {
    struct Caso {
        int ejercicio;
        const char* tag;
        std::function<void(Copia_Simulacion&)> prepara;
        std::optional<Carga_Habitual> esperada;
    };
    const auto nada = [](Copia_Simulacion&) {};
    const Caso casos[] = {
        // The level with its pump running: the pump's speed; stopped, the bypass.
        {1, "LIC-1001", [](Copia_Simulacion& c) { c.Estado().Nivel.Bomba_Marcha = true; c.Estado().Nivel.Velocidad_Bomba = 20; },
         Carga_Habitual{"Velocidad_Bomba", 20, 25}},
        {1, "LIC1001", [](Copia_Simulacion& c) { c.Estado().Nivel.Bomba_Marcha = true; c.Estado().Nivel.Velocidad_Bomba = 98; },
         Carga_Habitual{"Velocidad_Bomba", 98, 93}},
        {1, "LIC1001", nada, Carga_Habitual{"Apertura_Bypass", 0, 10}},
        // The cascade's slave measures the inflow the bypass adds to.
        {2, "FIC-1001", [](Copia_Simulacion& c) { c.Estado().Nivel.Bomba_Marcha = true; },
         Carga_Habitual{"Apertura_Bypass", 0, 10}},
        {3, "WIC-1001", nada, Carga_Habitual{"Slider1", 0, 10}},
        {4, "TIC-2001", nada, Carga_Habitual{"FT1002", 60, 70}},
        {4, "FIC-1001", nada, std::nullopt},  // the steam flow: nothing loads it
        {6, "C-1001", nada, Carga_Habitual{"Perturbacion", 5, 10}},
    };
    for (const Caso& c : casos) {
        auto copia = Ejercicio_Inicial(c.ejercicio);
        c.prepara(*copia);
        const auto h = Perturbacion_Habitual(copia->Nombres(), c.ejercicio, c.tag);
        ASSERT_EQ(h.has_value(), c.esperada.has_value()) << c.ejercicio << " " << c.tag;
        if (!h) continue;
        EXPECT_EQ(h->Nombre, c.esperada->Nombre) << c.ejercicio << " " << c.tag;
        EXPECT_EQ(h->Desde, c.esperada->Desde) << c.ejercicio << " " << c.tag;
        EXPECT_EQ(h->Hasta, c.esperada->Hasta) << c.ejercicio << " " << c.tag;
        EXPECT_FALSE(Diagrama_Perturbacion(c.ejercicio, h->Nombre).empty());
    }
    // A loop without one gets the set-point step alone.
    const Fabrica_Copias intercambiador = [] { return Ejercicio_Inicial(4, 50); };
    Ajustes_Autosintonia a;
    a.Evaluaciones = 5;
    a.Duracion = 60;
    const Resultado_Autosintonia r = Autosintonia(intercambiador, "FIC1001", a);
    ASSERT_FALSE(r.Rechazo) << r.Rechazo.Texto;
    EXPECT_EQ(r.Experimento, Experimento_Sintonia::Escalon_Consigna);
    EXPECT_FALSE(r.Mejor.Con_Carga);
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

// On the comparison exercise's loop the search's best without a ceiling
// is an aggressive tuning (Ms about 3 on the fitted model); under the
// default 1.6 it settles for one at or under it, and each response reports
// the Ms the frequency response gives for its tuning.
TEST(Autosintonia, TheMsCeilingKeepsTheBestAtOrUnderIt) {
    const Fabrica_Copias comparacion = [] { return Ejercicio_Inicial(6, 1500); };
    Ajustes_Autosintonia a;
    a.Escalon = 5;
    a.Ms_Maximo = 0;
    const Resultado_Autosintonia libre = Autosintonia(comparacion, "C-1001", a);
    ASSERT_FALSE(libre.Rechazo) << libre.Rechazo.Texto;
    ASSERT_TRUE(libre.Mejor.Ms);
    EXPECT_GT(*libre.Mejor.Ms, 2);
    EXPECT_EQ(libre.Ms_Maximo, 0);

    a.Ms_Maximo = 1.6;
    const Resultado_Autosintonia r = Autosintonia(comparacion, "C-1001", a);
    ASSERT_FALSE(r.Rechazo) << r.Rechazo.Texto;
    EXPECT_EQ(r.Ms_Maximo, 1.6);
    ASSERT_TRUE(r.Mejor.Ms);
    EXPECT_LE(*r.Mejor.Ms, 1.6 * 1.001);
    EXPECT_TRUE(r.Mejor.Cumple);
    EXPECT_GT(r.Mejor.F.IAE, libre.Mejor.F.IAE);  // robustness costs some speed
    const auto c = comparacion();
    const auto l = Lazo::Busca(c->Nombres(), "C-1001");
    ASSERT_TRUE(l && r.Modelo);
    EXPECT_DOUBLE_EQ(*r.Mejor.Ms, Ms_Sintonia(*r.Modelo, l->Rango->Lee(), l->Algoritmo, r.Mejor.Ajuste.Banda,
                                              r.Mejor.Ajuste.Reajuste, r.Mejor.Ajuste.Avance,
                                              l->Accion->Lee() != 0, Ganancia_Derivada_Lazo(c->Nombres(), "C-1001")));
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
    Ajustes_Autosintonia a = Sin_Ms();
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
