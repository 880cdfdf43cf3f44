// SPDX-License-Identifier: GPL-3.0-or-later
// Hot spots of the cascade diagram (620 x 325 pixels), bounds inclusive,
// and the hover frames drawn on them. The six spots do not overlap; the
// LIC-1001 spot reaches x = 320 along the signal line to FIC-1001, while
// its frame stays on the bubble.
#pragma once

#include <array>
#include <optional>

#include "logic/pantalla.h"

namespace talvek::cascada {

enum class Zona : int { LIC = 0, FIC = 1, Bypass = 2, Bomba = 3, FT1001 = 4, Nivel = 5 };
inline constexpr int Num_Zonas = 6;

inline constexpr std::array<Zona_Pixeles, Num_Zonas> Zonas{{
    {165, 320, 15, 70},   // LIC-1001 bubble and its signal line
    {405, 460, 21, 73},   // FIC-1001 bubble
    {300, 352, 147, 190}, // bypass valve
    {354, 418, 237, 295}, // pump P-1001
    {400, 465, 80, 141},  // FT-1001
    {56, 81, 104, 261},   // level gauge
}};

struct Marco {
    int X, Y, Ancho, Alto;
};
// Frames by Zona.
inline constexpr std::array<Marco, Num_Zonas> Marcos{{
    {165, 15, 55, 52}, {405, 21, 56, 53}, {300, 147, 53, 44}, {354, 237, 65, 59}, {400, 80, 66, 62}, {56, 104, 26, 158}}};
// The level gauge inside its frame.
inline constexpr Marco Barra_Nivel{65, 110, 9, 144};

// The spot under (x, y), if any: the frame it shows and what a button
// released there opens.
constexpr std::optional<Zona> Zona_En(int x, int y) {
    for (int i = 0; i < Num_Zonas; ++i)
        if (Zonas[static_cast<std::size_t>(i)].Contiene(x, y)) return static_cast<Zona>(i);
    return std::nullopt;
}

}  // namespace talvek::cascada
