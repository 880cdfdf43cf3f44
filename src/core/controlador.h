// SPDX-License-Identifier: GPL-3.0-or-later
// Controller record and the three PID step routines.
//
// Every routine advances one record by one sample of T = 0.2 s and then
// refreshes the record's faceplate display (Display_Controlador). The
// display is plain data owned by the core; a faceplate window renders it.
#pragma once

#include <cstdint>
#include <optional>

namespace talvek {

// One PID controller. Field order is part of the contract: faceplates,
// tests and the headless runner's name table walk the fields in this order.
// Values are in the units of the measured variable unless noted.
struct Controlador {
    double Medida = 0;             // measurement, 0..Rango
    double Medida_Anterior = 0;    // one sample earlier (incremental only)
    double Medida_Anterior2 = 0;   // two samples earlier (incremental only)
    double Rango = 0;              // top of the measurement range, > 0
    double Consigna = 0;           // set point
    double Error_Actual = 0;       // incremental only
    double Error_Anterior = 0;     // incremental only
    double Salida = 0;             // output, percent 0..100
    bool Automatico = false;       // "A" (true) or "M"
    bool Remoto = false;           // "R" (true) or "L"
    double Banda_Proporcional = 0; // percent, 0.1..1000
    double Tiempo_Reajuste = 0;    // minutes per repeat, 0.02..60
    double Tiempo_Avance = 0;      // minutes, 0..60, 0 disables the derivative
    bool Accion = false;           // true: direct action; false: reverse
    double Tiempo_Ciclo = 0;       // seconds, sampled control only
    double Tiempo_On = 0;          // percent of the cycle, sampled control only
    double Precarga = 0;           // percent, 0 disables the reset preload
    double Medida_Filtrada = 0;    // derivative filter state
    double Realimentacion = 0;     // reset state (lag of Entrada_Reajuste)
    double Ganancia_Derivada = 0;  // derivative gain N, > 0
    double Entrada_Reajuste = 0;   // input of the reset lag
    double Valor_Tracking = 0;     // output followed while Tracking is on
    bool Tracking = false;         // output tracking
    bool Tracking_Consigna = false;// set-point tracking in manual

    // Not state: the positional step's gain 100 / band and scale 100 /
    // range for the last band and range it met (they seldom change, and two
    // divisions a step add up). Any band with its gain is right, so a copy
    // or a stale pair does no harm; no field list names them.
    double Memo_Banda = 100, Memo_Kc = 1;
    double Memo_Rango = 100, Memo_S = 1;
};

// The values an exercise gives a controller when its screen opens. A field
// left empty is not written: the record keeps what earlier use left in it.
// It has the fields the exercises set, in Controlador's order, so designated
// initialisers read like the record; each starts empty.
struct Valores_Iniciales {
    std::optional<double> Rango{};
    std::optional<double> Consigna{};
    std::optional<double> Salida{};
    std::optional<bool> Automatico{};
    std::optional<bool> Remoto{};
    std::optional<double> Banda_Proporcional{};
    std::optional<double> Tiempo_Reajuste{};
    std::optional<double> Tiempo_Avance{};
    std::optional<bool> Accion{};
    std::optional<double> Tiempo_Ciclo{};
    std::optional<double> Tiempo_On{};
    std::optional<double> Precarga{};
    std::optional<double> Realimentacion{};
    std::optional<double> Ganancia_Derivada{};
    std::optional<double> Valor_Tracking{};
    std::optional<bool> Tracking{};
    std::optional<bool> Tracking_Consigna{};
};

// Writes every field `v` holds into `c`; the others stay as they are.
void Aplica_Valores_Iniciales(Controlador& c, const Valores_Iniciales& v);

// How a faceplate box shows its number.
enum class Formato : std::uint8_t { Un_Decimal, Dos_Decimales };  // "0.0", "0.00"

// A faceplate text box as the step leaves it. `Escrituras` counts the steps
// that wrote the box: a window overwrites its text only when the count has
// moved since it last looked, so a box the step does not write keeps what
// the operator typed.
struct Caja_Display {
    double Valor = 0;
    Formato Patron = Formato::Un_Decimal;
    std::uint64_t Escrituras = 0;

