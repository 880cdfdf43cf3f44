// SPDX-License-Identifier: GPL-3.0-or-later
// A simulation of its own for the analysis: a session (model/sesion.h) on
// a state of its own, apart from the live run. The step test and the
// tuning search run on such copies, so the live simulation and its random
// stream stay untouched. A copy is made at the live run's moment from its
// situation (Sesion::Copia, or Sesion::Pon of a situation taken from it):
// generator state included, so the copy's noise continues the stream as
// the live run would.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/reglas.h"
#include "model/nombres.h"
#include "model/sesion.h"
#include "model/situacion.h"

namespace talvek {

using Copia_Simulacion = Sesion;

// Makes a fresh copy at the state to analyse; nullptr if it cannot. Called
// from several threads at once by the tuning search.
using Fabrica_Copias = std::function<std::unique_ptr<Copia_Simulacion>()>;

// Copies of the run at the moment `s` was taken: the situation, generator
// state included, put back into a fresh session each time.
Fabrica_Copias Fabrica_De_Situacion(std::shared_ptr<const Situacion> s);

// One controller of a copy, reached through the exercise's names
// ("TAG.Medida" ...), the same path the runner's scenarios write through.
struct Lazo {
    const Entrada_Nombre *Medida, *Consigna, *Salida, *Automatico, *Rango, *Banda, *Reajuste, *Avance, *Accion;
    Algoritmo_Pid Algoritmo = Algoritmo_Pid::Posicional;
    const Entrada_Nombre* Remoto = nullptr;  // "TAG.Remoto", when the table has it

    // `tag` as the names have it ("LIC1001"); a '-' is dropped ("LIC-1001").
    // nullopt when the exercise has no such controller.
    static std::optional<Lazo> Busca(const Tabla_Nombres& t, std::string_view tag);
};

}  // namespace talvek
