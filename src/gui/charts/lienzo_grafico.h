// SPDX-License-Identifier: GPL-3.0-or-later
// A chart on a window surface: the chart routine drawing into a persistent
// image that covers the chart's area. The widget sits on the surface at the
// area's place, so surface pixel coordinates are the routine's coordinates;
// painting only copies the image. Clicks and moves pass through to the
// surface beneath.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "gui/charts/imagen_leyenda.h"
#include "logic/registro.h"

namespace talvek {

class Lienzo_Grafico : public QWidget {
    Q_OBJECT
public:
    Lienzo_Grafico(const Geometria_Grafico& g, QWidget* superficie);

    // The chart routine: redib clears; otherwise one sample.
    void Registra(const std::array<std::int16_t, 4>& v, bool redib, std::uint32_t fondo);

    // A straight line in twips of the surface (the history viewer's pens),
    // kept inside the chart's area. Repaints only the pixels it touched.
    void Linea(double x1, double y1, double x2, double y2, std::uint32_t color);

    const QImage& Imagen() const { return imagen_; }
    const Registro_Grafico& Registro() const { return registro_; }
    // A pixel by its surface coordinates.
    std::uint32_t Pixel(int x, int y) const;

    // A context menu with "Guardar imagen...": the chart as PNG with the
    // legend `leyenda` gives at that moment. The right button then stays
    // with the chart instead of passing to the surface.
    void Habilita_Guardar(Mensajes& mensajes, std::function<std::vector<Pluma_Leyenda>()> leyenda);
    // The image "Guardar imagen..." writes.
    QImage Imagen_Para_Guardar() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void Ajusta(int tx, int ty);
    Superficie_Pixeles Vista();

    Registro_Grafico registro_;
    QImage imagen_;
    Mensajes* mensajes_ = nullptr;
    std::function<std::vector<Pluma_Leyenda>()> leyenda_;
};

}  // namespace talvek
