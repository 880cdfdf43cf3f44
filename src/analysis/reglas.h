// SPDX-License-Identifier: GPL-3.0-or-later
// Tuning rules from a fitted model, and their conversion to a controller's
// fields.
//
// Every rule works on the normalised model: the gain made dimensionless
// through the transmitter range and the 0..100 % output,
//   Kn = |K| 100 / Rango  (first order)   Kvn = |Kv| 100 / Rango  (1/s),
// and gives an ideal (non-interacting, ISA) PID: Kc dimensionless, Ti and Td
// in seconds. A dead time below half a scan acts as half a scan (the
// sampling adds that much). Rules (tau_c: the closed-loop time constant or
// lambda the trainee picks; 0 or less gives tau_c = theta):
//
// First order (Kn, tau, theta):
//   SIMC PI:   Kc = tau / (Kn (tau_c + theta)),  Ti = min(tau, 4 (tau_c + theta))
//   Lambda PI: Kc = tau / (Kn (tau_c + theta)),  Ti = tau
//   IMC PID:   Kc = (2 tau + theta) / (Kn (2 tau_c + theta)), Ti = tau + theta / 2,
//              Td = tau theta / (2 tau + theta)
//   Ziegler-Nichols (reaction curve), a = Kn theta / tau:
//              PI  Kc = 0.9 / a, Ti = 3.33 theta;  PID Kc = 1.2 / a, Ti = 2 theta, Td = theta / 2
//   Cohen-Coon, r = theta / tau:
//              PI  Kc = (0.9 + r / 12) / (Kn r), Ti = theta (30 + 3 r) / (9 + 20 r)
//              PID Kc = (4/3 + r / 4) / (Kn r), Ti = theta (32 + 6 r) / (13 + 8 r), Td = 4 theta / (11 + 2 r)
//   AMIGO:     PI  Kc = 0.15 / Kn + (0.35 - theta tau / (theta + tau)^2) tau / (Kn theta),
//                  Ti = 0.35 theta + 13 theta tau^2 / (tau^2 + 12 theta tau + 7 theta^2)
//              PID Kc = (0.2 + 0.45 tau / theta) / Kn, Ti = theta (0.4 theta + 0.8 tau) / (theta + 0.1 tau),
//                  Td = 0.5 theta tau / (0.3 theta + tau)
// Integrating (Kvn, theta):
//   SIMC PI:   Kc = 1 / (Kvn (tau_c + theta)),  Ti = 4 (tau_c + theta)
//   Lambda PI: Kc = (2 tau_c + theta) / (Kvn (tau_c + theta)^2),  Ti = 2 tau_c + theta
//   Ziegler-Nichols (reaction curve), a = Kvn theta: as above
//   AMIGO:     PI  Kc = 0.35 / (Kvn theta), Ti = 13.4 theta
//              PID Kc = 0.45 / (Kvn theta), Ti = 8 theta, Td = theta / 2
//
// Conversion to the fields (Convierte). Undoing each step routine's
// structure (derivative filter left out, y the measurement, e = r - y):
//   Pid_Incremental   u = Kc [e + e/(Ti s) - Td s y]                  (ideal)
//   Pid_Interactivo   u = Kc [e + e/(Ti s) - Td s y - (Td/Ti) y]      (series)
//   Pid_Posicional    u = Kc [e + e/(Ti s) - Td s y - 2 (Td/Ti) y]
// (the derivative share Dc in its reset feedback adds its integral once
// more), so on the measurement the last two act as an ideal PID of gain
// Kc (1 + f Td/Ti), reset Ti + f Td and rate Td Ti / (Ti + f Td), f = 1, 2:
//  - Pid_Posicional works on the error in percent of the range: the ideal
//    (Kc, Ti, Td) becomes Kc' = Kc (1 + s) / 2, Ti' = Ti (1 + s) / 2,
//    Td' = Ti (1 - s) / 4 with s = sqrt(1 - 8 Td / Ti); with Ti < 8 Td there
//    is no equivalent and Td is cut to Ti / 8 first (noted);
//    Banda_Proporcional = 100 / Kc';
//  - Pid_Interactivo (the series form): Kc' = Kc (1 + s) / 2,
//    Ti' = Ti (1 + s) / 2, Td' = Ti (1 - s) / 2 with s = sqrt(1 - 4 Td / Ti);
//    with Ti < 4 Td there is no series equivalent and Td is cut to Ti / 4
//    first (noted); Banda_Proporcional = 100 / Kc';
//  - Pid_Incremental works on the error in measurement units:
//    Banda_Proporcional = Rango / Kc;
//  - Tiempo_Reajuste = Ti / 60 and Tiempo_Avance = Td / 60 (minutes);
//  - a positive process gain needs reverse action (Accion false), a
//    negative one direct action;
//  - each field is cut to its faceplate limits (Limites_*), with a note.
// The set point enters the two positional forms with the gain Kc' only, a
// set-point weight below 1 where the rule's ideal PID has 1.
#pragma once

#include <string>
#include <vector>

#include "analysis/ajuste.h"

namespace talvek {

enum class Algoritmo_Pid { Posicional, Interactivo, Incremental };

// Which form the algorithm's step routine has, for the trainee (Spanish,
// one sentence): the rows of the table are converted to it.
const char* Forma_Algoritmo(Algoritmo_Pid a);

// Ideal PID: dimensionless gain, times in seconds (Td 0 for a PI).
struct Pid_Ideal {
    double Kc = 0, Ti = 0, Td = 0;
};

struct Regla_Sintonia {
    std::string Regla;  // "SIMC", "Lambda", "IMC", "Ziegler-Nichols", "Cohen-Coon", "AMIGO"
    std::string Tipo;   // "PI" or "PID"
    Pid_Ideal Ideal;
};

// The rules that apply to the model, in the order listed above.
std::vector<Regla_Sintonia> Reglas_Sintonia(const Modelo_Proceso& m, double rango, double tau_c, double T = 0.2);

struct Campos_Sintonia {
    double Banda_Proporcional = 0;  // percent
    double Tiempo_Reajuste = 0;     // minutes
    double Tiempo_Avance = 0;       // minutes
    bool Accion = false;            // true: direct
    std::string Nota;               // what was cut or changed, in Spanish; empty if nothing
};

Campos_Sintonia Convierte(const Pid_Ideal& p, Algoritmo_Pid a, double rango, bool ganancia_positiva);

struct Fila_Sintonia {
    Regla_Sintonia Regla;
    Campos_Sintonia Campos;
};

// The rules of the model, each converted for the algorithm.
std::vector<Fila_Sintonia> Tabla_Sintonia(const Modelo_Proceso& m, double rango, Algoritmo_Pid a, double tau_c,
                                          double T = 0.2);

}  // namespace talvek
