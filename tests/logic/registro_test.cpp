// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel tests of the chart routine at 15 twips per pixel (96 dpi).
#include "logic/registro.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvek {
namespace {

// A surface covering the window from (0, 0), big enough for both charts.
struct Lienzo {
    Lienzo() : pixeles(static_cast<std::size_t>(ancho * alto), 0xFF808080u) {
        s = {pixeles.data(), ancho, alto, ancho, 0, 0};
    }
    std::uint32_t operator()(int x, int y) const { return Lee_Pixel(s, x, y); }
    static constexpr int ancho = 700, alto = 560;
    std::vector<std::uint32_t> pixeles;
    Superficie_Pixeles s;
};

constexpr std::uint32_t Invertido(std::uint32_t c) { return c ^ 0x00FFFFFFu; }

TEST(Registro, TheStripChartGeometry) {
    const Pixeles_Grafico p = Calcula_Pixeles(Geometria_Tira, 15, 15);
    EXPECT_EQ(p.Destino, (Rect_Pixeles{10, 383, 532, 133}));
    EXPECT_EQ(p.Origen_X, 11);
    EXPECT_EQ(p.Origen_Y, 383);
    EXPECT_EQ(p.Filas, (std::array<int, 3>{416, 450, 483}));
    EXPECT_EQ(p.Fila_Desde, 10);
    EXPECT_EQ(p.Fila_Hasta, 543);
    EXPECT_EQ(p.Columnas, (std::array<int, 4>{116, 223, 330, 436}));
    EXPECT_EQ(p.Columna_Desde, 383);
    EXPECT_EQ(p.Columna_Hasta, 516);
    EXPECT_EQ(p.Columna_Rejilla, 542);
    EXPECT_EQ(p.Area, (Rect_Pixeles{10, 383, 533, 133}));
}

TEST(Registro, TheGraphGeometry) {
    const Pixeles_Grafico p = Calcula_Pixeles(Geometria_Tiempo_Real, 15, 15);
    EXPECT_EQ(p.Destino, (Rect_Pixeles{3, 7, 666, 333}));
    EXPECT_EQ(p.Origen_X, 4);
    EXPECT_EQ(p.Origen_Y, 7);
    EXPECT_EQ(p.Filas, (std::array<int, 3>{90, 173, 256}));
    EXPECT_EQ(p.Columnas, (std::array<int, 4>{136, 270, 403, 536}));
    EXPECT_EQ(p.Columna_Desde, 6);
    EXPECT_EQ(p.Columna_Hasta, 340);
}

TEST(Registro, ClearingPaintsTheBackgroundAndAnInvertedGrid) {
    Lienzo l;
    Registro_Grafico r(Geometria_Tira);
    r.Registra(l.s, {0, 0, 0, 0}, true, 15, 15, Color_Negro);
    EXPECT_EQ(l(10, 383), Color_Negro);
    EXPECT_EQ(l(542, 515), Color_Negro);
    EXPECT_EQ(l(9, 400), 0xFF808080u);   // outside the chart: untouched
    EXPECT_EQ(l(543, 400), 0xFF808080u);
    EXPECT_EQ(l(300, 516), 0xFF808080u);
    for (int y : {416, 450, 483}) {
        EXPECT_EQ(l(10, y), Color_Blanco) << y;
        EXPECT_EQ(l(542, y), Color_Blanco) << y;
        EXPECT_EQ(l(200, y - 1), Color_Negro) << y;
    }
    for (int x : {116, 223, 330, 436}) {
        EXPECT_EQ(l(x, 383), Color_Blanco) << x;
        EXPECT_EQ(l(x, 515), Color_Blanco) << x;
        EXPECT_EQ(l(x, 450), Color_Negro) << x;  // crossing: inverted twice
        EXPECT_EQ(l(x + 1, 400), Color_Negro) << x;
    }
}

TEST(Registro, ASampleDrawsThePensInTheNewColumn) {
    Lienzo l;
    Registro_Grafico r(Geometria_Tira);
    r.Registra(l.s, {1000, 0, 0, 0}, true, 15, 15, Color_Negro);
    r.Registra(l.s, {1000, 0, 0, 0}, false, 15, 15, Color_Negro);
    // Pen 1 continues flat at mid-height: y = 7750 - 1000 = 6750 -> row 450,
    // a grid row, so the newest pixel shows the pen inverted.
    EXPECT_EQ(l(542, 450), Invertido(Color_Rojo_Claro));
    EXPECT_EQ(l(542, 449), Color_Negro);
    EXPECT_EQ(l(542, 451), Color_Negro);
    // Pens 2 to 4 run along the bottom; pen 4 drawn after 3 and 2.
    EXPECT_EQ(l(542, 515), Color_Cyan_Claro);
    EXPECT_EQ(l(541, 515), Color_Negro);  // only the newest column was drawn
}

TEST(Registro, ValuesOffTheScaleGoToTheEdge) {
    Lienzo l;
    Registro_Grafico r(Geometria_Tira);
    r.Registra(l.s, {2500, -10, 2500, 1000}, true, 15, 15, Color_Negro);
    r.Registra(l.s, {2500, -10, 1000, 1000}, false, 15, 15, Color_Negro);
    EXPECT_EQ(l(542, 383), Color_Rojo_Claro);  // top edge
    EXPECT_EQ(l(542, 382), 0xFF808080u);       // never above the chart
    EXPECT_EQ(l(542, 515), Color_Amarillo);    // bottom edge
    EXPECT_EQ(l(542, 516), 0xFF808080u);
    // Pen 3 went from the top to mid-height: a bar joins the two.
    EXPECT_EQ(l(542, 420), Color_Azul_Claro);
}

TEST(Registro, TheSetPointShowsOnWhite) {
    // The set-point pen is dark yellow on white; black keeps every colour.
    const struct {
        std::uint32_t fondo, consigna;
    } casos[] = {{Color_Negro, Color_Amarillo}, {Color_Blanco, Color_Amarillo_Oscuro}};
    for (const auto& c : casos) {
        Lienzo l;
        Registro_Grafico r(Geometria_Tira);
        r.Registra(l.s, {2000, 1300, 700, 175}, true, 15, 15, c.fondo);
        r.Registra(l.s, {2000, 1300, 700, 175}, false, 15, 15, c.fondo);
        EXPECT_EQ(l(542, 383), Color_Rojo_Claro);
        EXPECT_EQ(l(542, 430), c.consigna);
        EXPECT_EQ(l(542, 470), Color_Azul_Claro);
        EXPECT_EQ(l(542, 505), Color_Cyan_Claro);
    }
}

TEST(Registro, TwoEqualValuesGiveOnePixel) {
    Lienzo l;
    Registro_Grafico r(Geometria_Tira);
    r.Registra(l.s, {0, 0, 600, 0}, true, 15, 15, Color_Negro);
    r.Registra(l.s, {0, 0, 600, 0}, false, 15, 15, Color_Negro);
    const int y = (7750 - 600) / 15;  // 476
    EXPECT_EQ(l(542, y), Color_Azul_Claro);
    EXPECT_EQ(l(542, y - 1), Color_Negro);
    EXPECT_EQ(l(542, y + 1), Color_Negro);
}

TEST(Registro, ScrollsOnePixelAndTheVerticalGridStaysPut) {
    Lienzo l;
    Registro_Grafico r(Geometria_Tira);
    r.Registra(l.s, {0, 0, 0, 0}, true, 15, 15, Color_Negro);
    for (int i = 0; i < 700; ++i) {
        const std::int16_t v = static_cast<std::int16_t>(i % 2 ? 1300 : 400);
        r.Registra(l.s, {v, 0, 0, 0}, false, 15, 15, Color_Negro);
        if (i == 0) {
            // The first sample's bar is in the newest column and nowhere else.
            EXPECT_EQ(l(542, 500), Color_Rojo_Claro);
            EXPECT_EQ(l(541, 500), Color_Negro);
        }
        if (i == 1) {
            EXPECT_EQ(l(541, 500), Color_Rojo_Claro);  // moved one pixel left
        }
    }
    // Over a background of samples the grid columns stay where they were
    // (a row above every pen: black samples there, inverted to white).
    for (int x : {116, 223, 330, 436}) {
        EXPECT_EQ(l(x, 390), Color_Blanco) << x;
        EXPECT_EQ(l(x - 1, 390), Color_Negro) << x;
        EXPECT_EQ(l(x + 1, 390), Color_Negro) << x;
    }
    // Grid rows run the whole width and the pen shows inverted where it
    // crosses one, all along the chart.
    for (int x = 10; x <= 542; ++x) {
        const bool cruce = x == 116 || x == 223 || x == 330 || x == 436;  // inverted twice
        ASSERT_EQ(l(x, 416), cruce ? Color_Negro : Color_Blanco) << x;
    }
    int rojos = 0;
    for (int x = 10; x <= 542; ++x) rojos += l(x, 450) == Invertido(Color_Rojo_Claro);
    EXPECT_GT(rojos, 400);
}

TEST(Registro, ASampleBeforeAnyClearingClears) {
    Lienzo l;
    Registro_Grafico r(Geometria_Tira);
    r.Registra(l.s, {1000, 0, 0, 0}, false, 15, 15, Color_Negro);
    EXPECT_TRUE(r.Iniciado());
    EXPECT_EQ(l(542, 450), Color_Blanco);  // a clearing: grid row on black, no pen yet
}

TEST(Registro, TheGraphOnWhiteWithAThickPen) {
    Lienzo l;
    Registro_Grafico r(Geometria_Tiempo_Real);
    r.Registra(l.s, {2500, 0, 0, 0}, true, 15, 15, Color_Blanco);
    EXPECT_EQ(l(3, 7), Color_Blanco);
    EXPECT_EQ(l(669, 339), Color_Blanco);
    EXPECT_EQ(l(200, 90), Color_Negro);   // grid inverted on white
    EXPECT_EQ(l(136, 100), Color_Negro);
    r.Registra(l.s, {2500, 0, 0, 0}, false, 15, 15, Color_Blanco);
    // 50 % at mid-height: y = 5100 - 2500 = 2600 -> row 173, two pixels thick.
    EXPECT_EQ(l(669, 174), Color_Rojo_Claro);
    EXPECT_EQ(l(669, 173), Invertido(Color_Rojo_Claro));  // grid row 173
    EXPECT_EQ(l(669, 175), Color_Blanco);
    EXPECT_EQ(l(670, 174), 0xFF808080u);
    EXPECT_EQ(l(668, 90), Color_Negro);  // the grid row's pixel of the sample before stays
    // A later background change colours only the newest columns.
    r.Registra(l.s, {2500, 0, 0, 0}, false, 15, 15, Color_Negro);
    EXPECT_EQ(l(669, 120), Color_Negro);
    EXPECT_EQ(l(668, 120), Color_Blanco);
    EXPECT_EQ(l(600, 120), Color_Blanco);
    for (int i = 0; i < 800; ++i) r.Registra(l.s, {2500, 0, 0, 0}, false, 15, 15, Color_Blanco);
    for (int x = 3; x <= 669; ++x) {  // grid rows intact after the whole width scrolled by
        const bool cruce = x == 136 || x == 270 || x == 403 || x == 536;
        ASSERT_EQ(l(x, 90), cruce ? Color_Blanco : Color_Negro) << x;
    }
}

TEST(Registro, ASurfaceWithAnOrigin) {
    // The strip chart widget holds only the chart's area.
    const Pixeles_Grafico p = Calcula_Pixeles(Geometria_Tira, 15, 15);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(p.Area.Ancho * p.Area.Alto));
    Superficie_Pixeles s{px.data(), p.Area.Ancho, p.Area.Alto, p.Area.Ancho, p.Area.X, p.Area.Y};
    Registro_Grafico r(Geometria_Tira);
    r.Registra(s, {1000, 0, 0, 0}, true, 15, 15, Color_Negro);
    r.Registra(s, {1000, 0, 0, 0}, false, 15, 15, Color_Negro);
    EXPECT_EQ(Lee_Pixel(s, 542, 450), Invertido(Color_Rojo_Claro));
    EXPECT_EQ(Lee_Pixel(s, 116, 383), Color_Blanco);
    EXPECT_EQ(Lee_Pixel(s, 9, 383), 0u);  // outside the buffer
}

TEST(Registro, TwipsPerPixel) {
    EXPECT_EQ(Twips_Por_Pixel(96), 15);
    EXPECT_EQ(Twips_Por_Pixel(120), 12);
    EXPECT_EQ(Twips_Por_Pixel(144), 10);
    EXPECT_EQ(Twips_Por_Pixel(0), 15);
}

}  // namespace
}  // namespace talvek
