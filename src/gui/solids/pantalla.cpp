// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/solids/pantalla.h"

#include <QSignalBlocker>
#include <QSlider>

#include <QCloseEvent>

#include "gui/base/pantalla_qt.h"
#include "gui/base/seguidor_entradas.h"
#include "gui/dialogs/ventana_proceso3.h"
#include "gui/shell/escritorio.h"
#include "logic/pantalla.h"

namespace talvek {

Pantalla_Solidos::Pantalla_Solidos(Escritorio& escritorio)
    : Pantalla_Ejercicio(escritorio, 3, tr("SOLIDOS, control continuo y muestreado de caudal.")),
      diagrama_(new Diagrama_Solidos),
      formato_(Formato_Local()) {
    Coloca_Diagrama(diagrama_);
    connect(diagrama_, &Diagrama_Zonas::pulsada, this, [this](int z) { Pulsa_Zona(static_cast<solidos::Zona>(z)); });
    connect(diagrama_, &Diagrama_Solidos::deslizada, this,
            [this](int v) {
                Sistema().Acciones().Observa("Diagrama",
                                             [&] { Sistema().Estado().Solidos.Slider1 = static_cast<std::int16_t>(v); });
                Entradas().Tomado(diagrama_->Deslizador());
            });
    // The second feeder, whoever sets it.
    Entradas().Control(
        diagrama_->Deslizador(), [this] { return static_cast<double>(Sistema().Estado().Solidos.Slider1); },
        [this](double v) {
            const QSignalBlocker quieto(diagrama_->Deslizador());
            diagrama_->Deslizador()->setValue(static_cast<int>(v));
            // Its caption says where it stands.
            diagrama_->update();
        });
}

Pantalla_Solidos::~Pantalla_Solidos() { delete proceso3_.data(); }

void Pantalla_Solidos::Al_Abrir() {
    const QSignalBlocker quieto(diagrama_->Deslizador());
    diagrama_->Deslizador()->setValue(Sistema().Estado().Solidos.Slider1);
    diagrama_->update();
}

void Pantalla_Solidos::Pulsa_Zona(solidos::Zona z) {
    switch (z) {
        case solidos::Zona::Motor: Abre_Parametros(); break;
        case solidos::Zona::Tolva: {
            const Apertura_Ruido a = Solidos().Abre_Ruido();
            Sistema().Dialogos().Ruido(a.Etiqueta, a.Valor);
            break;
        }
        case solidos::Zona::WIC: Muestra_Frontal(Tipo_Frontal::WIC); break;
    }
}

void Pantalla_Solidos::Abre_Parametros() {
    Parametros_Proceso(Sistema().Estado(), Sistema().Acceso(), [this] {
        if (!proceso3_) proceso3_ = new Ventana_Proceso3(Sistema().Estado(), Sistema().Avisos(), this);
        proceso3_->Abre();
        Sistema().Ventanas().Presenta(proceso3_.data());
    });
}

void Pantalla_Solidos::Muestra_Segundo() {
    const Display_Solidos& d = Solidos().Display();
    diagrama_->Pon_Valores(d, formato_);
    Pon_Hora(d.Hora);
    Pon_Lampara_Alarma(d.Lampara_Alarma);
    Pon_Alarmas(Solidos().Alarmas().Lineas);
}

void Pantalla_Solidos::Muestra_Ciclo() {
    const Display_Solidos& d = Solidos().Display();
    diagrama_->Pon_Cinta(Sistema().Estado().Solidos.Segmento, d.Descarga_Visible, d.Lampara_Muestreo_Verde);
}

std::array<double, 4> Pantalla_Solidos::Escalas_Historia() const {
    return static_cast<const Ejercicio_Solidos&>(Modelo()).Escalas_Historia();
}

}  // namespace talvek
