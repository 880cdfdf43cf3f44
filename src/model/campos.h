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
#include <string>
#include <string_view>
#include <vector>

#include "core/controlador.h"

namespace talvek {

// The fixed text (one of a table's own) that reads `texto`, or nullopt.
using Busca_Titulo = std::optional<std::string_view> (*)(std::string_view texto);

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
    // A view of one of a table's fixed texts, kept by its text.
    virtual void Titulo(const char* nombre, std::string_view& x, Busca_Titulo busca) = 0;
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
    void Titulo(const char* n, std::string_view& x, Busca_Titulo busca) override { v_.Titulo(n, x, busca); }
    void Objeto(const char* n, const std::function<void()>& f) override { v_.Objeto(n, f); }
    void Objeto_Opcional(const char* n, const std::function<void()>& f) override {
        if constexpr (requires { v_.Objeto_Opcional(n, f); }) v_.Objeto_Opcional(n, f);
        else v_.Objeto(n, f);
    }

private:
    V& v_;
};

}  // namespace talvek
