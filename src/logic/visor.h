// SPDX-License-Identifier: GPL-3.0-or-later
// The logic of the history viewer "Gráficos Históricos": it pages through
// the history table 1001 rows at a time, newest row at the right edge, and
// reads out the row under a cursor line. The window lays out its controls,
// forwards clicks and mouse events here, draws what Lienzo_Visor is told and
// shows the fields of Visor_Historia.
//
// Chart geometry, in twips of the window's client area, y downwards:
//   plot area x 50..10050, y 100..5100 (height 5000);
//   position n (0 = the page's newest row, 1..1000 the rows before it) is
//   drawn at x = 10050 - 10 n;
//   a value v of a pen with full scale S stands h = 5000 v / S above the
//   bottom, h cut to 0..5000 (a full scale of 0 puts the pen on the bottom
//   edge), at y = 5100 - h.
//
// A page is drawn one row at a time: a command starts it and Paso_Dibujo
// draws the next row, so the window lets its event loop (and the exercise's
// scan) run between rows. A command given while a page is under way
// abandons that page and starts afresh.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/estado.h"
#include "model/lector_historia.h"

namespace talvek {

namespace Geometria_Visor {
inline constexpr int Izquierda = 50;
inline constexpr int Derecha = 10050;
inline constexpr int Arriba = 100;
inline constexpr int Fondo = 5100;
inline constexpr int Alto = 5000;
inline constexpr int Paso_X = 10;                    // twips per row
inline constexpr int Largo_Pagina = 1000;            // rows drawn after the page's newest row
inline constexpr int Posicion_Inicial_Cursor = 755;  // where a finished page puts the cursor
inline constexpr int X_Cursor_Pagina = 2500;
inline constexpr int X_Cursor_Inicial = 1530;
inline constexpr int Desplazamiento_Etiqueta = 400;  // the time label's left edge is x - 400
// Grid lines, inverted on the plot area.
inline constexpr std::array<int, 3> Rejilla_Y{1350, 2600, 3850};
inline constexpr std::array<int, 4> Rejilla_X{2050, 4050, 6050, 8050};
// Pen colours, as indices of the standard 16-colour palette.
inline constexpr std::array<std::int16_t, 4> Color_Pluma{12, 14, 9, 11};
inline constexpr std::string_view Hora_Inicial = "00:00:00";
}  // namespace Geometria_Visor

// What the viewer draws, in twips. The window draws with the chart routines.
class Lienzo_Visor {
public:
    virtual ~Lienzo_Visor() = default;
    // The chart restart: fill the plot area with palette colour `color_fondo`,
    // then invert the grid lines (Geometria_Visor::Rejilla_Y across the plot area,
    // Geometria_Visor::Rejilla_X from its top to its bottom).
    virtual void Reinicia(std::int16_t color_fondo) = 0;
    // A straight line of pen `pluma` (0..3, colour Geometria_Visor::Color_Pluma).
    virtual void Linea(int pluma, double x1, double y1, double x2, double y2) = 0;
};

// What one position of the page holds for the cursor: the four pen values
// (shown with "0.00") and the row's time "hh:mm:ss".
struct Lectura_Cursor {
    std::array<double, 4> Valor{};
    std::string Hora;
    Fecha_Hora Fecha;  // the row's full date and time
};

struct Punto_Visor {
    double X = 0, Y = 0;  // twips
};

// h of value v on full scale S, cut to 0..5000; 0 for a full scale of 0.
double Altura_Pluma(double v, double escala);

class Visor_Historia {
public:
    // `estado` gives the pens' full scales (Escala_Historia, set by the
    // exercise that opens the viewer) and the background (Color_Fondo).
    Visor_Historia(Estado_Programa& estado, Lector_Historia& lector, Lienzo_Visor& lienzo);

    // Activate (the window becomes the active window, also when first
    // shown): restart the chart, then "Iniciar".
    void Activa();
    // "Iniciar": restart the chart; with rows, go to the newest and start a
    // page.
    void Iniciar();
    // Left triangle: restart the chart and start a page from where the
    // cursor stands (after a full page: the row before its oldest row).
    void Pagina_Anterior();
    // Right triangle: restart the chart, move forward at most 2000 rows
    // (back to the newest row if that runs past it) and start a page.
    void Pagina_Siguiente();
    // "Cambiar Color de fondo": Color_Fondo 0 <-> 15, then "Iniciar".
    void Cambia_Fondo();

    // Draws the next row of the page under way. Returns true while rows
    // remain: the window lets its event loop run, then calls again.
    bool Paso_Dibujo();
    // Draws the rest of the page at once.
    void Termina_Dibujo();
    bool Dibujando() const { return dibujando_; }

    // Any mouse button released at (x, y) in the client area.
    void Suelta_Raton(int x, int y);
    // Mouse moved with the left button held: the line and the time label
    // follow x; readouts and texts stay.
    void Arrastra_Raton(int x);

    // What position n holds: nullopt for positions the page under way or
    // the last page did not draw (0, above 1000, or past the table's first
    // row on a short page).
    const std::optional<Lectura_Cursor>& Lectura(int n) const;
    // The date and time of the page's newest row (position 0) and of the
    // oldest row drawn; nothing before a page has started.
    std::optional<Fecha_Hora> Fecha_Mas_Nueva() const {
        return fila_nueva_ ? std::optional<Fecha_Hora>(fila_nueva_->Fecha) : std::nullopt;
    }
    std::optional<Fecha_Hora> Fecha_Mas_Vieja() const;
    // The rows the page drew, oldest first, its newest row last: what
    // "the page shown" exports.
    std::vector<Fila_Historia> Filas_Pagina() const;

    // --- What the window shows ---
    bool Reloj_Arena = false;    // hourglass pointer
    bool Marco_Visible = true;   // the chart's frame
    bool Cursor_Visible = true;  // the cursor line and the cursor time label
    int Cursor_X = Geometria_Visor::X_Cursor_Inicial;
    int Etiqueta_X = Geometria_Visor::X_Cursor_Inicial - Geometria_Visor::Desplazamiento_Etiqueta;
    // The cursor line's palette colour; nullopt: the system's window
    // background colour (until the first click).
    std::optional<std::int16_t> Color_Cursor;
    std::string Texto_Etiqueta;                                  // cursor time label Label2
    std::string Texto_Derecha{Geometria_Visor::Hora_Inicial};    // Label1(0): the page's newest row
    std::string Texto_Izquierda{Geometria_Visor::Hora_Inicial};  // Label1(1): the row before the page's oldest
    // Readouts Text2(0..3), shown with "0.00"; nullopt: empty.
    std::array<std::optional<double>, 4> Lecturas{};

private:
    void Reinicia_Grafico();
    void Empieza_Pagina();
    void Acaba_Pagina();
    void Detiene();

    Estado_Programa& estado_;
    Lector_Historia& lector_;
    Lienzo_Visor& lienzo_;
    std::array<std::optional<Lectura_Cursor>, Geometria_Visor::Largo_Pagina + 1> lecturas_{};
    std::array<Punto_Visor, 4> ultimo_{};  // each pen's last point
    std::optional<Fila_Historia> fila_nueva_;
    bool dibujando_ = false;
    int n_ = 0;
};

}  // namespace talvek
