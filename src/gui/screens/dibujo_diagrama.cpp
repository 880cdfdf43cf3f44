// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/screens/dibujo_diagrama.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <algorithm>

namespace talvek::dibujo {

void Fondo_Diagrama(QPainter& p, const QRect& r) {
    p.fillRect(r, Fondo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 206, 216), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(r.x() + 0.5, r.y() + 0.5, r.width() - 1, r.height() - 1));
}

void Burbuja(QPainter& p, QPointF c, double r, const QString& arriba, const QString& abajo, const QColor& relleno,
             bool sala_control) {
    p.setPen(QPen(Linea, 1.4));
    p.setBrush(relleno);
    p.drawEllipse(c, r, r);
    if (sala_control) p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(r > 16 ? 12 : r > 12 ? 8 : 7);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Linea);
    const double h = r * 0.9;
    p.drawText(QRectF(c.x() - r, c.y() - h - 1, 2 * r, h), Qt::AlignHCenter | Qt::AlignBottom, arriba);
    p.drawText(QRectF(c.x() - r, c.y() + 1, 2 * r, h), Qt::AlignHCenter | Qt::AlignTop, abajo);
}

void Valvula(QPainter& p, QPointF c, double w, double h, bool vertical) {
    QPolygonF a, b;
    if (vertical) {
        a = {{c.x() - h / 2, c.y() - w / 2}, {c.x(), c.y()}, {c.x() + h / 2, c.y() - w / 2}};
        b = {{c.x() - h / 2, c.y() + w / 2}, {c.x(), c.y()}, {c.x() + h / 2, c.y() + w / 2}};
    } else {
        a = {{c.x() - w / 2, c.y() - h / 2}, {c.x(), c.y()}, {c.x() - w / 2, c.y() + h / 2}};
        b = {{c.x() + w / 2, c.y() - h / 2}, {c.x(), c.y()}, {c.x() + w / 2, c.y() + h / 2}};
    }
    p.setPen(QPen(Linea, 1.6));
    p.setBrush(Qt::white);
    p.drawPolygon(a);
    p.drawPolygon(b);
}

void Actuador(QPainter& p, QPointF c, double alto) {
    p.setPen(QPen(Linea, 1.6));
    p.drawLine(c, QPointF(c.x(), c.y() - alto));
    QPainterPath d;
    d.moveTo(c.x() - 14, c.y() - alto);
    d.arcTo(QRectF(c.x() - 14, c.y() - alto - 14, 28, 28), 180, -180);
    d.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(d);
}

QPainterPath Recipiente(double izq, double der, double arriba, double abajo, double cabeza) {
    QPainterPath t;
    t.moveTo(izq, arriba);
    t.lineTo(izq, abajo);
    t.cubicTo(izq, abajo + cabeza, der, abajo + cabeza, der, abajo);
    t.lineTo(der, arriba);
    t.cubicTo(der, arriba - cabeza, izq, arriba - cabeza, izq, arriba);
    t.closeSubpath();
    return t;
}

void Volante(QPainter& p, QPointF c) {
    p.setPen(QPen(Linea, 1.6));
    p.drawLine(c, QPointF(c.x(), c.y() - 16));
    p.drawLine(QPointF(c.x() - 9, c.y() - 16), QPointF(c.x() + 9, c.y() - 16));
}

void Bomba(QPainter& p, QPointF c, const QString& tag) {
    const double x = c.x(), y = c.y();
    p.setPen(QPen(Linea, 1.8));
    p.setBrush(Qt::white);
    p.drawEllipse(c, 20, 20);
    p.drawLine(QPointF(x, y - 20), QPointF(x + 20, y - 20));
    QPolygonF rodete{{x - 10, y - 10}, {x - 10, y + 10}, {x + 13, y}};
    p.setBrush(QColor(220, 226, 236));
    p.drawPolygon(rodete);
    p.drawLine(QPointF(x - 14, y + 15), QPointF(x - 21, y + 26));
    p.drawLine(QPointF(x + 14, y + 15), QPointF(x + 21, y + 26));
    p.drawLine(QPointF(x - 25, y + 26), QPointF(x + 25, y + 26));
    Rotulo(p, QRectF(x - 25, y + 30, 60, 14), tag, 10, true, Qt::AlignHCenter | Qt::AlignVCenter);
}

void Flecha(QPainter& p, QPointF punta, int dx, int dy) {
    const QPointF atras(punta.x() - 8 * dx, punta.y() - 8 * dy);
    const QPointF lado(4.0 * dy, 4.0 * dx);
    QPolygonF f{punta, atras + lado, atras - lado};
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Linea);
    p.drawPolygon(f);
    p.restore();
}

