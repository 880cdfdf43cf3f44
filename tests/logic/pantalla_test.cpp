// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/pantalla.h"

#include <gtest/gtest.h>

#include "ayudas.h"
#include "logic/inicio.h"
#include "logic/level/zonas.h"

namespace talvek {
namespace {

using prueba::Mensajes_Guion;
using prueba::Programa;

struct Historia_Contada final : Historia_Sink {
    void Cerrar_Historia() override { ++cierres; }
    int cierres = 0;
};

struct Acceso_Contado final : Acceso_Sink {
    void Carga_Clave() override { clave = "cargada"; }
    void Pide_Acceso(Estado_Programa& e) override {
        ++pedidos;
        e.Acceso_Concedido = concede;
    }
    void Muestra_Parametros(Estado_Programa&) override { ++dialogos; }
    int pedidos = 0, dialogos = 0;
    bool concede = true;
    std::string clave;  // the service's own stored form
};

TEST(Pantalla_Logica, ExitByButtonAndByMenu) {
    const struct {
        bool por_boton, acepta;
        bool cierra, acceso_queda;
        int cierres;
    } casos[] = {
        {true, true, true, false, 1},   // the button withdraws the access
        {false, true, true, true, 1},   // the menu keeps it
        {true, false, false, true, 0},  // Cancel: nothing
        {false, false, false, true, 0},
    };
    for (const auto& c : casos) {
        Programa prog;
        prog.estado.Acceso_Concedido = true;
        Mensajes_Guion m;
        m.respuestas = {c.acepta};
        Historia_Contada h;
        Acceso_Sink a;
        EXPECT_EQ(Confirma_Salida(prog.estado, m, h, a, c.por_boton), c.cierra);
        EXPECT_EQ(m.textos, std::vector<std::string>{"Esta Ud. Seguro de Salir ? "});
        EXPECT_EQ(prog.estado.Acceso_Concedido, c.acceso_queda);
        EXPECT_EQ(h.cierres, c.cierres);
    }
}

TEST(Pantalla_Logica, ProcessParametersGoThroughTheAccessGate) {
    Programa prog;
    Acceso_Contado a;
    a.concede = false;
    Parametros_Proceso(prog.estado, a);
    EXPECT_EQ(a.pedidos, 1);
    EXPECT_EQ(a.dialogos, 0);
    a.concede = true;
    Parametros_Proceso(prog.estado, a);
    Parametros_Proceso(prog.estado, a);  // granted: no second question
    EXPECT_EQ(a.pedidos, 2);
    EXPECT_EQ(a.dialogos, 2);
}

TEST(Pantalla_Logica, TheStripChartZoneHasStrictBounds) {
    EXPECT_TRUE(En_Zona_Tira(91, 5716));
    EXPECT_TRUE(En_Zona_Tira(8999, 7714));
    EXPECT_FALSE(En_Zona_Tira(9000, 6000));
    EXPECT_FALSE(En_Zona_Tira(90, 6000));
    EXPECT_FALSE(En_Zona_Tira(4000, 5715));
    EXPECT_FALSE(En_Zona_Tira(4000, 7715));
}

TEST(Pantalla_Logica, TheLevelDiagramZones) {
    using nivel::Zona;
    const struct {
        int x, y;
        std::optional<Zona> hover, click;
    } casos[] = {
        {165, 15, Zona::LIC, Zona::LIC},     {220, 70, Zona::LIC, Zona::LIC},
        {221, 40, std::nullopt, Zona::LIC},  {300, 40, std::nullopt, Zona::LIC},
        {320, 70, std::nullopt, Zona::LIC},  {321, 40, std::nullopt, std::nullopt},
        {164, 40, std::nullopt, std::nullopt}, {200, 71, std::nullopt, std::nullopt},
        {231, 177, Zona::Bypass, Zona::Bypass}, {283, 220, Zona::Bypass, Zona::Bypass},
        {284, 200, std::nullopt, std::nullopt}, {294, 249, Zona::Bomba, Zona::Bomba},
        {358, 304, Zona::Bomba, Zona::Bomba}, {293, 260, std::nullopt, std::nullopt},
        {48, 120, Zona::Barra, Zona::Barra},  {73, 277, Zona::Barra, Zona::Barra},
        {74, 200, std::nullopt, std::nullopt}, {60, 278, std::nullopt, std::nullopt},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(nivel::Zona_Hover(c.x, c.y), c.hover) << c.x << "," << c.y;
        EXPECT_EQ(nivel::Zona_Click(c.x, c.y), c.click) << c.x << "," << c.y;
    }
}

TEST(Inicio_Logica, LoadActivationAndOneExerciseAtATime) {
    Programa prog;
    Acceso_Contado a;
    prog.estado.Ejercicio_Abierto = true;
    Carga_Inicio(prog.estado, a);
    EXPECT_FALSE(prog.estado.Ejercicio_Abierto);
    EXPECT_EQ(a.clave, "cargada");
    EXPECT_TRUE(Puede_Abrir_Ejercicio(prog.estado));
    prog.estado.Ejercicio_Abierto = true;
    EXPECT_FALSE(Puede_Abrir_Ejercicio(prog.estado));
    prog.estado.Acceso_Concedido = true;
    Activa_Inicio(prog.estado, a);
    EXPECT_FALSE(prog.estado.Acceso_Concedido);
}

}  // namespace
}  // namespace talvek
