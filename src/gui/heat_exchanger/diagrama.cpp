// SPDX-License-Identifier: GPL-3.0-or-later
// The heat-exchanger diagram as a P&ID: the process stream (FT-1002,
// TT-1002) splitting into exchanger 1 (steam through FV-1001, FT-1001,
// outlet TT-1001) and exchanger 2 (steam through TV-2001, outlet TT-2001);
// the feedforward network TIC-1001 -> "+" (minus TT-1002) -> "X" (times
// LLag of FT-1002) -> FIC-1001, and TIC-2001 -> TV-2001.
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "gui/heat_exchanger/pantalla.h"

namespace talvek {

using namespace dibujo;

namespace {

// Shell-and-tube exchanger lying between x0 and x1 about the line y.
void Intercambiador(QPainter& p, double x0, double x1, double y) {
    QPainterPath c;
    c.addRoundedRect(QRectF(x0, y - 20, x1 - x0, 40), 18, 18);
    p.setPen(QPen(Linea, 2));
    p.setBrush(QColor(236, 240, 246));
    p.drawPath(c);
    p.setPen(QPen(QColor(120, 128, 140), 1.2));
    for (double yy : {y - 8, y + 8}) p.drawLine(QPointF(x0 + 14, yy), QPointF(x1 - 14, yy));
    p.drawLine(QPointF(x0 + 14, y - 14), QPointF(x0 + 14, y + 14));
    p.drawLine(QPointF(x1 - 14, y - 14), QPointF(x1 - 14, y + 14));
}

QLineEdit* Nueva_Caja(QWidget* padre, QRect r, bool entrada) {
    QLineEdit* e = Caja_Entrada(padre, r, 12);
    if (!entrada) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
        e->setStyleSheet(e->styleSheet().replace(QStringLiteral("#fffbe6"), QStringLiteral("white")));
    }
    return e;
}

}  // namespace

Diagrama_Intercambiador::Diagrama_Intercambiador(QWidget* padre)
    : Diagrama_Zonas(
          [] {
              std::vector<Zona> z;
              for (const Zona_Pixeles& r : intercambiador::Zonas)
                  z.push_back({r, r, QRect(r.X0, r.Y0, r.X1 - r.X0 + 1, r.Y1 - r.Y0 + 1)});
              return z;
          }(),
          false, padre) {
    caja_[0] = Nueva_Caja(this, {556, 246, 58, 20}, false);  // TT-2001
    caja_[1] = Nueva_Caja(this, {300, 246, 58, 20}, false);  // TT-1001
    caja_[2] = Nueva_Caja(this, {150, 276, 52, 20}, true);   // FT-1002, exchanger 1
    caja_[3] = Nueva_Caja(this, {392, 276, 52, 20}, true);   // FT-1002, exchanger 2
    caja_[4] = Nueva_Caja(this, {4, 226, 52, 20}, true);     // TT-1002
    caja_[5] = Nueva_Caja(this, {186, 6, 64, 20}, false);    // feedforward set point
    caja_[2]->setToolTip(tr("Caudal de proceso, pulse ENTER"));
    caja_[3]->setToolTip(tr("Caudal de proceso, pulse ENTER"));
    caja_[4]->setToolTip(tr("Temperatura de entrada, pulse ENTER"));
}

