// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/analysis/grafico_lazo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace talvek {

namespace {

// A "nice" tick step for a span: 1, 2 or 5 times a power of ten.
double Paso_Marcas(double ancho, int marcas) {
    // A zero, negative, NaN or infinite span returns step 1; this also keeps log10 away from zero
    // below.
    if (!(ancho > 0) || !std::isfinite(ancho)) return 1;
    const double bruto = ancho / std::max(marcas, 1);
    // p is the power of ten at or below the raw step: span 37 with 6 marks gives raw 6.17, p = 1,
    // and 1, 2 and 5 all fall short, so the step is 10; span 80 with 8 marks gives raw 10 and step
    // 10.
    const double p = std::pow(10.0, std::floor(std::log10(bruto)));
    for (double m : {1.0, 2.0, 5.0}) {
        if (m * p >= bruto) return m * p;
    }
    return 10 * p;
}

QString Numero(double v, double paso) {
    // Decimals follow the step: 0.2 gives ceil(0.70) = 1, 0.05 gives ceil(1.30) = 2; steps of 1 or
    // more print none, and no label gets more than 3.
    const int d = paso >= 1 ? 0 : std::min(3, static_cast<int>(std::ceil(-std::log10(paso))));
    return QString::number(v, 'f', d);
}

// The value of a curve at t, by linear interpolation; nullopt outside it.
std::optional<double> Valor_En(const std::vector<QPointF>& p, double t) {
    // The points must be sorted by x, since lower_bound depends on it; t outside the first and
    // last x has no value.
    if (p.empty() || t < p.front().x() || t > p.back().x()) return std::nullopt;
    const auto it = std::lower_bound(p.begin(), p.end(), t, [](const QPointF& a, double x) { return a.x() < x; });
    // Because t >= front().x() here, the first point is hit only when t equals its x exactly.
    if (it == p.begin()) return it->y();
    const QPointF& b = *it;
    const QPointF& a = *(it - 1);
    // With a = (2, 10), b = (4, 20) and t = 3, w = 0.5 and the value is 15; two points at the same
    // x give w = 1, the later one's value.
    const double w = b.x() > a.x() ? (t - a.x()) / (b.x() - a.x()) : 1;
    return a.y() + w * (b.y() - a.y());
}

}  // namespace

