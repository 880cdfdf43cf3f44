// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison loop as a block diagram: the disturbance and the
// controller output meet at the summing junction, the process (a first-
// order lag with dead time and gain) gives the measurement, which goes
// back to C-1001; the loop switch sits on the controller output.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "gui/comparison/pantalla.h"

namespace talvek {

using namespace dibujo;

namespace {

std::vector<Diagrama_Zonas::Zona> Zonas_Comparacion() {
    // The frames Shape6(0) and Shape6(1) sit inside the spots.
    return {{comparacion::Zona_Controlador, comparacion::Zona_Controlador, QRect(283, 238, 54, 51)},
            {comparacion::Zona_Interruptor, comparacion::Zona_Interruptor, QRect(163, 241, 54, 51)}};
}

QLineEdit* Entrada(QWidget* padre, QRect r, const QString& ayuda) {
    QLineEdit* e = Caja_Entrada(padre, r, 12);
    e->setToolTip(ayuda);
    return e;
}

QLabel* Etiqueta(QWidget* padre, QRect r, const QString& t) {
    auto* l = new QLabel(t, padre);
    l->setGeometry(r);
    l->setStyleSheet(QStringLiteral("QLabel { color: #282c34; font-size: 11px; font-weight: bold; }"));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

}  // namespace

Diagrama_Comparacion::Diagrama_Comparacion(QWidget* padre) : Diagrama_Zonas(Zonas_Comparacion(), true, padre) {
    Etiqueta(this, {14, 14, 100, 16}, tr("Perturbación"));
    caja_[0] = Entrada(this, {14, 32, 70, 22}, tr("Perturbación al Proceso, pulse ENTER"));
    Etiqueta(this, {86, 35, 20, 16}, QStringLiteral("%"));

    Etiqueta(this, {178, 166, 80, 16}, tr("Ganancia"));
    caja_[3] = Entrada(this, {178, 184, 66, 22}, tr("Ganancia del proceso, pulse ENTER"));
    Etiqueta(this, {264, 166, 80, 16}, tr("T. muerto"));
    caja_[1] = Entrada(this, {264, 184, 60, 22}, tr("Tiempo muerto del Proceso, pulse ENTER"));
    Etiqueta(this, {326, 187, 16, 16}, QStringLiteral("s."));
    Etiqueta(this, {350, 166, 80, 16}, tr("Retardo"));
    caja_[2] = Entrada(this, {350, 184, 60, 22}, tr("Cte. de tiempo del Proceso, pulse ENTER"));
    Etiqueta(this, {412, 187, 16, 16}, QStringLiteral("s."));

    entrada_ = Caja_Valor(this, {74, 128, 62, 20}, 12);
    entrada_->setToolTip(tr("Entrada al proceso"));
    medida_ = Caja_Valor(this, {372, 84, 66, 20}, 12);
    medida_->setToolTip(tr("Salida del proceso"));
    rampa_ = new QPushButton(tr("Rampa"), this);
    rampa_->setGeometry(500, 96, 80, 26);
    // Pressed in while the ramp runs.
    rampa_->setCheckable(true);

    auto* modelo = new QGroupBox(tr("Modelo de controlador"), this);
    modelo->setGeometry(458, 140, 158, 100);
    const char* const textos[3] = {QT_TR_NOOP("No Inter. Incremental"), QT_TR_NOOP("No Inter. Posicional"),
                                   QT_TR_NOOP("Inter. Posicional")};
    for (std::size_t i = 0; i < 3; ++i) {
        opcion_[i] = new QRadioButton(tr(textos[i]), modelo);
        opcion_[i]->setGeometry(6, 22 + static_cast<int>(i) * 24, 150, 22);
    }
    Etiqueta(this, {466, 254, 60, 16}, QStringLiteral("KD"));
    kd_ = Entrada(this, {544, 252, 70, 22}, tr("Ganancia derivada, pulse ENTER"));
    Etiqueta(this, {466, 284, 66, 16}, tr("Tracking"));
    tracking_ = Entrada(this, {544, 282, 70, 22}, tr("Valor de tracking, pulse ENTER"));
}

void Diagrama_Comparacion::Pon_Lazo_Abierto(bool abierto) {
    if (abierto == abierto_) return;
    abierto_ = abierto;
    update();
}

void Diagrama_Comparacion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Fondo_Diagrama(p, rect());

    // Disturbance and controller output into the junction, on to the process.
    p.setPen(Pluma_Proceso(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(49, 54), QPointF(49, 98));
    Flecha(p, {49, 98}, 0, 1);
    p.drawPolyline(QPolygonF{{167, 263}, {49, 263}, {49, 122}});
    Flecha(p, {49, 122}, 0, -1);
    p.drawLine(QPointF(61, 110), QPointF(190, 110));
    Flecha(p, {190, 110}, 1, 0);
    p.setPen(QPen(Linea, 1.6));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(49, 110), 12, 12);
    Rotulo(p, QRectF(34, 84, 12, 12), QStringLiteral("+"), 12);
    Rotulo(p, QRectF(34, 124, 12, 12), QStringLiteral("+"), 12);

    // The process.
    p.setPen(QPen(Linea, 2));
    p.setBrush(QColor(236, 240, 246));
    p.drawRect(QRectF(190, 88, 150, 44));
    Rotulo(p, QRectF(190, 88, 150, 44), tr("PROCESO"), 14, true, Qt::AlignCenter);
    Rotulo(p, QRectF(172, 140, 200, 14), tr("Retardo de 1er. Orden"), 10, false);
    QPen punteado(Linea, 1, Qt::DotLine);
    p.setPen(punteado);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(170, 156, 262, 58));

    // Measurement back to the controller.
    p.setPen(Pluma_Proceso(1.6));
    p.drawPolyline(QPolygonF{{340, 110}, {448, 110}, {448, 263}, {333, 263}});
    Flecha(p, {333, 263}, -1, 0);
    Rotulo(p, QRectF(372, 266, 60, 14), tr("Medida"), 10);
    Rotulo(p, QRectF(222, 266, 60, 14), tr("Salida"), 10);

    // Controller output through the loop switch.
    p.setPen(Pluma_Proceso(1.6));
    p.drawLine(QPointF(285, 263), QPointF(213, 263));
    p.setPen(QPen(Linea, 2));
    if (abierto_) p.drawLine(QPointF(172, 263), QPointF(204, 246));  // Line4
    else p.drawLine(QPointF(172, 263), QPointF(208, 263));           // Line9
    p.setBrush(Qt::white);
    p.setPen(QPen(Linea, 1.4));
    p.drawEllipse(QPointF(170, 263), 3.5, 3.5);
    p.drawEllipse(QPointF(210, 263), 3.5, 3.5);

    Burbuja(p, {309, 263}, 24, QStringLiteral("C"), QStringLiteral("1001"), Burbuja_Control, true);

    Dibuja_Marcos(p);
}

}  // namespace talvek
