// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/reactor/pantalla.h"

#include <QPushButton>

#include "gui/base/pantalla_qt.h"
#include "gui/dialogs/ventana_proceso5.h"
#include "gui/shell/escritorio.h"

namespace talvek {

// The base screen gets exercise number 5. The diagram has one hot spot, so every pulsada opens the
// TIC faceplate.
Pantalla_Reactor::Pantalla_Reactor(Escritorio& escritorio)
    : Pantalla_Ejercicio(escritorio, 5, tr("REACTOR- Control de reactor discontinuo.")),
      diagrama_(new Diagrama_Reactor),
      formato_(Formato_Local()) {
    Coloca_Diagrama(diagrama_);
    connect(diagrama_, &Diagrama_Zonas::pulsada, this, [this](int) { Muestra_TIC(); });
    // Each button runs its model action through Acciones().Boton, tagged "Diagrama" and the
    // action's name. Refresca follows at once, so the result shows without waiting for the next
    // tick.
    connect(diagrama_->Iniciar(), &QPushButton::clicked, this, [this] {
        Sistema().Acciones().Boton("Diagrama", "Iniciar_Proceso", [this] { Reactor().Iniciar_Proceso(); });
        Refresca();
    });
    connect(diagrama_->Catalizador(), &QPushButton::clicked, this, [this] {
        Sistema().Acciones().Boton("Diagrama", "Catalizador", [this] { Reactor().Catalizador(); });
        Refresca();
    });
    connect(diagrama_->Situacion_Inicial(), &QPushButton::clicked, this, [this] {
        Sistema().Acciones().Boton("Diagrama", "Situacion_Inicial", [this] { Reactor().Situacion_Inicial(); });
        Refresca();
    });
}

void Pantalla_Reactor::Muestra_TIC() { Muestra_Frontal(Tipo_Frontal::XIC); }

// The display and lamps go to the diagram's Pon, which repaints only when a drawn field changed.
void Pantalla_Reactor::Refresca() { diagrama_->Pon(Reactor().Display(), Reactor().Lamparas(), formato_); }

void Pantalla_Reactor::Muestra_Segundo() {
    Refresca();
    Pon_Hora(Reactor().Display().Hora);
}

std::array<double, 4> Pantalla_Reactor::Escalas_Historia() const {
    // Both temperature traces share the TT1001 range, and the other two have fixed scales of 100.
    const double r = Sistema().Estado().Reactor.Rango_TT1001;
    return {r, r, 100, 100};
}

void Pantalla_Reactor::Abre_Parametros() {
    Parametros_Proceso(Sistema().Estado(), Sistema().Acceso(), [this] {
        // The Proceso5 window is built once and reused. Muestra runs before each Presenta.
        if (!proceso5_) proceso5_ = new Ventana_Proceso5(Sistema().Estado(), Sistema().Avisos(), this);
        proceso5_->Muestra();
        Sistema().Ventanas().Presenta(proceso5_.data());
    });
}

}  // namespace talvek
