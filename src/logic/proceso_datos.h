// SPDX-License-Identifier: GPL-3.0-or-later
// The process data dialog f_Proceso ("Datos de Proceso") of the level and
// cascade exercises: tank, inlet valve and bypass, pressures, pump capacity,
// transmitter ranges, valve characteristic and two delay elements. The
// inlet-valve data, the pressures, the characteristic and the valve delay
// exist once per exercise; the open exercise's catalogue line names its
// set (Valvula_Datos).
//
// Boxes Text1(0..19), by index:
//   0 Diametro  1 Altura_Util  2 Alarma_Alto  3 Alarma_Bajo
//   4 valve Cv (Cv_Valvula | Cv_FV1001)  5 Cv_Bypass
//   6 upstream pressure  10 downstream pressure  11 Rango_FT1001
//   7 Q_Max_Bomba  8 largest valve flow (computed, read-only)  9 Rango_FT1002
//   19 / 15 dead time / lag of Retardo_Entrada
//   18 / 14 dead time / lag of the valve line (Retardo_Valvula | Retardo_FV1001)
//   12, 13, 16, 17 hidden, holding "0"
// Combo1: "LIN" (index 0, false) or "ISO" (index 1, true).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "logic/cajas.h"
#include "model/estado.h"

namespace talvek {

inline constexpr int Cajas_Proceso = 20;
inline constexpr int Caja_Q_Maxima_Valvula = 8;
inline constexpr int Pestana_Entrada = 1;
inline constexpr int Pestana_Salida = 2;

// The texts of Text1(0..19) as they stand, hidden and read-only boxes
// included.
using Textos_Proceso = std::array<std::string, Cajas_Proceso>;

// What the dialog shows when it opens (it is built anew for each opening).
struct Datos_Proceso {
    // The box's number; nullopt: the box keeps its design text (the boxes
    // of the per-exercise set when the exercise is neither 1 nor 2).
    std::array<std::optional<Valor_Caja>, Cajas_Proceso> Caja;
    // Combo1: true "ISO", false "LIN"; nullopt: nothing selected.
    std::optional<bool> Iso;
    // Row captions Label1(27) and Label1(26); empty: design caption.
    std::string_view Rotulo_Entrada;
    std::string_view Rotulo_Valvula;
    int Pestana = Pestana_Entrada;  // the current tab
};

// Load.
Datos_Proceso Carga_Datos_Proceso(const Estado_Programa& estado);

// Click of Combo1: applied at once, in exercise 1 or 2; "Cancelar" does not
// undo it.
void Elige_Caracteristica(Estado_Programa& estado, bool iso);

// Click of SSTab1: entering tab 2 ("Salida") gives Text1(8) its new number,
// the largest flow of the inlet valve from the texts now in Text1(4), (6)
// and (10): Cv sqrt(P1 - P2) / 1.16 as "0.00" when P1 and P2 are numbers
// above 0 with P1 above P2 (and Cv a number), else 0. Other tabs: nullopt.
// Nothing is stored.
std::optional<Valor_Caja> Cambia_Pestana_Proceso(int pestana, const Textos_Proceso& textos, char separador);

// Guarda_Valores, run by Enter in any box (the dialog stays open) and by
// "Aceptar" (the dialog closes afterwards, whatever the outcome). Returns
// the message to show (Mensaje_Debe_Ser_Numerico), empty when none.
//  1. Any box without a number, or a delay whose sample count does not fit
//     16 bits (above about 6553 s), refuses the whole store.
//  2. In an exercise other than 1 or 2 nothing is stored.
//  3. Otherwise, in this order: Diametro, Altura_Util, Alarma_Alto,
//     Alarma_Bajo, the valve Cv, Cv_Bypass, the two pressures, Rango_FT1001,
//     the characteristic (`iso`: "ISO" selected), Q_Max_Bomba, Rango_FT1002,
//     each held within +-Tope_Nombre (no other limit); then the counts of
//     Retardo_Entrada and of the valve line (see Cuentas_De_Segundos).
std::string_view Guarda_Valores_Proceso(Estado_Programa& estado, const Textos_Proceso& textos, bool iso,
                                        char separador);

}  // namespace talvek
