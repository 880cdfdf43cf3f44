// SPDX-License-Identifier: GPL-3.0-or-later
// Plant quantities of the two heat exchangers, part of the program-wide
// state. Temperatures in °C, flows in m3/h, openings in percent.
#pragma once

#include "core/elementos.h"

namespace talvek {

struct Planta_Intercambiador {
    double FT1002 = 0;  // process flow through both exchangers
    double Rango_FT1002 = 0;
    double TT1002 = 0;  // inlet temperature
    double TT1001 = 0;  // outlet of exchanger 1 (feedback + feedforward)
    double Rango_TT1001 = 0;
    double TT2001 = 0;  // outlet of exchanger 2 (feedback only)
    double Rango_TT2001 = 0;
    double Capacidad_FV1001 = 0;  // steam flow at 100 % opening
    double Capacidad_TV2001 = 0;
    double FT1001 = 0;  // steam flow of exchanger 1 as transmitted
    double Rango_FT1001 = 0;
    double Coeficiente_A = 0;  // exchanger coefficients a, b, c
    double Coeficiente_B = 0;
    double Coeficiente_C = 0;
    double Factor_Feedforward = 0;    // the multiplier "X"
    double Consigna_Feedforward = 0;  // multiplier output: FIC-1001's remote set point
    double Apertura_FV1001 = 0;
    double Apertura_TV2001 = 0;
    double Caudal_Vapor_1 = 0;  // steam flow of exchanger 1, uncut
    double Caudal_Vapor_2 = 0;  // steam flow of exchanger 2

    Llag Llag_Caudal;  // lead-lag "LLag" on the process flow

    Retardo Linea_FV1001;       // FIC-1001 output -> FV-1001 opening
    Retardo Linea_TV2001;       // TIC-2001 output -> TV-2001 opening
    Retardo Linea_Vapor_1;      // steam flow 1 -> steam reaching exchanger 1
    Retardo Linea_Vapor_2;      // steam flow 2 -> steam reaching exchanger 2
    Retardo Linea_Caudal;       // FT1002 -> process flow seen by both exchangers
    Retardo Linea_Temperatura;  // TT1002 -> inlet temperature seen by both
};

}  // namespace talvek
