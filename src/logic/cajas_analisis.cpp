// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/cajas_analisis.h"

#include "logic/cajas.h"
#include "model/entrada_numerica.h"

namespace talvek {

Lectura_Caja Lee_Caja_Analisis(std::string_view texto, const Formato_Numero& f, const Regla_Caja& r) {
    if (r.Vacia && texto.find_first_not_of(" \t") == std::string_view::npos) return {};
    const auto v = Lee_Numero(texto, f);
    if (!v) return {std::nullopt, std::string(Mensaje_Sin_Numero(Mensaje_No_Numerico, texto, Separador_Decimal(f)))};
    if ((r.Sin_Cero && *v == 0) || *v < r.Minimo || *v > r.Maximo) return {std::nullopt, std::string(r.Fuera)};
    return {v, {}};
}

Regla_Caja Regla_Escalon_Consigna(double rango) {
    return {.Minimo = -rango,
            .Maximo = rango,
            .Sin_Cero = true,
            .Fuera = "El escalón de la consigna debe ser distinto de 0 y no mayor que el rango de la medida."};
}

}  // namespace talvek
