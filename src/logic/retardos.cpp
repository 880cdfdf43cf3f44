// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/retardos.h"

#include "model/entrada_numerica.h"
#include "model/catalogo.h"

namespace talvek {
namespace {

constexpr std::array<std::string_view, Filas_Retardos> Rotulos{
    "Válvula :", "Válvula-Medida :", "Caudal-Medida :", "Temperatura-Medida :"};

// The open exercise's catalogue line, when it has the dialog.
const Ficha_Ejercicio* Con_Retardos(const Estado_Programa& estado) {
    const Ficha_Ejercicio* f = Ficha(estado.Ejercicio_Activo);
    return f && f->Lineas_Retardos ? f : nullptr;
}

}  // namespace

Datos_Retardos Carga_Retardos(const Estado_Programa& estado) {
    Datos_Retardos d;
    const Ficha_Ejercicio* f = Con_Retardos(estado);
    if (!f) return d;
    d.Filas_Visibles = true;
    d.Rotulo = Rotulos;
    // The lines are only read here.
    const auto lineas = f->Lineas_Retardos(const_cast<Estado_Programa&>(estado));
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
        if (!n) return Mensaje_Sin_Numero(Id_Mensaje::Debe_Ser_Numerico, textos[caja], separador);
        v[caja] = *n;
    }
    std::array<Cuentas_Retardo, Filas_Retardos> cuentas;
    for (std::size_t fila = 0; fila < cuentas.size(); ++fila) {
        const auto c = Cuentas_De_Segundos(v[fila], v[fila + Filas_Retardos]);
        if (!c) return Mensaje_Debe_Ser_Numerico;
        cuentas[fila] = *c;
    }
    const Ficha_Ejercicio* f = Con_Retardos(estado);
    if (!f) return {};
    const auto lineas = f->Lineas_Retardos(estado);
    for (std::size_t fila = 0; fila < lineas.size(); ++fila) Aplica_Cuentas(*lineas[fila], cuentas[fila]);
    if (f->Tras_Retardos) f->Tras_Retardos(estado);
    return {};
}

}  // namespace talvek
