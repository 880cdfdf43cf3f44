// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/base/arte.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace talvek {

namespace {

const QColor Azul_Oscuro(18, 52, 96);
const QColor Azul_Medio(40, 96, 160);
const QColor Agua(120, 180, 230);

// A small tank with its level and a loop bubble, in r.
void Dibuja_Simbolo(QPainter& p, const QRectF& r, const QColor& trazo) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double w = r.width(), h = r.height();
    const QRectF tanque(r.left() + 0.08 * w, r.top() + 0.28 * h, 0.42 * w, 0.64 * h);
    QPainterPath contorno;
    contorno.addRoundedRect(tanque, 0.08 * w, 0.08 * w);
    p.setPen(Qt::NoPen);
    p.setBrush(Agua);
    p.save();
    p.setClipPath(contorno);
    p.drawRect(QRectF(tanque.left(), tanque.top() + 0.45 * tanque.height(), tanque.width(), tanque.height()));
    p.restore();
    p.setPen(QPen(trazo, std::max(1.5, 0.03 * w)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(contorno);
    const QPointF centro(r.left() + 0.78 * w, r.top() + 0.26 * h);
    const double radio = 0.16 * std::min(w, h) + 2;
    p.setPen(QPen(trazo, std::max(1.0, 0.02 * w), Qt::DashLine));
    p.drawLine(QPointF(tanque.right(), tanque.top() + 0.2 * tanque.height()), centro - QPointF(radio, 0));
    p.setPen(QPen(trazo, std::max(1.5, 0.025 * w)));
    p.setBrush(QColor(150, 200, 255));
    p.drawEllipse(centro, radio, radio);
    p.restore();
}

}  // namespace

void Dibuja_Logo(QPainter& p, const QRect& r) {
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(236, 243, 250));
    g.setColorAt(1, QColor(200, 218, 238));
    p.fillRect(r, g);
    p.setPen(QColor(120, 140, 170));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const int simbolo = std::min(r.height() - 16, r.width() / 3);
    Dibuja_Simbolo(p, QRectF(r.left() + 8, r.top() + 8, simbolo, r.height() - 16), Azul_Oscuro);
    const QRect texto(r.left() + simbolo + 14, r.top() + 4, r.width() - simbolo - 20, r.height() - 8);
    // The name as large as its room allows.
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setBold(true);
    int px = std::max(8, r.height() / 4);
    for (; px > 8; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(QStringLiteral("TALVEK")) <= texto.width()) break;
    }
    f.setPixelSize(px);
    p.setFont(f);
    p.setPen(Azul_Oscuro);
    p.drawText(texto.adjusted(0, 0, 0, -texto.height() / 4), Qt::AlignCenter, QStringLiteral("TALVEK"));
    QFont s(QStringLiteral("DejaVu Sans"));
    s.setPixelSize(std::max(8, px * 2 / 5));
    p.setFont(s);
    p.drawText(texto.adjusted(0, texto.height() / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               QCoreApplication::translate("talvek::arte", "Control de\nprocesos"));
    p.restore();
}

void Dibuja_Banner(QPainter& p, const QRect& r) {
    p.save();
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, Azul_Oscuro);
    g.setColorAt(1, Azul_Medio);
    p.fillRect(r, g);
    Dibuja_Simbolo(p, QRectF(r.left() + 14, r.top() + 8, r.height() * 1.3, r.height() - 16), Qt::white);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setBold(true);
    f.setPixelSize(r.height() * 2 / 5);
    p.setFont(f);
    p.setPen(Qt::white);
    const int x = r.left() + static_cast<int>(r.height() * 1.3) + 34;
    p.drawText(QRect(x, r.top() + 6, r.width() - x, r.height() / 2), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("TALVEK"));
    QFont s(QStringLiteral("DejaVu Sans"));
    const QString lema = QCoreApplication::translate("talvek::arte", "Simulador para la formación en control de procesos industriales");
    int px = std::max(10, r.height() / 6);
    for (; px > 9; --px) {
        s.setPixelSize(px);
        if (QFontMetrics(s).horizontalAdvance(lema) <= r.width() - x - 12) break;
    }
    s.setPixelSize(px);
    p.setFont(s);
    p.setPen(QColor(220, 232, 248));
    p.drawText(QRect(x, r.top() + r.height() / 2 + 4, r.width() - x, r.height() / 2 - 8), Qt::AlignLeft | Qt::AlignTop,
               lema);
    p.restore();
}

void Dibuja_Portada(QPainter& p, const QRect& r) {
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(236, 243, 250));
    g.setColorAt(1, QColor(186, 208, 234));
    p.fillRect(r, g);
    const QRect cabecera(r.left(), r.top(), r.width(), r.height() / 5);
    Dibuja_Banner(p, cabecera);
    Dibuja_Simbolo(p, QRectF(r.center().x() - r.width() / 7.0, r.top() + r.height() * 0.25, r.width() / 3.5,
                             r.height() * 0.30),
                   Azul_Oscuro);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(10, r.height() / 34));
    p.setFont(f);
    p.setPen(Azul_Oscuro);
    p.drawText(QRect(r.left(), r.top() + static_cast<int>(r.height() * 0.57), r.width(), r.height() / 10),
               Qt::AlignCenter,
               QCoreApplication::translate("talvek::arte", "Regulación de nivel · Cascada nivel/caudal · Caudal de sólidos\n"
                              "Intercambiador de calor · Reactor discontinuo · Comparación de algoritmos PID"));
    p.restore();
}

Imagen_Pulsable::Imagen_Pulsable(Arte arte, QWidget* padre) : QWidget(padre), arte_(arte) {
    if (arte_ == Arte::Logo) setCursor(Qt::PointingHandCursor);
}

void Imagen_Pulsable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    switch (arte_) {
        case Arte::Logo: Dibuja_Logo(p, rect()); break;
        case Arte::Banner: Dibuja_Banner(p, rect()); break;
        case Arte::Portada: Dibuja_Portada(p, rect()); break;
    }
}

void Imagen_Pulsable::mouseReleaseEvent(QMouseEvent* e) {
    if (rect().contains(e->position().toPoint())) emit pulsada();
}

void Imagen_Pulsable::mouseDoubleClickEvent(QMouseEvent*) { emit pulsada(); }

}  // namespace talvek
