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
#include "analysis/frecuencia.h"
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
    Figuras F;                     // the set-point step's response (the load's, for a load alone)
    Figuras F_Carga;               // with both experiments: the load step's response
    bool Con_Carga = false;        // F_Carga holds a response
    double Coste = 0;              // what the search minimises (see Autosintonia)
    bool Cumple = false;           // within the ceilings
    // The maximum sensitivity of the loop on the fitted model under this
    // tuning (analysis/frecuencia.h); none without a model, or when the
    // loop is unstable on it (Inestable).
    std::optional<double> Ms;
    bool Inestable = false;
    std::vector<double> Medida;    // once a second, for a plot
    double Consigna_Inicial = 0;   // the set point before the step moment
    double Consigna = 0;           // the set point after the step moment
    double Momento_Carga = 0;      // s after the start at which the load moves (0: at the start)
};

// What each candidate's response answers: by default a set-point step and,
// Duracion seconds later, a load step (one of the exercise's load inputs set
// to a new value while the set point stays), weighted together; or only one
// of them.
enum class Experimento_Sintonia { Consigna_Y_Carga, Escalon_Consigna, Perturbacion_Carga };

struct Ajustes_Autosintonia {
    Experimento_Sintonia Experimento = Experimento_Sintonia::Consigna_Y_Carga;
    double Escalon = 10;            // set-point step, measurement units
    // The load input: a name of the exercise ("Velocidad_Bomba") and the
    // value it is set to. Empty with Consigna_Y_Carga: the loop's usual load
    // step (Perturbacion_Habitual); when the loop has none, the set-point
    // step alone.
    std::string Perturbacion;
    double Valor_Perturbacion = 0;
    double Peso_Carga = 0.5;        // the load's share of the cost of both, 0..1
    double Duracion = 600;          // s of each response simulated per candidate
    double Sobreimpulso_Maximo = 10;// percent
    double Recorrido_Maximo = 0;    // percent of output travel; 0: twice the start's
    double Ms_Maximo = 1.6;         // ceiling of the maximum sensitivity on the fitted model; 0: none
    int Evaluaciones = 60;          // per start
    unsigned Hilos = 0;             // worker threads; 0: one per core
    Ajustes_Prueba Prueba{};        // the step test that gives the SIMC start
};

struct Resultado_Autosintonia {
    Problema Rechazo;
    // What was run: the experiment (Consigna_Y_Carga becomes
    // Escalon_Consigna when the loop has no load step), the load input and
    // its value before and at the load step.
    Experimento_Sintonia Experimento = Experimento_Sintonia::Consigna_Y_Carga;
    std::string Perturbacion;
    double Perturbacion_Desde = 0, Perturbacion_Hasta = 0;
    // With both experiments, the IAEs each part of the cost is divided by
    // (the first start's, see Autosintonia).
    double Referencia_Consigna = 1, Referencia_Carga = 1;
    std::optional<Modelo_Proceso> Modelo;
    Respuesta_Sintonia Actual, Inicial, Mejor;  // the copy's tuning, SIMC, the best found
    // The best found lies on a limit of the search space (band or reset
    // within 2 % of its faceplate limit): a reset at 60 min is a
    // proportional-only controller that leaves an offset under load.
    bool Mejor_Al_Limite = false;
    std::string Aviso_Limite;  // Spanish, empty when not at a limit
    double Recorrido_Maximo = 0;
    double Ms_Maximo = 0;  // the Ms ceiling weighed; 0: none (none asked, or no model)
    int Evaluaciones = 0;
    bool Cancelada = false;
};

// What a search or a map reads from a copy before any candidate runs: the
// checks, the usual load step put into the settings (read before the step
// test moves anything; the set point alone when the loop has none), the
// copy's own tuning, and a step test on a copy, whose model, closed by the
// loop's own algorithm, action and derivative gain, gives the Ms of a
// tuning.
struct Lectura_Lazo {
    Problema Rechazo;
    Ajustes_Autosintonia Ajustes;
    double Perturbacion_Desde = 0;  // the load input's value before the load step
    Sintonia Actual;
    Resultado_Prueba Prueba;
    std::optional<Lazo_Lineal> Lineal;  // none without a model
};
Lectura_Lazo Lee_Lazo(const Fabrica_Copias& fabrica, std::string_view tag, const Ajustes_Autosintonia& a);

// Puts the Ms of r's tuning on the model `l` (none: nothing) into r.
void Mide_Ms(Respuesta_Sintonia& r, const std::optional<Lazo_Lineal>& l);

// The controller's derivative gain N ("TAG.Ganancia_Derivada"); the step
// routines' usual 10 when the names lack it.
double Ganancia_Derivada_Lazo(const Tabla_Nombres& t, std::string_view tag);

