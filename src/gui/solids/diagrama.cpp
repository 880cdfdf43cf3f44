// SPDX-License-Identifier: GPL-3.0-or-later
// The solids diagram: the hopper ("Tolva") over its feeder, the hand-set
// second feeder with its slider, the belt conveyor drawn as 25 segments
// over an orange load bar (a segment's grey height is its empty part, so
// the load shows beneath it), the belt motor, the weigher WT-1001 near the
// belt's end, the discharge, and the loop WT-1001 -> WIC-1001 -> feeder
// with the sampling lamp.
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <algorithm>

#include "gui/base/controles.h"
#include "gui/base/pantalla_qt.h"
#include "gui/solids/pantalla.h"

namespace talvek {

namespace {

using namespace dibujo;
using namespace solidos;

const QColor Carga(255, 128, 0);
const QColor Vacio(192, 192, 192);
const QColor Solido(196, 140, 60);
const QColor Chapa(226, 230, 236);

constexpr int Cinta_Fin = Cinta_X + Segmentos * Ancho_Segmento;  // 510
constexpr double Centro_WT = Cinta_X + 23 * Ancho_Segmento + Ancho_Segmento / 2.0;
const QRect Zona_Cinta(Cinta_X, Cinta_Y, Cinta_Fin - Cinta_X, Alto_Cinta);
const QRect Zona_Descarga(Cinta_Fin, 196, 60, 104);
const QRectF Lampara_Muestreo(408, 30, 14, 14);

// A hopper: a trapezoid narrowing to its neck.
void Tolva(QPainter& p, double izq, double der, double arriba, double boca_izq, double boca_der, double abajo) {
    QPolygonF t{{izq, arriba}, {der, arriba}, {boca_der, abajo}, {boca_izq, abajo}};
    p.setPen(QPen(Linea, 1.8));
    p.setBrush(Chapa);
    p.drawPolygon(t);
    // Its contents.
    QPolygonF s{{izq + 6, arriba + 16}, {der - 6, arriba + 16}, {boca_der - 1, abajo - 1}, {boca_izq + 1, abajo - 1}};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 176, 112));
    p.drawPolygon(s);
}

// Solids falling between two points: a short stream of dots.
void Caida(QPainter& p, QPointF desde, QPointF hasta, double ancho) {
    p.setPen(Qt::NoPen);
    p.setBrush(Solido);
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        const double t = (i + 0.5) / n;
        const QPointF c = desde + (hasta - desde) * t;
        for (int j = -1; j <= 1; ++j) p.drawEllipse(QPointF(c.x() + j * ancho / 3 + (i % 2) * 1.5, c.y()), 1.6, 1.6);
    }
}

}  // namespace

Diagrama_Solidos::Diagrama_Solidos(QWidget* padre) : Diagrama_Zonas(Zonas_Con_Marcos(Zonas, Marcos), false, padre) {
    segmentos_.fill(Alto_Cinta);
    texto_ = Caja_Valor(this, {400, 284, 84, 20}, 12);
    texto_->setToolTip(QStringLiteral("WT-1001"));
    gauge_ = new Barra(Qt::Horizontal, QColor(30, 90, 200), this);
    gauge_->setGeometry(Sitio_Gauge.X, Sitio_Gauge.Y, Sitio_Gauge.Ancho, Sitio_Gauge.Alto);
    gauge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    gauge_->setToolTip(tr("Apertura tolva"));
    deslizador_ = new QSlider(Qt::Horizontal, this);
    deslizador_->setGeometry(Sitio_Deslizador.X, Sitio_Deslizador.Y, Sitio_Deslizador.Ancho, Sitio_Deslizador.Alto);
    deslizador_->setRange(0, 100);
    deslizador_->setSingleStep(1);
    deslizador_->setPageStep(5);
    deslizador_->setValue(0);
    deslizador_->setToolTip(tr("Alimentador manual"));
    connect(deslizador_, &QSlider::valueChanged, this, &Diagrama_Solidos::deslizada);
    // The caption under the slider says where it stands.
    connect(deslizador_, &QSlider::valueChanged, this, [this] { update(Rotulo_Deslizador()); });
}

