// SPDX-License-Identifier: GPL-3.0-or-later
// Hot spots of the level diagram (620 x 325 pixels), bounds inclusive, and
// the hover frames drawn on them. Tested in the order D, C, B, A; the click
// spot A reaches x = 320 (the signal line right of the LIC bubble) while
// its hover spot ends at x = 220.
#pragma once

#include <optional>

#include "logic/pantalla.h"

namespace talvek::nivel {

enum class Zona : int { LIC = 0, Bypass = 1, Bomba = 2, Barra = 3 };

inline constexpr Zona_Pixeles Zona_A_Hover{165, 220, 15, 70};
inline constexpr Zona_Pixeles Zona_A_Click{165, 320, 15, 70};
inline constexpr Zona_Pixeles Zona_B{231, 283, 177, 220};
inline constexpr Zona_Pixeles Zona_C{294, 358, 249, 304};
inline constexpr Zona_Pixeles Zona_D{48, 73, 120, 277};

struct Marco {
    int X, Y, Ancho, Alto;
};
// Frames by Zona: LIC bubble, bypass valve, pump, level bar.
inline constexpr Marco Marcos[4] = {{165, 15, 55, 52}, {231, 177, 52, 43}, {291, 246, 64, 58}, {48, 120, 25, 157}};
inline constexpr Marco Barra_Nivel{57, 126, 9, 144};

// The frame the pointer at (x, y) shows, if any.
constexpr std::optional<Zona> Zona_Hover(int x, int y) {
    if (Zona_D.Contiene(x, y)) return Zona::Barra;
    if (Zona_C.Contiene(x, y)) return Zona::Bomba;
    if (Zona_B.Contiene(x, y)) return Zona::Bypass;
    if (Zona_A_Hover.Contiene(x, y)) return Zona::LIC;
    return std::nullopt;
}

// What a button released at (x, y) opens, if anything.
constexpr std::optional<Zona> Zona_Click(int x, int y) {
    if (Zona_D.Contiene(x, y)) return Zona::Barra;
    if (Zona_C.Contiene(x, y)) return Zona::Bomba;
    if (Zona_B.Contiene(x, y)) return Zona::Bypass;
    if (Zona_A_Click.Contiene(x, y)) return Zona::LIC;
    return std::nullopt;
}

}  // namespace talvek::nivel
