// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the dialog tests: a program with all six exercises, a byte
// image of the program-wide state to tell "nothing stored", a check that no
// value the exercises name is NaN or infinite, and box texts as a window
// would write them.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "../ayudas.h"
#include "logic/cajas.h"
#include "model/catalogo.h"
#include "model/ciclo.h"

namespace talvek::prueba {

struct Programa_Dialogos {
    Programa_Dialogos() {
        for (int n = 1; n <= 6; ++n) ejercicios.push_back(Crea_Ejercicio(n, prog.estado));
    }
    // Opens exercise n as its screen does.
    Ejercicio& Abre(int n) {
        Ejercicio& e = *ejercicios[static_cast<std::size_t>(n - 1)];
        Abre_Ejercicio(prog.estado, e, consumidor);
        return e;
    }
    void Ciclos(int n) {
        Ejercicio& e = *ejercicios[static_cast<std::size_t>(estado().Ejercicio_Activo - 1)];
        for (int i = 0; i < n; ++i) Ejecuta_Ciclo(e, consumidor);
    }
    Estado_Programa& estado() { return prog.estado; }

    Programa prog;
    Consumidor_Registro consumidor;
    std::vector<std::unique_ptr<Ejercicio>> ejercicios;
};

// The bytes of the plants and of the shared values a dialog may write.
class Foto {
public:
    explicit Foto(const Estado_Programa& e) : e_(e), bytes_(Toma(e)) {}
    bool Igual() const { return Toma(e_) == bytes_; }

private:
    template <class T>
    static void Agrega(std::vector<unsigned char>& v, const T& x) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const unsigned char*>(&x);
        v.insert(v.end(), p, p + sizeof x);
    }
    static std::vector<unsigned char> Toma(const Estado_Programa& e) {
        std::vector<unsigned char> v;
        Agrega(v, e.Nivel);
        Agrega(v, e.Cascada);
        Agrega(v, e.Solidos);
        Agrega(v, e.Intercambiador);
        Agrega(v, e.Reactor);
        Agrega(v, e.Comparacion);
        Agrega(v, e.Objetivo_Ruido);
        Agrega(v, e.Ejercicio_Activo);
        return v;
    }
    const Estado_Programa& e_;
    std::vector<unsigned char> bytes_;
};

// Every real value that one of the six exercises names, and the outputs of
// the delay elements and lead-lag, is finite.
inline ::testing::AssertionResult Todo_Finito(Programa_Dialogos& p) {
    for (auto& e : p.ejercicios) {
        Tabla_Nombres t;
        e->Nombres(t);
        for (const Entrada_Nombre& n : t.Todas()) {
            if (n.Lee && !std::isfinite(n.Lee())) return ::testing::AssertionFailure() << n.Nombre << " not finite";
        }
    }
    const Estado_Programa& s = p.estado();
    for (const Retardo* r :
         {&s.Nivel.Retardo_Valvula, &s.Nivel.Retardo_Entrada, &s.Nivel.Retardo_Salida, &s.Cascada.Retardo_FV1001,
          &s.Intercambiador.Linea_FV1001, &s.Intercambiador.Linea_TV2001, &s.Intercambiador.Linea_Vapor_1,
          &s.Intercambiador.Linea_Vapor_2, &s.Intercambiador.Linea_Caudal, &s.Intercambiador.Linea_Temperatura,
          &s.Reactor.Linea_Calor, &s.Reactor.Linea_Temperatura}) {
        if (!std::isfinite(r->Salida_Retardo)) return ::testing::AssertionFailure() << "a delay line's output";
        for (double v : r->Linea_Fisica) {
            if (!std::isfinite(v)) return ::testing::AssertionFailure() << "a delay line's slot";
        }
    }
    for (double v : {s.Intercambiador.Llag_Caudal.Salida_Llag, s.Intercambiador.Factor_Feedforward,
                     s.Solidos.Ruido_Tolva, s.Cascada.Caudal_FV1001, s.Cascada.Volumen, s.Nivel.Caudal_Valvula}) {
        if (!std::isfinite(v)) return ::testing::AssertionFailure() << "a plant value";
    }
    return ::testing::AssertionSuccess();
}

// The text a window writes for a box's number, with decimal separator `sep`.
inline std::string Texto(const Valor_Caja& v, char sep = '.') {
    char b[64];
    std::string t;
    if (v.Patron == Patron_Caja::Dos_Decimales) {
        std::snprintf(b, sizeof b, "%.2f", v.Valor);
        t = b;
    } else {
        const auto r = std::to_chars(b, b + sizeof b, v.Valor);
        t.assign(b, r.ptr);
    }
    for (char& c : t) {
        if (c == '.') c = sep;
    }
    return t;
}

}  // namespace talvek::prueba
