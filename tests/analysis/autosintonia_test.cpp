// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "analysis/prueba.h"
#include "model/catalogo.h"

namespace talvek {
namespace {

// The level exercise with LIC-1001 on the "Set 2" preset (band 120 %,
// reset 0.45 min, rate 0.3 min), in automatic with the pump running, after
// five minutes.
std::unique_ptr<Copia_Simulacion> Nivel_Set2() {
    auto c = std::make_unique<Copia_Simulacion>();
    c->Modelo = Crea_Ejercicio(1, c->Estado);
    c->Modelo->Nombres(c->Nombres);
    Abre_Ejercicio(c->Estado, *c->Modelo, c->Muestras);
    Controlador& lic = c->Estado.LIC1001;
    lic.Banda_Proporcional = 120;
    lic.Tiempo_Reajuste = 0.45;
    lic.Tiempo_Avance = 0.3;
    lic.Automatico = true;
    c->Estado.Nivel.Bomba_Marcha = true;
    c->Estado.Nivel.Velocidad_Bomba = 10;
    for (int k = 0; k < 1500; ++k) c->Ciclo();
    return c;
}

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

TEST(Prueba_Escalon, LeavesTheLiveStateAlone) {
    // The step test runs on its copy: another copy, replayed the same way,
    // is where the first one started, generator included.
    auto a = Nivel_Set2();
    auto b = Nivel_Set2();
    const auto l = Lazo::Busca(a->Nombres, "LIC1001");
    ASSERT_TRUE(l);
    const Resultado_Prueba p = Prueba_Escalon(*a, *l, {.Escalon = 5});
    EXPECT_TRUE(p.Ajuste.Modelo) << p.Rechazo.Texto;
    EXPECT_FALSE(p.Tabla.empty());
    auto c = Nivel_Set2();
    EXPECT_EQ(b->Estado.Nivel.Nivel, c->Estado.Nivel.Nivel);
    EXPECT_EQ(b->Azar.Uniforme(), c->Azar.Uniforme());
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
