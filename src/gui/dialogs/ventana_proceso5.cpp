// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ventana_proceso5.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/base/pantalla_qt.h"
#include "gui/dialogs/ventana_retardos.h"
#include "gui/screens/dibujo_diagrama.h"

namespace talvek {

Ventana_Proceso5::Ventana_Proceso5(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre)
    : Ventana_Cajas(estado, mensajes, padre) {
    setWindowTitle(tr("Parámetros de proceso"));
    static constexpr std::array<const char*, Cajas_Proceso5> Rotulos{
        QT_TR_NOOP("Tiempo de Reacción :"), QT_TR_NOOP("Tiempo muerto proceso :"), QT_TR_NOOP("Retardo proceso :"),
        QT_TR_NOOP("Temperatura Vapor :"),  QT_TR_NOOP("Temperatura Agua :"),      QT_TR_NOOP("Factor Reacción I :"),
        QT_TR_NOOP("Factor Reacción II :")};
    static constexpr std::array<const char*, Cajas_Proceso5> Unidades{"s.", "s.", "s.", "ºC.", "ºC.", "", ""};
    auto* g = new QGridLayout;
    for (int i = 0; i < Cajas_Proceso5; ++i) {
        const auto k = static_cast<std::size_t>(i);
        g->addWidget(new QLabel(tr(Rotulos[k]), this), i, 0);
        g->addWidget(Nueva_Caja(this, 90), i, 1);
        g->addWidget(new QLabel(QString::fromUtf8(Unidades[k]), this), i, 2);
    }
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(g);
    todo->addLayout(Nuevos_Botones(Al_Salir::Oculta));
    Sigue_Cajas([this](std::size_t i) { return Carga_Proceso5(estado_).at(i); });
}

void Ventana_Proceso5::Muestra() {
    const auto v = Carga_Proceso5(estado_);
    for (std::size_t i = 0; i < v.size(); ++i) Pon_Caja(i, v[i]);
}

void Ventana_Proceso5::Guarda() {
    const auto textos = Textos<Cajas_Proceso5>();
    const Resultado_Proceso5 r =
        Anota(S(windowTitle()), [&] { return Guarda_Valores_Proceso5(estado_, textos, Separador_Decimal(formato_)); });
    for (std::size_t i = 0; i < r.Caja.size(); ++i)
        if (r.Caja[i]) Pon_Caja(i, *r.Caja[i]);
    Avisa(r.Mensaje);
}

}  // namespace talvek