QRect Diagrama_Solidos::Rotulo_Deslizador() {
    return {Sitio_Deslizador.X, Sitio_Deslizador.Y + Sitio_Deslizador.Alto, 96, 12};
}

void Diagrama_Solidos::Pon_Valores(const Display_Solidos& d, const Formato_Numero& f) {
    texto_->setText(Texto_En_Caja(texto_, d.Texto_WT1001, f));
    gauge_->Pon_Valor(d.Gauge2);
}

void Diagrama_Solidos::Pon_Cinta(const std::array<double, 25>& segmentos, bool descarga, bool muestreo_verde) {
    if (segmentos != segmentos_) {
        segmentos_ = segmentos;
        update(Zona_Cinta);
    }
    if (descarga != descarga_) {
        descarga_ = descarga;
        update(Zona_Descarga);
    }
    if (muestreo_verde != verde_) {
        verde_ = muestreo_verde;
        update(Lampara_Muestreo.toAlignedRect().adjusted(-2, -2, 2, 2));
    }
}

std::optional<int> Diagrama_Solidos::Zona_Click(QPoint p) const {
    if (const auto z = Diagrama_Zonas::Zona_Click(p)) return z;
    if (En_Gauge_Tolva(p.x(), p.y())) return static_cast<int>(solidos::Zona::Tolva);
    return std::nullopt;
}

