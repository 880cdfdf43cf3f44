// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/base/controles.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace talvek {

Lampara::Lampara(QColor color, Forma forma, QWidget* padre) : QWidget(padre), color_(color), forma_(forma) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Lampara::Enciende(bool encendida) {
    if (encendida == encendida_) return;
    encendida_ = encendida;
    update();
}

void Lampara::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(color_.darker(170), 1.5));
    p.setBrush(encendida_ ? QBrush(color_) : Qt::NoBrush);
    if (forma_ == Forma::Circulo) p.drawEllipse(r);
    else p.drawRect(r);
}

Barra::Barra(Qt::Orientation orientacion, QColor color, QWidget* padre)
    : QWidget(padre), orientacion_(orientacion), color_(color) {}

void Barra::Pon_Valor(double v) {
    if (!std::isfinite(v)) v = 0;
    v = std::clamp(v, 0.0, 100.0);
    if (v == valor_) return;
    valor_ = v;
    update();
}

void Barra::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, QColor(250, 250, 250));
    QRect lleno = r.adjusted(1, 1, -1, -1);
    if (orientacion_ == Qt::Vertical) {
        const int alto = static_cast<int>(std::lround(lleno.height() * valor_ / 100));
        lleno.setTop(lleno.bottom() - alto + 1);
    } else {
        lleno.setWidth(static_cast<int>(std::lround(lleno.width() * valor_ / 100)));
    }
    if (lleno.width() > 0 && lleno.height() > 0) p.fillRect(lleno, color_);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace talvek
