// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/catalogo.h"

#include "model/cascade/model.h"
#include "model/comparison/model.h"
#include "model/heat_exchanger/model.h"
#include "model/level/model.h"
#include "model/reactor/model.h"
#include "model/solids/model.h"

namespace talvek {
namespace {

// One line per exercise, by number.
constexpr std::array Fichas{
    Ficha_De<Ejercicio_Nivel>(),          Ficha_De<Ejercicio_Cascada>(),  Ficha_De<Ejercicio_Solidos>(),
    Ficha_De<Ejercicio_Intercambiador>(), Ficha_De<Ejercicio_Reactor>(), Ficha_De<Ejercicio_Comparacion>(),
};

constexpr bool Numerados_En_Orden() {
    for (std::size_t i = 0; i < Fichas.size(); ++i) {
        if (Fichas[i].Numero != static_cast<std::int16_t>(i + 1)) return false;
    }
    return true;
}
static_assert(Numerados_En_Orden(), "the catalogue lists exercises 1, 2, ... in order");

}  // namespace

std::span<const Ficha_Ejercicio> Catalogo_Ejercicios() { return Fichas; }

const Ficha_Ejercicio* Ficha(int n) {
    if (n < 1 || n > static_cast<int>(Fichas.size())) return nullptr;
    return &Fichas[static_cast<std::size_t>(n - 1)];
}

std::unique_ptr<Ejercicio> Crea_Ejercicio(int n, Estado_Programa& estado) {
    const Ficha_Ejercicio* f = Ficha(n);
    return f ? f->Crea(estado) : nullptr;
}

}  // namespace talvek
