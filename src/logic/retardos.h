// SPDX-License-Identifier: GPL-3.0-or-later
// The delays dialog Form1 ("Retardos") of the heat-exchanger exercise: the
// dead times and lags of four of its Retardo elements, in seconds.
//
//   row  caption                  dead time  lag      element
//   0    "Válvula :"              Text1(0)   Text1(4) FV-1001 valve line (TV-2001's takes the same)
//   1    "Válvula-Medida :"       Text1(1)   Text1(5) steam line 1 (steam line 2 takes the same)
//   2    "Caudal-Medida :"        Text1(2)   Text1(6) flow line (refilled with its input on store)
//   3    "Temperatura-Medida :"   Text1(3)   Text1(7) temperature line
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "logic/cajas.h"
#include "model/estado.h"

namespace talvek {

inline constexpr int Filas_Retardos = 4;
inline constexpr int Cajas_Retardos = 8;

// The texts of Text1(0..7) as they stand.
using Textos_Retardos = std::array<std::string, Cajas_Retardos>;

// What the dialog shows when it opens (it is built anew for each opening).
struct Datos_Retardos {
    // Outside exercise 4 the row captions and the boxes stay hidden (design
    // captions, boxes holding "0"): only the headings and the buttons show.
    bool Filas_Visibles = false;
    std::array<std::string_view, Filas_Retardos> Rotulo{};  // Label1(0..3)
    std::array<Valor_Caja, Cajas_Retardos> Caja{};          // Text1(0..7)
};

// Load.
Datos_Retardos Carga_Retardos(const Estado_Programa& estado);

// Guarda_Valores, run by Enter in any box (the dialog stays open) and by
// "Aceptar" (the dialog closes afterwards, whatever the outcome). Returns
// the message to show (Mensaje_Debe_Ser_Numerico), empty when none.
//  1. Any box without a number, or a count that does not fit 16 bits
//     (above about 6553 s), refuses the whole store.
//  2. Outside exercise 4 nothing is stored.
//  3. Rows 0 to 3 take their counts (see Cuentas_De_Segundos); then the
//     twins copy theirs and the flow line is refilled with its own input
//     (Copia_Retardos), even when no count changed.
std::string_view Guarda_Valores_Retardos(Estado_Programa& estado, const Textos_Retardos& textos, char separador);

}  // namespace talvek
