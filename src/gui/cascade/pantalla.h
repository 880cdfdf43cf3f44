// SPDX-License-Identifier: GPL-3.0-or-later
// Screen ej2, the level/flow cascade: tank D-1001 with its conical bottom,
// FV-1001 positioned by FIC-1001, whose set point LIC-1001 gives in remote,
// on the shared exercise screen.
#pragma once

#include <array>

#include "gui/screens/diagrama_deposito.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "logic/cascade/zonas.h"
#include "logic/texto_numero.h"
#include "model/cascade/model.h"

class QLabel;

namespace talvek {

// The process diagram, 620 x 325 pixels. Hot spots report through
// `pulsada`, after the released point has been kept (Ultimo_Click).
class Diagrama_Cascada : public Diagrama_Deposito {
    Q_OBJECT
public:
    explicit Diagrama_Cascada(QWidget* padre = nullptr);

    bool Marco_Visible(cascada::Zona z) const { return Diagrama_Zonas::Marco_Visible(static_cast<int>(z)); }

protected:
    void paintEvent(QPaintEvent*) override;
};

class Pantalla_Cascada final : public Pantalla_Ejercicio {
    Q_OBJECT
public:
    explicit Pantalla_Cascada(Escritorio& escritorio);

    Ejercicio_Cascada& Cascada() { return static_cast<Ejercicio_Cascada&>(Modelo()); }
    Diagrama_Cascada* Diagrama() const { return diagrama_; }
    // What a click on the diagram does, by hot spot.
    void Pulsa_Zona(cascada::Zona z);

protected:
    void Muestra_Segundo() override;
    std::array<double, 4> Escalas_Historia() const override;

private:
    void Abre_Ruido(Objetivo_Ruido_Cascada objetivo);

    Diagrama_Cascada* diagrama_;
    Formato_Numero formato_;
};

}  // namespace talvek
