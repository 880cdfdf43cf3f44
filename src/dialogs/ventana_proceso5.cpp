#include "dialogs/ventana_proceso5.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/ventana_retardos.h"
#include "exercises/dibujo_diagrama.h"
#include "ui/pantalla_qt.h"

namespace talvek {

Ventana_Proceso5::Ventana_Proceso5(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre)
    : QDialog(padre), estado_(estado), mensajes_(mensajes), formato_(Formato_Local()) {
    setWindowTitle(QStringLiteral("Parámetros de proceso"));
    static constexpr std::array<const char*, Cajas_Proceso5> Rotulos{
        "Tiempo de Reacción :", "Tiempo muerto proceso :", "Retardo proceso :", "Temperatura Vapor :",
        "Temperatura Agua :",   "Factor Reacción I :",     "Factor Reacción II :"};
    static constexpr std::array<const char*, Cajas_Proceso5> Unidades{"s.", "s.", "s.", "ºC.", "ºC.", "", ""};
    auto* g = new QGridLayout;
    for (int i = 0; i < Cajas_Proceso5; ++i) {
        const auto k = static_cast<std::size_t>(i);
        g->addWidget(new QLabel(QString::fromUtf8(Rotulos[k]), this), i, 0);
        auto* c = new QLineEdit(this);
        c->setAlignment(Qt::AlignRight);
        c->setFixedWidth(90);
        connect(c, &QLineEdit::returnPressed, this, &Ventana_Proceso5::Guarda);
        caja_[k] = c;
        g->addWidget(c, i, 1);
        g->addWidget(new QLabel(QString::fromUtf8(Unidades[k]), this), i, 2);
    }
    aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    Conecta_Aceptar_Cancelar(this, aceptar_, cancelar_, [this] { Guarda(); });
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar_);
    botones->addWidget(cancelar_);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(g);
    todo->addLayout(botones);
}

void Ventana_Proceso5::Muestra() {
    const auto v = Carga_Proceso5(estado_);
    for (std::size_t i = 0; i < v.size(); ++i) caja_[i]->setText(Q(Texto_Caja(v[i], formato_)));
    Centra(this);
    show();
    raise();
    activateWindow();
}

void Ventana_Proceso5::Guarda() {
    Textos_Proceso5 t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = caja_[i]->text().toStdString();
    const Resultado_Proceso5 r = Guarda_Valores_Proceso5(estado_, t, Separador_Decimal(formato_));
    for (std::size_t i = 0; i < r.Caja.size(); ++i)
        if (r.Caja[i]) caja_[i]->setText(Q(Texto_Caja(*r.Caja[i], formato_)));
    if (!r.Mensaje.empty()) mensajes_.Aviso(r.Mensaje);
}

}  // namespace talvek
