// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/anotador_acciones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ayudas_dialogos.h"
#include "logic/equipos.h"
#include "logic/frontal.h"
#include "logic/proceso_datos.h"
#include "model/comun/alarmas.h"
#include "model/reactor/model.h"

namespace talvek {
namespace {

class Sink_Lista final : public Acciones_Sink {
public:
    void Anota_Accion(const Accion& a) override { filas.push_back(a); }
    std::vector<Accion> filas;
};

std::string Texto_Valor(const std::optional<double>& v) {
    if (!v) return "-";
    std::string t = std::to_string(*v);
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t;
}

// "ventana|nombre|antes|despues|boton|origen" of a row.
std::string Linea(const Accion& a) {
    return a.Ventana + "|" + a.Nombre + "|" + Texto_Valor(a.Antes) + "|" + Texto_Valor(a.Despues) + "|" + a.Boton +
           "|" + std::string(Texto_Origen(a.Origen));
}

// An exercise open as its screen opens it, with the log's hooks on it.
struct Anotador : ::testing::Test {
    void Abre(int n) {
        Ejercicio& e = p.Abre(n);
        anotador.Abre_Ejercicio(e, [this] { return segundos; });
    }
    Estado_Programa& e() { return p.estado(); }
    std::vector<std::string> Lineas() const {
        std::vector<std::string> l;
        for (const Accion& a : sink.filas) l.push_back(Linea(a));
        return l;
    }

