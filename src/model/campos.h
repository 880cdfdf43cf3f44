// SPDX-License-Identifier: GPL-3.0-or-later
// A visitor of a record's fields behind a virtual interface, for a record
// whose type only its owner knows: an exercise's own display and alarm
// records (Ejercicio::Campos_Propios). The field lists beside the records
// (template Campos, see core/controlador.h) take it as they take the
// situation's writer and reader; Visitante_De wraps either of those.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/controlador.h"

namespace talvek {

// A table of fixed texts (captions a record shows, one of which it holds):
// a situation keeps the one held as its place in the table.
using Titulos_Fijos = std::span<const std::string_view>;

class Visitante_Campos {
public:
    virtual ~Visitante_Campos() = default;
    virtual void Campo(const char* nombre, double& x) = 0;
    virtual void Campo(const char* nombre, double& x, Limites l) = 0;
    virtual void Campo(const char* nombre, bool& x) = 0;
    virtual void Campo(const char* nombre, std::int16_t& x) = 0;
    virtual void Campo(const char* nombre, std::int16_t& x, std::int16_t minimo, std::int16_t maximo) = 0;
    virtual void Campo(const char* nombre, std::string& x) = 0;
    virtual void Campo(const char* nombre, std::vector<std::string>& x) = 0;
    // A view of one of a table's fixed texts (or empty), kept by its place.
    virtual void Titulo(const char* nombre, std::string_view& x, Titulos_Fijos tabla) = 0;
    virtual void Objeto(const char* nombre, const std::function<void()>& f) = 0;
    // A record added after files were written: a reader that finds an older
    // file without it leaves it as the exercise made it. Every other
    // visitor walks it as any record.
    virtual void Objeto_Opcional(const char* nombre, const std::function<void()>& f) { Objeto(nombre, f); }
};

// Any field-list visitor V behind the interface.
template <class V>
class Visitante_De final : public Visitante_Campos {
public:
    explicit Visitante_De(V& v) : v_(v) {}
    void Campo(const char* n, double& x) override { v_.Campo(n, x); }
    void Campo(const char* n, double& x, Limites l) override { v_.Campo(n, x, l); }
    void Campo(const char* n, bool& x) override { v_.Campo(n, x); }
    void Campo(const char* n, std::int16_t& x) override { v_.Campo(n, x); }
    void Campo(const char* n, std::int16_t& x, std::int16_t minimo, std::int16_t maximo) override {
        v_.Campo(n, x, minimo, maximo);
    }
    void Campo(const char* n, std::string& x) override { v_.Campo(n, x); }
    void Campo(const char* n, std::vector<std::string>& x) override { v_.Campo(n, x); }
    void Titulo(const char* n, std::string_view& x, Titulos_Fijos tabla) override { v_.Titulo(n, x, tabla); }
    void Objeto(const char* n, const std::function<void()>& f) override { v_.Objeto(n, f); }
    void Objeto_Opcional(const char* n, const std::function<void()>& f) override {
        if constexpr (requires { v_.Objeto_Opcional(n, f); }) v_.Objeto_Opcional(n, f);
        else v_.Objeto(n, f);
    }

private:
    V& v_;
};

}  // namespace talvek
