// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/nombres.h"

#include <algorithm>
#include <cmath>

namespace talvek {

std::int16_t A_Entero16(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r <= -32768) return -32768;
    if (r >= 32767) return 32767;
    return static_cast<std::int16_t>(r);
}

void Tabla_Nombres::Real(std::string nombre, double& v) {
    entradas_.push_back({std::move(nombre), Tipo_Nombre::Real, [&v] { return v; },
                         [&v](double x) { v = std::clamp(x, -Tope_Nombre, Tope_Nombre); }, nullptr});
}

void Tabla_Nombres::Real(std::string nombre, double& v, Limites l) {
    entradas_.push_back({std::move(nombre), Tipo_Nombre::Real, [&v] { return v; },
                         [&v, l](double x) { v = std::clamp(x, l.Minimo, l.Maximo); }, nullptr});
}

void Tabla_Nombres::Entero(std::string nombre, std::int16_t& v) {
    entradas_.push_back({std::move(nombre), Tipo_Nombre::Entero, [&v] { return static_cast<double>(v); },
                         [&v](double x) { v = A_Entero16(x); }, nullptr});
}

void Tabla_Nombres::Booleano(std::string nombre, bool& v) {
    entradas_.push_back({std::move(nombre), Tipo_Nombre::Booleano, [&v] { return v ? 1.0 : 0.0; },
                         [&v](double x) { v = x != 0; }, nullptr});
}

void Tabla_Nombres::Boton(std::string nombre, std::function<void()> pulsa, std::function<bool()> habilitado) {
    entradas_.push_back({std::move(nombre), Tipo_Nombre::Boton, nullptr,
                         [pulsa = std::move(pulsa)](double) { pulsa(); }, std::move(habilitado)});
}

void Tabla_Nombres::Agrega(Entrada_Nombre e) { entradas_.push_back(std::move(e)); }

void Tabla_Nombres::Controlador_Completo(std::string_view tag, Controlador& c) {
    Nombra_Todos(*this, c, std::string(tag) + ".");
}

const Entrada_Nombre* Tabla_Nombres::Busca(std::string_view nombre) const {
    for (const auto& e : entradas_) {
        if (e.Nombre == nombre) return &e;
    }
    return nullptr;
}

}  // namespace talvek
