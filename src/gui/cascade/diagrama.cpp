// SPDX-License-Identifier: GPL-3.0-or-later
// The cascade diagram, drawn as a P&ID: tank D-1001 with its conical bottom
// and the level gauge beside it; the feed through FT-1001, then FV-1001
// with the hand bypass around it; the outlet through pump P-1001 and
// FT-1002; the loops LT-1001 -> LIC-1001 -> FIC-1001 (remote set point)
// and FT-1001 -> FIC-1001 -> FV-1001 in dashed signal lines.
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "gui/base/controles.h"
#include "gui/base/pantalla_qt.h"
#include "gui/cascade/pantalla.h"

namespace talvek {

namespace {

using namespace dibujo;

// The tank: a cylinder over an inverted cone of the same diameter, the
// cone taking the lower half of the height (y 256 bottom .. 100 top).
constexpr double Tanque_Izq = 100, Tanque_Der = 210, Tanque_Arriba = 100, Tanque_Junta = 178,
                 Tanque_Fondo = 256;

QPainterPath Contorno_Tanque() {
    const double centro = (Tanque_Izq + Tanque_Der) / 2;
    QPainterPath t;
    t.moveTo(Tanque_Izq, Tanque_Arriba);
    t.lineTo(Tanque_Izq, Tanque_Junta);
    t.lineTo(centro - 5, Tanque_Fondo);
    t.lineTo(centro + 5, Tanque_Fondo);
    t.lineTo(Tanque_Der, Tanque_Junta);
    t.lineTo(Tanque_Der, Tanque_Arriba);
    t.cubicTo(Tanque_Der, Tanque_Arriba - 18, Tanque_Izq, Tanque_Arriba - 18, Tanque_Izq, Tanque_Arriba);
    t.closeSubpath();
    return t;
}

constexpr int Linea_Entrada = 125;  // feed line
constexpr int Linea_Bypass = 170;
constexpr int Linea_Succion = 268;
constexpr int Linea_Descarga = 248;
constexpr QPointF Centro_Bomba{386, 268};

}  // namespace

Diagrama_Cascada::Diagrama_Cascada(QWidget* padre)
    : Diagrama_Deposito(Zonas_Con_Marcos(cascada::Zonas, cascada::Marcos),
                        {.Nivel = {4, 4, 112, 30},
                         .FT1001 = {512, 84, 100, 20},
                         .FT1002 = {512, 270, 100, 20},
                         .Barra = {cascada::Barra_Nivel.X, cascada::Barra_Nivel.Y, cascada::Barra_Nivel.Ancho,
                                   cascada::Barra_Nivel.Alto},
                         .Alto = {36, 112, 14, 14},
                         .Bajo = {36, 240, 14, 14},
                         .Bomba = {424, 276, 14, 14},
                         .Liquido = {static_cast<int>(Tanque_Izq), 80, static_cast<int>(Tanque_Der - Tanque_Izq) + 1, 180},
                         .Decimales_Flujo = 2,
                         .Unidad_Nivel = ""},
                        -1, padre) {
    Texto_Nivel()->setToolTip(QStringLiteral("LT-1001"));
}

void Diagrama_Cascada::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Fondo_Diagrama(p, rect());