// Runs tarea(0) ... tarea(n - 1) on `hilos` threads (this one included;
// 0: one per core), each index once, in any order.
void Reparte(std::size_t n, unsigned hilos, const std::function<void(std::size_t)>& tarea);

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
    {4, "FT1002", "FT-1002: caudal de proceso"},
    {4, "TT1002", "TT-1002: temperatura de entrada"},
    {5, "Temperatura_Vapor", "Vapor: temperatura"},
    {5, "Temperatura_Agua", "Agua de refrigeración: temperatura"},
    {6, "Perturbacion", "Perturbación al proceso (%)"},
};
// The diagram's name of exercise `ejercicio`'s load input `nombre`; empty
// if it is none.
std::string_view Diagrama_Perturbacion(int ejercicio, std::string_view nombre);

// The usual load step of each loop, the first row whose input acts now: the
// input (one of Entradas_Carga), its change (added, or taken away when the
// sum would leave Minimo..Maximo), and the name that must read non-zero for
// the input to act (a pump that runs, a flow that flows); an empty tag is
// any loop of the exercise. A loop without a row (the heat exchanger's
// steam flow FIC-1001: nothing loads it) has no usual load step.
struct Carga_Por_Defecto {
    int Ejercicio;
    std::string_view Tag, Nombre;
    double Cambio, Minimo, Maximo;
    std::string_view Requiere;
};
inline constexpr Carga_Por_Defecto Cargas_Por_Defecto[] = {
    {1, "", "Velocidad_Bomba", 5, 0, 100, "Bomba_Marcha"},
    {1, "", "Apertura_Bypass", 10, 0, 100, ""},
    {2, "LIC1001", "Velocidad_Bomba", 5, 0, 100, "Bomba_Marcha"},
    {2, "", "Apertura_Bypass", 10, 0, 100, ""},
    {3, "", "Slider1", 10, 0, 100, ""},
    {4, "TIC1001", "FT1002", 10, 0, 100, ""},
    {4, "TIC2001", "FT1002", 10, 0, 100, ""},
    {5, "", "Temperatura_Agua", 5, 0, 100, "Caudal_Agua"},
    {5, "", "Temperatura_Vapor", -20, 100, 400, "Caudal_Vapor"},
    {6, "", "Perturbacion", 5, -100, 100, ""},
};
struct Carga_Habitual {
    std::string Nombre;
    double Desde = 0, Hasta = 0;
};
// The usual load step of the loop `tag` in the state the names `t` read;
// nullopt when it has none.
std::optional<Carga_Habitual> Perturbacion_Habitual(const Tabla_Nombres& t, int ejercicio, std::string_view tag);
// The value a load step sets exercise `ejercicio`'s input `nombre` to from
// `actual`: its usual change (Cargas_Por_Defecto), or a tenth of its size
// (10 when it is 0) for an input without one.
double Valor_Perturbacion_Habitual(int ejercicio, std::string_view nombre, double actual);

// The names a load disturbance may set for the loop `tag` of exercise
// `ejercicio`: its load inputs (Entradas_Carga) written and read as
// numbers, in the table's order.
std::vector<std::string> Nombres_Perturbacion(const Tabla_Nombres& t, int ejercicio, std::string_view tag);

// Why `a`'s disturbance cannot be used on the loop `tag` of the names `t`;
// empty for a set-point step, for both experiments with the usual load
// (an empty name), or for a usable disturbance.
Problema Comprueba_Perturbacion(const Tabla_Nombres& t, int ejercicio, std::string_view tag,
                                const Ajustes_Autosintonia& a);

// One candidate: a fresh copy, the tuning written; a loop in manual first
// takes its measurement as set point (so the experiment is the step asked
// for, not the transfer of a set point far from the measurement); the loop
// in automatic, then the set point moved by Escalon (cut to the range) or
// the disturbance set, and Duracion simulated. With both experiments the
// set point moves first and, Duracion later, the disturbance is set (its
// name must be given) and Duracion more simulated: F holds the figures of
// the first part, F_Carga those of the second (a span of its own from the
// load step).
Respuesta_Sintonia Simula_Sintonia(const Fabrica_Copias& fabrica, std::string_view tag, const Sintonia& s,
                                   const Ajustes_Autosintonia& a, bool con_curva);

// Minimises a cost over the band and the reset time, with an overshoot
// ceiling (on the set-point step), an output-travel ceiling (over the
// whole run) and, with a model, a ceiling of the maximum sensitivity Ms on
// it (Ms_Maximo; a loop unstable on the model counts as an excess of 10^6)
// as penalties: p = 1 + 20 excess of each, relative to its ceiling. For one experiment the cost is its IAE times p. For both it is
// ((1 - w) IAE_c / R_c + w IAE_l / R_l) p, w = Peso_Carga, with the IAEs of
// the set-point and load responses each divided by that of the first start
// (SIMC, or the copy's own tuning without a model): both parts count in
// proportion whatever their sizes, and a tuning that leaves an offset after
// the load (a reset on its 60 min limit) pays for it. A disturbance
// Comprueba_Perturbacion refuses is refused before anything runs.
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
