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

template <class V>
void Campos(V& v, Planta_Intercambiador& p) {
    v.Campo("FT1002", p.FT1002, Nombrado);
    v.Campo("Rango_FT1002", p.Rango_FT1002, Nombrado);
    v.Campo("TT1002", p.TT1002, Nombrado);
    v.Campo("TT1001", p.TT1001);
    v.Campo("Rango_TT1001", p.Rango_TT1001, Nombrado);
    v.Campo("TT2001", p.TT2001);
    v.Campo("Rango_TT2001", p.Rango_TT2001, Nombrado);
    v.Campo("Capacidad_FV1001", p.Capacidad_FV1001, Nombrado);
    v.Campo("Capacidad_TV2001", p.Capacidad_TV2001, Nombrado);
    v.Campo("FT1001", p.FT1001);
    v.Campo("Rango_FT1001", p.Rango_FT1001, Nombrado);
    v.Campo("Coeficiente_A", p.Coeficiente_A, Nombrado);
    v.Campo("Coeficiente_B", p.Coeficiente_B, Nombrado);
    v.Campo("Coeficiente_C", p.Coeficiente_C, Nombrado);
    v.Campo("Factor_Feedforward", p.Factor_Feedforward, Nombrado);
    v.Campo("Consigna_Feedforward", p.Consigna_Feedforward);
    v.Campo("Apertura_FV1001", p.Apertura_FV1001);
    v.Campo("Apertura_TV2001", p.Apertura_TV2001);
    v.Campo("Caudal_Vapor_1", p.Caudal_Vapor_1);
    v.Campo("Caudal_Vapor_2", p.Caudal_Vapor_2);
    v.Objeto("Llag_Caudal", [&] { Campos(v, p.Llag_Caudal); });
    v.Objeto("Linea_FV1001", [&] { Campos(v, p.Linea_FV1001); });
    v.Objeto("Linea_TV2001", [&] { Campos(v, p.Linea_TV2001); });
    v.Objeto("Linea_Vapor_1", [&] { Campos(v, p.Linea_Vapor_1); });
    v.Objeto("Linea_Vapor_2", [&] { Campos(v, p.Linea_Vapor_2); });
    v.Objeto("Linea_Caudal", [&] { Campos(v, p.Linea_Caudal); });
    v.Objeto("Linea_Temperatura", [&] { Campos(v, p.Linea_Temperatura); });
}

}  // namespace talvek