    // Tank D-1001 with its liquid; the level is linear in height.
    const QPainterPath tanque = Contorno_Tanque();
    if (Nivel() >= 0) {
        p.save();
        p.setClipPath(tanque);
        const double nivel = std::clamp(Nivel(), 0.0, 100.0);
        const double y = Tanque_Fondo - (Tanque_Fondo - Tanque_Arriba) * nivel / 100;
        p.fillRect(QRectF(Tanque_Izq, y, Tanque_Der - Tanque_Izq + 1, Tanque_Fondo - y + 1), Liquido);
        p.restore();
    }
    p.setPen(QPen(Linea, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tanque);
    p.setPen(QPen(Linea, 1, Qt::DotLine));
    p.drawLine(QPointF(Tanque_Izq, Tanque_Junta), QPointF(Tanque_Der, Tanque_Junta));
    Rotulo(p, QRectF(118, 134, 74, 22), QStringLiteral("D-1001"), 15, true, Qt::AlignCenter);

    // Level gauge and its tappings, with the alarm lamps' tags.
    p.setPen(QPen(Linea, 1.4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(61.5, 106.5, 16, 151), 3, 3);
    p.drawLine(QPointF(78, 114), QPointF(Tanque_Izq, 114));
    p.drawLine(QPointF(78, 250), QPointF(151, 250));
    Rotulo(p, QRectF(4, 112, 30, 14), QStringLiteral("LAH"), 9, false);
    Rotulo(p, QRectF(4, 240, 30, 14), QStringLiteral("LAL"), 9, false);

    // Process lines: feed with the bypass around FV-1001, suction, discharge.
    p.setPen(QPen(Linea, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(612, Linea_Entrada), QPointF(Tanque_Der, Linea_Entrada));
    p.drawPolyline(QPolygonF{{380, Linea_Entrada}, {380, Linea_Bypass}, {262, Linea_Bypass}, {262, Linea_Entrada}});
    const double centro = (Tanque_Izq + Tanque_Der) / 2;
    p.drawPolyline(QPolygonF{{centro, Tanque_Fondo}, {centro, Linea_Succion}, {Centro_Bomba.x() - 20, Linea_Succion}});
    p.drawLine(QPointF(Centro_Bomba.x() + 20, Linea_Descarga), QPointF(612, Linea_Descarga));
    Flecha(p, {Tanque_Der + 16, Linea_Entrada}, -1, 0);
    Flecha(p, {600, Linea_Entrada}, -1, 0);
    Flecha(p, {612, Linea_Descarga}, 1, 0);
    Rotulo(p, QRectF(578, 131, 30, 14), QStringLiteral("P1"), 10);
    Rotulo(p, QRectF(228, 131, 30, 14), QStringLiteral("P2"), 10);

    // FV-1001 with its actuator; the hand bypass valve.
    Valvula(p, {326, Linea_Entrada}, 28, 20);
    Actuador(p, {326, Linea_Entrada}, 20);
    Rotulo(p, QRectF(344, 92, 64, 14), QStringLiteral("FV-1001"), 10);
    Valvula(p, {326, Linea_Bypass}, 28, 20);
    Volante(p, {326, Linea_Bypass});

    // Pump P-1001.
    Bomba(p, Centro_Bomba, QStringLiteral("P-1001"));

    // Flow transmitters on their orifices.
    Orificio(p, 432, Linea_Entrada);
    Orificio(p, 500, Linea_Descarga);
    p.setPen(QPen(Linea, 1.2));
    p.drawLine(QPointF(432, Linea_Entrada - 7), QPointF(432, 109));
    p.drawLine(QPointF(500, Linea_Descarga - 7), QPointF(500, 228));
    Burbuja(p, {432, 95}, 14, QStringLiteral("FT"), QStringLiteral("1001"), Qt::white, false);
    Burbuja(p, {500, 214}, 14, QStringLiteral("FT"), QStringLiteral("1002"), Qt::white, false);
    Rotulo(p, QRectF(470, 106, 60, 14), QStringLiteral("FT-1001"), 10);
    Rotulo(p, QRectF(517, 207, 70, 14), QStringLiteral("FT-1002"), 10);

    // Level transmitter on the tank head.
    p.setPen(QPen(Linea, 1.2));
    p.drawLine(QPointF(130, 88), QPointF(130, 78));
    Burbuja(p, {130, 64}, 14, QStringLiteral("LT"), QStringLiteral("1001"), Qt::white, false);
    Rotulo(p, QRectF(56, 57, 56, 14), QStringLiteral("LT-1001"), 10, true, Qt::AlignRight | Qt::AlignVCenter);

    // Signals: LT -> LIC, LIC -> FIC (remote set point), FT -> FIC, FIC -> FV.
    p.setPen(Pluma_Senal());
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(142, 57), QPointF(171, 47));
    p.drawLine(QPointF(214, 41), QPointF(410.2, 41));
    p.drawLine(QPointF(432, 81), QPointF(432, 69));
    p.drawPolyline(QPolygonF{{416, 56}, {326, 56}, {326, 91}});
    Burbuja(p, {192, 41}, 22, QStringLiteral("LIC"), QStringLiteral("1001"), Burbuja_Control, true);
    Burbuja(p, {432, 47}, 22, QStringLiteral("FIC"), QStringLiteral("1001"), Burbuja_Control, true);
    Rotulo(p, QRectF(230, 27, 90, 12), tr("consigna remota"), 9, false);

    Dibuja_Marcos(p);
}

}  // namespace talvek