Grafico_Lazo::Grafico_Lazo(QWidget* padre, bool compacto) : QWidget(padre), compacto_(compacto) {
    // Tracking lets mouseMoveEvent arrive with no button held, which the cursor readout needs.
    setMouseTracking(true);
    // paintEvent fills the whole rect with white first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize Grafico_Lazo::sizeHint() const { return compacto_ ? QSize(260, 150) : QSize(560, 320); }
QSize Grafico_Lazo::minimumSizeHint() const { return compacto_ ? QSize(160, 64) : QSize(300, 150); }

void Grafico_Lazo::Pon_Series(std::vector<Serie_Grafico> series, const QString& unidad, const QString& titulo) {
    series_ = std::move(series);
    unidad_ = unidad;
    titulo_ = titulo;
    // The scale is computed from ejes_ as it stands now, so Pon_Ejes called later has no effect on
    // the ends until the next Pon_Series.
    Escalas();
    update();
}

void Grafico_Lazo::Pon_Lineas(std::vector<Linea_Grafico> l) {
    lineas_ = std::move(l);
    update();
}

// On a logarithmic axis x <= 0 becomes NaN, which every caller skips as not finite.
double Grafico_Lazo::Ex(double x) const { return ejes_.Logaritmico_X ? (x > 0 ? std::log10(x) : NAN) : x; }

// The x range takes every finite point of every series; the y range only left-axis series, since
// right-axis ones are drawn on their own 0..100 scale.
void Grafico_Lazo::Escalas() {
    bool hay_t = false, hay_y = false;
    derecha_ = false;
    double t0 = 0, t1 = 0, y0 = 0, y1 = 0;
    for (const Serie_Grafico& s : series_) {
        derecha_ = derecha_ || s.Derecha;
        for (const QPointF& p : s.Puntos) {
            const double x = Ex(p.x());
            if (!std::isfinite(x) || !std::isfinite(p.y())) continue;
            // The first finite point seeds both ends so the min and max start from real data.
            if (!hay_t) t0 = t1 = x;
            t0 = std::min(t0, x);
            t1 = std::max(t1, x);
            hay_t = true;
            if (s.Derecha) continue;
            if (!hay_y) y0 = y1 = p.y();
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
            hay_y = true;
        }
    }
    // Fixed ends override the data's, passed through Ex so they are in the drawn units.
    if (ejes_.X_Minimo) t0 = Ex(*ejes_.X_Minimo);
    if (ejes_.X_Maximo) t1 = Ex(*ejes_.X_Maximo);
    // A fixed end that maps to NaN (say X_Minimo of 0 on a log axis) drops both ends to 0.
    if (!std::isfinite(t0) || !std::isfinite(t1)) t0 = t1 = 0;
    // No points or an empty range gets 10 s on a linear axis or one decade on a log axis.
    if (!hay_t || t1 <= t0) t1 = t0 + (ejes_.Logaritmico_X ? 1 : 10);
    // A flat curve still gets a span; a little room above and below.
    const double margen = std::max((y1 - y0) * 0.08, std::max(std::fabs(y1), 1.0) * 0.01);
    y0 -= margen;
    y1 += margen;
    if (ejes_.Y_Minimo) y0 = *ejes_.Y_Minimo;
    if (ejes_.Y_Maximo) y1 = *ejes_.Y_Maximo;
    // Fixed ends that are equal or reversed get a span of one unit.
    if (!(y1 > y0)) y1 = y0 + 1;
    t0_ = t0;
    t1_ = t1;
    y0_ = y0;
    y1_ = y1;
}

void Grafico_Lazo::Extremos(const QRectF& a, double& x0, double& x1, double& y0, double& y1) const {
    x0 = t0_;
    x1 = t1_;
    y0 = y0_;
    y1 = y1_;
    if (!ejes_.Igual_Escala || a.width() <= 0 || a.height() <= 0) return;
    // The axis with fewer pixels per unit sets the scale; the other widens
    // about its middle.
    const double ux = (x1 - x0) / a.width(), uy = (y1 - y0) / a.height();
    // ux > uy means x packs more units per pixel, so y widens to match: area 400 × 200 px, x 0..8
    // (0.02/px), y 0..2 (0.01/px) gives y = 1 ± 0.02·100 = -1..3.
    if (ux > uy) {
        const double m = (y0 + y1) / 2, h = ux * a.height() / 2;
        y0 = m - h;
        y1 = m + h;
    } else {
        const double m = (x0 + x1) / 2, h = uy * a.width() / 2;
        x0 = m - h;
        x1 = m + h;
    }
}

QRectF Grafico_Lazo::Area() const {
    const QFontMetrics fm(font());
    // The left margin fits a label as wide as "-0000.0" plus 10 px.
    const double izq = fm.horizontalAdvance(QStringLiteral("-0000.0")) + 10;
    // Room for the output's scale, or for half the last time label.
    const double der = derecha_ ? fm.horizontalAdvance(QStringLiteral("100")) + 14
                                : fm.horizontalAdvance(QStringLiteral("00000")) / 2.0 + 6;
    // A compact plot keeps one text row on top for the title; a full one needs two, for title and
    // legend and then the unit.
    const double arriba = compacto_ ? fm.height() + 4 : 2 * fm.height() + 10;
    const double abajo = 2 * fm.height() + 8;
    // The area never shrinks below 10 px either way, even in a tiny widget.
    return QRectF(izq, arriba, std::max(10.0, width() - izq - der), std::max(10.0, height() - arriba - abajo));
}

void Grafico_Lazo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // all_of is true for no series too, so an empty plot shows the message instead of axes.
    const bool vacio = std::all_of(series_.begin(), series_.end(), [](const Serie_Grafico& s) { return s.Puntos.empty(); });
    if (vacio) {
        p.setPen(QColor(120, 120, 120));
        p.drawText(rect(), Qt::AlignCenter, titulo_.isEmpty() ? tr("Sin datos todavía")
                                                                : tr("%1: sin datos todavía").arg(titulo_));
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF a = Area();
    const QFontMetrics fm(font());
    double x0, x1, y0, y1;
    Extremos(a, x0, x1, y0, y1);
    // Far outside the plot a point is held a long way off: the path stays
    // finite and the clip cuts it.
    const auto Lejos = [](double v) { return std::clamp(v, -1e5, 1e5); };
    const auto Xe = [&](double e) { return Lejos(a.left() + (e - x0) / (x1 - x0) * a.width()); };
    const auto X = [&](double t) { return Xe(Ex(t)); };
    const auto Y = [&](double y) { return Lejos(a.bottom() - (y - y0) / (y1 - y0) * a.height()); };
    // Right-axis values map 0..100 onto the full area height, whatever y0 and y1 are.
    const auto Yd = [&](double u) { return a.bottom() - u / 100 * a.height(); };

    // Grid and ticks.
    p.setPen(QColor(225, 225, 225));
    const double py = Paso_Marcas(y1 - y0, compacto_ ? 4 : 6);
    std::vector<std::pair<double, QString>> marcas_x;  // (drawn x, label)
    if (ejes_.Logaritmico_X) {
        // From the decade at or below x0, minor lines go at log10(2..9) inside the range, and each
        // whole decade from x0 on gets a labelled tick: d = -1 labels "0.1".
        for (double d = std::floor(x0); d <= x1 + 1e-9; d += 1) {
            for (int k = 2; k <= 9; ++k) {
                const double e = d + std::log10(k);
                if (e > x0 && e < x1) p.drawLine(QPointF(Xe(e), a.top()), QPointF(Xe(e), a.bottom()));
            }
            if (d >= x0 - 1e-9) marcas_x.emplace_back(d, QString::number(std::pow(10.0, d), 'g', 3));
        }
    } else {
        const double pt = Paso_Marcas(x1 - x0, compacto_ ? 4 : 8);
        // Ticks start at the first multiple of the step at or after x0: x0 = 3 and step 2 give 4,
        // 6, 8 and so on; the 1e-9 keeps the end tick against rounding.
        for (double t = std::ceil(x0 / pt) * pt; t <= x1 + 1e-9; t += pt) marcas_x.emplace_back(t, Numero(t, pt));
    }
    // On a log axis decade lines are darker (200) than the minor lines (225); on a linear axis all
    // grid lines share one grey.
    p.setPen(QColor(ejes_.Logaritmico_X ? 200 : 225, ejes_.Logaritmico_X ? 200 : 225, ejes_.Logaritmico_X ? 200 : 225));
    for (const auto& [e, texto] : marcas_x) p.drawLine(QPointF(Xe(e), a.top()), QPointF(Xe(e), a.bottom()));
    p.setPen(QColor(225, 225, 225));
    for (double y = std::ceil(y0 / py) * py; y <= y1 + 1e-9; y += py) p.drawLine(QPointF(a.left(), Y(y)), QPointF(a.right(), Y(y)));
    p.setPen(Qt::black);
    for (const auto& [e, texto] : marcas_x)
        p.drawText(QRectF(Xe(e) - 40, a.bottom() + 2, 80, fm.height()), Qt::AlignHCenter | Qt::AlignTop, texto);
    for (double y = std::ceil(y0 / py) * py; y <= y1 + 1e-9; y += py)
        p.drawText(QRectF(0, Y(y) - fm.height() / 2.0, a.left() - 4, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   Numero(y, py));
    if (derecha_) {
        // The right axis is labelled at 0, 50 and 100 when compact, otherwise every 25.
        for (int u = 0; u <= 100; u += compacto_ ? 50 : 25)
            p.drawText(QRectF(a.right() + 4, Yd(u) - fm.height() / 2.0, 40, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(u));
    }
    p.drawRect(a);
    // Axis titles.
    p.drawText(QRectF(a.left(), a.bottom() + fm.height() + 4, a.width(), fm.height()), Qt::AlignHCenter, ejes_.Titulo_X);
    // A compact plot puts the unit on the title's row, at the very top.
    const double fila_arriba = compacto_ ? 0 : fm.height() + 6;
    p.drawText(QRectF(2, fila_arriba, a.left() + 60, fm.height()), Qt::AlignLeft, unidad_);
    if (derecha_)
        p.drawText(QRectF(a.right() - 60, fila_arriba, width() - a.right() + 58, fm.height()), Qt::AlignRight,
                   tr("Salida %"));

    // The lines across, labelled at their top (or right) end.
    p.save();
    // The clip reaches one pixel past the frame so lines lying on its edge still show.
    p.setClipRect(a.adjusted(-1, -1, 1, 1));
    for (const Linea_Grafico& l : lineas_) {
        // Lines with a NaN or infinite value are skipped.
        if (!std::isfinite(l.Valor)) continue;
        p.setPen(QPen(l.Color, 1.2, Qt::DashDotLine));
        if (l.Vertical) {
            // Vertical lines go through X, so on a log axis Valor is given in raw units such as a
            // frequency.
            const double x = X(l.Valor);
            p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
            p.drawText(QRectF(x + 3, a.top() + 2, 160, fm.height()), Qt::AlignLeft, l.Texto);
        } else {
            const double y = Y(l.Valor);
            p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
            // A horizontal line's label sits just above it, right-aligned 3 px from the right
            // edge.
            p.drawText(QRectF(a.right() - 163, y - fm.height() - 1, 160, fm.height()), Qt::AlignRight, l.Texto);
        }
    }
    p.restore();

    // Curves.
    p.save();
    p.setClipRect(a.adjusted(-1, -1, 1, 1));
    for (const Serie_Grafico& s : series_) {
        // A long curve is drawn through at most its first, lowest, highest
        // and last point of each pixel column: the same picture, far fewer
        // segments.
        QPainterPath camino;
        bool primero = true;
        // The minimum int marks that no column is open yet, so the first point starts one.
        int columna = std::numeric_limits<int>::min();
        QPointF col_primero, col_bajo, col_alto, col_ultimo;
        const auto cierra_columna = [&] {
            if (columna == std::numeric_limits<int>::min()) return;
            QPointF pts[4] = {col_primero, col_bajo, col_alto, col_ultimo};
            // The low and high points go in x order so the path keeps moving right within the
            // column.
            if (col_bajo.x() > col_alto.x()) std::swap(pts[1], pts[2]);
            for (const QPointF& z : pts) {
                if (primero) camino.moveTo(z);
                else camino.lineTo(z);
                primero = false;
            }
        };
        // Mark series draw a 10 px cross at each finite point and skip the column thinning and the
        // path.
        if (s.Marcas) {
            p.setPen(QPen(s.Color, 2));
            for (const QPointF& q : s.Puntos) {
                if (!std::isfinite(Ex(q.x())) || !std::isfinite(q.y())) continue;
                const QPointF z(X(q.x()), Y(q.y()));
                p.drawLine(z + QPointF(-5, -5), z + QPointF(5, 5));
                p.drawLine(z + QPointF(-5, 5), z + QPointF(5, -5));
            }
            continue;
        }
        for (const QPointF& q : s.Puntos) {
            if (!std::isfinite(Ex(q.x())) || !std::isfinite(q.y())) continue;
            const QPointF z(X(q.x()), s.Derecha ? Yd(q.y()) : Y(q.y()));
            // The pixel column is the floor of the drawn x; a new column flushes the one before.
            const int c = static_cast<int>(std::floor(z.x()));
            if (c != columna) {
                cierra_columna();
                columna = c;
                col_primero = col_bajo = col_alto = z;
            }
            // Screen y grows downwards, so col_bajo keeps the largest pixel y and col_alto the
            // smallest.
            if (z.y() > col_bajo.y()) col_bajo = z;
            if (z.y() < col_alto.y()) col_alto = z;
            col_ultimo = z;
        }
        // Flushes the last column, which no later point closes.
        cierra_columna();
        p.setPen(QPen(s.Color, compacto_ ? 1.2 : 1.6, s.Trazo));
        p.drawPath(camino);
    }
    p.restore();

    // Title and legend.
    double x = a.left();
    if (!titulo_.isEmpty()) {
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(a.left(), 2, a.width(), fm.height() + 2), Qt::AlignLeft, titulo_);
        // The legend starts 16 px after the bold title's width.
        x += QFontMetrics(f).horizontalAdvance(titulo_) + 16;
        p.setFont(font());
    }
    if (!compacto_) {
        // Each legend entry is an 18 px sample of the pen and the name, and takes 30 px plus the
        // name's width.
        for (const Serie_Grafico& s : series_) {
            p.setPen(QPen(s.Color, 3, s.Trazo));
            p.drawLine(QPointF(x, 2 + fm.height() / 2.0), QPointF(x + 18, 2 + fm.height() / 2.0));
            p.setPen(Qt::black);
            p.drawText(QPointF(x + 22, 2 + fm.ascent()), s.Nombre);
            x += 30 + fm.horizontalAdvance(s.Nombre);
        }
    }

    // The cursor readout.
    if (ejes_.Lectura && cursor_ && Ex(*cursor_) >= x0 && Ex(*cursor_) <= x1) {
        const double cx = X(*cursor_);
        p.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
        p.drawLine(QPointF(cx, a.top()), QPointF(cx, a.bottom()));
        const QString texto = Lectura(*cursor_);
        // The box is sized from the text laid out in a 400 × 400 rect, padded 4 px across and 2 px
        // down.
        const QRectF caja = fm.boundingRect(QRect(0, 0, 400, 400), Qt::AlignLeft, texto).adjusted(-4, -2, 4, 2);
        double bx = cx + 8;
        // A box that would pass the right edge flips to the cursor's left.
        if (bx + caja.width() > a.right()) bx = cx - 8 - caja.width();
        const QRectF r(bx, a.top() + 4, caja.width(), caja.height());
        p.fillRect(r, QColor(255, 255, 240, 230));
        p.setPen(QColor(120, 120, 120));
        p.drawRect(r);
        p.setPen(Qt::black);
        p.drawText(r.adjusted(4, 2, -4, -2), Qt::AlignLeft, texto);
    }
}

QString Grafico_Lazo::Lectura(double t) const {
    // Series with no value at t add no line; if none has one the header is dropped too and the
    // result is empty.
    QStringList lineas;
    for (const Serie_Grafico& s : series_) {
        if (const auto v = Valor_En(s.Puntos, t))
            lineas << QStringLiteral("%1: %2 %3").arg(s.Nombre, QString::number(*v, 'f', 2),
                                                      s.Derecha ? QStringLiteral("%") : unidad_);
    }
    if (lineas.isEmpty()) return {};
    lineas.prepend(QStringLiteral("%1 = %2 %3")
                       .arg(ejes_.Variable_X, ejes_.Logaritmico_X ? QString::number(t, 'g', 3) : QString::number(t, 'f', 1),
                            ejes_.Unidad_X));
    return lineas.join(QLatin1Char('\n'));
}

void Grafico_Lazo::mouseMoveEvent(QMouseEvent* e) {
    const QRectF a = Area();
    const double x = e->position().x();
    if (ejes_.Lectura && x >= a.left() && x <= a.right()) {
        // The pointer maps back through t0_ and t1_, the scaled ends rather than the widened ones,
        // and on a log axis 10^v gives the raw x.
        const double v = t0_ + (x - a.left()) / a.width() * (t1_ - t0_);
        cursor_ = ejes_.Logaritmico_X ? std::pow(10.0, v) : v;
    } else {
        // Outside the plot, or with the readout off, the cursor is cleared so no line is drawn.
        cursor_.reset();
    }
    update();
}

void Grafico_Lazo::leaveEvent(QEvent*) {
    cursor_.reset();
    update();
}

QImage Grafico_Lazo::Imagen() {
    // The cursor is hidden while grab() renders the widget, so the saved image has no readout,
    // then put back.
    const std::optional<double> c = cursor_;
    cursor_.reset();
    QImage i = grab().toImage();
    cursor_ = c;
    return i;
}

}  // namespace talvek
