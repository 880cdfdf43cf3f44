// SPDX-License-Identifier: GPL-3.0-or-later
// An exercise's own records, which only the exercise knows, walked through
// its Campos_Propios: copied into a situation's values and back, and
// walked by the situation's writer and reader through a scratch exercise.
#pragma once

#include <memory>
#include <vector>

#include "model/campos.h"
#include "model/situacion.h"

namespace talvek {

std::vector<Valor_Propio> Propios_De(Ejercicio& e);
void Pon_Propios_En(Ejercicio& e, const std::vector<Valor_Propio>& v);

// An exercise of the catalogue on a state of its own, for the field names
// and types of its own records when a situation is written or read.
struct Borrador {
    explicit Borrador(int n) : e(Crea_Ejercicio(n, estado)) {}
    Generador_Uniforme azar;
    Reloj_Sistema reloj;
    Estado_Programa estado{azar, reloj};
    std::unique_ptr<Ejercicio> e;
};

// The own records through the writer (the situation's values) or the reader
// (into the situation's values).
template <class V>
void Propios(V& v, Situacion& s) {
    Borrador b(s.Ejercicio);
    if (!b.e) return;
    if constexpr (!V::Lee) Pon_Propios_En(*b.e, s.Propios);
    Visitante_De<V> w(v);
    b.e->Campos_Propios(w);
    if constexpr (V::Lee) s.Propios = Propios_De(*b.e);
}

}  // namespace talvek
