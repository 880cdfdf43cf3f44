// SPDX-License-Identifier: GPL-3.0-or-later
// Malfunctions ("fallas") the instructor can arm on an exercise. Each is a
// runner name "Falla.<TAG>.<Kind>", 0 (inactive) by default, so scenarios,
// tasks, situations and the action log reach it as any other name.
//
// A fault sits between the plant and the controller where a real one would:
// a transmitter's fault changes the reading the controller and the diagram
// get, a final element's fault the opening the plant gets. With no fault
// armed every routine here returns its input untouched and draws no random
// number, so a run without faults is the run it always was.
//
// Transmitter, reading r from the healthy value m, range [lo, hi], scan dt:
//   drift           d += Deriva dt / 60 while Deriva != 0 (units a minute,
//                   from the moment set; back to 0 when cleared)
//   r = m + Sesgo + d + Ruido n,   n standard normal (Box-Muller on two
//                   draws of the exercise's own generator, drawn only while
//                   Ruido > 0), then cut to [lo, hi]
//   Congelada       r held at the first reading after it was set
//   Fuera_Alto/Bajo r = hi / lo, as a broken loop reads (before the rest)
//
// Final element, opening y from the healthy opening x (0..100 %):
//   Fallo_Abierta y = 100, Fallo_Cerrada y = 0, Atascada y held where it was;
//   else with Agarrotamiento S > 0 (and Salto J, both in % of travel) the
//   two-parameter data-driven stiction model of Choudhury, Thornhill and
//   Shah (2005):
//     the valve sticks when its input stops or reverses, keeping y and
//     noting the input x_s where it stuck; stuck after a reversal it slips
//     when |x - x_s| > S, stuck after a stop (same direction) when
//     |x - x_s| > J; moving, and on the slip itself,
//         y = x - sign(dx) (S - J) / 2,
//     so the valve jumps by J on slipping and lags the input by (S - J) / 2
//     while it moves. It starts stuck (as after a reversal) where the
//     valve stood when the fault was set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/controlador.h"
#include "model/plataforma.h"

namespace talvek {

class Tabla_Nombres;

// A scan's length in seconds, the time step of the drift.
inline constexpr double Paso_Falla_s = 0.2;

struct Falla_Transmisor {
    bool Congelada = false;
    double Sesgo = 0;   // units added
    double Deriva = 0;  // units per minute
    double Ruido = 0;   // standard deviation, units
    bool Fuera_Alto = false;
    bool Fuera_Bajo = false;
    // What the fault has done so far.
    bool Retenida = false;
    double Valor_Retenido = 0;
    double Deriva_Acumulada = 0;

    // Anything set, or left to undo.
    bool Activa() const {
        return Congelada | Fuera_Alto | Fuera_Bajo | Retenida | (Sesgo != 0) | (Deriva != 0) | (Ruido != 0) |
               (Deriva_Acumulada != 0);
    }
};

template <class V>
void Campos(V& v, Falla_Transmisor& f) {
    v.Campo("Congelada", f.Congelada);
    v.Campo("Sesgo", f.Sesgo, Nombrado);
    v.Campo("Deriva", f.Deriva, Nombrado);
    v.Campo("Ruido", f.Ruido, Limites{0, Tope_Nombre});
    v.Campo("Fuera_Alto", f.Fuera_Alto);
    v.Campo("Fuera_Bajo", f.Fuera_Bajo);
    v.Objeto("Estado", [&] {
        v.Campo("Retenida", f.Retenida);
        v.Campo("Valor_Retenido", f.Valor_Retenido);
        v.Campo("Deriva_Acumulada", f.Deriva_Acumulada);
    });
}

struct Falla_Valvula {
    bool Atascada = false;
    double Agarrotamiento = 0;  // S, % of travel
    double Salto = 0;           // J, % of travel
    bool Fallo_Abierta = false;
    bool Fallo_Cerrada = false;
    // What the fault has done so far: the held opening, and the stiction
    // model's state (its previous input and output, where it stuck, the
    // input's last direction).
    bool Retenida = false;
    double Apertura_Retenida = 0;
    bool Modelo_En_Marcha = false;
    bool Pegada = false;
    bool Tras_Inversion = false;
    double Entrada_Previa = 0;
    double Punto_Pegada = 0;
    double Salida = 0;
    std::int16_t Sentido = 0;  // -1, 0, +1

    bool Activa() const {
        return Atascada | Fallo_Abierta | Fallo_Cerrada | Retenida | Modelo_En_Marcha | (Agarrotamiento != 0) |
               (Salto != 0);
    }
};

template <class V>
void Campos(V& v, Falla_Valvula& f) {
    v.Campo("Atascada", f.Atascada);
    v.Campo("Agarrotamiento", f.Agarrotamiento, Limites{0, 100});
    v.Campo("Salto", f.Salto, Limites{0, 100});
    v.Campo("Fallo_Abierta", f.Fallo_Abierta);
    v.Campo("Fallo_Cerrada", f.Fallo_Cerrada);
    v.Objeto("Estado", [&] {
        v.Campo("Retenida", f.Retenida);
        v.Campo("Apertura_Retenida", f.Apertura_Retenida, Limites{0, 100});
        v.Campo("Modelo_En_Marcha", f.Modelo_En_Marcha);
        v.Campo("Pegada", f.Pegada);
        v.Campo("Tras_Inversion", f.Tras_Inversion);
        v.Campo("Entrada_Previa", f.Entrada_Previa, Limites{0, 100});
        v.Campo("Punto_Pegada", f.Punto_Pegada, Limites{0, 100});
        v.Campo("Salida", f.Salida, Limites{0, 100});
        v.Campo("Sentido", f.Sentido, std::int16_t{-1}, std::int16_t{1});
    });
}

// A piece of equipment's fault: an event that latches (a pump's trip, a
// belt's stop: 0/1) or a factor (an exchanger's fouling, 0..1 of its heat
// transfer lost).
struct Falla_Equipo {
    std::string Clase;        // the name's last part: "Disparo", "Ensuciamiento", ...
    bool Es_Factor = false;
    bool Activa = false;      // an event's 0/1
    double Factor = 0;        // a factor's value
    bool Actuada = false;     // the event has acted (a trip is latched)
};

template <class V>
void Campos(V& v, Falla_Equipo& f) {
    if (f.Es_Factor) v.Campo(f.Clase.c_str(), f.Factor, Limites{0, 1});
    else v.Campo(f.Clase.c_str(), f.Activa);
    v.Objeto("Estado", [&] { v.Campo("Actuada", f.Actuada); });
}

// Where a fault's element is, and which; the records of one exercise.
enum class Clase_Elemento : std::uint8_t { Transmisor, Valvula, Equipo };

class Fallas_Planta {
public:
    // The exercise lists its elements once, when it is made, and reaches
    // them by the index the call returned (its scan runs on indices only).
    std::size_t Transmisor(std::string tag);
    std::size_t Valvula(std::string tag);
    std::size_t Equipo(std::string tag, std::string clase, bool es_factor);

