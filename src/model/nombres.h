// SPDX-License-Identifier: GPL-3.0-or-later
// A table of named values of one exercise: what the headless runner can set,
// probe and list. Each exercise fills it with its own names.
#pragma once

#include <cstdint>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/controlador.h"

namespace talvek {

enum class Tipo_Nombre : std::uint8_t { Real, Entero, Booleano, Boton };

struct Entrada_Nombre {
    std::string Nombre;
    Tipo_Nombre Tipo = Tipo_Nombre::Real;
    std::function<double()> Lee;             // buttons: nullptr
    std::function<void(double)> Escribe;     // buttons: the click, value ignored
    std::function<bool()> Habilitado;        // buttons only; nullptr = always
};

// A real value set by name is held within +-Tope_Nombre (core/controlador.h).

class Tabla_Nombres {
public:
    void Real(std::string nombre, double& v);
    // A real value kept within its own range, as a faceplate keeps it.
    void Real(std::string nombre, double& v, Limites l);
    void Entero(std::string nombre, std::int16_t& v);
    void Booleano(std::string nombre, bool& v);
    void Boton(std::string nombre, std::function<void()> pulsa, std::function<bool()> habilitado = nullptr);
    // Every Controlador field as "TAG.Field"; the three tuning fields keep to
    // their faceplate ranges.
    void Controlador_Completo(std::string_view tag, Controlador& c);
    // Anything else with its own read and write.
    void Agrega(Entrada_Nombre e);

    const Entrada_Nombre* Busca(std::string_view nombre) const;
    const std::vector<Entrada_Nombre>& Todas() const { return entradas_; }

private:
    std::vector<Entrada_Nombre> entradas_;
};

// Converts a number for a 16-bit count: nearest, halves to even, cut to
// -32768..32767. NaN gives 0.
std::int16_t A_Entero16(double v);

// ---------------------------------------------------------------------------
// Names from a record's field list (its Campos, beside the record): the name
// is the field's key, "Record.Field" for a field of a nested record, and the
// entry follows the field's type and limits: a real kept to its limits (or
// to +-Tope_Nombre), a whole number kept to its range (or to 16 bits), a
// bool. A record's fields keep their situation order; a names table that
// lists them in another order names them one by one (Nombra_Campos).

namespace detalle_nombres {

// Visits a record's fields and enters those asked for into a table.
class Nombrador {
public:
    // `buscado` empty: every field of the record, with `prefijo` before
    // each name; otherwise that one field, under the same name.
    Nombrador(Tabla_Nombres& t, std::string_view buscado, std::string prefijo)
        : t_(t), buscado_(buscado), prefijo_(std::move(prefijo)) {}

    bool Hallado() const { return hallado_; }

    template <class T>
    void Campo(const char* n, T& x) {
        if (Es(n)) Entra(n, x);
    }
    template <class T>
    void Campo(const char* n, T& x, Limites l) {
        if (Es(n)) Entra(n, x, l);
    }
    template <class T>
    void Campo(const char* n, T& x, T minimo, T maximo) {
        if (Es(n)) Entra(n, x, minimo, maximo);
    }
    template <class T, class B>
    void Titulo(const char*, T&, B) {}
    template <class F>
    void Objeto(const char* n, F&& f) {
        if (buscado_.empty()) return;  // every field: the record's own only
        const std::size_t largo = ruta_.size();
        ruta_ += n;
        ruta_ += '.';
        f();
        ruta_.resize(largo);
    }

private:
    bool Es(const char* n) const {
        if (buscado_.empty()) return true;
        return buscado_.size() == ruta_.size() + std::char_traits<char>::length(n) &&
               buscado_.starts_with(ruta_) && buscado_.substr(ruta_.size()) == n;
    }
    std::string Nombre(const char* n) {
        hallado_ = true;
        return prefijo_ + ruta_ + n;
    }
    void Entra(const char* n, double& x) { t_.Real(Nombre(n), x); }
    void Entra(const char* n, double& x, Limites l) { t_.Real(Nombre(n), x, l); }
    void Entra(const char* n, bool& x) { t_.Booleano(Nombre(n), x); }
    void Entra(const char* n, std::int16_t& x) { t_.Entero(Nombre(n), x); }
    void Entra(const char* n, std::int16_t& x, std::int16_t minimo, std::int16_t maximo) {
        t_.Agrega({Nombre(n), Tipo_Nombre::Entero, [&x] { return static_cast<double>(x); },
                   [&x, minimo, maximo](double v) { x = std::clamp<std::int16_t>(A_Entero16(v), minimo, maximo); },
                   nullptr});
    }
    // Texts, lists, wide counters and choices have no name of their own.
    template <class T>
    void Entra(const char* n, T&) {
        Sin_Nombre(n);
    }
    template <class T, class L>
    void Entra(const char* n, T&, L) {
        Sin_Nombre(n);
    }
    template <class T>
    void Entra(const char* n, T&, T, T) {
        Sin_Nombre(n);
    }
    void Sin_Nombre(const char* n) const {
        if (!buscado_.empty()) throw std::logic_error("el campo " + std::string(n) + " no se puede nombrar");
    }

    Tabla_Nombres& t_;
    std::string_view buscado_;
    std::string prefijo_;
    std::string ruta_;
    bool hallado_ = false;
};

}  // namespace detalle_nombres

// The fields `nombres` of `registro`, in that order. A name its field list
// does not have is a mistake in the program (std::logic_error).
template <class R>
void Nombra_Campos(Tabla_Nombres& t, R& registro, std::initializer_list<std::string_view> nombres) {
    for (std::string_view n : nombres) {
        detalle_nombres::Nombrador v(t, n, {});
        Campos(v, registro);
        if (!v.Hallado()) throw std::logic_error("no hay un campo " + std::string(n) + " que nombrar");
    }
}

// Every field of `registro` (not those of its nested records), each named
// `prefijo` + its key.
template <class R>
void Nombra_Todos(Tabla_Nombres& t, R& registro, std::string prefijo) {
    detalle_nombres::Nombrador v(t, {}, std::move(prefijo));
    Campos(v, registro);
}

}  // namespace talvek
