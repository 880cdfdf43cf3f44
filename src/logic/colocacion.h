// SPDX-License-Identifier: GPL-3.0-or-later
// Where a new window of an exercise (a faceplate, a parameter or equipment
// dialog) opens: beside the exercise window, clear of the windows the
// exercise already has open and of the hot spot that opened it, and on the
// screen. Screen pixels, frames included.
#pragma once

#include <vector>

namespace talvek {

struct Rectangulo {
    int X = 0, Y = 0, Ancho = 0, Alto = 0;

    int Derecha() const { return X + Ancho; }  // one past the last column
    int Abajo() const { return Y + Alto; }     // one past the last row
    bool Vacio() const { return Ancho <= 0 || Alto <= 0; }
    // Whether the two share at least one pixel.
    bool Corta(const Rectangulo& o) const {
        return !Vacio() && !o.Vacio() && X < o.Derecha() && o.X < Derecha() && Y < o.Abajo() && o.Y < Abajo();
    }
};

struct Sitio_Ventanas {
    Rectangulo Pantalla;                // the screen's available area
    Rectangulo Ejercicio;               // the exercise window
    Rectangulo Diagrama;                // its diagram; empty for none
    Rectangulo Origen;                  // the hot spot that opened it; empty when none
    std::vector<Rectangulo> Abiertas;   // the exercise's windows already showing
    Rectangulo Mandos;                  // the exercise's menu bar, toolbar and top panel: never covered
    std::vector<Rectangulo> Zonas;      // the diagram's hot spots: kept clear where there is room
};

// The top-left corner of a new window of `ancho` x `alto`. The places tried,
// in order: to the right of the exercise window, then to its left, each
// moved in as far as the screen needs; in each, from the diagram's top
// down (then up), so the exercise's top panel stays in sight. The first that
// touches neither the hot spot, nor the exercise's controls (Mandos), nor an
// open window wins, and among those first one that leaves the diagram's
// other hot spots (Zonas) clear. When every place is taken, the window cascades from the
// last one open, still off the hot spot and the controls (as far as the
// screen allows) and never on another's corner.
struct Esquina {
    int X = 0, Y = 0;
    bool operator==(const Esquina&) const = default;
};
Esquina Coloca_Ventana(const Sitio_Ventanas& s, int ancho, int alto);

// The size a new window of `ancho` x `alto` may have: as it is when it
// fits the room, otherwise cut to it. The room is the screen's available
// area, less the band of the exercise's controls (Mandos) when the window
// is too wide for a column beside them: a window too tall for the room
// below the controls would cover them or run off the screen.
struct Medida {
    int Ancho = 0, Alto = 0;
    bool operator==(const Medida&) const = default;
};
Medida Cabe_Ventana(const Sitio_Ventanas& s, int ancho, int alto);

}  // namespace talvek
