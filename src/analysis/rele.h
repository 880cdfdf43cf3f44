// SPDX-License-Identifier: GPL-3.0-or-later
// The relay test ("Prueba de relé"): the loop's ultimate gain and period
// from a sustained oscillation, without bringing the loop to the edge of
// instability (Astrom and Hagglund's relay feedback).
//
// On a copy: Antes seconds with the loop as it is give the reference y0
// (the measurement's mean), the output u0 (the output's mean) and the noise
// (the RMS of successive differences over sqrt 2). Then the controller goes
// to manual and its output is a relay around u0: u0 + sgn d while it drives
// the measurement up, until y > y0 + h, then u0 - sgn d until y < y0 - h
// (sgn = +1 for reverse action, -1 for direct: the controller's action says
// which way the process goes). The hysteresis h is above the noise: three
// times its RMS, and at least 0.05 % of the range.
//
// After the oscillation settles (the last Periodos periods, between upward
// switches, agree within 2 % in length and 3 % in peak-to-peak), with w =
// 2 pi / Pu the describing function of the relay gives
//   Ku = 4 d / (pi a)      (percent of output per percent of range)
// where 4 d / pi is the fundamental of the relay's square wave and a the
// fundamental amplitude of the measurement in percent of range; both are
// taken by Fourier over those whole periods (|U1| / |Y1|), which is the
// same for a symmetric square wave and leaves the measurement's harmonics
// out of a. The caveat of the describing function stays: the oscillation
// runs where the process's phase is -180 + asin(h / a) degrees, so the
// hysteresis moves it a little below the ultimate frequency, and a
// nonlinear process (valve characteristic, saturation) gives the figures of
// the amplitude it oscillated at.
//
// Rules from (Ku, Pu), ideal PID, Kc dimensionless:
//   Ziegler-Nichols (closed loop): PI  Kc = 0.45 Ku, Ti = Pu / 1.2
//                                  PID Kc = 0.6 Ku,  Ti = Pu / 2, Td = Pu / 8
//   Tyreus-Luyben:                 PI  Kc = Ku / 3.2, Ti = 2.2 Pu
//                                  PID Kc = Ku / 2.2, Ti = 2.2 Pu, Td = Pu / 6.3
//   AMIGO (frequency response), with kappa = 1 / (Kp Ku), Kp the process's
//   normalised static gain (0 for an integrating process), when known:
//                                  PID Kc = (0.3 - 0.1 kappa^4) Ku,
//                                      Ti = 0.6 Pu / (1 + 2 kappa),
//                                      Td = 0.15 (1 - kappa) Pu / (1 - 0.95 kappa)
// converted to the controller's fields by Convierte (reglas.h).
//
// Refusals (a Problema, no figures): the relay's output would leave 0..100 %;
// the measurement came within 2 % of its range's ends (saturation, or an
// integrating process the amplitude cannot turn back); fewer than three
// switches in Maximo seconds (the loop does not oscillate); the periods or
// amplitudes did not settle (it does not oscillate regularly); the
// oscillation is not well above the hysteresis (a < 2 h).
#pragma once

#include <optional>
#include <vector>

#include "analysis/copia.h"
#include "analysis/reglas.h"

namespace talvek {

struct Ajustes_Rele {
    double Amplitud = 5;    // d, percent of output
    double Histeresis = 0;  // h, measurement units; 0: from the noise as above
    double Antes = 60;      // s with the loop as it is
    double Maximo = 3600;   // s of relay at most
    int Periodos = 4;       // settled periods the figures come from
};

struct Resultado_Rele {
    Problema Rechazo;
    double Ku = 0;               // percent of output per percent of range
    double Pu = 0;               // s
    double Amplitud = 0;         // a: the measurement's fundamental amplitude, percent of range
    double Amplitud_Pico = 0;    // half the peak-to-peak, percent of range
    double Histeresis = 0;       // h used, units
    double Ruido = 0;            // units
    double Referencia = 0;       // y0, units
    double Salida = 0;           // u0, percent
    double Segundos = 0;         // s of relay run
    int Cambios = 0;             // relay switches
    Algoritmo_Pid Algoritmo = Algoritmo_Pid::Posicional;
    double Rango = 0;
    bool Accion = false;         // the controller's: true direct
    std::vector<double> Medida;  // once a second from the relay's start, for a plot
};

// Runs the relay test on `copia` (the copy is left in manual at the relay's
// last output).
Resultado_Rele Prueba_Rele(Copia_Simulacion& copia, const Lazo& lazo, const Ajustes_Rele& a);

// The rules above; AMIGO only with kappa.
std::vector<Regla_Sintonia> Reglas_Rele(double ku, double pu, std::optional<double> kappa);

// The rules converted for the algorithm. `ganancia_estatica` is the
// process's normalised static gain Kp (percent of range per percent of
// output; 0 for an integrating process), when known.
std::vector<Fila_Sintonia> Tabla_Rele(const Resultado_Rele& r, std::optional<double> ganancia_estatica);

// That Kp from a fitted model of a loop whose measurement spans `rango`
// units: |K| 100 / rango, 0 for an integrating model; none without a range.
std::optional<double> Ganancia_Estatica(const Modelo_Proceso& m, double rango);

}  // namespace talvek
