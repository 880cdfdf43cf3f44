// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/fallas.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/escenario.h"
#include "model/sesion.h"
#include "model/situacion.h"

namespace talvek {
namespace {

// A session of exercise n driven through its names, as a scenario drives it.
struct Corrida {
    explicit Corrida(int n) : s(Sesion::Crea(n)) { s->Abre(); }
    void Pon(const std::string& nombre, double v) {
        const Entrada_Nombre* e = s->Nombres().Busca(nombre);
        ASSERT_NE(e, nullptr) << nombre;
        e->Escribe(v);
    }
    double Lee(const std::string& nombre) const {
        const Entrada_Nombre* e = s->Nombres().Busca(nombre);
        EXPECT_NE(e, nullptr) << nombre;
        return e ? e->Lee() : NAN;
    }
    void Segundos(double t) {
        for (int k = 0; k < static_cast<int>(std::lround(t * 5)); ++k) s->Ciclo();
    }
    std::unique_ptr<Sesion> s;
};

TEST(Fallas, EveryExerciseListsItsFaultsInactive) {
    const std::vector<std::vector<std::string>> esperadas = {
        {"Falla.LT1001.Congelada", "Falla.FT1002.Ruido", "Falla.LV1001.Agarrotamiento", "Falla.P1001.Disparo"},
        {"Falla.LT1001.Sesgo", "Falla.FV1001.Salto", "Falla.P1001.Disparo"},
        {"Falla.WT1001.Deriva", "Falla.Tolva.Atascada", "Falla.CT1001.Paro"},
        {"Falla.TT1001.Fuera_Alto", "Falla.TV2001.Fallo_Cerrada", "Falla.E1.Ensuciamiento", "Falla.E2.Ensuciamiento"},
        {"Falla.TT1001.Fuera_Bajo", "Falla.TICV1001B.Fallo_Abierta", "Falla.R1001.Perdida_Agua"},
        {"Falla.Medida.Congelada", "Falla.Entrada.Atascada"},
    };
    for (int n = 1; n <= 6; ++n) {
        Corrida c(n);
        for (const auto& nombre : esperadas[static_cast<std::size_t>(n - 1)]) {
            EXPECT_EQ(c.Lee(nombre), 0) << n << " " << nombre;
        }
        for (const auto& e : c.s->Nombres().Todas()) {
            if (e.Nombre.starts_with("Falla.")) {
                EXPECT_EQ(e.Lee(), 0) << e.Nombre;
            }
        }
    }
}

// Exercise 1 at rest reads LT1001 = 50 exactly; each kind on that reading.
TEST(Fallas, TransmitterKindsActOnTheReadingTheControllerGets) {
    struct Caso {
        const char* Clase;
        double Valor;
        double Segundos;
        std::function<void(Corrida&)> Despues;  // what changes after it is set
        double Esperado;
        double Tolerancia;
    };
    const std::vector<Caso> casos = {
        {"Sesgo", 5, 10, nullptr, 55, 0},
        {"Sesgo", -80, 10, nullptr, 0, 0},  // cut to the range
        {"Deriva", 6, 60, nullptr, 56.1, 1e-9},  // 6 %/min over the 61 s since set
        {"Fuera_Alto", 1, 1, nullptr, 100, 0},
        {"Fuera_Bajo", 1, 1, nullptr, 0, 0},
        {"Congelada", 1, 5, [](Corrida& c) { c.Pon("Nivel", 0.8); }, 50, 0},
    };
    for (const Caso& k : casos) {
        Corrida c(1);
        c.Segundos(10);
        c.Pon(std::string("Falla.LT1001.") + k.Clase, k.Valor);
        c.Segundos(1);
        if (k.Despues) k.Despues(c);
        c.Segundos(k.Segundos);
        EXPECT_NEAR(c.Lee("LT1001"), k.Esperado, k.Tolerancia) << k.Clase;
        EXPECT_NEAR(c.Lee("LIC1001.Medida"), c.Lee("LT1001"), 0.05) << k.Clase;  // one scan older
        // The plant itself is untouched (the frozen case moved it on purpose).
        if (!k.Despues) {
            EXPECT_EQ(c.Lee("Nivel"), 0.5) << k.Clase;
        }
        // Cleared, the reading is the healthy one again.
        c.Pon(std::string("Falla.LT1001.") + k.Clase, 0);
        c.Segundos(1);
        EXPECT_EQ(c.Lee("LT1001"), c.Lee("Nivel") * 100) << k.Clase;
    }
}

// The pens and the history record what the instruments read, as the
// diagram does: a transmitter reading the top of its range shows there.
TEST(Fallas, PensAndHistoryShowTheFaultyReading) {
    struct Caso {
        int ejercicio;
        const char* falla;
        std::size_t pluma;  // the pen the transmitter feeds
    };
    for (const Caso& k : {Caso{1, "Falla.LT1001.Fuera_Alto", 0}, Caso{3, "Falla.WT1001.Fuera_Alto", 0},
                          Caso{4, "Falla.TT1001.Fuera_Alto", 0}, Caso{4, "Falla.TT2001.Fuera_Alto", 1},
                          Caso{5, "Falla.TT1001.Fuera_Alto", 0}, Caso{6, "Falla.Medida.Fuera_Alto", 0}}) {
        Corrida c(k.ejercicio);
        c.Segundos(2);
        c.Pon(k.falla, 1);
        c.Segundos(1);
        const Plumas p = c.s->Modelo().Forma_Plumas();
        EXPECT_EQ(p.Valor[k.pluma], p.Escala[k.pluma]) << k.ejercicio << " " << k.falla;
        EXPECT_EQ(c.s->Modelo().Valores_Historia()[k.pluma], p.Valor[k.pluma]) << k.ejercicio << " " << k.falla;
    }
}

TEST(Fallas, NoiseComesFromTheExercisesGeneratorAndRepeats) {
    std::vector<double> lecturas[2];
    for (auto& l : lecturas) {
        Corrida c(1);
        c.Pon("Falla.LT1001.Ruido", 2);
        for (int k = 0; k < 500; ++k) {
            c.s->Ciclo();
            l.push_back(c.Lee("LT1001"));
        }
    }
    EXPECT_EQ(lecturas[0], lecturas[1]);
    double suma = 0, cuadrados = 0;
    for (double x : lecturas[0]) {
        suma += x - 50;
        cuadrados += (x - 50) * (x - 50);
    }
    const double n = static_cast<double>(lecturas[0].size());
    EXPECT_NEAR(suma / n, 0, 0.3);
    EXPECT_NEAR(std::sqrt(cuadrados / n), 2, 0.3);
}

TEST(Fallas, FinalElementKindsActOnTheOpeningThePlantGets) {
    struct Caso {
        const char* Clase;
        double Esperado;
    };
    for (const Caso& k : {Caso{"Atascada", 60}, Caso{"Fallo_Abierta", 100}, Caso{"Fallo_Cerrada", 0}}) {
        Corrida c(1);
        c.Pon("LIC1001.Salida", 60);
        c.Segundos(30);
        ASSERT_NEAR(c.Lee("Apertura_Valvula"), 60, 0.01);
        c.Pon(std::string("Falla.LV1001.") + k.Clase, 1);
        c.Pon("LIC1001.Salida", 20);  // the controller's output no longer moves it
        c.Segundos(30);
        EXPECT_NEAR(c.Lee("Apertura_Valvula"), k.Esperado, 0.01) << k.Clase;
        EXPECT_EQ(c.Lee("LIC1001.Salida"), 20) << k.Clase;
        c.Pon(std::string("Falla.LV1001.") + k.Clase, 0);
        c.Segundos(30);
        EXPECT_NEAR(c.Lee("Apertura_Valvula"), 20, 0.01) << k.Clase;
    }
}

// The stiction model on its own: a ramp up, a stop, a ramp down.
TEST(Fallas, StictionSticksSlipsByTheJumpAndLagsWhileMoving) {
    Falla_Valvula f;
    f.Agarrotamiento = 5;
    f.Salto = 2;
    EXPECT_EQ(Fallas_Planta::Mueve_Valvula(f, 50), 50);  // starts stuck where it stands
    double y = 0;
    double x = 50;
    for (; x <= 55; x += 0.5) {
        y = Fallas_Planta::Mueve_Valvula(f, x);
        EXPECT_EQ(y, 50) << x;  // within S of where it stuck
    }
    y = Fallas_Planta::Mueve_Valvula(f, 55.5);  // past S: slips to x - (S - J) / 2
    EXPECT_DOUBLE_EQ(y, 54);
    EXPECT_DOUBLE_EQ(Fallas_Planta::Mueve_Valvula(f, 60), 58.5);  // moving, lagging by 1.5
    EXPECT_DOUBLE_EQ(Fallas_Planta::Mueve_Valvula(f, 60), 58.5);  // stopped: stuck
    EXPECT_DOUBLE_EQ(Fallas_Planta::Mueve_Valvula(f, 61.5), 58.5);  // same way: within J
    EXPECT_DOUBLE_EQ(Fallas_Planta::Mueve_Valvula(f, 62.5), 61);    // past J
    EXPECT_DOUBLE_EQ(Fallas_Planta::Mueve_Valvula(f, 59), 61);      // reversed: stuck again
    EXPECT_DOUBLE_EQ(Fallas_Planta::Mueve_Valvula(f, 57.6), 61);
    EXPECT_DOUBLE_EQ(Fallas_Planta::Mueve_Valvula(f, 57), 58.5);    // 5.5 below where it turned
}

// Level loop in automatic with a sticking LV-1001 (S = 5 %, J = 2 %): a
// limit cycle, the controller's output a saw-tooth and the valve a square
// wave; without the fault the same loop settles.
TEST(Fallas, StictionOnTheLevelLoopGivesALimitCycle) {
    struct Traza {
        std::vector<double> Nivel, Salida, Valvula;
    };
    auto corre = [](bool agarrotada) {
        Corrida c(1);
        c.Pon("Bomba_Marcha", 1);
        c.Pon("Velocidad_Bomba", 20);
        c.Pon("LIC1001.Salida", 20.75);  // about the pump's 20 m3/h
        c.Pon("LIC1001.Banda_Proporcional", 200);
        c.Pon("LIC1001.Tiempo_Reajuste", 2);
        c.Pon("LIC1001.Automatico", 1);
        if (agarrotada) {
            c.Pon("Falla.LV1001.Agarrotamiento", 5);
            c.Pon("Falla.LV1001.Salto", 2);
        }
        c.Segundos(3600);
        Traza t;
        for (int k = 0; k < 5 * 3600; ++k) {
            c.s->Ciclo();
            t.Nivel.push_back(c.Lee("LT1001"));
            t.Salida.push_back(c.Lee("LIC1001.Salida"));
            t.Valvula.push_back(c.Lee("Apertura_Valvula"));
        }
        return t;
    };
    const Traza sana = corre(false);
    const auto [smin, smax] = std::minmax_element(sana.Nivel.begin(), sana.Nivel.end());
    EXPECT_LT(*smax - *smin, 0.2);

    const Traza t = corre(true);
    const auto [nmin, nmax] = std::minmax_element(t.Nivel.begin(), t.Nivel.end());
    EXPECT_GT(*nmax - *nmin, 1);
    // The level keeps crossing its set point (55 %): a sustained cycle.
    int cruces = 0;
    for (std::size_t k = 1; k < t.Nivel.size(); ++k) cruces += (t.Nivel[k - 1] < 55) != (t.Nivel[k] < 55);
    EXPECT_GE(cruces, 6);
    // The valve: held flat almost always, moving in jumps of about J or more.
    int quieta = 0, saltos = 0;
    for (std::size_t k = 1; k < t.Valvula.size(); ++k) {
        const double d = std::fabs(t.Valvula[k] - t.Valvula[k - 1]);
        quieta += d == 0;
        saltos += d >= 1.9;
    }
    EXPECT_GT(quieta, static_cast<int>(t.Valvula.size() / 2)) << quieta << " of " << t.Valvula.size();
    EXPECT_GE(saltos, 6);
    // The output: ramps between reversals (a saw-tooth), spanning more than S.
    const auto [omin, omax] = std::minmax_element(t.Salida.begin(), t.Salida.end());
    EXPECT_GT(*omax - *omin, 5);
    int inversiones = 0;
    int sentido = 0;
    for (std::size_t k = 1; k < t.Salida.size(); ++k) {
        const double d = t.Salida[k] - t.Salida[k - 1];
        const int s = (d > 1e-9) - (d < -1e-9);
        if (s != 0 && sentido != 0 && s != sentido) ++inversiones;
        if (s != 0) sentido = s;
    }
    EXPECT_GE(inversiones, 6);
    EXPECT_LT(inversiones, 200);  // few, long ramps: not a chatter
}

TEST(Fallas, PumpTripStopsItUntilRestarted) {
    Corrida c(1);
    c.Pon("LIC1001.Salida", 52);  // about what the pump takes out
    c.Pon("Bomba_Marcha", 1);
    c.Pon("Velocidad_Bomba", 50);
    c.Segundos(20);
    ASSERT_GT(c.Lee("FT1002"), 0);
    c.Pon("Falla.P1001.Disparo", 1);
    c.Segundos(20);
    EXPECT_EQ(c.Lee("Bomba_Marcha"), 0);
    EXPECT_EQ(c.Lee("FT1002"), 0);
    EXPECT_EQ(c.Lee("Falla.P1001.Disparo"), 1);
    c.Pon("Bomba_Marcha", 1);  // the operator restarts it
    c.Segundos(20);
    EXPECT_EQ(c.Lee("Bomba_Marcha"), 1);
    EXPECT_GT(c.Lee("FT1002"), 0);
    EXPECT_EQ(c.Lee("Falla.P1001.Disparo"), 0);
}

TEST(Fallas, EquipmentFaultsOfTheOtherPlants) {
    {  // fouling: less heat through exchanger 1 for the same steam
        Corrida sana(4), sucia(4);
        sucia.Pon("Falla.E1.Ensuciamiento", 0.5);
        for (Corrida* c : {&sana, &sucia}) {
            c->Pon("FIC1001.Salida", 50);
            c->Segundos(600);
        }
        EXPECT_LT(sucia.Lee("TT1001"), sana.Lee("TT1001") - 5);
        EXPECT_EQ(sucia.Lee("TT2001"), sana.Lee("TT2001"));
    }
    {  // the belt stopped: the weigher reads the same while the feed changes
        Corrida c(3);
        c.Segundos(120);
        c.Pon("Falla.CT1001.Paro", 1);
        const double antes = c.Lee("WT1001");
        c.Pon("Apertura_Tolva", 90);
        c.Pon("WIC1001.Salida", 90);
        c.Segundos(120);
        EXPECT_EQ(c.Lee("WT1001"), antes);
    }
    {  // the reactor without cooling water
        Corrida c(5);
        c.Pon("TIC1001.Automatico", 0);
        c.Pon("Bloqueo_Agua", 1);
        c.Pon("TIC1001.Salida", 0);
        c.Segundos(30);
        ASSERT_GT(c.Lee("Caudal_Agua"), 0);
        c.Pon("Falla.R1001.Perdida_Agua", 1);
        c.Segundos(1);
        EXPECT_EQ(c.Lee("Caudal_Agua"), 0);
    }
}

// Saved with active faults, put back into a fresh session, both go on to
// the same bits; the file says so field by field.
TEST(Fallas, SituationsCarryActiveFaultsBitForBit) {
    Corrida a(1);
    a.Pon("Bomba_Marcha", 1);
    a.Pon("Velocidad_Bomba", 50);
    a.Pon("LIC1001.Automatico", 1);
    a.Pon("Falla.LV1001.Agarrotamiento", 5);
    a.Pon("Falla.LV1001.Salto", 2);
    a.Pon("Falla.LT1001.Ruido", 0.5);
    a.Pon("Falla.LT1001.Deriva", 0.3);
    a.Pon("Falla.FT1001.Congelada", 1);
    a.Segundos(300);
    const std::string texto = Escribe_Situacion(a.s->Toma());
    EXPECT_NE(texto.find("\"Fallas\""), std::string::npos);
    auto leida = Lee_Situacion(texto);
    ASSERT_TRUE(std::holds_alternative<Situacion>(leida)) << std::get<std::string>(leida);
    Corrida b(1);
    b.s->Pon(std::get<Situacion>(leida));
    EXPECT_EQ(b.Lee("Falla.LV1001.Agarrotamiento"), 5);
    a.Segundos(600);
    b.Segundos(600);
    EXPECT_EQ(Escribe_Situacion(a.s->Toma()), Escribe_Situacion(b.s->Toma()));
}

TEST(Fallas, ASituationSavedBeforeFaultsStillLoadsWithNoneArmed) {
    Corrida a(1);
    a.Segundos(60);
    auto j = nlohmann::ordered_json::parse(Escribe_Situacion(a.s->Toma()));
    j["Ejercicio_Propio"].erase("Fallas");
    j["Ejercicio_Propio"].erase("Alarmas_Isa");
    auto leida = Lee_Situacion(j.dump());
    ASSERT_TRUE(std::holds_alternative<Situacion>(leida)) << std::get<std::string>(leida);
    Corrida b(1);
    b.Pon("Falla.LT1001.Sesgo", 3);
    b.s->Pon(std::get<Situacion>(leida));
    EXPECT_EQ(b.Lee("Falla.LT1001.Sesgo"), 0);
    a.Segundos(60);
    b.Segundos(60);
    // The plant goes on as it would; the alarms' states start afresh.
    const auto sin_propios = [](const Sesion& x) {
        auto campos = nlohmann::ordered_json::parse(Escribe_Situacion(x.Toma()));
        campos["Ejercicio_Propio"].erase("Alarmas_Isa");
        return campos.dump();
    };
    EXPECT_EQ(sin_propios(*a.s), sin_propios(*b.s));
}

TEST(Fallas, AFaultSetByAScenarioIsAnActionLikeAnyName) {
    struct Oye final : Observador_Sesion {
        std::vector<std::string> Nombres;
        std::vector<double> Despues;
        void Accion_Aplicada(const Accion_Escenario& a, std::optional<double>, std::optional<double> d) override {
            Nombres.push_back(a.Destino->Nombre);
            Despues.push_back(d.value_or(NAN));
        }
    };
    Corrida c(1);
    Oye o;
    c.s->Observa(o);
    std::istringstream texto("10 Falla.LT1001.Congelada 1\n");
    const Escenario_Leido l = Lee_Escenario(texto, "fallas.txt", c.s->Nombres());
    ASSERT_EQ(l.Error, "");
    c.s->Programa().Programa(l.Acciones, 0);
    c.Segundos(20);
    ASSERT_EQ(o.Nombres.size(), 1u);
    EXPECT_EQ(o.Nombres[0], "Falla.LT1001.Congelada");
    EXPECT_EQ(o.Despues[0], 1);
}

TEST(Fallas, NamesKeepFaultValuesInTheirRanges) {
    Corrida c(1);
    c.Pon("Falla.LV1001.Agarrotamiento", 400);
    EXPECT_EQ(c.Lee("Falla.LV1001.Agarrotamiento"), 100);
    c.Pon("Falla.LT1001.Ruido", -3);
    EXPECT_EQ(c.Lee("Falla.LT1001.Ruido"), 0);
    c.Pon("Falla.LT1001.Sesgo", NAN);
    c.Segundos(2);
    EXPECT_TRUE(std::isfinite(c.Lee("LT1001")));
}

}  // namespace
}  // namespace talvek
