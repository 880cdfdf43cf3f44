// SPDX-License-Identifier: GPL-3.0-or-later
// The reactor diagram as a P&ID: the vessel with its agitator, liquid and
// jacket; steam through its block valve and TICV-1001 A, water through its
// block valve and TICV-1001 B into the jacket; the initial product, reagent
// and catalyst inlets and the final-product outlet with their lamps;
// TIC-1001 splitting its output over the two valves, and the "100%"
// override of the water valve.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <tuple>

#include "gui/base/pantalla_qt.h"
#include "gui/reactor/pantalla.h"

namespace talvek {

using namespace dibujo;

// Any palette number not listed gives white. For example, Color_Reactor::Gris gives (128, 128,
// 128).
QColor Color_Paleta(std::int16_t n) {
    switch (n) {
        case Color_Reactor::Gris_Claro: return {192, 192, 192};
        case Color_Reactor::Gris: return {128, 128, 128};
        case Color_Reactor::Azul: return {40, 110, 220};
        case Color_Reactor::Verde: return {40, 200, 80};
        case Color_Reactor::Rojo: return {220, 40, 40};
        default: return {255, 255, 255};
    }
}

namespace {

// The same path clips the liquid fill in paintEvent and is then stroked as the vessel outline.
QPainterPath Contorno_Reactor() { return Recipiente(240, 360, 165, 238, 20); }

// A lamp is a circle of radius 6, filled with the palette colour for the given number.
void Luz(QPainter& p, QPointF c, std::int16_t color) {
    p.setPen(QPen(Linea, 1.2));
    p.setBrush(Color_Paleta(color));
    p.drawEllipse(c, 6, 6);
}

// A block valve (hand symbol) with its lamp above.
void Bloqueo(QPainter& p, QPointF c, std::int16_t color) {
    // The stem rises 10 pixels and the lamp is centred 17 pixels above the valve. For example, a
    // valve at (190, 80) has its stem end at y 70 and its lamp at y 63, whose edge at 69 clears
    // the stem by one pixel.
    Valvula(p, c, 24, 16);
    p.setPen(QPen(Linea, 1.4));
    p.drawLine(c, QPointF(c.x(), c.y() - 10));
    Luz(p, {c.x(), c.y() - 17}, color);
}

// The box is read-only and takes no focus, so it only shows the step and countdown texts that Pon
// writes.
QLineEdit* Caja_Texto(QWidget* padre, QRect r) {
    auto* e = new QLineEdit(padre);
    e->setGeometry(r);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: #0a2a5a; border: 1px solid #7a8494;"
                                    " font-weight: bold; }"));
    return e;
}

}  // namespace

// The diagram has a single hot spot, the TIC bubble, so every pulsada comes from it.
Diagrama_Reactor::Diagrama_Reactor(QWidget* padre)
    : Diagrama_Zonas({{reactor::Zona_TIC, reactor::Zona_TIC, QRect(273, 12, 56, 53)}}, false, padre) {
    // The temperature box and the two valve output boxes are overlaid on the drawing at the given
    // positions.
    temperatura_ = Caja_Valor(this, {378, 252, 66, 20}, 12);
    ticv_a_ = Caja_Valor(this, {110, 200, 60, 18}, 11);
    ticv_b_ = Caja_Valor(this, {440, 200, 60, 18}, 11);
    temperatura_->setToolTip(tr("Temperatura del reactor"));

    auto* control = new QGroupBox(tr("Control del Reactor"), this);
    control->setGeometry(4, 222, 214, 99);
    paso_ = Caja_Texto(control, {8, 22, 198, 22});
    cuenta_ = Caja_Texto(control, {8, 52, 56, 22});
    cuenta_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cuenta_->setToolTip(tr("Tiempo restante"));
    // Progreso values from the display are shown on a 0 to 100 scale with no text.
    progreso_ = new QProgressBar(control);
    progreso_->setGeometry(72, 54, 134, 18);
    progreso_->setRange(0, 100);
    progreso_->setTextVisible(false);

    auto* secuencia = new QGroupBox(this);
    secuencia->setGeometry(448, 222, 168, 99);
    iniciar_ = new QPushButton(tr("Iniciar proceso"), secuencia);
    catalizador_ = new QPushButton(tr("Catalizador"), secuencia);
    situacion_ = new QPushButton(tr("Situación inicial"), secuencia);
    // The buttons stack 29 pixels apart, at y 8, 37 and 66. Each is 26 high, so the last ends at
    // 92, inside the 99-pixel group.
    int y = 8;
    for (QPushButton* b : {iniciar_, catalizador_, situacion_}) {
        b->setGeometry(8, y, 152, 26);
        y += 29;
    }
    // Passing s_ as its own new state, with empty lamps, gives every text and button the defaults.
    // The comparison inside Pon comes out equal, so no repaint is requested from here.
    Pon(s_, {}, Formato_Numero{});
}

