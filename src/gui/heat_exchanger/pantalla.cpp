// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/heat_exchanger/pantalla.h"

#include <QLineEdit>

#include "gui/base/pantalla_qt.h"
#include "gui/base/seguidor_entradas.h"
#include "gui/dialogs/ventana_llag.h"
#include "gui/dialogs/ventana_retardos.h"
#include "gui/shell/escritorio.h"

namespace talvek {


// The base screen gets exercise number 4 and the title, and the diagram is built here and handed
// to Coloca_Diagrama. formato_ takes the local number format, which sets how every box here is
// written and the decimal separator for entries.
Pantalla_Intercambiador::Pantalla_Intercambiador(Escritorio& escritorio)
    : Pantalla_Ejercicio(escritorio, 4, tr("Control Feedback/Feedforward de temperatura.")),
      diagrama_(new Diagrama_Intercambiador),
      formato_(Formato_Local()) {
    Coloca_Diagrama(diagrama_);
    // pulsada carries a plain int, and the lambda casts it to intercambiador::Zona. An index
    // outside 0 to 4 would match no case in Pulsa_Zona and do nothing.
    connect(diagrama_, &Diagrama_Zonas::pulsada, this,
            [this](int z) { Pulsa_Zona(static_cast<intercambiador::Zona>(z)); });
    // Boxes 2, 3 and 4 are the entry boxes. k is captured by value, so each box's Enter calls
    // Entra_Caja with its own index.
    for (int k = 2; k <= 4; ++k)
        connect(diagrama_->Caja(k), &QLineEdit::returnPressed, this, [this, k] { Entra_Caja(k); });
    // The process flow and inlet temperature, whoever sets them.
    const Planta_Intercambiador& p = Sistema().Estado().Intercambiador;
    // Boxes 2 and 3 are both registered with Entradas() against the same reader of p.FT1002. p is
    // a reference into Sistema().Estado(), and the lambdas capture it by reference, so each read
    // sees the current plant value.
    for (int k : {2, 3}) Entradas().Caja(diagrama_->Caja(k), [&p] { return p.FT1002; }, [this, k](double v) { Escribe_Caja(k, v); });
    // Box 4 is registered the same way, against TT1002.
    Entradas().Caja(diagrama_->Caja(4), [&p] { return p.TT1002; }, [this](double v) { Escribe_Caja(4, v); });
}

// Each faceplate zone maps to its faceplate type. LLag and Multiplicador share one case, so both
// open the same lead-lag dialog.
void Pantalla_Intercambiador::Pulsa_Zona(intercambiador::Zona z) {
    switch (z) {
        case intercambiador::Zona::TIC1001: Muestra_Frontal(Tipo_Frontal::X2IC); break;
        case intercambiador::Zona::FIC1001: Muestra_Frontal(Tipo_Frontal::FIC); break;
        case intercambiador::Zona::TIC2001: Muestra_Frontal(Tipo_Frontal::XIC); break;
        case intercambiador::Zona::LLag:
        case intercambiador::Zona::Multiplicador:
            // Llag() builds the dialog on its first call. Activa runs before Presenta on every
            // showing.
            Llag().Activa();
            Sistema().Ventanas().Presenta(&Llag());
            break;
    }
}

Ventana_Llag& Pantalla_Intercambiador::Llag() {
    // llag_ is a QPointer, so it reads null once the dialog is destroyed, and the next call builds
    // a new one. The dialog's parent is the screen.
    if (!llag_) llag_ = new Ventana_Llag(Sistema().Estado(), Sistema().Avisos(), this);
    return *llag_;
}

void Pantalla_Intercambiador::Escribe_Caja(int k, double v) { Pon_Numero(diagrama_->Caja(k), v, formato_); }

void Pantalla_Intercambiador::Entra_Caja(int k) {
    // The typed text goes to the model's Entra_Text4 with the separator of formato_, inside
    // Acciones().Observa under the label "Diagrama".
    const std::string texto = diagrama_->Caja(k)->text().toStdString();
    const Resultado_Entrada r = Sistema().Acciones().Observa(
        "Diagrama", [&] { return Intercambiador().Entra_Text4(k, texto, Separador_Decimal(formato_)); });
    // When the entry is rejected, only the message is shown. The box keeps what was typed, and the
    // entries tracker is not told.
    if (!r.Aceptada()) {
        Sistema().Avisos().Aviso(r.Mensaje);
        return;
    }
    // Both flow boxes show the one flow.
    if (k == 4) {
        // Tomado reports the entry to the tracker, here for the temperature box alone.
        Entradas().Tomado(diagrama_->Caja(4));
    } else {
        Entradas().Tomado(diagrama_->Caja(2));
        Entradas().Tomado(diagrama_->Caja(3));
    }
    // When the result carries no value, the boxes keep the text as typed.
    if (!r.Caja) return;
    // For example, an entry of 12.5 accepted in box 3 writes the returned value into both boxes 2
    // and 3.
    if (k == 2 || k == 3) {
        Escribe_Caja(2, *r.Caja);
        Escribe_Caja(3, *r.Caja);
    } else {
        Escribe_Caja(k, *r.Caja);
    }
}

// Called each second. Boxes 0 and 1 are written with 0 decimals and box 5 with 2, then the clock
// is set.
void Pantalla_Intercambiador::Muestra_Segundo() {
    const Display_Intercambiador& d = Intercambiador().Display();
    Pon_Numero(diagrama_->Caja(0), d.Texto_TT2001, formato_, 0);
    Pon_Numero(diagrama_->Caja(1), d.Texto_TT1001, formato_, 0);
    // A value box, with fixed decimals as its neighbours.
    Pon_Numero(diagrama_->Caja(5), d.Texto_Consigna_Feedforward, formato_, 2);
    Pon_Hora(d.Hora);
}

// On opening, the three entry boxes are loaded from the same plant fields their trackers read.
void Pantalla_Intercambiador::Al_Abrir() {
    const Planta_Intercambiador& p = Sistema().Estado().Intercambiador;
    Escribe_Caja(2, p.FT1002);
    Escribe_Caja(3, p.FT1002);
    Escribe_Caja(4, p.TT1002);
}

std::array<double, 4> Pantalla_Intercambiador::Escalas_Historia() const {
    const Planta_Intercambiador& p = Sistema().Estado().Intercambiador;
    // The scale order is TT1001, TT2001, FT1001, FT1002.
    return {p.Rango_TT1001, p.Rango_TT2001, p.Rango_FT1001, p.Rango_FT1002};
}

// The callback runs inside Parametros_Proceso. Each time, any existing delays window is closed and
// retardos_ is pointed at a newly built one, whereas the lead-lag dialog is reused.
void Pantalla_Intercambiador::Abre_Parametros() {
    Parametros_Proceso(Sistema().Estado(), Sistema().Acceso(), [this] {
        if (retardos_) retardos_->close();
        retardos_ = new Ventana_Retardos(Sistema().Estado(), Sistema().Avisos(), this);
        Sistema().Ventanas().Presenta(retardos_.data());
    });
}

}  // namespace talvek
