// SPDX-License-Identifier: GPL-3.0-or-later
// Screen ej1, the level exercise: the diagram of tank D-1001 with its live
// values, lamps and hot spots, on the shared exercise screen.
#pragma once

#include <array>

#include "gui/screens/diagrama_deposito.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "logic/level/zonas.h"
#include "logic/texto_numero.h"
#include "model/level/model.h"

class QLabel;

namespace talvek {

// The process diagram, 620 x 325 pixels: drawn P&ID, value boxes, level
// bar, lamps, hover frames. Hot spots report through `pulsada`.
class Diagrama_Nivel : public Diagrama_Deposito {
    Q_OBJECT
public:
    explicit Diagrama_Nivel(QWidget* padre = nullptr);

    bool Marco_Visible(nivel::Zona z) const { return Diagrama_Zonas::Marco_Visible(static_cast<int>(z)); }

protected:
    void paintEvent(QPaintEvent*) override;
};

class Pantalla_Nivel final : public Pantalla_Ejercicio {
    Q_OBJECT
public:
    explicit Pantalla_Nivel(Escritorio& escritorio);

    Ejercicio_Nivel& Nivel() { return static_cast<Ejercicio_Nivel&>(Modelo()); }
    Diagrama_Nivel* Diagrama() const { return diagrama_; }
    // What a click on the diagram does, by hot spot.
    void Pulsa_Zona(nivel::Zona z);
    // Prepara_Lic, then the LIC-1001 faceplate.
    void Muestra_LIC();

protected:
    void Muestra_Segundo() override;
    std::array<double, 4> Escalas_Historia() const override;

private:
    Diagrama_Nivel* diagrama_;
    Formato_Numero formato_;
};

}  // namespace talvek
