// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/registro.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace talvek {

std::uint32_t Color_Paleta(int indice) { return indice == 15 ? Color_Blanco : Color_Negro; }

int Twips_Por_Pixel(double ppp) {
    if (!(ppp > 0) || !std::isfinite(ppp)) return 15;
    const double t = std::nearbyint(1440.0 / ppp);
    return t < 1 ? 1 : static_cast<int>(std::min(t, 1440.0));
}

namespace {

// Nearest whole number, halves to even.
int Redondea(double x) { return static_cast<int>(std::nearbyint(x)); }

// The part of r inside the buffer, in buffer coordinates.
bool Recorta(const Superficie_Pixeles& s, const Rect_Pixeles& r, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::max(r.X - s.Origen_X, 0);
    y0 = std::max(r.Y - s.Origen_Y, 0);
    x1 = std::min(r.X + r.Ancho - s.Origen_X, s.Ancho);
    y1 = std::min(r.Y + r.Alto - s.Origen_Y, s.Alto);
    return s.Pixeles && x0 < x1 && y0 < y1;
}

Rect_Pixeles Interseccion(const Rect_Pixeles& a, const Rect_Pixeles& b) {
    const int x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
    const int x1 = std::min(a.X + a.Ancho, b.X + b.Ancho), y1 = std::min(a.Y + a.Alto, b.Y + b.Alto);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void Rellena_Pixeles(Superficie_Pixeles& s, const Rect_Pixeles& r, std::uint32_t color) {
    int x0, y0, x1, y1;
    if (!Recorta(s, r, x0, y0, x1, y1)) return;
    for (int y = y0; y < y1; ++y) std::fill(s.Pixeles + y * s.Paso + x0, s.Pixeles + y * s.Paso + x1, color);
}

void Invierte_Pixeles(Superficie_Pixeles& s, const Rect_Pixeles& r) {
    int x0, y0, x1, y1;
    if (!Recorta(s, r, x0, y0, x1, y1)) return;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* fila = s.Pixeles + y * s.Paso;
        for (int x = x0; x < x1; ++x) fila[x] ^= 0x00FFFFFFu;
    }
}

void Traza_Linea(Superficie_Pixeles& s, const Rect_Pixeles& area, int x0, int y0, int x1, int y1,
                 std::uint32_t color) {
    const Rect_Pixeles r = Interseccion(area, {s.Origen_X, s.Origen_Y, s.Ancho, s.Alto});
    if (!s.Pixeles || r.Ancho <= 0 || r.Alto <= 0) return;
    // Bresenham, on 64-bit sums so that no end point can overflow them.
    const std::int64_t dx = std::abs(static_cast<std::int64_t>(x1) - x0);
    const std::int64_t dy = -std::abs(static_cast<std::int64_t>(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    std::int64_t err = dx + dy;
    for (;;) {
        if (x0 >= r.X && x0 < r.X + r.Ancho && y0 >= r.Y && y0 < r.Y + r.Alto)
            s.Pixeles[(y0 - s.Origen_Y) * s.Paso + (x0 - s.Origen_X)] = color;
        if (x0 == x1 && y0 == y1) break;
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Copia_Pixeles(Superficie_Pixeles& s, int ox, int oy, int dx, int dy, int w, int h) {
    // Cut the copy to what both rectangles have inside the buffer.
    int x_o = ox - s.Origen_X, y_o = oy - s.Origen_Y, x_d = dx - s.Origen_X, y_d = dy - s.Origen_Y;
    auto ajusta = [](int& a, int& b, int& n, int limite) {
        const int menor = std::min(a, b);
        if (menor < 0) {
            a -= menor;
            b -= menor;
            n += menor;
        }
        const int mayor = std::max(a, b);
        if (mayor + n > limite) n = limite - mayor;
    };
    ajusta(x_o, x_d, w, s.Ancho);
    ajusta(y_o, y_d, h, s.Alto);
    if (!s.Pixeles || w <= 0 || h <= 0) return;
    const auto bytes = static_cast<std::size_t>(w) * sizeof(std::uint32_t);
    if (y_d <= y_o) {
        for (int j = 0; j < h; ++j)
            std::memmove(s.Pixeles + (y_d + j) * s.Paso + x_d, s.Pixeles + (y_o + j) * s.Paso + x_o, bytes);
    } else {
        for (int j = h - 1; j >= 0; --j)
            std::memmove(s.Pixeles + (y_d + j) * s.Paso + x_d, s.Pixeles + (y_o + j) * s.Paso + x_o, bytes);
    }
}

std::uint32_t Lee_Pixel(const Superficie_Pixeles& s, int x, int y) {
    x -= s.Origen_X;
    y -= s.Origen_Y;
    if (!s.Pixeles || x < 0 || y < 0 || x >= s.Ancho || y >= s.Alto) return 0;
    return s.Pixeles[y * s.Paso + x];
}

Pixeles_Grafico Calcula_Pixeles(const Geometria_Grafico& g, int tx, int ty) {
    tx = std::max(tx, 1);
    ty = std::max(ty, 1);
    const double px = tx, py = ty;
    Pixeles_Grafico p;
    p.Destino = {Redondea(g.Izquierda / px), Redondea(g.Arriba() / py), Redondea(g.Ancho / px - 1),
                 Redondea(g.Alto / py)};
    p.Origen_X = Redondea(g.Izquierda / px + 1);
    p.Origen_Y = Redondea(g.Arriba() / py);
    p.Area = {p.Destino.X, p.Destino.Y, p.Origen_X + p.Destino.Ancho - p.Destino.X, p.Destino.Alto};
    for (int j = 1; j <= 3; ++j) p.Filas[static_cast<std::size_t>(j - 1)] = (g.Arriba() + j * (g.Alto / 4)) / ty;
    p.Fila_Desde = g.Izquierda / tx;
    p.Fila_Hasta = g.Derecha() / tx;
    p.Columna_Rejilla = g.Derecha() / tx - 1;
    for (int j = 1; j <= 4; ++j) p.Columnas[static_cast<std::size_t>(j - 1)] = (g.Izquierda + j * (g.Ancho / 5)) / tx;
    p.Columna_Desde = g.Arriba() / ty;
    p.Columna_Hasta = g.Fondo / ty;
    return p;
}

int Registro_Grafico::Y_Pluma(std::int16_t v) const { return std::clamp(g_.Fondo - v, g_.Arriba(), g_.Fondo); }

void Registro_Grafico::Rellena(Superficie_Pixeles& s, int x1, int y1, int x2, int y2, std::uint32_t color,
                               int grosor) const {
    // Corners to pixels, each kept inside the chart's area: the bottom edge
    // (a value of 0) falls on the area's last row, not below it. Columns are
    // rounded, so the 20-twip newest column is the one pixel column the
    // scroll opens (on the graph, 10030 / 15 = 668.7 would otherwise take
    // column 668 too and wipe the grid rows' newest pixels every second).
    const Rect_Pixeles& a = px_.Area;
    auto en_x = [&a](int x) { return std::clamp(x, a.X, a.X + a.Ancho - 1); };
    auto en_y = [&a](int y) { return std::clamp(y, a.Y, a.Y + a.Alto - 1); };
    auto columna = [this](int x) { return Redondea(static_cast<double>(x) / tx_); };
    const int xa = en_x(columna(std::min(x1, x2))), xb = en_x(columna(std::max(x1, x2)) + grosor - 1);
    const int ya = en_y(std::min(y1, y2) / ty_), yb = en_y(std::max(y1, y2) / ty_ + grosor - 1);
    Rellena_Pixeles(s, {xa, ya, xb - xa + 1, yb - ya + 1}, color);
}

void Registro_Grafico::Registra(Superficie_Pixeles& s, const std::array<std::int16_t, 4>& v, bool redib, int tx,
                                int ty, std::uint32_t fondo) {
    if (redib || !iniciado_) Borra(s, v, tx, ty, fondo);
    else Muestra(s, v, fondo);
}

// Pens in drawing order: 3, 2, 4, 1.
constexpr std::array<std::size_t, 4> Orden_Plumas{2, 1, 3, 0};

void Registro_Grafico::Borra(Superficie_Pixeles& s, const std::array<std::int16_t, 4>& v, int tx, int ty,
                             std::uint32_t fondo) {
    iniciado_ = true;
    for (std::size_t k : Orden_Plumas) y_previa_[k] = Y_Pluma(v[k]);
    tx_ = std::max(tx, 1);
    ty_ = std::max(ty, 1);
    px_ = Calcula_Pixeles(g_, tx_, ty_);
    Rellena(s, g_.Izquierda, g_.Arriba(), g_.Derecha(), g_.Fondo, fondo, 1);
    for (int fila : px_.Filas)
        Invierte_Pixeles(s, Interseccion({px_.Fila_Desde, fila, px_.Fila_Hasta - px_.Fila_Desde, 1}, px_.Area));
    for (int col : px_.Columnas)
        Invierte_Pixeles(s, Interseccion({col, px_.Columna_Desde, 1, px_.Columna_Hasta - px_.Columna_Desde}, px_.Area));
}

void Registro_Grafico::Muestra(Superficie_Pixeles& s, const std::array<std::int16_t, 4>& v, std::uint32_t fondo) {
    Copia_Pixeles(s, px_.Origen_X, px_.Origen_Y, px_.Destino.X, px_.Destino.Y, px_.Destino.Ancho, px_.Destino.Alto);
    const int x1 = g_.Derecha() - g_.Columna_Nueva, x2 = g_.Derecha();
    Rellena(s, x1, g_.Arriba(), x2, g_.Fondo, fondo, 1);
    for (std::size_t k : Orden_Plumas) {
        const int y = Y_Pluma(v[k]);
        Rellena(s, x1, y_previa_[k], x2, y, Color_Pluma(k, fondo), g_.Grosor_Pluma);
        y_previa_[k] = y;
    }
    for (int fila : px_.Filas) Invierte_Pixeles(s, Interseccion({px_.Columna_Rejilla, fila, 1, 1}, px_.Area));
    for (int col : px_.Columnas) {
        const int alto = px_.Columna_Hasta - px_.Columna_Desde;
        Invierte_Pixeles(s, Interseccion({col, px_.Columna_Desde, 1, alto}, px_.Area));
        Invierte_Pixeles(s, Interseccion({col - 1, px_.Columna_Desde, 1, alto}, px_.Area));
    }
}

}  // namespace talvek
