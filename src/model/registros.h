// SPDX-License-Identifier: GPL-3.0-or-later
// The records an exercise's future depends on: the controllers with their
// faceplate displays, and the plants; and the shared values beside them. Estado_Programa holds them for the
// running program, a Situacion for a moment taken; the two lists below name
// each record once, with the key a situation file gives it, and whatever
// walks the records (taking and putting back a situation, its file) loops
// over them.
#pragma once

#include <array>
#include <cstdint>

#include "core/controlador.h"
#include "model/cascade/planta.h"
#include "model/comparison/planta.h"
#include "model/comun/planta_deposito.h"
#include "model/heat_exchanger/planta.h"
#include "model/reactor/planta.h"
#include "model/solids/planta.h"

namespace talvek {

struct Registros_Planta {
    // One record serves TIC-2001, the reactor's controller and the
    // comparison's controller.
    Controlador LIC1001, FIC1001, TIC1001, TIC2001, WIC1001;
    Display_Controlador Display_LIC1001, Display_FIC1001, Display_TIC1001, Display_TIC2001,
        Display_WIC1001;

    // The tank of the level exercise also serves the cascade.
    Planta_Nivel Nivel;
    Planta_Cascada Cascada;
    Planta_Solidos Solidos;
    Planta_Intercambiador Intercambiador;
    Planta_Reactor Reactor;
    Planta_Comparacion Comparacion;
};

// The values every exercise's scan reads besides its records, kept by the
// state and taken with a situation.
struct Valores_Compartidos {
    std::int16_t Estado_Alarma = 0;     // 0 none, 2 new (blinking), 1 acknowledged
    std::int16_t Periodo_Captura = 1;   // seconds: 1, 2, 5, 30 or 60
    std::array<double, 4> Escala_Historia{};
    std::int16_t Objetivo_Ruido = 0;
};

// Their fields, for a visitor.
template <class V>
void Campos(V& v, Valores_Compartidos& c) {
    v.Campo("Estado_Alarma", c.Estado_Alarma, std::int16_t{0}, std::int16_t{2});
    v.Campo("Periodo_Captura", c.Periodo_Captura, std::int16_t{1}, std::int16_t{60});
    v.Campo("Escala_Historia", c.Escala_Historia);
    v.Campo("Objetivo_Ruido", c.Objetivo_Ruido);
}

// Which of the records an exercise uses (its Ficha_Ejercicio, model/catalogo.h).
struct Partes_Situacion {
    bool LIC1001 = false, FIC1001 = false, TIC1001 = false, TIC2001 = false, WIC1001 = false;
    bool Nivel = false, Cascada = false, Solidos = false, Intercambiador = false, Reactor = false,
         Comparacion = false;
};

// The controllers: f(tag, record, its display, whether an exercise uses it),
// the last three as member pointers.
template <class F>
void Controladores_Registro(F&& f) {
    using R = Registros_Planta;
    using P = Partes_Situacion;
    f("LIC1001", &R::LIC1001, &R::Display_LIC1001, &P::LIC1001);
    f("FIC1001", &R::FIC1001, &R::Display_FIC1001, &P::FIC1001);
    f("TIC1001", &R::TIC1001, &R::Display_TIC1001, &P::TIC1001);
    f("TIC2001", &R::TIC2001, &R::Display_TIC2001, &P::TIC2001);
    f("WIC1001", &R::WIC1001, &R::Display_WIC1001, &P::WIC1001);
}

// The plants: f(key, record, whether an exercise uses it).
template <class F>
void Plantas_Registro(F&& f) {
    using R = Registros_Planta;
    using P = Partes_Situacion;
    f("Nivel", &R::Nivel, &P::Nivel);
    f("Cascada", &R::Cascada, &P::Cascada);
    f("Solidos", &R::Solidos, &P::Solidos);
    f("Intercambiador", &R::Intercambiador, &P::Intercambiador);
    f("Reactor", &R::Reactor, &P::Reactor);
    f("Comparacion", &R::Comparacion, &P::Comparacion);
}

// Copies the records `p` names from `de` to `a`; the others are left alone.
inline void Copia_Registros(const Registros_Planta& de, Registros_Planta& a, const Partes_Situacion& p) {
    Controladores_Registro([&](const char*, auto c, auto d, auto usa) {
        if (!(p.*usa)) return;
        a.*c = de.*c;
        a.*d = de.*d;
    });
    Plantas_Registro([&](const char*, auto planta, auto usa) {
        if (p.*usa) a.*planta = de.*planta;
    });
}

// The fields of the records `p` names, for a visitor (see Campos in
// core/controlador.h): "Controladores" with each controller and its
// "Display", then "Plantas".
template <class V>
void Campos(V& v, Registros_Planta& r, const Partes_Situacion& p) {
    v.Objeto("Controladores", [&] {
        Controladores_Registro([&](const char* tag, auto c, auto d, auto usa) {
            if (!(p.*usa)) return;
            v.Objeto(tag, [&] {
                Campos(v, r.*c);
                v.Objeto("Display", [&] { Campos(v, r.*d); });
            });
        });
    });
    v.Objeto("Plantas", [&] {
        Plantas_Registro([&](const char* clave, auto planta, auto usa) {
            if (p.*usa) v.Objeto(clave, [&] { Campos(v, r.*planta); });
        });
    });
}

}  // namespace talvek
