// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/cascade/pantalla.h"

#include "gui/base/pantalla_qt.h"
#include "gui/shell/escritorio.h"

namespace talvek {

Pantalla_Cascada::Pantalla_Cascada(Escritorio& escritorio)
    : Pantalla_Ejercicio(escritorio, 2, tr("LIC/FIC -Cascada nivel/caudal. Proceso lineal y no lineal.")),
      diagrama_(new Diagrama_Cascada),
      formato_(Formato_Local()) {
    Coloca_Diagrama(diagrama_);
    connect(diagrama_, &Diagrama_Zonas::pulsada, this, [this](int z) { Pulsa_Zona(static_cast<cascada::Zona>(z)); });
}

void Pantalla_Cascada::Pulsa_Zona(cascada::Zona z) {
    switch (z) {
        case cascada::Zona::LIC: Muestra_Frontal(Tipo_Frontal::LIC); break;
        case cascada::Zona::FIC: Muestra_Frontal(Tipo_Frontal::FIC); break;
        case cascada::Zona::Bypass: Sistema().Dialogos().Bypass(); break;
        case cascada::Zona::Bomba: Sistema().Dialogos().Bomba(); break;
        case cascada::Zona::FT1001: Abre_Ruido(Ruido_Del_FT1001); break;
        case cascada::Zona::Nivel: Abre_Ruido(Ruido_Del_LT1001); break;
    }
}

void Pantalla_Cascada::Abre_Ruido(Objetivo_Ruido_Cascada objetivo) {
    const Apertura_Ruido a = Cascada().Abre_Ruido(objetivo);
    Sistema().Dialogos().Ruido(a.Etiqueta, a.Valor);
}

void Pantalla_Cascada::Muestra_Segundo() {
    const Display_Cascada& d = Cascada().Display();
    const Alarmas_Cascada& a = Cascada().Alarmas();
    diagrama_->Pon_Valores(d, formato_);
    Pon_Hora(d.Hora);
    Pon_Lampara_Alarma(d.Lampara_Alarma);
    diagrama_->Pon_Lamparas_Nivel(a.Lampara_Alto, a.Lampara_Bajo);
    Pon_Alarmas(a.Lineas);
}

std::array<double, 4> Pantalla_Cascada::Escalas_Historia() const {
    return static_cast<const Ejercicio_Cascada&>(Modelo()).Escalas_Historia();
}

}  // namespace talvek
