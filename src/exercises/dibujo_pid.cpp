/*
 * Paints the P&ID symbols of the exercise diagrams onto a caller's QPainter. Each symbol function
 * sets the pen, brush and font it needs, so callers can draw them in any order. Symbols are placed
 * by a centre point and pixel sizes, and their text goes through Rotulo, which Bomba also uses for
 * its tag. Only Marco saves and restores the painter state; the others leave their settings on the
 * painter. Caja_Valor adds a child QLabel to a widget instead of painting.
 */
#include "exercises/dibujo_pid.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace talvek::pid {

void Fondo_Diagrama(QPainter& p, const QRect& r) {
    p.fillRect(r, Fondo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 206, 216), 1));
    p.setBrush(Qt::NoBrush);
    // The 0.5 offset puts the 1-pixel pen on pixel centres so the antialiased border stays sharp,
    // and width - 1 keeps it inside r: a rect at 0,0 of 100 by 50 strokes 0.5..99.5 by 0.5..49.5.
    p.drawRect(QRectF(r.x() + 0.5, r.y() + 0.5, r.width() - 1, r.height() - 1));
}

void Burbuja(QPainter& p, QPointF c, double r, const QString& arriba, const QString& abajo, const QColor& relleno,
             bool sala_control) {
    p.setPen(QPen(Linea, 1.4));
    p.setBrush(relleno);
    p.drawEllipse(c, r, r);
    // The control-room bar is a horizontal line through the centre, one full diameter long.
    if (sala_control) p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    QFont f(QStringLiteral("DejaVu Sans"));
    // Bubbles of radius above 16 get 12-pixel text and smaller ones get 8-pixel text.
    f.setPixelSize(r > 16 ? 12 : 8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Linea);
    // Each text box is 0.9 r tall and sits 1 pixel off the centre line, the upper one
    // bottom-aligned and the lower one top-aligned. For r = 20, h = 18 and the upper box spans c.y
    // - 19 to c.y - 1.
    const double h = r * 0.9;
    p.drawText(QRectF(c.x() - r, c.y() - h - 1, 2 * r, h), Qt::AlignHCenter | Qt::AlignBottom, arriba);
    p.drawText(QRectF(c.x() - r, c.y() + 1, 2 * r, h), Qt::AlignHCenter | Qt::AlignTop, abajo);
}

void Valvula(QPainter& p, QPointF c, double w, double h) {
    // Two triangles share their apex at c, with their bases on the left and right edges, making
    // the bow tie.
    QPolygonF izq{{c.x() - w / 2, c.y() - h / 2}, {c.x(), c.y()}, {c.x() - w / 2, c.y() + h / 2}};
    QPolygonF der{{c.x() + w / 2, c.y() - h / 2}, {c.x(), c.y()}, {c.x() + w / 2, c.y() + h / 2}};
    p.setPen(QPen(Linea, 1.6));
    p.setBrush(Qt::white);
    p.drawPolygon(izq);
    p.drawPolygon(der);
}

void Actuador(QPainter& p, QPointF c, double alto) {
    p.setPen(QPen(Linea, 1.6));
    p.drawLine(c, QPointF(c.x(), c.y() - alto));
    QPainterPath a;
    a.moveTo(c.x() - 14, c.y() - alto);
    // A half circle of radius 14 centred on the stem's top sweeps from the left point over the top
    // to the right point, and closeSubpath then closes its flat diameter.
    a.arcTo(QRectF(c.x() - 14, c.y() - alto - 14, 28, 28), 180, -180);
    a.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(a);
}

void Volante(QPainter& p, QPointF c) {
    p.setPen(QPen(Linea, 1.6));
    // The wheel is a 16-pixel stem with an 18-pixel crossbar on top.
    p.drawLine(c, QPointF(c.x(), c.y() - 16));
    p.drawLine(QPointF(c.x() - 9, c.y() - 16), QPointF(c.x() + 9, c.y() - 16));
}

void Flecha(QPainter& p, QPointF punta, bool derecha) {
    // d is where the base lies relative to the tip: 8 pixels to the left for a right-pointing
    // head, and to the right otherwise.
    const double d = derecha ? -8 : 8;
    QPolygonF f{punta, {punta.x() + d, punta.y() - 4}, {punta.x() + d, punta.y() + 4}};
    p.setPen(Qt::NoPen);
    p.setBrush(Linea);
    p.drawPolygon(f);
}

void Orificio(QPainter& p, double x, double y) {
    p.setPen(QPen(Linea, 1.6));
    // The plate is two 14-pixel vertical strokes 4 pixels apart, centred on (x, y).
    p.drawLine(QPointF(x - 2, y - 7), QPointF(x - 2, y + 7));
    p.drawLine(QPointF(x + 2, y - 7), QPointF(x + 2, y + 7));
}

void Bomba(QPainter& p, QPointF c, const QString& tag) {
    const double x = c.x(), y = c.y();
    p.setPen(QPen(Linea, 1.8));
    p.setBrush(Qt::white);
    p.drawEllipse(c, 20, 20);
    // The discharge runs from the top of the 20-pixel circle 20 pixels to the right, tangent to
    // it.
    p.drawLine(QPointF(x, y - 20), QPointF(x + 20, y - 20));
    // The impeller is a filled triangle pointing right.
    QPolygonF rodete{{x - 10, y - 10}, {x - 10, y + 10}, {x + 13, y}};
    p.setBrush(QColor(220, 226, 236));
    p.drawPolygon(rodete);
    // Two legs spread from the lower circle down to a 50-pixel base line at y + 26.
    p.drawLine(QPointF(x - 14, y + 15), QPointF(x - 21, y + 26));
    p.drawLine(QPointF(x + 14, y + 15), QPointF(x + 21, y + 26));
    p.drawLine(QPointF(x - 25, y + 26), QPointF(x + 25, y + 26));
    // The tag box starts 4 pixels below the base line.
    Rotulo(p, QRectF(x - 25, y + 30, 60, 14), tag, 10, true, Qt::AlignHCenter | Qt::AlignVCenter);
}

void Pluma_Senal(QPainter& p) {
    QPen senal(Linea, 1.2, Qt::DashLine);
    // Qt counts dash lengths in pen widths, so with width 1.2 each dash is 6 pixels followed by a
    // 3.6-pixel gap.
    senal.setDashPattern({5, 3});
    p.setPen(senal);
    p.setBrush(Qt::NoBrush);
}

void Rotulo(QPainter& p, const QRectF& r, const QString& t, int px, bool negrita, Qt::Alignment a) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(negrita);
    p.setFont(f);
    p.setPen(Linea);
    p.drawText(r, a, t);
}

void Marco(QPainter& p, const QRect& r) {
    // save and restore keep the disabled antialiasing and the thick pen from reaching later
    // painting.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Color_Marco, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // With the 3-pixel pen centred on the path, an inset of 1 and a size 3 smaller keep the frame
    // within r.
    p.drawRect(QRect(r.x() + 1, r.y() + 1, r.width() - 3, r.height() - 3));
    p.restore();
}

QLabel* Caja_Valor(QWidget* padre, QRect r, int px) {
    // The label is parented to padre, which deletes it; the caller only gets a pointer.
    auto* l = new QLabel(padre);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Clicks and hovers fall through the label to the diagram underneath.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(QStringLiteral("QLabel { background: white; color: #0a2a5a; border: 1px solid #7a8494;"
                                    " padding-right: 4px; font-family: 'DejaVu Sans Mono'; font-weight: bold;"
                                    " font-size: %1px; }")
                         .arg(px));
    return l;
}

}  // namespace talvek::pid
