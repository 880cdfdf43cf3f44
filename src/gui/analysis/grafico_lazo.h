// SPDX-License-Identifier: GPL-3.0-or-later
// A time plot for the loop analysis, drawn with QPainter: curves over a
// time axis in seconds, a left axis in the measurement's unit and,
// for the series that ask for it, a right axis for the output in percent
// (0..100). A legend under the title, and a cursor readout: moving the
// pointer over the plot shows a vertical line with the time and each
// curve's value there. Compact plots (the spans side by side) keep the axes
// and drop the legend.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace talvek {

struct Serie_Grafico {
    QString Nombre;
    QColor Color;
    std::vector<QPointF> Puntos;  // (s, value), time increasing
    bool Derecha = false;         // on the output's axis (0..100 %)
    Qt::PenStyle Trazo = Qt::SolidLine;
};

class Grafico_Lazo : public QWidget {
    Q_OBJECT
public:
    explicit Grafico_Lazo(QWidget* padre = nullptr, bool compacto = false);

    // The curves, the left axis's unit and the plot's title.
    void Pon_Series(std::vector<Serie_Grafico> series, const QString& unidad, const QString& titulo = {});
    const std::vector<Serie_Grafico>& Series() const { return series_; }
    // What the plot shows, for "Guardar imagen...".
    QImage Imagen();
    // The readout's text at time t (empty when there is nothing to read).
    QString Lectura(double t) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QRectF Area() const;
    void Escalas();

    std::vector<Serie_Grafico> series_;
    QString unidad_, titulo_;
    bool compacto_;
    double t0_ = 0, t1_ = 1, y0_ = 0, y1_ = 1;
    bool derecha_ = false;
    std::optional<double> cursor_;  // s
};

}  // namespace talvek