void Diagrama_Solidos::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Fondo_Diagrama(p, rect());

    // Hopper and its feeder, under WIC-1001.
    Tolva(p, 112, 198, 22, 140, 170, 88);
    Rotulo(p, QRectF(112, 5, 86, 15), tr("Tolva"), 11, true, Qt::AlignCenter);
    p.setPen(QPen(Linea, 1.6));
    p.setBrush(Chapa);
    p.drawRect(QRectF(140, 88, 30, 20));
    p.drawRoundedRect(QRectF(118, 108, 74, 22), 4, 4);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(176, 119), 7, 7);
    Rotulo(p, QRectF(121, 111, 50, 16), QStringLiteral("ALIM-1"), 9, true, Qt::AlignCenter);
    Caida(p, {124, 133}, {122, static_cast<double>(Cinta_Y - 2)}, 8);
    Rotulo(p, QRectF(Sitio_Gauge.X, Sitio_Gauge.Y - 15, 120, 13), tr("Apertura tolva"), 9, false);

    // The second feeder, set by hand.
    Tolva(p, 22, 82, 30, 42, 62, 84);
    p.setPen(QPen(Linea, 1.6));
    p.setBrush(Chapa);
    p.drawRect(QRectF(42, 84, 20, 12));
    p.drawRoundedRect(QRectF(30, 96, 72, 14), 3, 3);
    Rotulo(p, QRectF(2, 13, 104, 14), tr("Alimentador 2"), 9, true, Qt::AlignCenter);
    Rotulo(p, Rotulo_Deslizador(), tr("manual 0 - 100: %1").arg(deslizador_->value()), 8, false,
           Qt::AlignHCenter | Qt::AlignVCenter);
    Caida(p, {104, 112}, {Cinta_X + 6.0, static_cast<double>(Cinta_Y - 2)}, 6);

    // The belt: its load under the segments, then the rubber and pulleys.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(Zona_Cinta, Carga);
    for (int k = 0; k < Segmentos; ++k) {
        const double h = std::clamp(segmentos_[static_cast<std::size_t>(k)], 0.0, 100.0);
        const int alto = std::min(static_cast<int>(std::lround(h)), Alto_Cinta);
        p.fillRect(QRect(Cinta_X + k * Ancho_Segmento, Cinta_Y, Ancho_Segmento, alto), Vacio);
    }
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int k = 1; k < Segmentos; ++k)
        p.drawLine(Cinta_X + k * Ancho_Segmento, Cinta_Y, Cinta_X + k * Ancho_Segmento, Cinta_Y + Alto_Cinta - 1);
    p.setPen(QPen(Linea, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Zona_Cinta.adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Linea, 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(Cinta_X - 10, Cinta_Y + Alto_Cinta + 1, Cinta_Fin - Cinta_X + 20, 18), 9, 9);
    p.setPen(QPen(Linea, 1.6));
    p.setBrush(Qt::white);
    for (double x : {Cinta_X + 0.0, Cinta_Fin + 0.0}) p.drawEllipse(QPointF(x, Cinta_Y + Alto_Cinta + 10), 7, 7);
    for (int x = Cinta_X + 40; x < Cinta_Fin - 20; x += 60)
        if (std::abs(x - Centro_WT) > 20) p.drawEllipse(QPointF(x, Cinta_Y + Alto_Cinta + 10), 4, 4);
    Flecha(p, {330, static_cast<double>(Cinta_Y + Alto_Cinta + 32)}, 1, 0);
    p.setPen(QPen(Linea, 1.4));
    p.drawLine(QPointF(290, Cinta_Y + Alto_Cinta + 32), QPointF(324, Cinta_Y + Alto_Cinta + 32));
    Rotulo(p, QRectF(340, Cinta_Y + Alto_Cinta + 25, 60, 14), QStringLiteral("CT-1001"), 10);

    // Belt motor driving the tail pulley.
    p.setPen(QPen(Linea, 1.4));
    p.drawLine(QPointF(44, 208), QPointF(Cinta_X, Cinta_Y + Alto_Cinta + 3));
    p.drawLine(QPointF(44, 240), QPointF(Cinta_X, Cinta_Y + Alto_Cinta + 17));
    p.setPen(QPen(Linea, 1.8));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(44, 224), 16, 16);
    Rotulo(p, QRectF(28, 208, 32, 32), QStringLiteral("M"), 16, true, Qt::AlignCenter);
    // Below the motor's hover frame, which ends at y = 250.
    Rotulo(p, QRectF(22, 253, 44, 13), QStringLiteral("M-1"), 10, true, Qt::AlignCenter);

    // Discharge at the head of the belt, into the bin.
    p.setPen(QPen(Linea, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{520, 280}, {526, 300}, {566, 300}, {572, 280}});
    if (descarga_) Caida(p, {Cinta_Fin + 12.0, Cinta_Y + Alto_Cinta - 6.0}, {Cinta_Fin + 30.0, 292}, 10);

    // The weigher under segment 23 and its transmitter.
    p.setPen(QPen(Linea, 1.6));
    p.setBrush(Chapa);
    p.drawPolygon(QPolygonF{{Centro_WT - 8, Cinta_Y + Alto_Cinta + 22.0}, {Centro_WT + 8, Cinta_Y + Alto_Cinta + 22.0},
                            {Centro_WT, Cinta_Y + Alto_Cinta + 12.0}});
    p.setPen(QPen(Linea, 1.2));
    p.drawLine(QPointF(Centro_WT, Cinta_Y + Alto_Cinta + 22), QPointF(Centro_WT, 248));
    Burbuja(p, {Centro_WT, 262}, 14, QStringLiteral("WT"), QStringLiteral("1001"), Qt::white, false);
    Rotulo(p, QRectF(504, 238, 60, 14), QStringLiteral("WT-1001"), 10);
    Rotulo(p, QRectF(487, 284, 20, 20), QStringLiteral("%"), 11);

    // Loop: WT-1001 -> WIC-1001 -> feeder opening.
    p.setPen(Pluma_Senal());
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{Centro_WT + 14, 262}, {604, 262}, {604, 65}, {397, 65}});
    p.drawPolyline(QPolygonF{{353, 65}, {206, 65}, {206, 119}, {183, 119}});
    Burbuja(p, {375.5, 65}, 22, QStringLiteral("WIC"), QStringLiteral("1001"), Burbuja_Control, true);

    // Sampling lamp: green while WIC-1001 computes, red while it holds.
    p.setPen(QPen(Linea, 1.2));
    p.setBrush(verde_ ? QColor(0, 255, 0) : QColor(255, 0, 0));
    p.drawEllipse(Lampara_Muestreo);
    Rotulo(p, QRectF(426, 30, 60, 14), tr("Muestreo"), 9, false);

    Dibuja_Marcos(p);
}

}  // namespace talvek
