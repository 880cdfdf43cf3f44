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

template <class V>
void Campos(V& v, Planta_Nivel& p) {
    v.Campo("Diametro", p.Diametro, Nombrado);
    v.Campo("Altura_Util", p.Altura_Util, Nombrado);
    v.Campo("Nivel", p.Nivel, Nombrado);
    v.Campo("LT1001", p.LT1001);
    v.Campo("Rango_LT1001", p.Rango_LT1001, Nombrado);
    v.Campo("Ruido_LT1001", p.Ruido_LT1001, Nombrado);
    v.Campo("Alarma_Alto", p.Alarma_Alto, Nombrado);
    v.Campo("Alarma_Bajo", p.Alarma_Bajo, Nombrado);
    v.Campo("Alarma_Nivel_Alto", p.Alarma_Nivel_Alto);
    v.Campo("Alarma_Nivel_Bajo", p.Alarma_Nivel_Bajo);
    v.Campo("Cv_Valvula", p.Cv_Valvula, Nombrado);
    v.Campo("Caracteristica_Iso", p.Caracteristica_Iso);
    v.Campo("Cv_Bypass", p.Cv_Bypass, Nombrado);
    v.Campo("Apertura_Bypass", p.Apertura_Bypass, Nombrado);
    v.Campo("Presion_1", p.Presion_1, Nombrado);
    v.Campo("Presion_2", p.Presion_2, Nombrado);
    v.Campo("Apertura_Valvula", p.Apertura_Valvula);
    v.Campo("Caudal_Valvula", p.Caudal_Valvula);
    v.Campo("Caudal_Bypass", p.Caudal_Bypass);
    v.Campo("Caudal_Entrada", p.Caudal_Entrada);
    v.Campo("FT1001", p.FT1001);
    v.Campo("Rango_FT1001", p.Rango_FT1001, Nombrado);
    v.Campo("Bomba_Marcha", p.Bomba_Marcha);
    v.Campo("Velocidad_Bomba", p.Velocidad_Bomba, Nombrado);
    v.Campo("Q_Max_Bomba", p.Q_Max_Bomba, Nombrado);
    v.Campo("Bomba_Aspirando", p.Bomba_Aspirando);
    v.Campo("Caudal_Salida", p.Caudal_Salida);
    v.Campo("FT1002", p.FT1002);
    v.Campo("Rango_FT1002", p.Rango_FT1002, Nombrado);
    v.Objeto("Retardo_Valvula", [&] { Campos(v, p.Retardo_Valvula); });
    v.Objeto("Retardo_Entrada", [&] { Campos(v, p.Retardo_Entrada); });
    v.Objeto("Retardo_Salida", [&] { Campos(v, p.Retardo_Salida); });
}

}  // namespace talvek
