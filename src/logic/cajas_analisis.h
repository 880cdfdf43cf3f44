// SPDX-License-Identifier: GPL-3.0-or-later
// The loop-analysis window's boxes: each read with the program's number
// rule (Lee_Numero in the user's conventions; a box without a number gets
// Mensaje_No_Numerico, or its comma variant) and then held to the box's own
// bounds, refused with the box's own message. The window shows the message
// and keeps what it had.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "model/numero.h"

namespace talvek {

struct Regla_Caja {
    double Minimo = std::numeric_limits<double>::lowest();
    double Maximo = std::numeric_limits<double>::max();
    bool Sin_Cero = false;   // 0 is refused
    bool Vacia = false;      // an empty box (blanks only) is taken: no value
    std::string_view Fuera;  // the message for a number the rule refuses
};

struct Lectura_Caja {
    std::optional<double> Valor;  // none when refused, or for an empty box the rule takes
    std::string Mensaje;          // empty when taken
    bool Aceptada() const { return Mensaje.empty(); }
};

Lectura_Caja Lee_Caja_Analisis(std::string_view texto, const Formato_Numero& f, const Regla_Caja& r);

// "Prueba escalón": the output's step, with sign (the output's range is
// checked against the output at the moment of the step).
inline constexpr Regla_Caja Regla_Escalon_Salida{.Sin_Cero = true, .Fuera = "El escalón no puede ser 0."};
// The closed-loop time constant of SIMC, Lambda and IMC, s.
inline constexpr Regla_Caja Regla_Tau_C{
    .Minimo = 0, .Sin_Cero = true, .Fuera = "La constante de tiempo τc debe ser mayor que 0."};
// "Sintonía automática": the set-point step, measurement units, within
// the measurement's range either way.
Regla_Caja Regla_Escalon_Consigna(double rango);
inline constexpr Regla_Caja Regla_Sobreimpulso{.Minimo = 0, .Maximo = 100,
                                               .Fuera = "El sobreimpulso máximo va de 0 a 100 %."};
inline constexpr Regla_Caja Regla_Peso_Carga{.Minimo = 0, .Maximo = 100, .Fuera = "El peso de la carga va de 0 a 100 %."};
inline constexpr Regla_Caja Regla_Recorrido{.Minimo = 0, .Maximo = 10000,
                                            .Fuera = "El recorrido máximo va de 0 a 10000 %."};
// The maximum sensitivity's ceiling: 1.1 (a loop that hardly acts) to 5
// (hardly a ceiling), or empty for none. Below 1.1 no useful tuning meets
// it; an Ms of 2 already means a gain margin of at least 2 and a phase
// margin of at least 29 degrees.
inline constexpr Regla_Caja Regla_Ms_Maxima{
    .Minimo = 1.1, .Maximo = 5, .Vacia = true, .Fuera = "La Ms máxima va de 1,1 a 5; déjela vacía para no ponerle tope."};
// "Prueba de relé": the relay's amplitude d, percent of output, either
// side of the output.
inline constexpr Regla_Caja Regla_Amplitud_Rele{
    .Minimo = 0, .Maximo = 50, .Sin_Cero = true, .Fuera = "La amplitud del relé va de más de 0 a 50 %."};

}  // namespace talvek
