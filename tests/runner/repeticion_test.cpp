// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-sim --history records the run as a session; --sessions lists them,
// --replay gives the live run's CSV again, byte for byte, and --replay with
// --task the score that was stored.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "../ayudas.h"
#include "../store/ayudas_historia.h"
#include "model/sesion.h"
#include "runner/ayudas_runner.h"
#include "runner/consumidor_csv.h"
#include "runner/grabadas.h"
#include "store/almacen.h"

namespace talvek::prueba {
namespace {

struct Caso_Repeticion {
    int ejercicio;
    const char* sonda;
    // Noise on a transmitter, a set point moved, another fault.
    const char* escenario;
};

const Caso_Repeticion Casos[] = {
    {1, "LIC1001.Salida", "2 Falla.LT1001.Ruido 2\n5 LIC1001.Consigna 40\n8 Falla.LT1001.Sesgo 3\n"},
    {2, "FIC1001.Salida", "1 Falla.FT1001.Ruido 1.5\n6 LIC1001.Consigna 35\n9 Falla.LT1001.Deriva 2\n"},
    {3, "WIC1001.Salida", "2 Falla.WT1001.Ruido 1\n4 WIC1001.Consigna 45\n11 Falla.WT1001.Congelada 1\n"},
    {4, "FIC1001.Salida", "2 Falla.TT1001.Ruido 0.5\n5 TIC1001.Consigna 175\n10 Falla.FT1001.Ruido 2\n"},
    {5, "TIC1001.Salida", "1 Falla.TT1001.Ruido 0.8\n3 TIC1001.Consigna 150\n12 Falla.TT1001.Sesgo -2\n"},
    {6, "C1001.Salida", "0 Falla.Medida.Ruido 1\n7 C1001.Consigna 60\n"},
};

struct Repeticion_Corrida : ::testing::Test {
    Repeticion_Corrida() { Nueva_Base(ruta); }
    std::vector<nlohmann::json> Sesiones() {
        const auto r = Corre({"--history", ruta, "--sessions"});
        EXPECT_EQ(r.estado, 0) << r.err;
        return nlohmann::json::parse(r.out).get<std::vector<nlohmann::json>>();
    }
    Directorio_Temporal dir;
    std::string ruta = dir / "historia.mdb";
};

TEST_F(Repeticion_Corrida, EachExerciseReplaysToTheSameCsvByteForByte) {
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.ejercicio);
        const Escenario e(c.escenario);
        const auto vivo = Corre({"--exercise", std::to_string(c.ejercicio), "--seconds", "40", "--scenario", e.Ruta(),
                                 "--probe", c.sonda, "--history", ruta});
        ASSERT_EQ(vivo.estado, 0) << vivo.err;
        const auto lista = Sesiones();
        ASSERT_FALSE(lista.empty());
        const auto& s = lista.front();  // the newest
        EXPECT_EQ(s["ejercicio"], c.ejercicio);
        EXPECT_EQ(s["sondas"], nlohmann::json::array({c.sonda}));
        EXPECT_EQ(s["segmentos"], 1);
        EXPECT_FALSE(s["cerrada"].is_null());
        const auto otra = Corre({"--history", ruta, "--replay", std::to_string(s["id"].get<std::int64_t>())});
        ASSERT_EQ(otra.estado, 0) << otra.err;
        EXPECT_EQ(otra.out, vivo.out);
    }
}

// The desktop program's going back, in the runner's terms: the session put
// back to an earlier situation with its scenario re-armed, then on again.
TEST_F(Repeticion_Corrida, ARestoreInTheMiddleStartsASegmentAndReplaysAsItRan) {
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.ejercicio);
        const auto base = Abre_Almacen(ruta);
        Reloj_Sistema reloj;
        auto diario = base->Nuevo_Diario(reloj);
        const auto s = Sesion::Crea(c.ejercicio);
        std::ostringstream vivo;
        const auto sonda = s->Nombres().Busca(c.sonda);
        Consumidor_Csv csv(vivo, {sonda}, *s, nullptr, false);
        s->Observa(csv);
        s->Abre();
        std::istringstream texto(c.escenario);
        const Escenario_Leido l = Lee_Escenario(texto, "e", s->Nombres());
        ASSERT_EQ(l.Error, "");
        s->Programa().Programa(l.Acciones, 0);
        vivo << Cabecera(s->Modelo(), {c.sonda}) << '\n';
        std::int64_t id = 0;
        {
            Sesion_Corrida grabada(*base, *diario, *s, {c.sonda});
            id = grabada.Id();
            for (int k = 0; k < 20; ++k) s->Ciclo();
            const Situacion atras = s->Toma();
            for (int k = 0; k < 40; ++k) s->Ciclo();
            s->Pon(atras);
            s->Programa().Rearma(s->Ciclos());
            for (int k = 0; k < 50; ++k) s->Ciclo();
            grabada.Termina();
        }
        csv.Vacia();
        const auto g = base->Sesiones().Carga(id);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->Segmentos.size(), 2u);
        EXPECT_EQ(g->Segmentos[0].Ciclos_Fin, 60);
        EXPECT_EQ(g->Segmentos[1].Ciclos_Fin, 70);
        std::ostringstream otra;
        EXPECT_EQ(Escribe_Repeticion(*g, otra), std::nullopt);
        EXPECT_EQ(otra.str(), vivo.str());
    }
}

