// SPDX-License-Identifier: GPL-3.0-or-later
// The loop's frequency response and its robustness figures: the fitted
// process model (ajuste.h) closed by the controller as its step routine
// really computes it, sampled every T = 0.2 s with the output held between
// samples.
//
// Process, sampled through the zero-order hold (the output written after
// scan k acts from the start of scan k + 1, and the measurement is read at
// the end of each scan, so the step test's time origin is the hold's). With
// theta = (d + f) T, d whole, 0 <= f < 1:
//   first order  K e^(-theta s) / (tau s + 1),  a = exp(-T / tau):
//       P(z) = K z^-(d+1) [(1 - a^(1-f)) + (a^(1-f) - a) z^-1] / (1 - a z^-1)
//   integrating  Kv e^(-theta s) / s:
//       P(z) = Kv T z^-(d+1) [(1 - f) + f z^-1] / (1 - z^-1)
// in measurement units per percent of output.
//
// Controller, from the measurement y to the output u (set point fixed), the
// step routines of core/controlador.h written as transfer functions of the
// sample, linear (no output limits), with the fields read as the step reads
// them (each cut to its Limites). Kc = 100 / Banda, Ti and Td in seconds,
// sgn = +1 for reverse action (Accion false), -1 for direct:
//   Pid_Posicional, Pid_Interactivo (S = 100 / Rango, N = Ganancia_Derivada,
//   derivative filter yf += alpha (y - yf), alpha = T / (Td / N + T), none
//   when N <= 0 or Td = 0):
//       F(z) = (1 - alpha)(1 - z^-1) / (1 - (1 - alpha) z^-1)      (y - yf)
//       R(z) = beta / (1 - (1 - beta) z^-1), beta = T / (Ti + T)   (reset lag)
//       u/y = -sgn Kc S [1 + N F + g N z^-1 R F] / (1 - z^-2 R)
//     g = 1 for Pid_Posicional (its reset input carries the derivative
//     share), 0 for Pid_Interactivo; the reset input is the previous scan's
//     output, hence z^-2.
//   Pid_Incremental (on the error in units):
//       u/y = -sgn Kc [(1 - z^-1) + T / Ti + (Td / T)(1 - z^-1)^2] / (1 - z^-1)
// The open loop is L = -(u/y) P, so a tuning with the right action has
// L > 0 at low frequencies; all figures are taken on z = exp(j w T),
// 0 < w <= pi / T:
//   gain crossover wc:  |L| = 1; phase margin PM = 180 + arg L (degrees, in
//                       -180..180), the smallest over the crossovers;
//   phase crossover w180: L real and negative; gain margin GM = 1 / |L|, the
//                       smallest over the crossovers;
//   delay margin        PM (rad) / wc, the smallest over the crossovers: the
//                       extra dead time that brings the loop to the limit
//                       (continuous in time; the sampled loop can only
//                       gain whole scans of delay);
//   Ms = max |1 / (1 + L)|, Mt = max |L / (1 + L)|.
// Whether the closed loop is stable comes from the Nyquist criterion on the
// unit circle: the open loop has no poles outside it, and m poles at z = 1
// (the reset, and the integrating process), passed on the outside; the
// closed loop has (m pi - 2 D) / (2 pi) poles outside, D the change of
// arg(1 + L) from w -> 0 to pi / T.
#pragma once

#include <complex>
#include <optional>
#include <vector>

#include "analysis/ajuste.h"
#include "analysis/reglas.h"

namespace talvek {

// The loop as the frequency response sees it: the process model and the
// controller's fields as the faceplate has them.
struct Lazo_Lineal {
    Modelo_Proceso Modelo;
    double Rango = 100;  // measurement range, units
    Algoritmo_Pid Algoritmo = Algoritmo_Pid::Posicional;
    double Banda_Proporcional = 100;  // percent
    double Tiempo_Reajuste = 1;       // minutes per repeat
    double Tiempo_Avance = 0;         // minutes
    double Ganancia_Derivada = 10;    // N
    bool Accion = false;              // true: direct
    double T = 0.2;                   // sample time, s
};

// The controller's u/y, the process's y/u and the open loop L, at z.
std::complex<double> Controlador_Z(const Lazo_Lineal& l, std::complex<double> z);
std::complex<double> Proceso_Z(const Lazo_Lineal& l, std::complex<double> z);
// L(exp(j w T)), w in rad/s.
std::complex<double> Lazo_Abierto(const Lazo_Lineal& l, double w);

struct Margenes {
    bool Estable = false;
    int Polos_Inestables = 0;             // closed-loop poles outside the unit circle
    std::optional<double> Ganancia;       // GM, ratio; none without a phase crossover
    std::optional<double> Fase;           // PM, degrees; none without a gain crossover
    std::optional<double> Retardo;        // delay margin, s (stable loops only)
    std::optional<double> Wc, W180;       // rad/s
    double Ms = 0, Mt = 0;                // infinite when the loop passes through -1
    double W_Ms = 0, W_Mt = 0;            // where they are reached, rad/s
};

Margenes Calcula_Margenes(const Lazo_Lineal& l);

// Ms of a tuning on a model: the one figure the tuning search needs as a
// ceiling. An unstable loop gives infinity.
double Ms_Sintonia(const Modelo_Proceso& m, double rango, Algoritmo_Pid a, double banda, double reajuste,
                   double avance, bool accion, double ganancia_derivada = 10, double T = 0.2);

// The margins of each row of a tuning table, as its fields would run.
std::vector<Margenes> Margenes_Tabla(const Modelo_Proceso& m, double rango, Algoritmo_Pid a,
                                     const std::vector<Fila_Sintonia>& tabla, double ganancia_derivada = 10,
                                     double T = 0.2);

// One point of a Bode or Nyquist plot.
struct Punto_Frecuencia {
    double W;                 // rad/s
    std::complex<double> L;
};

// n points log-spaced from w_min to w_max (at most pi / T).
std::vector<Punto_Frecuencia> Respuesta_Frecuencia(const Lazo_Lineal& l, double w_min, double w_max, int n);

}  // namespace talvek
