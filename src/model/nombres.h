// SPDX-License-Identifier: GPL-3.0-or-later
// A table of named values of one exercise: what the headless runner can set,
// probe and list. Each exercise fills it with its own names.
#pragma once

#include <cstdint>
#include <functional>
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

// A real value set by name is held within +-Tope_Nombre: far beyond any value
// a plant or controller reaches, and near enough that no product or sum of
// the models can overflow to infinity.
inline constexpr double Tope_Nombre = 1e6;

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

}  // namespace talvek
