// SPDX-License-Identifier: GPL-3.0-or-later
// Plant quantities of the batch reactor, part of the program-wide state,
// with the state of its batch sequence.
#pragma once

#include <cstdint>

#include "core/elementos.h"

namespace talvek {

struct Planta_Reactor {
    double TT1001 = 0;           // reactor temperature T, degC
    double Rango_TT1001 = 0;     // degC
    double Contenido_Calor = 0;  // heat content U, the temperature line's input, degC
    double Calor_Reaccion = 0;   // reaction heat Q
    double Nivel_Reactor = 0;    // level L, %

    double Temperatura_Vapor = 0;      // degC
    double Temperatura_Agua = 0;       // degC
    double Coeficiente_Vapor = 0;      // steam exchange coefficient
    double Coeficiente_Agua = 0;       // water exchange coefficient
    double Coeficiente_Perdidas = 0;   // heat loss = coefficient x T
    double Capacidad_TICV_A = 0;       // steam flow at 100 % opening
    double Capacidad_TICV_B = 0;       // water flow at 100 % opening
    double Apertura_TICV_A = 0;        // %, steam valve (upper half of the output)
    double Apertura_TICV_B = 0;        // %, water valve (lower half of the output)
    double Caudal_Vapor = 0;
    double Caudal_Agua = 0;

    std::int16_t Tiempo_Reaccion = 0;  // 200 ms samples
    double Factor_Reaccion_I = 0;      // reaction heat reached while heating
    double Factor_Reaccion_II = 0;     // reaction heat reached with the catalyst

    // Valves and agitator: true open (or running). Their lamps show them.
    bool Valvula_Producto_Final = false;
    bool Bloqueo_Agua = false;
    bool Valvula_Producto_Inicial = false;
    bool Bloqueo_Vapor = false;
    bool Valvula_Reactivo = false;
    bool Valvula_Catalizador = false;
    bool Agitador = false;

    // Batch sequence.
    std::int16_t Paso_Actual = 0;         // 0 stopped, 1..11
    std::int16_t Contador_Paso = 0;       // C: ticks or progress units, steps 2 to 5
    std::int16_t Contador_Condicion = 0;  // K: consecutive ticks a temperature condition held, steps 6 to 8

    Retardo Linea_Vapor;        // TICV-1001 A flow -> steam flow
    Retardo Linea_Agua;         // TICV-1001 B flow -> water flow
    Retardo Linea_Calor;        // net heat of one sample -> delayed heat
    Retardo Linea_Temperatura;  // heat content U -> T
};

template <class V>
void Campos(V& v, Planta_Reactor& p) {
    v.Campo("TT1001", p.TT1001);
    v.Campo("Rango_TT1001", p.Rango_TT1001, Nombrado);
    v.Campo("Contenido_Calor", p.Contenido_Calor);
    v.Campo("Calor_Reaccion", p.Calor_Reaccion);
    v.Campo("Nivel_Reactor", p.Nivel_Reactor, Nombrado);
    v.Campo("Temperatura_Vapor", p.Temperatura_Vapor, Nombrado);
    v.Campo("Temperatura_Agua", p.Temperatura_Agua, Nombrado);
    v.Campo("Coeficiente_Vapor", p.Coeficiente_Vapor, Nombrado);
    v.Campo("Coeficiente_Agua", p.Coeficiente_Agua, Nombrado);
    v.Campo("Coeficiente_Perdidas", p.Coeficiente_Perdidas, Nombrado);
    v.Campo("Capacidad_TICV_A", p.Capacidad_TICV_A, Nombrado);
    v.Campo("Capacidad_TICV_B", p.Capacidad_TICV_B, Nombrado);
    v.Campo("Apertura_TICV_A", p.Apertura_TICV_A);
    v.Campo("Apertura_TICV_B", p.Apertura_TICV_B);
    v.Campo("Caudal_Vapor", p.Caudal_Vapor);
    v.Campo("Caudal_Agua", p.Caudal_Agua);
    v.Campo("Tiempo_Reaccion", p.Tiempo_Reaccion);
    v.Campo("Factor_Reaccion_I", p.Factor_Reaccion_I, Nombrado);
    v.Campo("Factor_Reaccion_II", p.Factor_Reaccion_II, Nombrado);
    v.Campo("Valvula_Producto_Final", p.Valvula_Producto_Final);
    v.Campo("Bloqueo_Agua", p.Bloqueo_Agua);
    v.Campo("Valvula_Producto_Inicial", p.Valvula_Producto_Inicial);
    v.Campo("Bloqueo_Vapor", p.Bloqueo_Vapor);
    v.Campo("Valvula_Reactivo", p.Valvula_Reactivo);
    v.Campo("Valvula_Catalizador", p.Valvula_Catalizador);
    v.Campo("Agitador", p.Agitador);
    v.Campo("Paso_Actual", p.Paso_Actual, std::int16_t{0}, std::int16_t{11});
    v.Campo("Contador_Paso", p.Contador_Paso);
    v.Campo("Contador_Condicion", p.Contador_Condicion);
    v.Objeto("Linea_Vapor", [&] { Campos(v, p.Linea_Vapor); });
    v.Objeto("Linea_Agua", [&] { Campos(v, p.Linea_Agua); });
    v.Objeto("Linea_Calor", [&] { Campos(v, p.Linea_Calor); });
    v.Objeto("Linea_Temperatura", [&] { Campos(v, p.Linea_Temperatura); });
}

// What the reactor-parameters dialog accepts; the dialog brings a typed
// value to these limits before it stores it.
namespace Limites_Reactor {
inline constexpr double Tiempo_Reaccion_Min_s = 150;
inline constexpr double Tiempo_Reaccion_Max_s = 5000;
inline constexpr double Tiempo_Muerto_Min_s = 0;   // heat line dead time
inline constexpr double Tiempo_Muerto_Max_s = 20;
inline constexpr double Retardo_Min_s = 1;         // heat line lag; under 1 s it becomes 0.2 s
inline constexpr double Retardo_Bajo_s = 0.2;
inline constexpr double Retardo_Max_s = 20;
inline constexpr double Temperatura_Vapor_Min = 200;
inline constexpr double Temperatura_Vapor_Max = 300;
inline constexpr double Temperatura_Agua_Min = 1;
inline constexpr double Temperatura_Agua_Max = 40;
inline constexpr double Factor_I_Min = 700;
inline constexpr double Factor_I_Max = 2500;
inline constexpr double Factor_II_Min = 900;
inline constexpr double Factor_II_Max = 3500;
}  // namespace Limites_Reactor

}  // namespace talvek