void Orificio(QPainter& p, double x, double y, bool vertical) {
    p.setPen(QPen(Linea, 1.6));
    if (vertical) {
        p.drawLine(QPointF(x - 7, y - 2), QPointF(x + 7, y - 2));
        p.drawLine(QPointF(x - 7, y + 2), QPointF(x + 7, y + 2));
    } else {
        p.drawLine(QPointF(x - 2, y - 7), QPointF(x - 2, y + 7));
        p.drawLine(QPointF(x + 2, y - 7), QPointF(x + 2, y + 7));
    }
}

void Rotulo(QPainter& p, const QRectF& r, const QString& t, int px, bool negrita, Qt::Alignment a) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(negrita);
    p.setFont(f);
    p.setPen(Linea);
    p.drawText(r, a, t);
}

QPen Pluma_Proceso(double ancho) { return QPen(Linea, ancho, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); }

QPen Pluma_Senal() {
    QPen senal(Linea, 1.2, Qt::DashLine);
    senal.setDashPattern({5, 3});
    return senal;
}

void Marco_Zona(QPainter& p, const QRect& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Marco, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRect(r.x() + 1, r.y() + 1, r.width() - 3, r.height() - 3));
    p.restore();
}

QLabel* Caja_Valor(QWidget* padre, QRect r, int px) {
    auto* l = new QLabel(padre);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(QStringLiteral("QLabel { background: white; color: #0a2a5a; border: 1px solid #7a8494;"
                                    " padding-right: 4px; font-family: 'DejaVu Sans Mono'; font-weight: bold;"
                                    " font-size: %1px; }")
                         .arg(px));
    return l;
}

QLineEdit* Caja_Entrada(QWidget* padre, QRect r, int px) {
    auto* e = new QLineEdit(padre);
    e->setGeometry(r);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #fffbe6; color: #0a2a5a; border: 1px solid #7a8494;"
                                    " padding: 0 3px; font-family: 'DejaVu Sans Mono'; font-weight: bold;"
                                    " font-size: %1px; }")
                         .arg(px));
    return e;
}

}  // namespace talvek::dibujo

#include <QEnterEvent>
#include <QMouseEvent>

namespace talvek {

Diagrama_Zonas::Diagrama_Zonas(std::vector<Zona> zonas, bool exclusivos, QWidget* padre)
    : QWidget(padre), zonas_(std::move(zonas)), marcos_(zonas_.size(), false), exclusivos_(exclusivos) {
    setFixedSize(620, 325);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Diagrama_Zonas::Oculta_Marcos() {
    if (std::find(marcos_.begin(), marcos_.end(), true) == marcos_.end()) return;
    std::fill(marcos_.begin(), marcos_.end(), false);
    update();
}

void Diagrama_Zonas::mouseMoveEvent(QMouseEvent* e) { Mueve(e->position().toPoint()); }

void Diagrama_Zonas::showEvent(QShowEvent* e) {
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    QWidget::showEvent(e);
}

bool Diagrama_Zonas::eventFilter(QObject* o, QEvent* e) {
    if (o->isWidgetType() && isAncestorOf(static_cast<QWidget*>(o))) {
        const auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Enter)
            Mueve(w->mapTo(this, static_cast<QEnterEvent*>(e)->position().toPoint()));
        else if (e->type() == QEvent::MouseMove)
            Mueve(w->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint()));
    }
    return QWidget::eventFilter(o, e);
}

void Diagrama_Zonas::Mueve(QPoint p) {
    movimiento_ = p;
    bool dentro = false;
    for (const Zona& z : zonas_) dentro = dentro || z.Hover.Contiene(p.x(), p.y());
    // Outside every spot all frames hide; inside one, its frame shows and
    // (with exclusive spots) the others hide. A change repaints.
    bool cambio = false;
    for (std::size_t i = 0; i < zonas_.size(); ++i) {
        const bool aqui = zonas_[i].Hover.Contiene(p.x(), p.y());
        const bool visible = dentro && (aqui || (!exclusivos_ && marcos_[i]));
        if (visible != marcos_[i]) {
            marcos_[i] = visible;
            cambio = true;
        }
    }
    if (cambio) update();
}

std::optional<int> Diagrama_Zonas::Zona_Click(QPoint p) const {
    for (std::size_t i = 0; i < zonas_.size(); ++i)
        if (zonas_[i].Click.Contiene(p.x(), p.y())) return static_cast<int>(i);
    return std::nullopt;
}

void Diagrama_Zonas::mouseReleaseEvent(QMouseEvent* e) {
    click_ = e->position().toPoint();
    if (const auto z = Zona_Click(click_)) emit pulsada(*z);
}

void Diagrama_Zonas::leaveEvent(QEvent*) { Oculta_Marcos(); }

void Diagrama_Zonas::Dibuja_Marcos(QPainter& p) const {
    for (std::size_t i = 0; i < zonas_.size(); ++i)
        if (marcos_[i]) dibujo::Marco_Zona(p, zonas_[i].Marco);
}

}  // namespace talvek
