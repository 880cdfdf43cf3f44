// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/level/pantalla.h"

#include "gui/base/pantalla_qt.h"
#include "gui/shell/escritorio.h"

namespace talvek {

// The base screen gets exercise number 1. The int from pulsada is cast to nivel::Zona.
Pantalla_Nivel::Pantalla_Nivel(Escritorio& escritorio)
    : Pantalla_Ejercicio(escritorio, 1, tr("LIC - Regulación de nivel.")),
      diagrama_(new Diagrama_Nivel),
      formato_(Formato_Local()) {
    Coloca_Diagrama(diagrama_);
    connect(diagrama_, &Diagrama_Zonas::pulsada, this, [this](int z) { Pulsa_Zona(static_cast<nivel::Zona>(z)); });
}

void Pantalla_Nivel::Pulsa_Zona(nivel::Zona z) {
    switch (z) {
        case nivel::Zona::LIC: Muestra_LIC(); break;
        case nivel::Zona::Barra: {
            // The noise dialog for LT-1001, with its amplitude of the moment.
            Estado_Programa& e = Sistema().Estado();
            // Objetivo_Ruido is set to 1 in the shared state before the noise dialog opens for
            // LT1001 with its present amplitude.
            e.Objetivo_Ruido = 1;
            Sistema().Dialogos().Ruido("LT1001", e.Nivel.Ruido_LT1001);
            break;
        }
        case nivel::Zona::Bomba: Sistema().Dialogos().Bomba(); break;
        case nivel::Zona::Bypass: Sistema().Dialogos().Bypass(); break;
    }
}

void Pantalla_Nivel::Muestra_LIC() { Muestra_Frontal(Tipo_Frontal::LIC); }

// Each second, the diagram's values, the clock, the general alarm lamp, the high and low level
// lamps and the alarm lines are all taken from the model's display and alarms.
void Pantalla_Nivel::Muestra_Segundo() {
    const Display_Nivel& d = Nivel().Display();
    const Alarmas_Nivel& a = Nivel().Alarmas();
    diagrama_->Pon_Valores(d, formato_);
    Pon_Hora(d.Hora);
    Pon_Lampara_Alarma(d.Lampara_Alarma);
    diagrama_->Pon_Lamparas_Nivel(a.Lampara_Alto, a.Lampara_Bajo);
    Pon_Alarmas(a.Lineas);
}

std::array<double, 4> Pantalla_Nivel::Escalas_Historia() const {
    const Planta_Nivel& p = Sistema().Estado().Nivel;
    // The first two history traces share the LT1001 range, the third has a fixed scale of 100 and
    // the fourth uses the FT1002 range.
    return {p.Rango_LT1001, p.Rango_LT1001, 100, p.Rango_FT1002};
}

}  // namespace talvek