    prueba::Programa_Dialogos p;
    Sink_Lista sink;
    Anotador_Acciones anotador{sink};
    double segundos = 12.4;
};

// One action of each kind, through the call its window makes, and the rows
// it must leave (among any others its side effects leave).
struct Caso_Accion {
    const char* nombre;
    int ejercicio;
    std::function<void(Anotador&)> accion;
    std::vector<std::string> filas;
};
void PrintTo(const Caso_Accion& k, std::ostream* os) { *os << k.nombre; }

class Tipos_De_Accion : public Anotador, public ::testing::WithParamInterface<Caso_Accion> {};

// The faceplate f_LIC on LIC1001 of exercise 1, as the window runs it.
void En_Lic(Anotador& x, const std::function<void(Frontal&)>& f) {
    Frontal fr(Tipo_Frontal::LIC, x.e().LIC1001, x.e().Display_LIC1001, x.e().Ejercicio_Activo, Formato_Numero{});
    fr.Activa();
    x.anotador.Observa("f_LIC", [&] { f(fr); });
}

TEST_P(Tipos_De_Accion, LeaveTheirRows) {
    const auto& k = GetParam();
    Abre(k.ejercicio);
    k.accion(*this);
    const auto lineas = Lineas();
    for (const std::string& f : k.filas)
        EXPECT_NE(std::find(lineas.begin(), lineas.end(), f), lineas.end())
            << "missing " << f << " among:\n" << ::testing::PrintToString(lineas);
    for (const Accion& a : sink.filas) {
        EXPECT_EQ(a.Ejercicio, k.ejercicio);
        EXPECT_EQ(a.Tiempo_Simulado, 12.4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Tipos_De_Accion,
    ::testing::Values(
        Caso_Accion{"ModeSwitch", 1,
                    [](Anotador& x) {
                        x.e().LIC1001.Automatico = true;
                        En_Lic(x, [](Frontal& f) { f.Pulsa_AM(); });
                    },
                    {"f_LIC|LIC1001.Automatico|1|0||alumno"}},
        Caso_Accion{"TypedSetPoint", 1,
                    [](Anotador& x) {
                        x.e().LIC1001.Consigna = 50;
                        En_Lic(x, [](Frontal& f) {
                            f.Texto[Caja_Consigna] = "62.5";
                            (void)f.Enter(Caja_Consigna);
                        });
                    },
                    {"f_LIC|LIC1001.Consigna|50|62.5||alumno"}},
        Caso_Accion{"PlusInManual", 1,
                    [](Anotador& x) {
                        x.e().LIC1001.Automatico = false;
                        x.e().LIC1001.Salida = 40;
                        En_Lic(x, [](Frontal& f) { f.Pulsa_Mas(); });
                    },
                    {"f_LIC|LIC1001.Salida|40|41||alumno"}},
        Caso_Accion{"Tuning", 1,
                    [](Anotador& x) {
                        x.e().LIC1001.Banda_Proporcional = 100;
                        En_Lic(x, [](Frontal& f) {
                            f.Texto[Caja_Banda] = "150";
                            (void)f.Update_Bandas();
                        });
                    },
                    {"f_LIC|LIC1001.Banda_Proporcional|100|150||alumno"}},
        Caso_Accion{"PumpOff", 1,
                    [](Anotador& x) {
                        x.e().Nivel.Bomba_Marcha = true;
                        x.anotador.Observa("f_Bomba", [&] { Marcha_Bomba(x.e(), false); });
                    },
                    {"f_Bomba|Bomba_Marcha|1|0||alumno"}},
        Caso_Accion{"PumpSpeed", 1,
                    [](Anotador& x) {
                        x.e().Nivel.Velocidad_Bomba = 70;
                        x.anotador.Observa("f_Bomba", [&] { (void)Guarda_Valor_Bomba(x.e(), "45", '.', 70); });
                    },
                    {"f_Bomba|Velocidad_Bomba|70|45||alumno"}},
        Caso_Accion{"NoiseDialog", 1,
                    [](Anotador& x) {
                        x.e().Objetivo_Ruido = 1;
                        x.e().Nivel.Ruido_LT1001 = 0;
                        x.anotador.Observa("Ruido", [&] { (void)Guarda_Valor_Ruido(x.e(), "2", '.'); });
                    },
                    {"Ruido|Ruido_LT1001|0|2||alumno"}},
        Caso_Accion{"ProcessDialogCharacteristic", 1,
                    [](Anotador& x) {
                        x.e().Nivel.Caracteristica_Iso = false;
                        x.anotador.Observa("f_Proceso", [&] { Elige_Caracteristica(x.e(), true); });
                    },
                    {"f_Proceso|Caracteristica_Iso|0|1||alumno"}},
        Caso_Accion{"ReactorButton", 5,
                    [](Anotador& x) {
                        auto& r = static_cast<Ejercicio_Reactor&>(*x.p.ejercicios[4]);
                        x.anotador.Boton("Diagrama", "Iniciar_Proceso", [&] { r.Iniciar_Proceso(); });
                    },
                    {"Diagrama|Iniciar_Proceso|-|-|Iniciar_Proceso|alumno"}},
        Caso_Accion{"Ack", 1,
                    [](Anotador& x) { x.anotador.Boton("Pantalla", "ACK", [&] { Reconoce_Alarmas(x.e()); }); },
                    {"Pantalla|ACK|-|-|ACK|alumno"}},
        Caso_Accion{"Instructor", 2, [](Anotador& x) { x.anotador.Instructor("Congelar", 0, 1); },
                    {"Instructor|Congelar|0|1||instructor"}},
        Caso_Accion{"InstructorEvent", 2,
                    [](Anotador& x) { x.anotador.Evento_Instructor("Foto cargada", "arranque.json"); },
                    {"Instructor|Foto cargada|-|-|arranque.json|instructor"}},
        Caso_Accion{"Scenario", 3, [](Anotador& x) { x.anotador.Escenario("FIC1001.Consigna", 20, 30); },
                    {"Escenario|FIC1001.Consigna|20|30||escenario"}}));

TEST_F(Anotador, PresetsRecordEveryTuningValueTheyChange) {
    Abre(1);
    En_Lic(*this, [](Frontal& f) { f.Pulsa_Set(2); });
    const Controlador& c = e().LIC1001;
    ASSERT_FALSE(sink.filas.empty());
    // Each row's value after is the record's value now.
    for (const Accion& a : sink.filas) {
        if (a.Nombre == "LIC1001.Banda_Proporcional") {
            EXPECT_EQ(a.Despues, c.Banda_Proporcional);
        }
        if (a.Nombre == "LIC1001.Tiempo_Reajuste") {
            EXPECT_EQ(a.Despues, c.Tiempo_Reajuste);
        }
    }
}

TEST_F(Anotador, AnActionThatChangesNothingLeavesNoRowAndNestingRecordsOnce) {
    Abre(1);
    anotador.Observa("f_LIC", [] {});
    EXPECT_TRUE(sink.filas.empty());
    e().LIC1001.Consigna = 10;
    anotador.Observa("Pantalla", [&] {
        anotador.Observa("f_LIC", [&] { e().LIC1001.Consigna = 20; });
        e().LIC1001.Consigna = 30;
    });
    EXPECT_EQ(Lineas(), std::vector<std::string>{"Pantalla|LIC1001.Consigna|10|30||alumno"});
    // An action that throws leaves the hooks ready for the next one.
    EXPECT_THROW(anotador.Observa("f_LIC", [] { throw std::runtime_error("x"); }), std::runtime_error);
    anotador.Observa("f_LIC", [&] { e().LIC1001.Consigna = 40; });
    EXPECT_EQ(sink.filas.size(), 2u);
}

TEST_F(Anotador, ObservaReturnsWhatTheActionReturns) {
    Abre(1);
    const Problema r = anotador.Observa("f_LIC", [] { return Problema("mal"); });
    EXPECT_EQ(r.Texto, "mal");
}

TEST_F(Anotador, AfterTheExerciseClosesActionsCarryNoExercise) {
    Abre(1);
    anotador.Cierra_Ejercicio();
    anotador.Observa("f_LIC", [&] { e().LIC1001.Consigna = 77; });
    EXPECT_TRUE(sink.filas.empty());
    anotador.Acceso(false, false);
    ASSERT_EQ(sink.filas.size(), 1u);
    EXPECT_EQ(sink.filas[0].Ejercicio, 0);
    EXPECT_EQ(Linea(sink.filas[0]), "Acceso|Acceso|-|-|acceso denegado|alumno");
}

TEST_F(Anotador, AccessOutcomesAreTheFixedTextsOnly) {
    Abre(2);
    anotador.Acceso(true, true);
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"Acceso|Acceso|-|-|acceso concedido|alumno",
                                                  "Acceso|Acceso|-|-|contraseña cambiada|alumno"}));
}

TEST(En_Segundos, ACountOfSamplesIsAlsoLoggedInTheSecondsTyped) {
    EXPECT_EQ(En_Segundos("Proceso.Muestras_Retardo", 56, 37), "11 s → 7.2 s");
    EXPECT_EQ(En_Segundos("Linea_Calor.Muestras_Lag", 10, 5), "2 s → 1 s");
    EXPECT_EQ(En_Segundos("LIC1001.Consigna", 50, 60), "");
}

}  // namespace
}  // namespace talvek
