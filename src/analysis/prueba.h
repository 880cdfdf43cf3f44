// SPDX-License-Identifier: GPL-3.0-or-later
// The step test ("Prueba escalón") and the tuning search ("Sintonía
// automática") on simulation copies.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/ajuste.h"
#include "analysis/copia.h"
#include "analysis/reglas.h"
#include "core/figuras.h"

namespace talvek {

struct Ajustes_Prueba {
    double Escalon = 10;      // output step, percent
    double Antes = 60;        // s recorded before the step (the trend, the noise)
    double Maximo = 1800;     // s after the step at most
    double Tau_C = 0;         // SIMC / lambda closed-loop time constant, s; 0: theta
};

struct Resultado_Prueba {
    Datos_Escalon Datos;
    Resultado_Ajuste Ajuste;
    Algoritmo_Pid Algoritmo = Algoritmo_Pid::Posicional;
    std::vector<Fila_Sintonia> Tabla;  // empty without a model
    Problema Rechazo;                  // the fit's, or the test's own
};

// The recording of a step test, scan by scan, for a test run on a copy
// (Prueba_Escalon) or on the live loop by a window: the samples before the
// step (the latest Antes seconds are kept), the step, then one call per scan
// until it says the record is complete.
class Registro_Escalon {
public:
    enum class Estado { Sigue, Asentada, Al_Limite, Tiempo_Agotado };

    Registro_Escalon(double rango, const Ajustes_Prueba& a);

    // A sample before the step; only the latest Antes seconds are kept.
    void Antes(double medida);
    // The output moves from `antes` to `despues` (percent) before the next scan.
    void Escalon(double antes, double despues);
    // A sample after the step: Sigue while the record goes on. It settled
    // when the mean over the last minute moves by less than 0.5 % of the
    // response plus the noise, after at least two minutes; Al_Limite within
    // 2 % of the range's ends; Tiempo_Agotado after Maximo seconds.
    Estado Anota(double medida);

