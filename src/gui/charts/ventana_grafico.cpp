// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/ventana_grafico.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>

#include "gui/base/pantalla_qt.h"
#include "gui/charts/imagen_leyenda.h"
#include "gui/charts/lienzo_grafico.h"
#include "logic/registro.h"

namespace talvek {

Ventana_Grafico::Ventana_Grafico(Estado_Programa& estado, Mensajes& mensajes)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      estado_(estado),
      mensajes_(mensajes) {
    setWindowTitle(tr("Gráfico en Tiempo Real"));
    const Escala_Twips e = Escala_Twips::Principal();
    setFixedSize(e.Tamano(10140, 5535));
    marco_ = e.Rect(20, 70, 10060, 5060);
    lienzo_ = new Lienzo_Grafico(Geometria_Tiempo_Real, this);
    lienzo_->Habilita_Guardar(mensajes_, [this] { return Leyenda_De(nombres_, Color_Paleta(estado_.Color_Fondo)); });

    color_ = new QPushButton(tr("Cambiar Color de fondo"), this);
    cerrar_ = new QPushButton(tr("Cerrar"), this);
    const int y = marco_.bottom() + 3;
    const int alto = height() - y - 2;
    color_->setGeometry(marco_.left(), y, 170, alto);
    cerrar_->setGeometry(marco_.right() - 100, y, 100, alto);
    connect(color_, &QPushButton::clicked, this, &Ventana_Grafico::Cambia_Color_Fondo);
    connect(cerrar_, &QPushButton::clicked, this, &QWidget::hide);

    // Load: cleared, then a black background.
    Registro({0, 0, 0, 0}, true);
    estado_.Color_Fondo = 0;
    Centra(this);
}

void Ventana_Grafico::Registro(const std::array<std::int16_t, 4>& v, bool redib) {
    lienzo_->Registra(v, redib, Color_Paleta(estado_.Color_Fondo));
}

void Ventana_Grafico::Cambia_Color_Fondo() {
    if (!mensajes_.Pregunta_Aceptar_Cancelar(S(tr("Los datos actuales se perderán, está Seguro de continuar ?")))) return;
    estado_.Color_Fondo = estado_.Color_Fondo == 0 ? 15 : 0;
    Registro({0, 0, 0, 0}, true);
}

void Ventana_Grafico::Pon_Nombres_Plumas(const std::array<std::string_view, 4>& nombres) {
    for (std::size_t k = 0; k < 4; ++k) nombres_[k] = std::string(nombres[k]);
}

void Ventana_Grafico::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawRect(marco_.adjusted(0, 0, -1, -1));
}

void Ventana_Grafico::closeEvent(QCloseEvent* e) {
    // No close box: a close request from the desktop only hides it, and it
    // goes on recording.
    e->ignore();
    hide();
}

}  // namespace talvek