// The widgets are written on every call, but update() runs only when something paintEvent draws
// has changed. For example, a change in temperature alone rewrites the box and does not repaint.
void Diagrama_Reactor::Pon(const Display_Reactor& s, const Lamparas_Reactor& l, const Formato_Numero& f) {
    paso_->setText(Q(s.Texto_Paso));
    cuenta_->setText(Q(s.Cuenta_Atras));
    progreso_->setValue(s.Progreso);
    iniciar_->setEnabled(s.Iniciar_Habilitado);
    catalizador_->setEnabled(s.Catalizador_Habilitado);
    situacion_->setEnabled(s.Situacion_Habilitado);
    ticv_a_->setText(Q(s.Texto_TICV_A));
    ticv_b_->setText(Q(s.Texto_TICV_B));
    temperatura_->setText(Texto_En_Caja(temperatura_, s.Temperatura, f, 1, " ºC"));
    // These are exactly the fields paintEvent reads from s_ and l_. The seven lamps are compared
    // together through std::tie.
    const bool cambio = s.Cima_Liquido != s_.Cima_Liquido || s.Camisa_Solida != s_.Camisa_Solida ||
                        s.Color_Camisa != s_.Color_Camisa || s.Linea_Salida_Agua != s_.Linea_Salida_Agua ||
                        s.Linea_Forzado_Agua != s_.Linea_Forzado_Agua || s.Fondo_Forzado != s_.Fondo_Forzado ||
                        s.Lampara_Salida != s_.Lampara_Salida ||
                        std::tie(l.Producto_Final, l.Bloqueo_Agua, l.Producto_Inicial, l.Bloqueo_Vapor, l.Reactivo,
                                 l.Catalizador, l.Agitador) !=
                            std::tie(l_.Producto_Final, l_.Bloqueo_Agua, l_.Producto_Inicial, l_.Bloqueo_Vapor,
                                     l_.Reactivo, l_.Catalizador, l_.Agitador);
    // The new state is stored only after the comparison, so that paintEvent draws it.
    s_ = s;
    l_ = l;
    if (cambio) update();
}

