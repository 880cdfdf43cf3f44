// SPDX-License-Identifier: GPL-3.0-or-later
// The exercises the program knows: one line each in Catalogo_Ejercicios
// (catalogo.cpp), and everything else that needs to know about exercises
// loops over the catalogue or looks a number up in it. An exercise's line
// is made from its class (Ficha_De): the number, the title, the records it
// uses and the loop a task's trace follows are static members there, and so
// are the hooks of the shared dialogs it has.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "model/comun/deposito.h"
#include "model/ejercicio.h"

namespace talvek {

struct Ficha_Ejercicio {
    std::int16_t Numero = 0;
    std::string_view Titulo;
    // The exercise bound to the program's state, not yet opened.
    std::unique_ptr<Ejercicio> (*Crea)(Estado_Programa& estado) = nullptr;
    // The records it uses, those a situation takes and puts back.
    Partes_Situacion Partes;
    // The controller tag a task's trace follows when the task names none.
    std::string_view Lazo_Principal;
    // The noise dialog's amplitude (chosen by Objetivo_Ruido where the
    // exercise has two); nullptr: the exercise has no noise dialog.
    double* (*Destino_Ruido)(Estado_Programa& estado) = nullptr;
    // The valve "Datos del proceso" edits; nullptr: no such dialog.
    Valvula_Deposito (*Valvula_Datos)(Estado_Programa& estado) = nullptr;
    // The four lines the delays dialog edits and what storing them does
    // after; nullptr: no such dialog.
    std::array<Retardo*, 4> (*Lineas_Retardos)(Estado_Programa& estado) = nullptr;
    void (*Tras_Retardos)(Estado_Programa& estado) = nullptr;
};

// An exercise class's line.
template <class E>
constexpr Ficha_Ejercicio Ficha_De() {
    Ficha_Ejercicio f;
    f.Numero = E::Numero_Ficha;
    f.Titulo = E::Titulo;
    f.Crea = [](Estado_Programa& estado) -> std::unique_ptr<Ejercicio> { return std::make_unique<E>(estado); };
    f.Partes = E::Partes;
    f.Lazo_Principal = E::Lazo_Principal;
    if constexpr (requires(Estado_Programa& e) { E::Destino_Ruido(e); }) f.Destino_Ruido = &E::Destino_Ruido;
    if constexpr (requires(Estado_Programa& e) { E::Valvula_Datos(e); }) f.Valvula_Datos = &E::Valvula_Datos;
    if constexpr (requires(Estado_Programa& e) { E::Lineas_Retardos(e); }) {
        f.Lineas_Retardos = &E::Lineas_Retardos;
        f.Tras_Retardos = &E::Tras_Retardos;
    }
    return f;
}

// Every exercise, in the order of their numbers (1, 2, ...).
std::span<const Ficha_Ejercicio> Catalogo_Ejercicios();

// Exercise n's line, or nullptr for a number with no exercise.
const Ficha_Ejercicio* Ficha(int n);

// Exercise n (1..6) bound to the program's state, or nullptr for a number
// with no exercise.
std::unique_ptr<Ejercicio> Crea_Ejercicio(int n, Estado_Programa& estado);

}  // namespace talvek
