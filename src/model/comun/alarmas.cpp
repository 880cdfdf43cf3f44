// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/comun/alarmas.h"

namespace talvek {

void Actualiza_Estado_Alarma(std::int16_t& estado_alarma, std::size_t activas) {
    if (activas == 0) estado_alarma = 0;
    else if (estado_alarma < 1) estado_alarma = 2;
}

bool Lampara_Alarma(std::int16_t estado_alarma, bool encendida_antes) {
    switch (estado_alarma) {
        case 0: return false;
        case 1: return true;
        case 2: return !encendida_antes;
        default: return encendida_antes;
    }
}

void Reconoce_Alarmas(Estado_Programa& estado) {
    if (estado.Estado_Alarma > 1) estado.Estado_Alarma = 1;
}

}  // namespace talvek