// The layers are drawn in order, and the hover frames go last so they lie over everything else.
void Diagrama_Reactor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Fondo_Diagrama(p, rect());

    // Inlets at the top: initial product and reagent from the left,
    // catalyst from the right; outlet of the final product below.
    p.setPen(Pluma_Proceso());
    p.setBrush(Qt::NoBrush);
    // The three inlet lines run to the vessel top, each ending in a downward arrow. The outlet
    // leaves from the bottom toward the right.
    p.drawPolyline(QPolygonF{{6, 80}, {256, 80}, {256, 150}});
    p.drawPolyline(QPolygonF{{6, 112}, {274, 112}, {274, 148}});
    p.drawPolyline(QPolygonF{{614, 80}, {344, 80}, {344, 150}});
    p.drawPolyline(QPolygonF{{300, 256}, {300, 306}, {436, 306}});
    Flecha(p, {256, 150}, 0, 1);
    Flecha(p, {274, 148}, 0, 1);
    Flecha(p, {344, 150}, 0, 1);
    Flecha(p, {436, 306}, 1, 0);
    Rotulo(p, QRectF(8, 64, 120, 12), tr("Producto Inicial"), 10);
    Rotulo(p, QRectF(8, 96, 120, 12), tr("Reactivo"), 10);
    Rotulo(p, QRectF(500, 64, 110, 12), tr("Catalizador"), 10, true, Qt::AlignRight | Qt::AlignVCenter);
    // Beside the outlet's way down, clear of its arrow and of the buttons.
    Rotulo(p, QRectF(222, 270, 72, 28), tr("Producto\nfinal"), 10, true, Qt::AlignRight | Qt::AlignVCenter);

    // Steam and water into the jacket.
    p.setPen(Pluma_Proceso());
    // Steam comes from the left and water from the right, each ending in an arrow at a jacket
    // strip.
    p.drawLine(QPointF(6, 190), QPointF(226, 190));
    p.drawLine(QPointF(614, 190), QPointF(374, 190));
    Flecha(p, {226, 190}, 1, 0);
    Flecha(p, {374, 190}, -1, 0);
    Rotulo(p, QRectF(8, 196, 50, 12), tr("Vapor"), 10);
    Rotulo(p, QRectF(564, 196, 46, 12), tr("Agua"), 10, true, Qt::AlignRight | Qt::AlignVCenter);
    Valvula(p, {140, 190}, 28, 20);
    Actuador(p, {140, 190}, 18);
    Valvula(p, {470, 190}, 28, 20);
    Actuador(p, {470, 190}, 18);
    Rotulo(p, QRectF(158, 154, 80, 12), QStringLiteral("TICV-1001 A"), 10);
    Rotulo(p, QRectF(374, 154, 80, 12), QStringLiteral("TICV-1001 B"), 10, true, Qt::AlignRight | Qt::AlignVCenter);

    // Block valves with their lamps.
    Bloqueo(p, {190, 80}, l_.Producto_Inicial);
    // Each lamp colour is a palette number taken from the last lamps passed to Pon.
    Bloqueo(p, {190, 112}, l_.Reactivo);
    Bloqueo(p, {420, 80}, l_.Catalizador);
    Bloqueo(p, {56, 190}, l_.Bloqueo_Vapor);
    Bloqueo(p, {560, 190}, l_.Bloqueo_Agua);
    Bloqueo(p, {360, 306}, l_.Producto_Final);

    // The vessel, its liquid and the jacket.
    const QPainterPath vasija = Contorno_Reactor();
    p.save();
    p.setClipPath(vasija);
    // The liquid is filled from Cima_Liquido down to y 260 and clipped to the vessel. For example,
    // a top of 200 gives a 60-pixel band.
    p.fillRect(QRectF(240, s_.Cima_Liquido, 121, 260 - s_.Cima_Liquido), Liquido);
    p.restore();
    p.setPen(QPen(Linea, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(vasija);
    // The jacket is two strips beside the vessel, outlined in a darker shade of its colour and
    // filled only when Camisa_Solida is set.
    const QColor camisa = Color_Paleta(s_.Color_Camisa);
    p.setPen(QPen(camisa.darker(130), 1.6));
    p.setBrush(s_.Camisa_Solida ? QBrush(camisa) : QBrush(Qt::NoBrush));
    p.drawRect(QRectF(226, 172, 10, 60));
    p.drawRect(QRectF(364, 172, 10, 60));
    Rotulo(p, QRectF(246, 196, 50, 14), QStringLiteral("R-1001"), 11);

    // Agitator.
    p.setPen(QPen(Linea, 1.8));
    p.drawLine(QPointF(300, 138), QPointF(300, 232));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(300, 128), 10, 10);
    Rotulo(p, QRectF(290, 118, 20, 20), QStringLiteral("M"), 11, true, Qt::AlignCenter);
    p.setPen(QPen(Linea, 1.8));
    p.setBrush(QColor(220, 226, 236));
    p.drawEllipse(QPointF(286, 232), 12, 4);
    p.drawEllipse(QPointF(314, 232), 12, 4);
    Luz(p, {320, 118}, l_.Agitador);

    // Temperature loop: TT-1001 on the vessel, TIC-1001, its two outputs.
    p.setPen(QPen(Linea, 1.2));
    p.drawLine(QPointF(374, 232), QPointF(389, 232));
    Burbuja(p, {400, 232}, 13, QStringLiteral("TT"), QStringLiteral("1001"), Qt::white, false);
    p.setPen(Pluma_Senal());
    p.setBrush(Qt::NoBrush);
    // The TT-1001 signal rises to the TIC, and the TIC's line to valve A is always drawn.
    p.drawPolyline(QPolygonF{{400, 221}, {400, 56}, {321, 46}});
    p.drawPolyline(QPolygonF{{278, 38}, {140, 38}, {140, 158}});
    // The line to valve B is drawn only while Linea_Salida_Agua is set. The override line from the
    // 100% box is drawn only while Linea_Forzado_Agua is set.
    if (s_.Linea_Salida_Agua) p.drawPolyline(QPolygonF{{322, 38}, {470, 38}, {470, 158}});
    if (s_.Linea_Forzado_Agua) p.drawPolyline(QPolygonF{{518, 136}, {518, 146}, {470, 146}, {470, 158}});
    p.setPen(QPen(Linea, 1.2));
    // The 100% box takes its background from Fondo_Forzado.
    p.setBrush(Color_Paleta(s_.Fondo_Forzado));
    p.drawRect(QRectF(496, 118, 44, 18));
    Rotulo(p, QRectF(496, 118, 44, 18), QStringLiteral("100%"), 10, true, Qt::AlignCenter);
    Burbuja(p, {300, 38}, 22, QStringLiteral("TIC"), QStringLiteral("1001"), Burbuja_Control, true);
    // The output lamp sits beside the TIC bubble, in the Lampara_Salida colour.
    Luz(p, {336, 20}, s_.Lampara_Salida);

    Dibuja_Marcos(p);
}

}  // namespace talvek