    void Escribe(double v, Formato p) {
        Valor = v;
        Patron = p;
        ++Escrituras;
    }
};

// The faceplate display of one controller: three boxes and three 0..100
// gauges. Every step writes it whether or not a window shows it.
struct Display_Controlador {
    Caja_Display Caja_Medida;
    Caja_Display Caja_Consigna;
    Caja_Display Caja_Salida;
    double Barra_Medida = 0;
    double Barra_Consigna = 0;
    double Barra_Salida = 0;
};

// The faceplate ranges of the three tuning fields. Every writer of a record
// keeps to them (the faceplate, the presets, the runner's names), and the
// step routines read a value outside as the nearest limit.
struct Limites {
    double Minimo, Maximo;
};
inline constexpr Limites Limites_Banda{0.1, 1000};   // percent
inline constexpr Limites Limites_Reajuste{0.02, 60}; // minutes per repeat
inline constexpr Limites Limites_Avance{0, 60};      // minutes

// A real value set by name is held within +-Tope_Nombre: far beyond any value
// a plant or controller reaches, and near enough that no product or sum of
// the models can overflow to infinity. The fields a trainee or a scenario
// sets (Nombrado in the field lists) are kept to it.
inline constexpr double Tope_Nombre = 1e6;
inline constexpr Limites Nombrado{-Tope_Nombre, Tope_Nombre};
// Scans a run can reach: ten years, the runner's longest run.
inline constexpr std::int64_t Ciclos_Maximos = std::int64_t{5} * 10 * 365 * 86400;

// ---------------------------------------------------------------------------
// The fields of each record, listed once beside it; the situation's writer
// and reader and the names table walk the same lists. A visitor V has
//   Campo(name, x)              a number, bool, text or list of them
//   Campo(name, x, min, max)    a whole number (or enum) kept to min..max
//   Campo(name, x, Limites)     a real number kept to its limits
//   Objeto(name, f)             a nested record, f() visits its fields
// A field the trainee or a scenario sets carries its limits (Nombrado at
// least); a value the model works out carries none.

template <class V>
void Campos(V& v, Caja_Display& c) {
    v.Campo("Valor", c.Valor);
    v.Campo("Patron", c.Patron, Formato::Un_Decimal, Formato::Dos_Decimales);
    v.Campo("Escrituras", c.Escrituras);
}

template <class V>
void Campos(V& v, Display_Controlador& d) {
    v.Objeto("Caja_Medida", [&] { Campos(v, d.Caja_Medida); });
    v.Objeto("Caja_Consigna", [&] { Campos(v, d.Caja_Consigna); });
    v.Objeto("Caja_Salida", [&] { Campos(v, d.Caja_Salida); });
    v.Campo("Barra_Medida", d.Barra_Medida);
    v.Campo("Barra_Consigna", d.Barra_Consigna);
    v.Campo("Barra_Salida", d.Barra_Salida);
}

template <class V>
void Campos(V& v, Controlador& c) {
    v.Campo("Medida", c.Medida);
    v.Campo("Medida_Anterior", c.Medida_Anterior);
    v.Campo("Medida_Anterior2", c.Medida_Anterior2);
    v.Campo("Rango", c.Rango, Nombrado);
    v.Campo("Consigna", c.Consigna);
    v.Campo("Error_Actual", c.Error_Actual);
    v.Campo("Error_Anterior", c.Error_Anterior);
    v.Campo("Salida", c.Salida, Nombrado);
    v.Campo("Automatico", c.Automatico);
    v.Campo("Remoto", c.Remoto);
    v.Campo("Banda_Proporcional", c.Banda_Proporcional, Limites_Banda);
    v.Campo("Tiempo_Reajuste", c.Tiempo_Reajuste, Limites_Reajuste);
    v.Campo("Tiempo_Avance", c.Tiempo_Avance, Limites_Avance);
    v.Campo("Accion", c.Accion);
    v.Campo("Tiempo_Ciclo", c.Tiempo_Ciclo, Nombrado);
    v.Campo("Tiempo_On", c.Tiempo_On, Nombrado);
    v.Campo("Precarga", c.Precarga, Nombrado);
    v.Campo("Medida_Filtrada", c.Medida_Filtrada);
    v.Campo("Realimentacion", c.Realimentacion);
    v.Campo("Ganancia_Derivada", c.Ganancia_Derivada, Nombrado);
    v.Campo("Entrada_Reajuste", c.Entrada_Reajuste);
    v.Campo("Valor_Tracking", c.Valor_Tracking);
    v.Campo("Tracking", c.Tracking);
    v.Campo("Tracking_Consigna", c.Tracking_Consigna);
}

// The smallest range the step takes a scale from; a positive range below it
// counts as this one.
inline constexpr double Rango_Minimo = 1e-3;

// Cuts to 0..100. NaN gives 0.
double Limita_Porcentaje(double x);
// Cuts to -100..100. NaN gives 0.
double Limita_Simetrico(double x);

// Positional PID with derivative on the measurement through a first-order
// filter (time constant Td/N), reset by positive feedback: Realimentacion
// lags the output actually applied, so it cannot wind up.
//
// Broken invariants never reach a division or the record as NaN/infinity:
//  - Banda_Proporcional, Tiempo_Reajuste and Tiempo_Avance act as the
//    nearest value of their Limites (NaN as the lower limit): a band below
//    0.1 acts as 0.1, a reset below 0.02 as 0.02, a rate above 60 as 60;
//  - Ganancia_Derivada <= 0 (or not finite) switches the derivative off (the
//    filter then follows the measurement, as with Tiempo_Avance 0);
//  - a Rango above 0 but below Rango_Minimo acts as Rango_Minimo;
//  - Rango <= 0 leaves the controller holding: no field but the display
//    changes, because there is no scale from units to percent;
//  - a step that would still leave a field non-finite (a NaN measurement,
//    say) is undone: the record keeps its last finite values, and the stop
//    is counted (No_Finitos_Detenidos).
void Pid_Posicional(Controlador& c, Display_Controlador& p);

// Pid_Posicional without the derivative share in the reset input.
void Pid_Interactivo(Controlador& c, Display_Controlador& p);

// Velocity PID on the unscaled error, with the same guards for the band and
// the reset time; Rango only matters for the gauges here.
void Pid_Incremental(Controlador& c, Display_Controlador& p);

// A record whose step routine changes while it runs in automatic: the
// incoming routine's own state is stale (the incremental history, or the
// reset and filter states of the positional ones). These put it in line
// with the present output and measurement, as manual does at every step,
// so the incoming routine's first step holds Salida when set point and
// measurement stand still, and the output goes on from there.
//
// For Pid_Posicional and Pid_Interactivo, with Medida already this scan's:
// Medida_Filtrada = Medida, and Entrada_Reajuste = Realimentacion =
// Salida - s Kc S (Consigna - Medida), the set point cut to Rango as the
// step cuts it. Nothing changes without a range (the step holds then).
void Alinea_Posicional(Controlador& c);
// For Pid_Incremental, with Medida already this scan's and `medida_previa`
// the one the record held before it: Error_Anterior = Consigna - Medida,
// Medida_Anterior = medida_previa and Medida_Anterior2 the measurement one
// scan earlier on the same slope, so the step's derivative sees the
// measurement's present slope and no kick.
void Alinea_Incremental(Controlador& c, double medida_previa);

}  // namespace talvek
