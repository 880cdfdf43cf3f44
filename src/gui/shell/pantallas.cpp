// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/pantallas.h"

#include <QtGlobal>
#include <array>

#include "gui/cascade/pantalla.h"
#include "gui/comparison/pantalla.h"
#include "gui/heat_exchanger/pantalla.h"
#include "gui/level/pantalla.h"
#include "gui/reactor/pantalla.h"
#include "gui/solids/pantalla.h"
#include "model/catalogo.h"

namespace talvek {
namespace {

template <class P>
Pantalla_Ejercicio* Crea(Escritorio& escritorio) {
    return new P(escritorio);
}

// One line per exercise, by number.
const std::array Fichas{
    Ficha_Pantalla{1, &Crea<Pantalla_Nivel>, QT_TRANSLATE_NOOP("talvek::Inicio", "LIC - Regulación de nivel"), qRgb(30, 110, 220)},
    Ficha_Pantalla{2, &Crea<Pantalla_Cascada>,
                   QT_TRANSLATE_NOOP("talvek::Inicio", "LIC/FIC - Sistema en cascada nivel/caudal, con proceso lineal y no lineal"), qRgb(0, 150, 130)},
    Ficha_Pantalla{3, &Crea<Pantalla_Solidos>, QT_TRANSLATE_NOOP("talvek::Inicio", "Control continuo y muestreado de caudal de sólidos"),
                   qRgb(200, 140, 0)},
    Ficha_Pantalla{4, &Crea<Pantalla_Intercambiador>,
                   QT_TRANSLATE_NOOP("talvek::Inicio", "TIC - Control Feedback / Feedforward de la temperatura de un intercambiador de calor"),
                   qRgb(210, 60, 40)},
    Ficha_Pantalla{5, &Crea<Pantalla_Reactor>, QT_TRANSLATE_NOOP("talvek::Inicio", "REACTOR - Control de un reactor discontinuo"), qRgb(150, 60, 170)},
    Ficha_Pantalla{6, &Crea<Pantalla_Comparacion>, QT_TRANSLATE_NOOP("talvek::Inicio", "SIMULADOR para comparar distintos algoritmos de Control"),
                   qRgb(90, 90, 90)},
};

}  // namespace

std::span<const Ficha_Pantalla> Pantallas_Ejercicios() { return Fichas; }

Pantalla_Ejercicio* Crea_Pantalla(int n, Escritorio& escritorio) {
    if (n < 1 || n > static_cast<int>(Fichas.size()) || !Ficha(n)) return nullptr;
    return Fichas[static_cast<std::size_t>(n - 1)].Crea(escritorio);
}

}  // namespace talvek
