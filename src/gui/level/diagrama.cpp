// SPDX-License-Identifier: GPL-3.0-or-later
// The level diagram, drawn as a P&ID: tank D-1001 with its level bar and
// alarm lamps, inlet through LV-1001 and the hand bypass, FT-1001, outlet
// through pump P-1001 and FT-1002, level loop LT-1001 -> LIC-1001 -> LV-1001
// in dashed signal lines.
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "gui/base/controles.h"
#include "gui/base/pantalla_qt.h"
#include "gui/level/pantalla.h"
#include "gui/screens/dibujo_diagrama.h"

namespace talvek {

using namespace dibujo;

namespace {

// The tank's outline: a vertical vessel with elliptical heads.
QPainterPath Contorno_Tanque() { return Recipiente(30, 150, 110, 284, 18); }

// In the order of nivel::Zona; the LIC spot takes clicks further right
// than its frame.
std::vector<Diagrama_Zonas::Zona> Zonas_Nivel() {
    std::vector<Diagrama_Zonas::Zona> z;
    const Zona_Pixeles hover[4] = {nivel::Zona_A_Hover, nivel::Zona_B, nivel::Zona_C, nivel::Zona_D};
    const Zona_Pixeles click[4] = {nivel::Zona_A_Click, nivel::Zona_B, nivel::Zona_C, nivel::Zona_D};
    for (std::size_t i = 0; i < 4; ++i) {
        const nivel::Marco& m = nivel::Marcos[i];
        z.push_back({hover[i], click[i], QRect(m.X, m.Y, m.Ancho, m.Alto)});
    }
    return z;
}

}  // namespace

Diagrama_Nivel::Diagrama_Nivel(QWidget* padre)
    : Diagrama_Deposito(Zonas_Nivel(),
                        {.Nivel = {4, 4, 112, 30},
                         .FT1001 = {452, 120, 100, 20},
                         .FT1002 = {452, 266, 100, 20},
                         .Barra = {nivel::Barra_Nivel.X, nivel::Barra_Nivel.Y, nivel::Barra_Nivel.Ancho,
                                   nivel::Barra_Nivel.Alto},
                         .Alto = {160, 130, 14, 14},
                         .Bajo = {160, 240, 14, 14},
                         .Bomba = {364, 268, 14, 14},
                         .Liquido = {30, 90, 121, 215},
                         .Decimales_Flujo = 1,
                         .Unidad_Nivel = " %"},
                        50, padre) {}

void Diagrama_Nivel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Fondo_Diagrama(p, rect());

    // Tank D-1001 with its liquid.
    const QPainterPath tanque = Contorno_Tanque();
    p.save();
    p.setClipPath(tanque);
    const double nivel = std::clamp(Nivel(), 0.0, 100.0);
    const double y_liquido = 296 - (296 - 96) * nivel / 100;
    p.fillRect(QRectF(30, y_liquido, 121, 300 - y_liquido), Liquido);
    p.restore();
    p.setPen(QPen(Linea, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tanque);
    Rotulo(p, QRectF(74, 196, 74, 22), QStringLiteral("D-1001"), 15, true, Qt::AlignCenter);
    Rotulo(p, QRectF(178, 130, 30, 14), QStringLiteral("LAH"), 9, false);
    Rotulo(p, QRectF(178, 240, 30, 14), QStringLiteral("LAL"), 9, false);

    // Process lines.
    p.setPen(QPen(Linea, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(612, 110), QPointF(150, 110));           // feed to the tank
    p.drawPolyline(QPolygonF{{420, 110}, {420, 198}, {205, 198}, {205, 110}});  // bypass
    p.drawLine(QPointF(150, 276), QPointF(303, 276));           // suction
    p.drawPolyline(QPolygonF{{323, 256}, {612, 256}});          // discharge
    Flecha(p, {178, 110}, -1, 0);
    Flecha(p, {612, 256}, 1, 0);
    Flecha(p, {600, 110}, -1, 0);
    Rotulo(p, QRectF(560, 92, 30, 14), QStringLiteral("P1"), 10);
    Rotulo(p, QRectF(212, 92, 30, 14), QStringLiteral("P2"), 10);

    // LV-1001: control valve with its diaphragm actuator.
    Valvula(p, {320, 110}, 28, 20);
    Actuador(p, {320, 110}, 20);
    Rotulo(p, QRectF(338, 74, 64, 14), QStringLiteral("LV-1001"), 10);

    // Hand bypass valve.
    Valvula(p, {257, 198}, 28, 20);
    Volante(p, {257, 198});

    // Pump P-1001.
    Bomba(p, {323, 276}, QStringLiteral("P-1001"));

    // Flow loops: orifices, transmitters, their tags.
    Orificio(p, 500, 110);
    Orificio(p, 470, 256);
    p.setPen(QPen(Linea, 1.2));
    p.drawLine(QPointF(500, 103), QPointF(500, 91));
    p.drawLine(QPointF(470, 249), QPointF(470, 237));
    Burbuja(p, {500, 77}, 14, QStringLiteral("FT"), QStringLiteral("1001"), Qt::white, false);
    Burbuja(p, {470, 223}, 14, QStringLiteral("FT"), QStringLiteral("1002"), Qt::white, false);
    Rotulo(p, QRectF(517, 70, 70, 14), QStringLiteral("FT-1001"), 10);
    Rotulo(p, QRectF(487, 216, 70, 14), QStringLiteral("FT-1002"), 10);

    // Level loop: LT-1001 on the tank head, LIC-1001, signal to LV-1001.
    p.setPen(QPen(Linea, 1.2));
    p.drawLine(QPointF(125, 98), QPointF(125, 76));
    Burbuja(p, {125, 62}, 14, QStringLiteral("LT"), QStringLiteral("1001"), Qt::white, false);
    Rotulo(p, QRectF(56, 40, 56, 14), QStringLiteral("LT-1001"), 10, true, Qt::AlignRight | Qt::AlignVCenter);
    p.setPen(Pluma_Senal());
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(137, 56), QPointF(171, 45));
    p.drawPolyline(QPolygonF{{214, 41}, {320, 41}, {320, 76}});
    Burbuja(p, {192, 41}, 22, QStringLiteral("LIC"), QStringLiteral("1001"), Burbuja_Control, true);

    Dibuja_Marcos(p);
}

}  // namespace talvek