    // Whether any fault is armed or has something to undo: with none, each
    // routine below costs the scan this one test. Names and situations keep
    // it true (Revisa after every write); a caller that changes a record
    // directly calls Revisa itself. The scan calls Revisa while it is true,
    // so it goes back to false once everything is cleared.
    bool Armadas() const { return armadas_; }
    void Revisa();

    // The reading of transmitter k from its healthy value `medida`.
    double Lee(std::size_t k, double medida, double minimo, double maximo, Fuente_Aleatoria& azar) {
        if (!armadas_) return medida;
        Falla_Transmisor& f = transmisores_[k].Falla;
        return f.Activa() ? Lee_Transmisor(f, medida, minimo, maximo, azar) : medida;
    }
    // The same in place; true when a fault of k is armed (the reading may
    // then differ from the healthy one).
    bool Corrige(std::size_t k, double& medida, double minimo, double maximo, Fuente_Aleatoria& azar) {
        if (!armadas_) return false;
        Falla_Transmisor& f = transmisores_[k].Falla;
        if (!f.Activa()) return false;
        medida = Lee_Transmisor(f, medida, minimo, maximo, azar);
        return true;
    }
    // The opening of final element k from its healthy opening.
    double Abre(std::size_t k, double apertura) {
        if (!armadas_) return apertura;
        Falla_Valvula& f = valvulas_[k].Falla;
        return f.Activa() ? Mueve_Valvula(f, apertura) : apertura;
    }
    // Whether transmitter k reads wrong, equipment k's event is on, and its
    // factor (0 with none).
    bool Transmisor_Fallado(std::size_t k) const { return armadas_ && transmisores_[k].Falla.Activa(); }
    bool Equipo_Activo(std::size_t k) const { return armadas_ && equipos_[k].Falla.Activa; }
    double Factor(std::size_t k) const { return armadas_ ? equipos_[k].Falla.Factor : 0; }
    Falla_Equipo& Equipo_En(std::size_t k) { return equipos_[k].Falla; }
    const Falla_Transmisor& Transmisor_En(std::size_t k) const { return transmisores_[k].Falla; }

    // Every element with its tag, for names, situations and the windows
    // that list them.
    template <class T>
    struct Elemento {
        std::string Tag;
        T Falla;
    };
    std::vector<Elemento<Falla_Transmisor>>& Transmisores() { return transmisores_; }
    std::vector<Elemento<Falla_Valvula>>& Valvulas() { return valvulas_; }
    std::vector<Elemento<Falla_Equipo>>& Equipos() { return equipos_; }
    const std::vector<Elemento<Falla_Transmisor>>& Transmisores() const { return transmisores_; }
    const std::vector<Elemento<Falla_Valvula>>& Valvulas() const { return valvulas_; }
    const std::vector<Elemento<Falla_Equipo>>& Equipos() const { return equipos_; }

    // The runner names of every fault ("Falla.<TAG>.<Kind>"), in the
    // order: transmitters, final elements, equipment.
    void Nombres(Tabla_Nombres& t);
    // Every fault back to inactive, with its state.
    void Quita_Todas();

    static double Lee_Transmisor(Falla_Transmisor& f, double medida, double minimo, double maximo,
                                 Fuente_Aleatoria& azar);
    static double Mueve_Valvula(Falla_Valvula& f, double apertura);

private:
    std::vector<Elemento<Falla_Transmisor>> transmisores_;
    std::vector<Elemento<Falla_Valvula>> valvulas_;
    std::vector<Elemento<Falla_Equipo>> equipos_;
    bool armadas_ = false;
};

// "Fallas" in a situation: one record per element under its tag.
template <class V>
void Campos(V& v, Fallas_Planta& f) {
    for (auto& e : f.Transmisores()) v.Objeto(e.Tag.c_str(), [&] { Campos(v, e.Falla); });
    for (auto& e : f.Valvulas()) v.Objeto(e.Tag.c_str(), [&] { Campos(v, e.Falla); });
    for (auto& e : f.Equipos()) v.Objeto(e.Tag.c_str(), [&] { Campos(v, e.Falla); });
    f.Revisa();  // a situation put back may arm some
}

// A latched event of equipment: true on the scan it must act (once per
// setting), and it clears itself once `reiniciado` says the operator has
// put the equipment back (a pump restarted).
bool Dispara(Falla_Equipo& f, bool reiniciado);

}  // namespace talvek
