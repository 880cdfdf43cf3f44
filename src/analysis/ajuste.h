// SPDX-License-Identifier: GPL-3.0-or-later
// The step test's fit: a recorded open-loop output step, fitted to a
// first-order-plus-dead-time model and to an integrating-plus-dead-time
// model; the better one is chosen.
//
// Sample i of the measurement is taken at the end of scan i. The output
// moves before scan Indice_Escalon, so sample i >= Indice_Escalon lies
// t_i = (i - Indice_Escalon + 1) T seconds after the step. The samples before
// it give the pre-step trend: a straight line a + b t fitted by least
// squares (a constant when there are fewer than 10), extrapolated and
// subtracted, so a process that was not quite at rest is fitted on its
// deviation y_d from that trend. With du the output step (percent):
//
//   first order:  y_d(t) = K du (1 - exp(-(t - theta) / tau))   for t > theta
//   integrating:  y_d(t) = Kv du (t - theta)                     for t > theta
//   (both 0 before theta)
//
// K in measurement units per percent of output, Kv in units per second per
// percent, tau and theta in seconds. The start is the classic two-point
// estimate (the times t28 and t63 at which the smoothed deviation reaches
// 28.3 % and 63.2 % of its final value: tau = 1.5 (t63 - t28), theta =
// t63 - tau) and, for the integrating model, the line through the second
// half of the response. NLopt's BOBYQA then minimises the sum of squared
// residuals over the samples after the step.
//
// The integrating model is chosen when its residual is within 2 % of the
// first-order one, or when the first-order time constant comes out longer
// than five times the record (a ramp cannot tell the two apart). Quality:
// R2 = 1 - SSE / SST and the residual's RMS, over the samples after the
// step.
//
// Refusals, returned as a Problema and no model:
//  - the output step would leave 0..100 %, or is 0;
//  - fewer than 20 samples after the step ("stopped too early");
//  - the measurement touched the range's limits (0 or Rango, within
//    0.1 % of the range) after the step;
//  - the deviation never left the noise: the largest smoothed deviation is
//    below four times the noise (the RMS of the pre-step samples about
//    their line) or below 1e-6 of the range;
//  - the first-order model was chosen but the record ends before
//    theta + 2 tau (86 % of the response), or the integrating model was
//    chosen with fewer than 20 samples after theta.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "model/plataforma.h"

namespace talvek {

enum class Tipo_Modelo { Primer_Orden, Integrador };

struct Modelo_Proceso {
    Tipo_Modelo Tipo = Tipo_Modelo::Primer_Orden;
    double Ganancia = 0;          // K (units/%) or Kv (units/s/%)
    double Constante_Tiempo = 0;  // tau, s (first order only)
    double Tiempo_Muerto = 0;     // theta, s
    double R2 = 0;
    double Residuo = 0;           // RMS of the residuals, units
};

struct Datos_Escalon {
    double T = 0.2;
    std::vector<double> Medida;
    std::size_t Indice_Escalon = 0;
    double Salida_Antes = 0, Salida_Despues = 0;  // percent
    double Rango = 100;                           // measurement range 0..Rango
};

struct Resultado_Ajuste {
    std::optional<Modelo_Proceso> Modelo;  // the chosen one
    std::optional<Modelo_Proceso> Primer_Orden, Integrador;
    double Tendencia = 0;  // pre-step slope, units/s
    double Ruido = 0;      // RMS about the pre-step line, units
    Problema Rechazo;      // set when there is no model
};

Resultado_Ajuste Ajusta_Escalon(const Datos_Escalon& d);

// The model's deviation from the pre-step trend t seconds after a step du.
double Respuesta_Modelo(const Modelo_Proceso& m, double t, double du);

}  // namespace talvek
