// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/situacion_propios.h"

namespace talvek {

namespace {

class Toma_Propios final : public Visitante_Campos {
public:
    explicit Toma_Propios(std::vector<Valor_Propio>& v) : v_(v) {}
    void Campo(const char*, double& x) override { v_.emplace_back(x); }
    void Campo(const char*, double& x, Limites) override { v_.emplace_back(x); }
    void Campo(const char*, bool& x) override { v_.emplace_back(x); }
    void Campo(const char*, std::int16_t& x) override { v_.emplace_back(x); }
    void Campo(const char*, std::int16_t& x, std::int16_t, std::int16_t) override { v_.emplace_back(x); }
    void Campo(const char*, std::string& x) override { v_.emplace_back(x); }
    void Campo(const char*, std::vector<std::string>& x) override { v_.emplace_back(x); }
    void Titulo(const char*, std::string_view& x, Titulos_Fijos) override { v_.emplace_back(x); }
    void Objeto(const char*, const std::function<void()>& f) override { f(); }

private:
    std::vector<Valor_Propio>& v_;
};

// Puts the values back in the same walk; values that do not fit the walk
// (none that Toma_Propios or the reader gave) are left out.
class Pon_Propios final : public Visitante_Campos {
public:
    explicit Pon_Propios(const std::vector<Valor_Propio>& v) : v_(v) {}
    void Campo(const char*, double& x) override { Pon(x); }
    void Campo(const char*, double& x, Limites) override { Pon(x); }
    void Campo(const char*, bool& x) override { Pon(x); }
    void Campo(const char*, std::int16_t& x) override { Pon(x); }
    void Campo(const char*, std::int16_t& x, std::int16_t, std::int16_t) override { Pon(x); }
    void Campo(const char*, std::string& x) override { Pon(x); }
    void Campo(const char*, std::vector<std::string>& x) override { Pon(x); }
    void Titulo(const char*, std::string_view& x, Titulos_Fijos) override { Pon(x); }
    void Objeto(const char*, const std::function<void()>& f) override { f(); }

private:
    template <class T>
    void Pon(T& x) {
        if (i_ >= v_.size()) return;
        if (const T* valor = std::get_if<T>(&v_[i_])) x = *valor;
        ++i_;
    }
    const std::vector<Valor_Propio>& v_;
    std::size_t i_ = 0;
};

}  // namespace

std::vector<Valor_Propio> Propios_De(Ejercicio& e) {
    std::vector<Valor_Propio> v;
    Toma_Propios t(v);
    e.Campos_Propios(t);
    return v;
}

void Pon_Propios_En(Ejercicio& e, const std::vector<Valor_Propio>& v) {
    Pon_Propios p(v);
    e.Campos_Propios(p);
}

}  // namespace talvek
