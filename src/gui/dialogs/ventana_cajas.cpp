// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ventana_cajas.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "gui/base/seguidor_entradas.h"

namespace talvek {

Ventana_Cajas::Ventana_Cajas(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre)
    : QDialog(padre), estado_(estado), formato_(Formato_Local()), mensajes_(mensajes) {}

QLineEdit* Ventana_Cajas::Nueva_Caja(QWidget* marco, int ancho) {
    auto* c = new QLineEdit(marco);
    c->setAlignment(Qt::AlignRight);
    c->setFixedWidth(ancho);
    connect(c, &QLineEdit::returnPressed, this, [this] { Entra(); });
    cajas_.push_back(c);
    return c;
}

QHBoxLayout* Ventana_Cajas::Nuevos_Botones(Al_Salir salir, bool a_la_derecha) {
    aceptar_ = new QPushButton(tr("Aceptar"), this);
    cancelar_ = new QPushButton(tr("Cancelar"), this);
    Conecta_Aceptar_Cancelar(this, aceptar_, cancelar_, [this] { Entra(); }, salir);
    auto* fila = new QHBoxLayout;
    if (a_la_derecha) fila->addStretch();
    fila->addWidget(aceptar_);
    fila->addWidget(cancelar_);
    return fila;
}

void Ventana_Cajas::Pon_Caja(std::size_t i, const Valor_Caja& v) { Pon_Numero(cajas_.at(i), v, formato_); }

void Ventana_Cajas::Sigue_Cajas(std::function<Valor_Caja(std::size_t)> lee) {
    entradas_ = new Seguidor_Entradas(this);
    for (std::size_t i = 0; i < cajas_.size(); ++i)
        entradas_->Caja(
            cajas_[i], [lee, i] { return lee(i).Valor; }, [this, lee, i](double) { Pon_Caja(i, lee(i)); });
}

void Ventana_Cajas::Entra() {
    Guarda();
    if (entradas_) entradas_->Tomado_Todo();
}

std::string Ventana_Cajas::Texto(std::size_t i) const { return cajas_.at(i)->text().toStdString(); }

void Ventana_Cajas::Avisa(std::string_view mensaje) {
    if (!mensaje.empty()) mensajes_.Aviso(mensaje);
}

}  // namespace talvek
