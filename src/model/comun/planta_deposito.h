// SPDX-License-Identifier: GPL-3.0-or-later
// Plant quantities of tank D-1001, shared by the level and cascade exercises.
#pragma once

#include "core/elementos.h"

namespace talvek {

struct Planta_Nivel {
    double Diametro = 0;      // m
    double Altura_Util = 0;   // m
    double Nivel = 0;         // m, integrated state
    double LT1001 = 0;        // %, measured level with noise
    double Rango_LT1001 = 0;  // %
    double Ruido_LT1001 = 0;  // % of range
    double Alarma_Alto = 0;   // %
    double Alarma_Bajo = 0;   // %
    bool Alarma_Nivel_Alto = false;
    bool Alarma_Nivel_Bajo = false;
    double Cv_Valvula = 0;
    bool Caracteristica_Iso = false;  // false "LIN", true "ISO"
    double Cv_Bypass = 0;
    double Apertura_Bypass = 0;  // %
    double Presion_1 = 0;        // bar, upstream
    double Presion_2 = 0;        // bar, downstream
    double Apertura_Valvula = 0; // %, after the actuator
    double Caudal_Valvula = 0;   // m3/h
    double Caudal_Bypass = 0;    // m3/h
    double Caudal_Entrada = 0;   // m3/h
    double FT1001 = 0;           // m3/h
    double Rango_FT1001 = 0;     // m3/h
    bool Bomba_Marcha = false;
    double Velocidad_Bomba = 0;  // %
    double Q_Max_Bomba = 0;      // m3/h at 100 % speed
    bool Bomba_Aspirando = false;  // delivery state of the low-level cut-out
    double Caudal_Salida = 0;    // m3/h
    double FT1002 = 0;           // m3/h
    double Rango_FT1002 = 0;     // m3/h

    Retardo Retardo_Valvula;  // LIC-1001 output -> valve opening
    Retardo Retardo_Entrada;  // inflow -> inflow reaching the tank
    Retardo Retardo_Salida;   // pump demand -> outlet flow
};

}  // namespace talvek
