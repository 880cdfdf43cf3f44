// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of exercises and the names and situations made from the
// records' field lists.
#include "model/catalogo.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "model/level/model.h"
#include "model/reactor/model.h"
#include "model/situacion.h"

namespace talvek {
namespace {

struct Reloj_Fijo final : Reloj {
    Fecha_Hora Ahora() override { return {}; }
};

struct Programa {
    Generador_Uniforme azar;
    Reloj_Fijo reloj;
    Estado_Programa estado{azar, reloj};
};

std::set<std::string> Claves(const nlohmann::json& j) {
    std::set<std::string> r;
    for (const auto& [k, v] : j.items()) r.insert(k);
    return r;
}

TEST(Catalogo_Ejercicios, EachLineMakesItsExerciseWhoseSituationCarriesTheRecordsItNames) {
    ASSERT_FALSE(Catalogo_Ejercicios().empty());
    EXPECT_EQ(Ficha(0), nullptr);
    EXPECT_EQ(Ficha(static_cast<int>(Catalogo_Ejercicios().size()) + 1), nullptr);
    for (const Ficha_Ejercicio& f : Catalogo_Ejercicios()) {
        SCOPED_TRACE(f.Numero);
        Programa p;
        const auto e = Crea_Ejercicio(f.Numero, p.estado);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Numero(), f.Numero);
        EXPECT_FALSE(f.Titulo.empty());
        Tabla_Nombres t;
        ASSERT_NO_THROW(e->Nombres(t));
        // The loop a task's trace follows is one of the exercise's loops.
        EXPECT_NE(t.Busca(std::string(f.Lazo_Principal) + ".Medida"), nullptr);

        e->Inicializa();
        const auto j = nlohmann::json::parse(Escribe_Situacion(Toma_Situacion(p.estado, *e, {})));
        std::set<std::string> controladores, plantas;
        Controladores_Registro([&](const char* tag, auto, auto, auto usa) {
            if (f.Partes.*usa) controladores.insert(tag);
        });
        Plantas_Registro([&](const char* clave, auto, auto usa) {
            if (f.Partes.*usa) plantas.insert(clave);
        });
        EXPECT_EQ(Claves(j["Controladores"]), controladores);
        EXPECT_EQ(Claves(j["Plantas"]), plantas);
        EXPECT_TRUE(j["Ejercicio_Propio"].contains("Display"));
    }
}

TEST(Nombra_Campos, NamesFollowTheFieldListsTypesLimitsAndNesting) {
    Programa p;
    Planta_Reactor& r = p.estado.Reactor;
    Tabla_Nombres t;
    Nombra_Campos(t, r, {"Paso_Actual", "Linea_Calor.Muestras_Lag", "Bloqueo_Agua", "Nivel_Reactor"});
    ASSERT_EQ(t.Todas().size(), 4u);
    EXPECT_EQ(t.Todas()[0].Nombre, "Paso_Actual");
    EXPECT_EQ(t.Todas()[1].Nombre, "Linea_Calor.Muestras_Lag");

    t.Busca("Paso_Actual")->Escribe(40);  // kept to the field's range 0..11
    EXPECT_EQ(r.Paso_Actual, 11);
    t.Busca("Linea_Calor.Muestras_Lag")->Escribe(7.4);
    EXPECT_EQ(r.Linea_Calor.Muestras_Lag, 7);
    EXPECT_EQ(t.Busca("Bloqueo_Agua")->Tipo, Tipo_Nombre::Booleano);
    t.Busca("Nivel_Reactor")->Escribe(1e9);  // a real: +-Tope_Nombre
    EXPECT_EQ(r.Nivel_Reactor, Tope_Nombre);

    // A name the list lacks, or a field with no name of its own, is a
    // mistake in the program.
    EXPECT_THROW(Nombra_Campos(t, r, {"Nivel"}), std::logic_error);
    EXPECT_THROW(Nombra_Campos(t, r, {"Linea_Calor"}), std::logic_error);
    EXPECT_THROW(Nombra_Campos(t, r, {"Linea_Calor.Linea_Fisica"}), std::logic_error);
}

TEST(Nombra_Campos, AControllerIsNamedWholeInItsFieldOrderWithTheFaceplateRanges) {
    Programa p;
    Tabla_Nombres t;
    t.Controlador_Completo("LIC1001", p.estado.LIC1001);
    ASSERT_EQ(t.Todas().size(), 24u);
    EXPECT_EQ(t.Todas().front().Nombre, "LIC1001.Medida");
    EXPECT_EQ(t.Todas().back().Nombre, "LIC1001.Tracking_Consigna");
    t.Busca("LIC1001.Banda_Proporcional")->Escribe(0);
    EXPECT_EQ(p.estado.LIC1001.Banda_Proporcional, Limites_Banda.Minimo);
}

TEST(Situacion, AnExercisesOwnRecordsGoThroughTheFileAndBack) {
    Programa a;
    Ejercicio_Reactor reactor(a.estado);
    reactor.Inicializa();
    reactor.Iniciar_Proceso();
    a.estado.Ejercicio_Activo = 5;
    const auto leida = Lee_Situacion(Escribe_Situacion(Toma_Situacion(a.estado, reactor, {})));
    ASSERT_TRUE(std::holds_alternative<Situacion>(leida));

    Programa b;
    Ejercicio_Reactor otro(b.estado);
    Pon_Situacion(std::get<Situacion>(leida), b.estado, otro);
    EXPECT_EQ(otro.Display().Texto_Paso, reactor.Display().Texto_Paso);
    EXPECT_EQ(otro.Display().Iniciar_Habilitado, reactor.Display().Iniciar_Habilitado);
    EXPECT_EQ(otro.Display().Catalizador_Habilitado, reactor.Display().Catalizador_Habilitado);
    EXPECT_FALSE(otro.Display().Iniciar_Habilitado);
}

}  // namespace
}  // namespace talvek
