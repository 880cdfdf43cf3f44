// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ventana_retardos.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/base/pantalla_qt.h"
#include "gui/screens/dibujo_diagrama.h"

namespace talvek {

Ventana_Retardos::Ventana_Retardos(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre)
    : Ventana_Cajas(estado, mensajes, padre) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Retardos"));
    auto* marco = new QFrame(this);
    marco->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(marco);
    auto* muerto = new QLabel(tr("T. Muerto"), marco);
    auto* retraso = new QLabel(tr("T. Retraso"), marco);
    QFont negrita = muerto->font();
    negrita.setBold(true);
    for (QLabel* l : {muerto, retraso}) {
        l->setFont(negrita);
        l->setAlignment(Qt::AlignCenter);
    }
    g->addWidget(muerto, 0, 1);
    auto* vertical = new QFrame(marco);
    vertical->setFrameShape(QFrame::VLine);
    g->addWidget(vertical, 0, 2, Filas_Retardos + 2, 1);
    g->addWidget(retraso, 0, 3);
    auto* horizontal = new QFrame(marco);
    horizontal->setFrameShape(QFrame::HLine);
    g->addWidget(horizontal, 1, 0, 1, 4);

    const Datos_Retardos d = Carga_Retardos(estado_);
    for (int f = 0; f < Filas_Retardos; ++f) {
        auto* r = new QLabel(d.Filas_Visibles ? Q(d.Rotulo[static_cast<std::size_t>(f)]) : tr("Retardo 1"),
                             marco);
        r->setVisible(d.Filas_Visibles);
        rotulo_[static_cast<std::size_t>(f)] = r;
        g->addWidget(r, f + 2, 0);
    }
    for (int i = 0; i < Cajas_Retardos; ++i) {
        QLineEdit* c = Nueva_Caja(marco, 80);
        if (d.Filas_Visibles) Pon_Numero(c, d.Caja[static_cast<std::size_t>(i)], formato_);
        else c->setText(QStringLiteral("0"));
        c->setVisible(d.Filas_Visibles);
        g->addWidget(c, i % Filas_Retardos + 2, i < Filas_Retardos ? 1 : 3);
    }
    if (d.Filas_Visibles) Sigue_Cajas([this](std::size_t i) { return Carga_Retardos(estado_).Caja.at(i); });

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(marco);
    todo->addLayout(Nuevos_Botones(Al_Salir::Cierra));
}

void Ventana_Retardos::Guarda() {
    const auto textos = Textos<Cajas_Retardos>();
    Avisa(Anota(S(windowTitle()), [&] { return Guarda_Valores_Retardos(estado_, textos, Separador_Decimal(formato_)); }));
}

}  // namespace talvek