    bool Tras_Escalon() const { return escalon_; }
    // Seconds recorded after the step.
    double Segundos() const;
    const Datos_Escalon& Datos() const { return d_; }
    // The fit and the tuning table of what was recorded (stopped at any
    // time). A record that ended near an end of the range and that the fit
    // refuses is refused for that reason.
    Resultado_Prueba Termina(Algoritmo_Pid algoritmo, double tau_c) const;

private:
    Ajustes_Prueba a_;
    Datos_Escalon d_;
    bool escalon_ = false, al_limite_ = false;
    double ruido_ = 0, y_antes_ = 0;
    std::size_t k_ = 0;
};

// Runs the step test on `copia`: the loop goes to manual (its output holds),
// Antes seconds are recorded, the output moves by Escalon through the
// controller's own Salida, and the measurement is recorded until it
// settles (its mean over the last minute moves by less than 0.5 % of the
// response plus the noise, after at least two minutes), comes within 2 % of
// the range's ends, or Maximo seconds pass. Then the fit and the tuning table.
// A test stopped near an end of the range that the fit refuses is refused
// for that reason.
Resultado_Prueba Prueba_Escalon(Copia_Simulacion& copia, const Lazo& lazo, const Ajustes_Prueba& a);

struct Sintonia {
    double Banda = 0, Reajuste = 0, Avance = 0;  // the faceplate's fields
};

struct Respuesta_Sintonia {
    Sintonia Ajuste;
    Figuras F;
    double Coste = 0;              // IAE with the penalties of the ceilings
    bool Cumple = false;           // within both ceilings
    std::vector<double> Medida;    // once a second, for a plot
    double Consigna_Inicial = 0;   // the set point before the step moment
    double Consigna = 0;           // the set point after the step moment
};

// What each candidate's response answers: a set-point step, or a load
// disturbance (one of the exercise's names set to a new value while the set
// point stays).
enum class Experimento_Sintonia { Escalon_Consigna, Perturbacion_Carga };

struct Ajustes_Autosintonia {
    Experimento_Sintonia Experimento = Experimento_Sintonia::Escalon_Consigna;
    double Escalon = 10;            // set-point step, measurement units
    std::string Perturbacion;       // the disturbance: a name of the exercise ("Velocidad_Bomba")
    double Valor_Perturbacion = 0;  // the value it is set to at the step moment
    double Duracion = 600;          // s of response simulated per candidate
    double Sobreimpulso_Maximo = 10;// percent
    double Recorrido_Maximo = 0;    // percent of output travel; 0: twice the start's
    int Evaluaciones = 60;          // per start
    unsigned Hilos = 0;             // worker threads; 0: one per core
    Ajustes_Prueba Prueba{};        // the step test that gives the SIMC start
};

struct Resultado_Autosintonia {
    Problema Rechazo;
    std::optional<Modelo_Proceso> Modelo;
    Respuesta_Sintonia Actual, Inicial, Mejor;  // the copy's tuning, SIMC, the best found
    // The best found lies on a limit of the search space (band or reset
    // within 2 % of its faceplate limit): a reset at 60 min is a
    // proportional-only controller that leaves an offset under load.
    bool Mejor_Al_Limite = false;
    std::string Aviso_Limite;  // Spanish, empty when not at a limit
    double Recorrido_Maximo = 0;
    int Evaluaciones = 0;
    bool Cancelada = false;
};

// The genuine load inputs of the exercises, by runner name, with the name
// the diagram gives them: pumps, inlet flows and temperatures, feeders, the
// comparison's disturbance. Names the scan recomputes (a measurement,
// another loop's fields) are not among them: writing them lasts nothing.
struct Entrada_Carga {
    int Ejercicio;
    std::string_view Nombre, Diagrama;
};
inline constexpr Entrada_Carga Entradas_Carga[] = {
    {1, "Velocidad_Bomba", "P-1001: velocidad de la bomba (%)"},
    {1, "Apertura_Bypass", "Bypass: apertura (%)"},
    {2, "Velocidad_Bomba", "P-1001: velocidad de la bomba (%)"},
    {2, "Apertura_Bypass", "Bypass: apertura (%)"},
    {3, "Slider1", "Segundo alimentador (%)"},
    {3, "Apertura_Tolva", "Tolva: apertura (%)"},
    {4, "FT1002", "FT-1002: caudal de proceso"},
    {4, "TT1002", "TT-1002: temperatura de entrada"},
    {5, "Temperatura_Vapor", "Vapor: temperatura"},
    {5, "Temperatura_Agua", "Agua de refrigeración: temperatura"},
    {6, "Perturbacion", "Perturbación al proceso (%)"},
};
// The diagram's name of exercise `ejercicio`'s load input `nombre`; empty
// if it is none.
std::string_view Diagrama_Perturbacion(int ejercicio, std::string_view nombre);

// The names a load disturbance may set for the loop `tag` of exercise
// `ejercicio`: its load inputs (Entradas_Carga) written and read as
// numbers, in the table's order.
std::vector<std::string> Nombres_Perturbacion(const Tabla_Nombres& t, int ejercicio, std::string_view tag);

// Why `a`'s disturbance cannot be used on the loop `tag` of the names `t`;
// empty for a set-point step or a usable disturbance.
Problema Comprueba_Perturbacion(const Tabla_Nombres& t, int ejercicio, std::string_view tag,
                                const Ajustes_Autosintonia& a);

// One candidate: a fresh copy, the tuning written; a loop in manual first
// takes its measurement as set point (so the experiment is the step asked
// for, not the transfer of a set point far from the measurement); the loop
// in automatic, then the set point moved by Escalon (cut to the range) or
// the disturbance set, and Duracion simulated.
Respuesta_Sintonia Simula_Sintonia(const Fabrica_Copias& fabrica, std::string_view tag, const Sintonia& s,
                                   const Ajustes_Autosintonia& a, bool con_curva);

// Minimises the IAE of the set-point step response (or of the load
// disturbance's) over the band and the reset time, with an overshoot
// ceiling and an output-travel ceiling as penalties (cost = IAE (1 + 20
// excess of each, relative to its ceiling)). A disturbance does not move the
// set point, so there is no overshoot to measure: only its IAE and the
// output-travel ceiling count. A disturbance Comprueba_Perturbacion refuses
// is refused before anything runs.
// First a coarse 8 x 8 log-spaced grid over both fields' whole ranges, for
// each rate of the starts, finds the basins; then NLopt's Nelder-Mead in
// log10 of both fields (the rate stays at the start's) runs from each
// start: the SIMC PI tuning of a step test on a copy (tau_c = theta,
// 2 theta and theta / 2), the copy's own tuning and the grid's best three
// points. The work is shared by a pool of worker threads, each candidate
// on a copy of its own; the result does not depend on the number of
// threads. `progreso` (hechas, total) is called from the workers.
Resultado_Autosintonia Autosintonia(const Fabrica_Copias& fabrica, std::string_view tag,
                                    const Ajustes_Autosintonia& a, const std::atomic<bool>* cancelar = nullptr,
                                    const std::function<void(int, int)>& progreso = nullptr);

}  // namespace talvek
