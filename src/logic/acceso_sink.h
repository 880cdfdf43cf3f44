// SPDX-License-Identifier: GPL-3.0-or-later
// The password gate as the screens see it: loading the stored password at
// start, withdrawing the access, asking for it before the process dialogs.
// The access control plugs in here; the defaults keep the gate shut.
#pragma once

#include "model/estado.h"

namespace talvek {

class Acceso_Sink {
public:
    virtual ~Acceso_Sink() = default;
    // Main menu load: the stored forms of the passwords, which the access
    // service keeps to itself (never in the simulation's state).
    virtual void Carga_Clave() {}
    // Every activation of the main menu, and the exercise's exit button.
    virtual void Retira_Acceso(Estado_Programa& estado) { estado.Acceso_Concedido = false; }
    // Whether the process-parameter commands lead anywhere yet.
    virtual bool Disponible() const { return false; }
    // The access dialog, modal; it grants Acceso_Concedido or not.
    virtual void Pide_Acceso(Estado_Programa& /*estado*/) {}
    // The open exercise's process-parameter dialog.
    virtual void Muestra_Parametros(Estado_Programa& /*estado*/) {}
};

}  // namespace talvek
