// SPDX-License-Identifier: GPL-3.0-or-later
// The delays dialog "Retardos" of the heat-exchanger exercise: built anew
// for each opening, modeless, destroyed when it closes.
#pragma once

#include <array>

#include "gui/dialogs/ventana_cajas.h"
#include "logic/retardos.h"

class QLabel;

namespace talvek {

class Ventana_Retardos final : public Ventana_Cajas {
    Q_OBJECT
public:
    Ventana_Retardos(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre = nullptr);

    QLabel* Rotulo(int fila) const { return rotulo_[static_cast<std::size_t>(fila)]; }
    // Guarda_Valores with the boxes as they stand.
    void Guarda() override;

private:
    std::array<QLabel*, Filas_Retardos> rotulo_{};
};

}  // namespace talvek
