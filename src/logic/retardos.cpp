// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/retardos.h"

#include "model/entrada_numerica.h"
#include "model/heat_exchanger/model.h"

namespace talvek {
namespace {

constexpr std::array<std::string_view, Filas_Retardos> Rotulos{
    "Válvula :", "Válvula-Medida :", "Caudal-Medida :", "Temperatura-Medida :"};

template <class P>
auto Lineas(P& p) {
    return std::array{&p.Linea_FV1001, &p.Linea_Vapor_1, &p.Linea_Caudal, &p.Linea_Temperatura};
}

}  // namespace

Datos_Retardos Carga_Retardos(const Estado_Programa& estado) {
    Datos_Retardos d;
    if (estado.Ejercicio_Activo != 4) return d;
    d.Filas_Visibles = true;
    d.Rotulo = Rotulos;
    const auto lineas = Lineas(estado.Intercambiador);
    for (std::size_t fila = 0; fila < lineas.size(); ++fila) {
        d.Caja[fila] = Valor_Caja{Segundos_Muerto(*lineas[fila])};
        d.Caja[fila + Filas_Retardos] = Valor_Caja{Segundos_Lag(*lineas[fila])};
    }
    return d;
}

std::string_view Guarda_Valores_Retardos(Estado_Programa& estado, const Textos_Retardos& textos, char separador) {
    std::array<double, Cajas_Retardos> v{};
    for (std::size_t caja = 0; caja < v.size(); ++caja) {
        const auto n = Lee_Numero(textos[caja], separador);
        if (!n) return Mensaje_Sin_Numero(Mensaje_Debe_Ser_Numerico, textos[caja], separador);
        v[caja] = *n;
    }
    std::array<Cuentas_Retardo, Filas_Retardos> cuentas;
    for (std::size_t fila = 0; fila < cuentas.size(); ++fila) {
        const auto c = Cuentas_De_Segundos(v[fila], v[fila + Filas_Retardos]);
        if (!c) return Mensaje_Debe_Ser_Numerico;
        cuentas[fila] = *c;
    }
    if (estado.Ejercicio_Activo != 4) return {};
    const auto lineas = Lineas(estado.Intercambiador);
    for (std::size_t fila = 0; fila < lineas.size(); ++fila) Aplica_Cuentas(*lineas[fila], cuentas[fila]);
    Copia_Retardos(estado.Intercambiador);
    return {};
}

}  // namespace talvek
