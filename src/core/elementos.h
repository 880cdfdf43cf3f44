// SPDX-License-Identifier: GPL-3.0-or-later
// Dynamic elements stepped once per 0.2 s sample: a dead time followed by a
// first-order lag (Retardo), a lead-lag (Llag) and a value with its upper
// limit (Valor_Limitado). Plain records; the routines act on the record.
#pragma once

#include <array>
#include <cstdint>

#include "core/controlador.h"

namespace talvek {

// Dead time then first-order lag.
//
//   dead time: the input written at step k reaches the head of the line at
//              step k + n - 1 (n = Muestras_Retardo, 1..299; n = 1: none);
//   lag:       y[k] = y[k-1] + (head[k] - y[k-1]) / L   (L = Muestras_Lag).
//
// A dead time of D seconds is n = 5 D + 1; a lag of T seconds is L = 5 T.
//
// The line behaves exactly like a 301-slot array shifted down by one slot per
// step (slot n takes the input, then slot i takes slot i + 1 for i = 0..n),
// but slots 0..n are kept as a ring so a step costs the same for any n. Use
// Linea() to read a slot as the shifted array would hold it.
struct Retardo {
    double Entrada = 0;         // written by the owner before each step
    double Salida_Retardo = 0;  // after dead time and lag, full precision
    std::array<double, 301> Linea_Fisica{};
    std::int16_t Muestras_Retardo = 1;
    std::int16_t Muestras_Lag = 1;

    // Slot i (0..300) of the line.
    double Linea(int i) const;

    // Ring bookkeeping: slots 0..Ventana of the line live in Linea_Fisica
    // rotated by Inicio; slots above Ventana sit at their own index.
    std::int16_t Inicio = 0;
    std::int16_t Ventana = 0;

    // The last output rounded and its rounding (Avanza_Retardo), so that a
    // line at rest does not round the same number again every step. Not
    // state: any pair of a value and its rounding is right.
    double Memo_Salida = 0;
    double Memo_Redondeo = 0;
};

// Empties the element: slots 0..n and the output to 0. Entrada is kept.
void Inicia_Retardo(Retardo& r);
// Gives the element its two counts, then empties it as above.
void Inicia_Retardo(Retardo& r, std::int16_t muestras_retardo, std::int16_t muestras_lag);

// One step. Returns Salida_Retardo rounded to three decimals (see
// Redondea_Milesimas); the element keeps full precision. A non-finite
// Entrada enters the line as the last output instead, and a step that would
// make the output non-finite keeps the last one.
double Avanza_Retardo(Retardo& r);

// Steady state at v: slots 0..n-1 and the output to v.
void Llena_Retardo(Retardo& r, double v);
// Gives the element its two counts, then fills it at v as above.
void Llena_Retardo(Retardo& r, std::int16_t muestras_retardo, std::int16_t muestras_lag, double v);

// x rounded to the nearest multiple of 0.001, judged on the exact binary
// value of x, the way a correctly rounding "0.000" text pattern does. A value
// lying exactly halfway (such as 0.0625) rounds away from zero. The result
// is the double nearest that decimal, as reading the text back would give.
// Values too large to carry a third decimal come back unchanged.
double Redondea_Milesimas(double x);

// m / 100, with a zero given back as it is (a zero over 100 is that same
// zero, sign included): a closed valve or a still value spares the division.
inline double Centesimas(double m) { return m == 0 ? m : m / 100; }

// Lead-lag: a change of the input moves the output at once by T1/T2 times
// the change; with the input steady the output approaches it with time
// constant T2 seconds: y += (x - y) / (5 T2). Output kept in 0..Maximo.
struct Llag {
    double Entrada = 0;
    double Entrada_Anterior = 0;
    double Salida_Llag = 0;
    double T1 = 1;  // seconds, at least 1
    double T2 = 1;  // seconds, at least 1
    double Maximo = 0;
};

// A non-finite input, or a step that would give a non-finite output, leaves
// the output where it was (and the input is not taken as the previous one).
double Avanza_Llag(Llag& l);

// The fields of the two records (see Campos in core/controlador.h).
template <class V>
void Campos(V& v, Retardo& r) {
    v.Campo("Entrada", r.Entrada);
    v.Campo("Salida_Retardo", r.Salida_Retardo);
    v.Campo("Muestras_Retardo", r.Muestras_Retardo);
    v.Campo("Muestras_Lag", r.Muestras_Lag);
    // The ring's window and start index the line as the step left it.
    v.Campo("Ventana", r.Ventana, std::int16_t{0}, std::int16_t{299});
    v.Campo("Inicio", r.Inicio, std::int16_t{0}, r.Ventana);
    v.Campo("Linea_Fisica", r.Linea_Fisica);
}

template <class V>
void Campos(V& v, Llag& l) {
    v.Campo("Entrada", l.Entrada);
    v.Campo("Entrada_Anterior", l.Entrada_Anterior);
    v.Campo("Salida_Llag", l.Salida_Llag);
    v.Campo("T1", l.T1, Nombrado);
    v.Campo("T2", l.T2, Nombrado);
    v.Campo("Maximo", l.Maximo);
}

struct Valor_Limitado {
    double Valor = 0;
    double Maximo = 0;
};

// Cuts Valor in place to 0..Maximo and returns it. A NaN Valor becomes 0.
double Limita_Rango(Valor_Limitado& v);
// x cut to at most Maximo; no lower limit, the pair is not changed.
double Limita_Maximo(const Valor_Limitado& v, double x);

// How many times a guard of the core stopped a non-finite value (NaN, or
// infinity where no limit applies) from passing on: the element held its
// last finite value, a limiter gave its lower or middle value. The count
// only moves when something upstream is wrong, so tests check it stays put.
std::uint64_t No_Finitos_Detenidos();
// Counts one such stop.
void Cuenta_No_Finito();

}  // namespace talvek
