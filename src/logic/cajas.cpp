// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/cajas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/nombres.h"

namespace talvek {
namespace {

std::optional<std::int16_t> Cuenta_16(double muestras) {
    const double n = Entero_Par(muestras);
    if (!(n >= std::numeric_limits<std::int16_t>::min() && n <= std::numeric_limits<std::int16_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(n);
}

}  // namespace

double Entero_Par(double x) { return std::nearbyint(x); }  // the default rounding: halves to even

double Real_Acotado(double x) {
    if (std::fabs(x) < 1 / Tope_Nombre) return 0;
    return std::clamp(x, -Tope_Nombre, Tope_Nombre);
}

double Segundos_Muerto(const Retardo& r) { return (r.Muestras_Retardo - 1) / 5.0; }
double Segundos_Lag(const Retardo& r) { return r.Muestras_Lag / 5.0; }

std::optional<Cuentas_Retardo> Cuentas_De_Segundos(double muerto, double lag) {
    Cuentas_Retardo c;
    if (muerto >= 0) {
        c.Muestras_Retardo = Cuenta_16(5 * muerto + 1);
        if (!c.Muestras_Retardo) return std::nullopt;
    }
    if (lag > 0) {
        c.Muestras_Lag = Cuenta_16(5 * lag);
        if (!c.Muestras_Lag) return std::nullopt;
    }
    return c;
}

void Aplica_Cuentas(Retardo& r, const Cuentas_Retardo& c) {
    if (c.Muestras_Retardo) r.Muestras_Retardo = *c.Muestras_Retardo;
    if (c.Muestras_Lag) r.Muestras_Lag = *c.Muestras_Lag;
}

std::string Texto_Caja(const Valor_Caja& v, const Formato_Numero& f) {
    return v.Patron == Patron_Caja::Dos_Decimales ? Texto_Fijo(v.Valor, 2, f) : Texto_General(v.Valor, f);
}

char Separador_Decimal(const Formato_Numero& f) {
    if (f.Decimal.size() == 1 && static_cast<unsigned char>(f.Decimal[0]) < 0x80) return f.Decimal[0];
    return '.';
}

}  // namespace talvek
