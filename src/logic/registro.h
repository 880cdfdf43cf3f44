// SPDX-License-Identifier: GPL-3.0-or-later
// The chart routine shared by the strip chart, the real-time graph and the
// history viewer: a four-pen recorder drawn straight into a pixel surface
// that keeps its pixels from one call to the next. The image is the
// history; nothing is redrawn from stored data.
//
// Geometry is in twips (y grows downwards) and becomes pixels with the
// display's twips per pixel. A pen value v (16 bits) is drawn at
// y = bottom - v, cut to top..bottom. One sample:
//   1. copy the scroll rectangle one pixel to the left (surface to surface);
//   2. blank the newest 20-twip column with the background;
//   3. pens 3, 2, 4, 1: a bar 20 twips wide from the pen's previous y to its
//      new y (pen 1 ends on top);
//   4. invert the newest pixel of each horizontal grid row;
//   5. invert each vertical grid column, then the column left of it, so the
//      lines stay put while the data moves past them.
// Pixels never leave the chart's area (the scroll rectangle with its source
// column): anything a twip rectangle would put outside it is cut off.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace talvek {

// 0xAARRGGBB pixels, rows `Paso` pixels apart. Surface coordinates are
// pixel coordinates of the window surface; the buffer holds the part that
// starts at (Origen_X, Origen_Y). Writes outside the buffer are dropped.
struct Superficie_Pixeles {
    std::uint32_t* Pixeles = nullptr;
    int Ancho = 0, Alto = 0;
    std::ptrdiff_t Paso = 0;
    int Origen_X = 0, Origen_Y = 0;
};

// Standard 16-colour palette entries used by the charts.
inline constexpr std::uint32_t Color_Negro = 0xFF000000u;        // 0
inline constexpr std::uint32_t Color_Blanco = 0xFFFFFFFFu;       // 15
inline constexpr std::uint32_t Color_Rojo_Claro = 0xFFFF0000u;   // 12, pen 1
inline constexpr std::uint32_t Color_Amarillo = 0xFFFFFF00u;     // 14, pen 2
inline constexpr std::uint32_t Color_Azul_Claro = 0xFF0000FFu;   // 9, pen 3
inline constexpr std::uint32_t Color_Cyan_Claro = 0xFF00FFFFu;   // 11, pen 4
inline constexpr std::uint32_t Color_Amarillo_Oscuro = 0xFF808000u;  // 6, pen 2 on white
inline constexpr std::array<std::uint32_t, 4> Colores_Plumas{Color_Rojo_Claro, Color_Amarillo, Color_Azul_Claro,
                                                             Color_Cyan_Claro};
// The colour pen k (0..3) draws with on the background `fondo`: yellow can
// hardly be seen on white, so there the set-point pen is dark yellow.
constexpr std::uint32_t Color_Pluma(std::size_t k, std::uint32_t fondo) {
    return k == 1 && fondo == Color_Blanco ? Color_Amarillo_Oscuro : Colores_Plumas[k & 3];
}
// A palette index (0 black, 15 white) as a colour; other indices give black.
std::uint32_t Color_Paleta(int indice);

struct Geometria_Grafico {
    int Izquierda;       // twips
    int Ancho;
    int Fondo;           // bottom edge
    int Alto;
    int Columna_Nueva;   // width of the newest column
    int Grosor_Pluma;    // pixels
    int Derecha() const { return Izquierda + Ancho; }
    int Arriba() const { return Fondo - Alto; }
};

// The exercise screens' strip chart and the real-time graph.
inline constexpr Geometria_Grafico Geometria_Tira{150, 8000, 7750, 2000, 20, 1};
inline constexpr Geometria_Grafico Geometria_Tiempo_Real{50, 10000, 5100, 5000, 20, 2};

struct Rect_Pixeles {
    int X = 0, Y = 0, Ancho = 0, Alto = 0;
    bool operator==(const Rect_Pixeles&) const = default;
};

// Twips per pixel as the charts use it: 1440 / dots per inch, rounded.
int Twips_Por_Pixel(double puntos_por_pulgada);

// Where the chart's pixels are for a display with tx, ty twips per pixel.
struct Pixeles_Grafico {
    Rect_Pixeles Destino;           // scroll destination, and its size
    int Origen_X = 0, Origen_Y = 0; // scroll source
    Rect_Pixeles Area;              // every pixel the chart may touch
    std::array<int, 3> Filas{};     // horizontal grid rows
    int Fila_Desde = 0, Fila_Hasta = 0;       // their x range, end exclusive
    int Columna_Rejilla = 0;        // per-sample pixel of each row
    std::array<int, 4> Columnas{};  // vertical grid columns
    int Columna_Desde = 0, Columna_Hasta = 0; // their y range, end exclusive
};
Pixeles_Grafico Calcula_Pixeles(const Geometria_Grafico& g, int tx, int ty);

class Registro_Grafico {
public:
    explicit Registro_Grafico(const Geometria_Grafico& g) : g_(g) {}

    // The chart routine (Registro_Tendencia / Registro): redib clears the
    // chart with v as the pens' starting points; otherwise v is one sample.
    // A sample before any clearing clears instead. `fondo` fills the chart
    // and each newest column, as it stands at that moment.
    void Registra(Superficie_Pixeles& s, const std::array<std::int16_t, 4>& v, bool redib, int tx, int ty,
                  std::uint32_t fondo);

    bool Iniciado() const { return iniciado_; }
    const Geometria_Grafico& Geometria() const { return g_; }
    const Pixeles_Grafico& Pixeles() const { return px_; }

private:
    void Borra(Superficie_Pixeles& s, const std::array<std::int16_t, 4>& v, int tx, int ty, std::uint32_t fondo);
    void Muestra(Superficie_Pixeles& s, const std::array<std::int16_t, 4>& v, std::uint32_t fondo);
    int Y_Pluma(std::int16_t v) const;
    // Fills the twip rectangle (x1, y1)-(x2, y2), both corners included,
    // grown by `grosor` - 1 pixels, cut to the chart's area.
    void Rellena(Superficie_Pixeles& s, int x1, int y1, int x2, int y2, std::uint32_t color, int grosor) const;

    Geometria_Grafico g_;
    bool iniciado_ = false;
    int tx_ = 15, ty_ = 15;
    std::array<int, 4> y_previa_{};
    Pixeles_Grafico px_;
};

// Raster operations on a surface, in surface pixel coordinates.
void Rellena_Pixeles(Superficie_Pixeles& s, const Rect_Pixeles& r, std::uint32_t color);
void Invierte_Pixeles(Superficie_Pixeles& s, const Rect_Pixeles& r);
// A straight one-pixel line from (x0, y0) to (x1, y1), both ends included,
// keeping to the pixels inside `area`.
void Traza_Linea(Superficie_Pixeles& s, const Rect_Pixeles& area, int x0, int y0, int x1, int y1,
                 std::uint32_t color);
// Copies the w x h rectangle at (ox, oy) to (dx, dy); the two may overlap.
void Copia_Pixeles(Superficie_Pixeles& s, int ox, int oy, int dx, int dy, int w, int h);
std::uint32_t Lee_Pixel(const Superficie_Pixeles& s, int x, int y);

}  // namespace talvek