void Diagrama_Intercambiador::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Fondo_Diagrama(p, rect());

    // Process stream: in at the left, to exchanger 1 and on to exchanger 2.
    p.setPen(Pluma_Proceso());
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{4, 306}, {380, 306}, {380, 235}, {410, 235}});
    p.drawPolyline(QPolygonF{{140, 306}, {140, 235}, {160, 235}});
    p.drawLine(QPointF(300, 235), QPointF(364, 235));
    p.drawLine(QPointF(550, 235), QPointF(614, 235));
    Flecha(p, {160, 235}, 1, 0);
    Flecha(p, {410, 235}, 1, 0);
    Flecha(p, {364, 235}, 1, 0);
    Flecha(p, {614, 235}, 1, 0);
    Intercambiador(p, 160, 300, 235);
    Intercambiador(p, 410, 550, 235);
    Rotulo(p, QRectF(205, 202, 60, 12), QStringLiteral("E-1"), 10, true, Qt::AlignCenter);
    Rotulo(p, QRectF(450, 202, 60, 12), QStringLiteral("E-2"), 10, true, Qt::AlignCenter);
    Rotulo(p, QRectF(204, 276, 40, 20), QStringLiteral("M3/h"), 10);
    Rotulo(p, QRectF(446, 276, 40, 20), QStringLiteral("M3/h"), 10);

    // Steam to exchanger 1 through FV-1001 and FT-1001.
    p.setPen(Pluma_Proceso());
    p.drawPolyline(QPolygonF{{340, 130}, {260, 130}, {260, 215}});
    Flecha(p, {260, 215}, 0, 1);
    Valvula(p, {300, 130}, 28, 20);
    Actuador(p, {300, 130}, 18);
    Orificio(p, 260, 186, true);
    // "Vapor" at the steam line's inlet, clear of the valve and of the
    // TT-1001 signal that runs down at x = 340.
    Rotulo(p, QRectF(344, 123, 40, 14), tr("Vapor"), 10, false);
    Rotulo(p, QRectF(318, 96, 60, 14), QStringLiteral("FV-1001"), 10);
    p.setPen(QPen(Linea, 1.2));
    p.drawLine(QPointF(253, 186), QPointF(237, 186));
    Burbuja(p, {226, 186}, 13, QStringLiteral("FT"), QStringLiteral("1001"), Qt::white, false);
    // Left of its bubble, below the LLag signal.
    Rotulo(p, QRectF(150, 180, 60, 12), QStringLiteral("FT-1001"), 10, true, Qt::AlignRight | Qt::AlignVCenter);

    // Steam to exchanger 2 through TV-2001.
    p.setPen(Pluma_Proceso());
    p.drawPolyline(QPolygonF{{596, 130}, {510, 130}, {510, 215}});
    Flecha(p, {510, 215}, 0, 1);
    Valvula(p, {552, 130}, 28, 20);
    Actuador(p, {552, 130}, 18);
    // Above the line, right of the actuator and left of the TT-2001 signal.
    Rotulo(p, QRectF(568, 114, 36, 14), tr("Vapor"), 10, false);
    Rotulo(p, QRectF(460, 96, 60, 14), QStringLiteral("TV-2001"), 10, true, Qt::AlignRight | Qt::AlignVCenter);

    // Transmitters on the stream.
    p.setPen(QPen(Linea, 1.2));
    for (double x : {40.0, 110.0}) p.drawLine(QPointF(x, 306), QPointF(x, 283));
    p.drawLine(QPointF(340, 235), QPointF(340, 216));
    p.drawLine(QPointF(590, 235), QPointF(590, 216));
    Orificio(p, 110, 306);
    Burbuja(p, {40, 272}, 13, QStringLiteral("TT"), QStringLiteral("1002"), Qt::white, false);
    Burbuja(p, {110, 272}, 13, QStringLiteral("FT"), QStringLiteral("1002"), Qt::white, false);
    Burbuja(p, {340, 205}, 13, QStringLiteral("TT"), QStringLiteral("1001"), Qt::white, false);
    Burbuja(p, {590, 205}, 13, QStringLiteral("TT"), QStringLiteral("2001"), Qt::white, false);
    Rotulo(p, QRectF(4, 212, 60, 12), QStringLiteral("TT-1002"), 10);
    // Under its bubble's left, where no signal runs.
    Rotulo(p, QRectF(50, 285, 57, 12), QStringLiteral("FT-1002"), 10, true, Qt::AlignRight | Qt::AlignVCenter);
    Rotulo(p, QRectF(354, 188, 56, 12), QStringLiteral("TT-1001"), 10);
    Rotulo(p, QRectF(544, 178, 60, 12), QStringLiteral("TT-2001"), 10, true, Qt::AlignRight | Qt::AlignVCenter);

    // Signals.
    p.setPen(Pluma_Senal());
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{340, 194}, {340, 112}, {12, 112}, {12, 56}, {23, 56}});     // TT-1001 -> TIC-1001
    p.drawPolyline(QPolygonF{{51, 272}, {66, 272}, {66, 100}, {112, 100}, {112, 69}});   // TT-1002 -> "+"
    p.drawLine(QPointF(110, 261), QPointF(110, 176));                                 // FT-1002 -> LLag
    p.drawPolyline(QPolygonF{{137, 158}, {180, 158}, {180, 80}});                       // LLag -> "X"
    p.drawLine(QPointF(67, 56), QPointF(99, 56));                                     // TIC-1001 -> "+"
    p.drawLine(QPointF(125, 56), QPointF(158, 56));                                   // "+" -> "X"
    p.drawLine(QPointF(202, 56), QPointF(233, 56));                                   // "X" -> FIC-1001
    p.drawLine(QPointF(218, 56), QPointF(218, 26));                                   // the set point shown
    p.drawPolyline(QPolygonF{{226, 175}, {226, 120}, {240, 72}});                      // FT-1001 -> FIC-1001
    p.drawPolyline(QPolygonF{{262, 77}, {300, 96}});                                  // FIC-1001 -> FV-1001
    p.drawLine(QPointF(552, 78), QPointF(552, 98));                                   // TIC-2001 -> TV-2001
    p.drawPolyline(QPolygonF{{590, 194}, {590, 150}, {606, 150}, {606, 56}, {574, 56}});  // TT-2001 -> TIC-2001

    // The feedforward blocks and the controllers.
    Burbuja(p, {112, 56}, 13, QString(), QString(), Qt::white, false);
    Rotulo(p, QRectF(99, 43, 26, 26), QStringLiteral("+"), 18, true, Qt::AlignCenter);
    Rotulo(p, QRectF(90, 76, 12, 12), QStringLiteral("−"), 11, true, Qt::AlignCenter);
    Burbuja(p, {180, 56}, 22, QString(), QString(), QColor(255, 244, 214), false);
    Rotulo(p, QRectF(158, 34, 44, 44), QStringLiteral("X"), 20, true, Qt::AlignCenter);
    p.setPen(QPen(Linea, 1.6));
    p.setBrush(QColor(255, 244, 214));
    p.drawRect(QRectF(90, 140, 46, 36));
    Rotulo(p, QRectF(90, 140, 46, 36), QStringLiteral("LLag"), 12, true, Qt::AlignCenter);
    Burbuja(p, {45, 56}, 22, QStringLiteral("TIC"), QStringLiteral("1001"), Burbuja_Control, true);
    Burbuja(p, {255, 56}, 22, QStringLiteral("FIC"), QStringLiteral("1001"), Burbuja_Control, true);
    Burbuja(p, {552, 56}, 22, QStringLiteral("TIC"), QStringLiteral("2001"), Burbuja_Control, true);

    Dibuja_Marcos(p);
}

}  // namespace talvek
