// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/inicio.h"

namespace talvek {

void Carga_Inicio(Estado_Programa& estado, Acceso_Sink& acceso) {
    estado.Ejercicio_Abierto = false;
    acceso.Carga_Clave();
}

void Activa_Inicio(Estado_Programa& estado, Acceso_Sink& acceso) { acceso.Retira_Acceso(estado); }

bool Puede_Abrir_Ejercicio(const Estado_Programa& estado) { return !estado.Ejercicio_Abierto; }

}  // namespace talvek
