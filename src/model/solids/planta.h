// SPDX-License-Identifier: GPL-3.0-or-later
// Plant quantities of the solids-flow exercise, part of the program-wide
// state: the belt conveyor as 25 segments, the weigher WT-1001, the two
// feeders and the counters of the belt and of the sampled control.
#pragma once

#include <array>
#include <cstdint>

#include "core/controlador.h"

namespace talvek {

struct Planta_Solidos {
    // S(0)..S(24), in pixels of the 50-pixel belt drawing: 50 empty, 0 full.
    // Load % = (50 - S) x 100 / 50. S(0) takes the feed, S(23) is weighed.
    std::array<double, 25> Segmento{};
    double WT1001 = 0;                // %, weigher reading, two decimals
    double Rango_WT1001 = 0;          // %, span
    double Limite_Alto_Caudal = 0;    // %
    double Limite_Bajo_Caudal = 0;    // %
    bool Alto_Caudal = false;         // set at each belt advance
    bool Bajo_Caudal = false;
    double Apertura_Tolva = 0;        // %, hopper-feeder opening the belt uses
    std::int16_t Slider1 = 0;         // second feeder, 0..100
    double Ruido_Tolva = 0;           // belt pixels
    std::int16_t Tiempo_Transporte = 0;  // s
    double Limite_Tolva_Abierta = 0;  // %
    double Limite_Tolva_Cerrada = 0;  // %
    bool Tolva_Abierta = false;       // set at each belt advance
    bool Tolva_Cerrada = false;
    std::int16_t Contador_Cinta = 0;  // belt calls since the last advance
    std::int64_t Contador_Muestreo = 0;  // n, ticks into the sampling cycle
};

template <class V>
void Campos(V& v, Planta_Solidos& p) {
    v.Campo("Segmento", p.Segmento, Limites{0, 100});
    v.Campo("WT1001", p.WT1001);
    v.Campo("Rango_WT1001", p.Rango_WT1001, Nombrado);
    v.Campo("Limite_Alto_Caudal", p.Limite_Alto_Caudal, Nombrado);
    v.Campo("Limite_Bajo_Caudal", p.Limite_Bajo_Caudal, Nombrado);
    v.Campo("Alto_Caudal", p.Alto_Caudal);
    v.Campo("Bajo_Caudal", p.Bajo_Caudal);
    v.Campo("Apertura_Tolva", p.Apertura_Tolva, Nombrado);
    v.Campo("Slider1", p.Slider1);
    v.Campo("Ruido_Tolva", p.Ruido_Tolva, Nombrado);
    v.Campo("Tiempo_Transporte", p.Tiempo_Transporte);
    v.Campo("Limite_Tolva_Abierta", p.Limite_Tolva_Abierta, Nombrado);
    v.Campo("Limite_Tolva_Cerrada", p.Limite_Tolva_Cerrada, Nombrado);
    v.Campo("Tolva_Abierta", p.Tolva_Abierta);
    v.Campo("Tolva_Cerrada", p.Tolva_Cerrada);
    v.Campo("Contador_Cinta", p.Contador_Cinta);
    v.Campo("Contador_Muestreo", p.Contador_Muestreo, std::int64_t{0}, Ciclos_Maximos);
}

}  // namespace talvek
