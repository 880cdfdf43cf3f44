// SPDX-License-Identifier: GPL-3.0-or-later
// The lead-lag dialog "Ajuste Llag y Multiplicador" of the heat-exchanger
// exercise: the feedforward scheme, T1 and T2 of the lead-lag and the
// multiplier's factor. Kept hidden between showings.
#pragma once

#include "gui/dialogs/ventana_cajas.h"
#include "logic/equipos.h"

namespace talvek {

class Ventana_Llag final : public Ventana_Cajas {
    Q_OBJECT
public:
    Ventana_Llag(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre = nullptr);

    // Activation: the boxes reload; the screen then shows the dialog.
    void Activa();
    void Guarda() override;
};

}  // namespace talvek
