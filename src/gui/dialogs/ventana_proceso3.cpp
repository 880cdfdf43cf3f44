// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ventana_proceso3.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/base/pantalla_qt.h"
#include "gui/base/seguidor_entradas.h"
#include "logic/equipos.h"

namespace talvek {

Ventana_Proceso3::Ventana_Proceso3(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre)
    : QWidget(padre, Qt::Dialog), estado_(estado), mensajes_(mensajes) {
    setWindowTitle(tr("Parámetros de Proceso"));
    titulo_ = new QLabel(this);
    QFont grande = titulo_->font();
    grande.setPointSize(14);
    grande.setBold(true);
    titulo_->setFont(grande);
    titulo_->setAlignment(Qt::AlignCenter);
    titulo_->setStyleSheet(QStringLiteral("color: #12345f;"));
    indicacion_ = new QLabel(this);
    indicacion_->setWordWrap(true);
    indicacion_->setAlignment(Qt::AlignCenter);
    caja_ = new QLineEdit(this);
    caja_->setAlignment(Qt::AlignRight);
    caja_->setFixedWidth(90);
    auto* unidad = new QLabel(QStringLiteral("s."), this);
    cancelar_ = new QPushButton(tr("Cancelar"), this);
    aceptar_ = new QPushButton(tr("Aceptar"), this);

    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(caja_);
    fila->addWidget(unidad);
    fila->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cancelar_);
    botones->addWidget(aceptar_);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 14, 18, 14);
    v->setSpacing(12);
    v->addWidget(titulo_);
    v->addWidget(indicacion_);
    v->addLayout(fila);
    v->addLayout(botones);
    setFixedWidth(360);

    connect(caja_, &QLineEdit::returnPressed, this, [this] { Guarda(); });
    Conecta_Aceptar_Cancelar(this, aceptar_, cancelar_, [this] { Guarda(); });
    entradas_ = new Seguidor_Entradas(this);
    entradas_->Caja(
        caja_, [this] { return Abre_Proceso3(estado_).Valor; },
        [this](double t) { Pon_Numero(caja_, t, Formato_Local()); });
}

void Ventana_Proceso3::Abre() {
    const Apertura_Proceso3 a = Abre_Proceso3(estado_);
    titulo_->setText(Q(a.Titulo));
    indicacion_->setText(Q(a.Indicacion));
    Pon_Numero(caja_, a.Valor, Formato_Local());
    entradas_->Tomado_Todo();
    caja_->setFocus();
    caja_->selectAll();
}

bool Ventana_Proceso3::Guarda() {
    const std::string decimal = Formato_Local().Decimal;
    const std::string texto = S(caja_->text());
    const Resultado_Entrada r = Anota(S(windowTitle()), [&] {
        return Guarda_Valores_Proceso3(estado_, texto, decimal.size() == 1 ? decimal[0] : '.');
    });
    entradas_->Tomado_Todo();
    if (!r.Aceptada()) mensajes_.Aviso(r.Mensaje);
    return r.Aceptada();
}

}  // namespace talvek
