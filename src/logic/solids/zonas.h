// SPDX-License-Identifier: GPL-3.0-or-later
// Hot spots of the solids diagram (620 x 325 pixels), bounds inclusive,
// the hover frames on them, and where the belt, the feeder gauge and the
// slider sit.
#pragma once

#include <array>
#include <optional>

#include "logic/pantalla.h"

namespace talvek::solidos {

enum class Zona : int { Motor = 0, Tolva = 1, WIC = 2 };
inline constexpr int Num_Zonas = 3;

inline constexpr std::array<Zona_Pixeles, Num_Zonas> Zonas{{
    {6, 103, 198, 250},   // belt motor
    {105, 202, 105, 157}, // hopper feeder
    {348, 403, 39, 91},   // WIC-1001 bubble
}};

struct Marco {
    int X, Y, Ancho, Alto;
};
// Frames by Zona, on the spots' bounds.
inline constexpr std::array<Marco, Num_Zonas> Marcos{{{6, 198, 98, 53}, {105, 105, 98, 53}, {348, 39, 56, 53}}};

// The belt drawing: 25 segments side by side, 16 pixels wide and 50 tall
// when empty, from the feed end on the left.
inline constexpr int Cinta_X = 110, Cinta_Y = 150, Ancho_Segmento = 16, Alto_Cinta = 50, Segmentos = 25;
// The hopper-feeder gauge and the second feeder's slider.
inline constexpr Marco Sitio_Gauge{214, 116, 112, 12};
inline constexpr Marco Sitio_Deslizador{6, 118, 88, 22};

constexpr std::optional<Zona> Zona_En(int x, int y) {
    for (int i = 0; i < Num_Zonas; ++i)
        if (Zonas[static_cast<std::size_t>(i)].Contiene(x, y)) return static_cast<Zona>(i);
    return std::nullopt;
}

// A click on the feeder gauge opens what the hopper spot opens.
constexpr bool En_Gauge_Tolva(int x, int y) {
    return x >= Sitio_Gauge.X && x < Sitio_Gauge.X + Sitio_Gauge.Ancho && y >= Sitio_Gauge.Y &&
           y < Sitio_Gauge.Y + Sitio_Gauge.Alto;
}

}  // namespace talvek::solidos
