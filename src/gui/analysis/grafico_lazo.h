// SPDX-License-Identifier: GPL-3.0-or-later
// A time plot for the loop analysis, drawn with QPainter: curves over a
// time axis in seconds, a left axis in the measurement's unit and,
// for the series that ask for it, a right axis for the output in percent
// (0..100). A legend under the title, and a cursor readout: moving the
// pointer over the plot shows a vertical line with the time and each
// curve's value there. Compact plots (the spans side by side) keep the axes
// and drop the legend.
// The same routine draws the frequency plots: a logarithmic x axis (Bode),
// both axes on one scale (Nyquist, so a circle stays round), fixed ends,
// labelled lines across the plot (a crossover frequency, -180 degrees) and
// series drawn as marks (the point -1).
#pragma once

#include <QColor>
#include <QCoreApplication>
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
    bool Marcas = false;          // each point a small cross, no line
};

struct Ejes_Grafico {
    QString Titulo_X = QCoreApplication::translate("talvek::Grafico_Lazo", "Tiempo (s)");
    QString Variable_X = QStringLiteral("t"), Unidad_X = QStringLiteral("s");  // the readout's "t = 5.0 s"
    bool Logaritmico_X = false;   // x > 0 only; ticks at the decades
    bool Igual_Escala = false;    // one unit as long on both axes
    bool Lectura = true;          // the cursor readout (off for curves not ordered in x)
    std::optional<double> X_Minimo, X_Maximo, Y_Minimo, Y_Maximo;  // fixed ends
};

// A labelled line across the plot: at x (vertical) or at y.
struct Linea_Grafico {
    double Valor = 0;
    bool Vertical = true;
    QString Texto;
    QColor Color = Qt::darkGray;
};

class Grafico_Lazo : public QWidget {
    Q_OBJECT
public:
    explicit Grafico_Lazo(QWidget* padre = nullptr, bool compacto = false);

    // The curves, the left axis's unit and the plot's title.
    void Pon_Series(std::vector<Serie_Grafico> series, const QString& unidad, const QString& titulo = {});
    // The axes (before Pon_Series, which scales them) and the lines across.
    void Pon_Ejes(const Ejes_Grafico& e) { ejes_ = e; }
    void Pon_Lineas(std::vector<Linea_Grafico> l);
    const std::vector<Linea_Grafico>& Lineas() const { return lineas_; }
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

    // x as the axis draws it: its log10 on a logarithmic axis.
    double Ex(double x) const;
    // The ends drawn: those scaled, widened for one scale on both axes.
    void Extremos(const QRectF& a, double& x0, double& x1, double& y0, double& y1) const;

    std::vector<Serie_Grafico> series_;
    Ejes_Grafico ejes_;
    std::vector<Linea_Grafico> lineas_;
    QString unidad_, titulo_;
    bool compacto_;
    double t0_ = 0, t1_ = 1, y0_ = 0, y1_ = 1;
    bool derecha_ = false;
    std::optional<double> cursor_;  // s
};

}  // namespace talvek
