// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/pantalla.h"

namespace talvek {

bool En_Zona_Tira(int x, int y) { return x > 90 && x < 9000 && y > 5715 && y < 7715; }

bool Confirma_Salida(Estado_Programa& estado, Mensajes& mensajes, Historia_Sink& historia, Acceso_Sink& acceso,
                     bool por_boton) {
    if (!mensajes.Pregunta_Aceptar_Cancelar(Pregunta_Salir)) return false;
    if (por_boton) acceso.Retira_Acceso(estado);
    historia.Cerrar_Historia();
    return true;
}

void Parametros_Proceso(Estado_Programa& estado, Acceso_Sink& acceso, const std::function<void()>& muestra) {
    if (!estado.Acceso_Concedido) acceso.Pide_Acceso(estado);
    if (!estado.Acceso_Concedido) return;
    if (muestra) muestra();
    else acceso.Muestra_Parametros(estado);
}

}  // namespace talvek
