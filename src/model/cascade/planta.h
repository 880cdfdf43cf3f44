// SPDX-License-Identifier: GPL-3.0-or-later
// Plant quantities of the cascade exercise, part of the program-wide state.
// The tank, bypass, pump, transmitters and the inflow and outflow lines are
// those of the level exercise (Planta_Nivel); what lives here is the
// cascade's own: the inlet valve FV-1001 with its actuator line, the stored
// volume of the cone-bottomed tank, the FT-1001 noise and the pump's own
// delivery state.
#pragma once

#include "core/elementos.h"

namespace talvek {

struct Planta_Cascada {
    double Volumen = 0;                      // m3, integrated state
    double Cv_FV1001 = 0;                    // flow coefficient at full opening
    bool Caracteristica_Iso_FV1001 = false;  // false "LIN", true "ISO"
    double Presion_1_FV1001 = 0;             // bar, upstream of FV-1001 and the bypass
    double Presion_2_FV1001 = 0;             // bar, downstream
    double Apertura_FV1001 = 0;              // %, after the actuator
    double Caudal_FV1001 = 0;                // m3/h
    double Ruido_FT1001 = 0;                 // % of range, added to the inflow itself
    bool Bomba_Aspirando = false;            // delivery state of the low-level cut-out

    Retardo Retardo_FV1001;  // FIC-1001 output -> FV-1001 opening
};

template <class V>
void Campos(V& v, Planta_Cascada& p) {
    v.Campo("Volumen", p.Volumen);
    v.Campo("Cv_FV1001", p.Cv_FV1001, Nombrado);
    v.Campo("Caracteristica_Iso_FV1001", p.Caracteristica_Iso_FV1001);
    v.Campo("Presion_1_FV1001", p.Presion_1_FV1001, Nombrado);
    v.Campo("Presion_2_FV1001", p.Presion_2_FV1001, Nombrado);
    v.Campo("Apertura_FV1001", p.Apertura_FV1001);
    v.Campo("Caudal_FV1001", p.Caudal_FV1001);
    v.Campo("Ruido_FT1001", p.Ruido_FT1001, Nombrado);
    v.Campo("Bomba_Aspirando", p.Bomba_Aspirando);
    v.Objeto("Retardo_FV1001", [&] { Campos(v, p.Retardo_FV1001); });
}

}  // namespace talvek
