// SPDX-License-Identifier: GPL-3.0-or-later
// Where an exercise screen's history goes: the writer of the history store
// behind a small interface. The desktop program plugs the store in; with
// the defaults (tests of a screen alone) the history keeps nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace talvek {

class Historia_Sink {
public:
    virtual ~Historia_Sink() = default;
    // While exercise `ejercicio` opens, after its Inicializa (the store's
    // adapter asks "Quiere iniciar una nueva historia ?" when the table holds
    // rows); the rows written after are that exercise's.
    virtual void Abrir_Historia(int /*ejercicio*/) {}
    // Once a second with the four history values. The counter is the
    // screen's own; a row is written when it has reached the period
    // (Toca_Captura, model/captura.h).
    virtual void Anotar_Historia(const std::array<double, 4>& /*valores*/, std::int32_t& /*Contador_Captura*/,
                                 std::int16_t /*Periodo_Captura*/) {}
    // On a confirmed exit through the exercise's exit commands.
    virtual void Cerrar_Historia() {}
};

// The viewer behind "Ver Historia": pen names and full scales of the open
// exercise. The defaults show nothing (a screen tested alone).
class Visor_Historia_Sink {
public:
    virtual ~Visor_Historia_Sink() = default;
    virtual bool Disponible() const { return false; }
    virtual void Ver_Historia(const std::array<std::string, 4>& /*plumas*/, const std::array<double, 4>& /*escalas*/) {}
};

}  // namespace talvek
