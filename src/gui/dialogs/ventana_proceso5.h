// SPDX-License-Identifier: GPL-3.0-or-later
// The reactor-parameters dialog "Parámetros de proceso": seven rows, kept
// hidden between showings; the reactor screen fills it before showing it.
#pragma once

#include "gui/dialogs/ventana_cajas.h"
#include "logic/equipos.h"

namespace talvek {

class Ventana_Proceso5 final : public Ventana_Cajas {
    Q_OBJECT
public:
    Ventana_Proceso5(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre = nullptr);

    // The boxes from the reactor's values (Carga_Proceso5); the screen shows it.
    void Muestra();
    void Guarda() override;
};

}  // namespace talvek
