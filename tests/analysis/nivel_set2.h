// SPDX-License-Identifier: GPL-3.0-or-later
// The level exercise with LIC-1001 on the "Set 2" preset (band 120 %,
// reset 0.45 min, rate 0.3 min), in automatic with the pump running at
// 10 %, after five minutes: the loop the tuning search is tried and timed on.
#pragma once

#include <memory>

#include "analysis/copia.h"

namespace talvek::prueba {

inline std::unique_ptr<Copia_Simulacion> Nivel_Set2() {
    auto c = Sesion::Crea(1);
    c->Abre();
    Controlador& lic = c->Estado().LIC1001;
    lic.Banda_Proporcional = 120;
    lic.Tiempo_Reajuste = 0.45;
    lic.Tiempo_Avance = 0.3;
    lic.Automatico = true;
    c->Estado().Nivel.Bomba_Marcha = true;
    c->Estado().Nivel.Velocidad_Bomba = 10;
    for (int k = 0; k < 1500; ++k) c->Ciclo();
    return c;
}

}  // namespace talvek::prueba