const std::string Tarea_Nivel =
    "titulo: Vaciar\n"
    "ejercicio: 1\n"
    "limite: 30\n"
    "poner LIC1001.Consigna 10\n"
    "perturbacion: 1 Bomba_Marcha 1\n"
    "perturbacion: 1 Velocidad_Bomba 50\n"
    "perturbacion: 3 Falla.LT1001.Ruido 1\n"
    "criterio: LT1001 < 45 al final\n"
    "criterio: IAE LIC1001 < 2000\n"
    "criterio: Bomba_Marcha == 1 siempre peso 3\n";

TEST_F(Repeticion_Corrida, ATaskRunStoresItsSessionAndReassessesToTheStoredScore) {
    const Escenario tarea(Tarea_Nivel);
    const Escenario alumno("0 LIC1001.Banda_Proporcional 100\n0 LIC1001.Tiempo_Reajuste 0.5\n0 LIC1001.Automatico 1\n");
    const auto vivo = Corre({"--task", tarea.Ruta(), "--scenario", alumno.Ruta(), "--history", ruta});
    ASSERT_EQ(vivo.estado, 0) << vivo.err;
    const auto guardados = Abre_Almacen(ruta)->Resultados().Lista(10);
    ASSERT_EQ(guardados.size(), 1u);
    const std::int64_t id = guardados[0].Sesion;
    ASSERT_NE(id, 0);
    const auto otra = Corre({"--history", ruta, "--replay", std::to_string(id), "--task", tarea.Ruta()});
    ASSERT_EQ(otra.estado, 0) << otra.err;
    EXPECT_EQ(otra.out, vivo.out);
    EXPECT_EQ(nlohmann::json::parse(otra.out)["puntuacion"].get<double>(), guardados[0].Puntuacion);
}

TEST_F(Repeticion_Corrida, WhatCannotBeReplayedIsRefusedWithExitTwo) {
    Reloj_Sistema reloj;
    const std::int64_t sin_grabar = Abre_Almacen(ruta)->Sesiones().Abre(1, "", reloj);
    const Escenario tarea(Tarea_Nivel);
    const Escenario de_otro("titulo: X\nejercicio: 2\nlimite: 10\ncriterio: LT1001 < 90 siempre\n");
    ASSERT_EQ(Corre({"--exercise", "2", "--seconds", "1", "--history", ruta}).estado, 0);
    const std::string grabada = std::to_string(sin_grabar + 1);
    struct Caso {
        std::vector<std::string> args;
        std::string error;
    };
    const Caso casos[] = {
        {{"--replay", "1"}, "--replay necesita --history ARCHIVO"},
        {{"--history", ruta, "--replay", "uno"}, "sesión no válida 'uno' en --replay"},
        {{"--history", ruta, "--replay", "0"}, "sesión no válida '0' en --replay"},
        {{"--history", ruta, "--replay", grabada, "--exercise", "1"}, "la opción --exercise no se puede usar con --replay"},
        {{"--history", ruta, "--sessions", "--replay", grabada}, "--sessions y --replay no se pueden usar juntas"},
        {{"--history", ruta, "--sessions", "--probe", "LT1001"}, "la opción --probe no se puede usar con --sessions"},
        {{"--history", ruta, "--replay", "99"}, "no hay ninguna sesión 99"},
        {{"--history", ruta, "--replay", std::to_string(sin_grabar)}, "no se grabó para repetirla"},
        {{"--history", ruta, "--replay", grabada, "--task", tarea.Ruta()}, "es una tarea del ejercicio 1, no del ejercicio 2"},
        {{"--history", ruta, "--replay", grabada, "--task", de_otro.Ruta() + "x"}, "no se puede abrir"},
    };
    for (const auto& c : casos) {
        const auto r = Corre(c.args);
        EXPECT_EQ(r.estado, 2) << c.error;
        EXPECT_EQ(r.out, "") << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace talvek::prueba
