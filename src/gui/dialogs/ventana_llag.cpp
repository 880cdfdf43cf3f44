// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ventana_llag.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "gui/base/pantalla_qt.h"
#include "gui/dialogs/ventana_retardos.h"
#include "gui/screens/dibujo_diagrama.h"

namespace talvek {

namespace {

// The feedforward scheme: demand minus inlet temperature, times the
// lead-lag of the flow, into the flow controller's set point.
class Esquema final : public QWidget {
public:
    explicit Esquema(QWidget* padre) : QWidget(padre) { setFixedSize(220, 200); }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace dibujo;
        QPainter p(this);
        Fondo_Diagrama(p, rect());
        p.setPen(Pluma_Senal());
        p.drawLine(QPointF(20, 40), QPointF(62, 40));
        p.drawLine(QPointF(76, 80), QPointF(76, 54));
        p.drawLine(QPointF(90, 40), QPointF(128, 40));
        p.drawPolyline(QPolygonF{{60, 150}, {150, 150}, {150, 62}});
        p.drawLine(QPointF(172, 40), QPointF(206, 40));
        p.drawLine(QPointF(20, 150), QPointF(36, 150));
        Burbuja(p, {76, 40}, 13, QString(), QString(), Qt::white, false);
        Rotulo(p, QRectF(63, 27, 26, 26), QStringLiteral("+"), 18, true, Qt::AlignCenter);
        Burbuja(p, {150, 40}, 22, QString(), QString(), QColor(255, 244, 214), false);
        Rotulo(p, QRectF(128, 18, 44, 44), QStringLiteral("X"), 20, true, Qt::AlignCenter);
        p.setPen(QPen(Linea, 1.6));
        p.setBrush(QColor(255, 244, 214));
        p.drawRect(QRectF(36, 132, 50, 36));
        Rotulo(p, QRectF(36, 132, 50, 36), QStringLiteral("LLag"), 12, true, Qt::AlignCenter);
        Rotulo(p, QRectF(4, 22, 60, 12), QStringLiteral("TIC-1001"), 9);
        Rotulo(p, QRectF(48, 84, 60, 12), QStringLiteral("TT-1002"), 9);
        Rotulo(p, QRectF(4, 172, 60, 12), QStringLiteral("FT-1002"), 9);
        Rotulo(p, QRectF(160, 64, 56, 12), QStringLiteral("FIC-1001"), 9, true, Qt::AlignRight | Qt::AlignVCenter);
    }
};

}  // namespace

Ventana_Llag::Ventana_Llag(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre)
    : Ventana_Cajas(estado, mensajes, padre) {
    setWindowTitle(tr("Ajuste Llag y Multiplicador"));
    auto* ajuste = new QGroupBox(tr("Valores de Ajuste"), this);
    auto* llag = new QGroupBox(QStringLiteral("Llag"), ajuste);
    auto* mult = new QGroupBox(tr("Multplicador"), ajuste);
    auto* gl = new QGridLayout(llag);
    gl->addWidget(new QLabel(QStringLiteral("T1 :"), llag), 0, 0);
    gl->addWidget(Nueva_Caja(llag, 90), 0, 1);
    gl->addWidget(new QLabel(QStringLiteral("T2 :"), llag), 1, 0);
    gl->addWidget(Nueva_Caja(llag, 90), 1, 1);
    auto* gm = new QGridLayout(mult);
    gm->addWidget(new QLabel(tr("Factor:"), mult), 0, 0);
    gm->addWidget(Nueva_Caja(mult, 90), 0, 1);
    QHBoxLayout* botones = Nuevos_Botones(Al_Salir::Oculta, false);
    for (QPushButton* b : {Aceptar(), Cancelar()}) b->setToolTip(tr("Guarda los valores de Ajuste"));
    auto* va = new QVBoxLayout(ajuste);
    va->addWidget(llag);
    va->addWidget(mult);
    va->addLayout(botones);
    auto* todo = new QHBoxLayout(this);
    todo->addWidget(new Esquema(this));
    todo->addWidget(ajuste);
    Sigue_Cajas([this](std::size_t i) { return Activa_Llag(estado_).at(i); });
}

void Ventana_Llag::Activa() {
    const auto v = Activa_Llag(estado_);
    for (std::size_t i = 0; i < v.size(); ++i) Pon_Caja(i, v[i]);
}

void Ventana_Llag::Guarda() {
    const auto textos = Textos<Cajas_Llag>();
    const auto mensajes =
        Anota(S(windowTitle()), [&] { return Guarda_Valores_Llag(estado_, textos, Separador_Decimal(formato_)); });
    for (std::string_view m : mensajes) Avisa(m);
}

}  // namespace talvek
