// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elementos.h"

#include <atomic>
#include <bit>
#include <cmath>

namespace talvek {
namespace {

std::atomic<std::uint64_t> no_finitos{0};

// Cuts the counts as the shifted line expects them. A count below 1 would
// index before the line; it acts as 1 (no dead time).
void Corrige_Cuentas(Retardo& r) {
    if (r.Muestras_Lag <= 0) r.Muestras_Lag = 1;
    if (r.Muestras_Retardo >= 300) r.Muestras_Retardo = 299;
    if (r.Muestras_Retardo < 1) r.Muestras_Retardo = 1;
}

// Puts the ring back in array order (Inicio 0), so the slots sit at their
// own index. Needed before the window size changes.
void Ordena_Linea(Retardo& r) {
    if (r.Inicio == 0) return;
    const int tam = r.Ventana + 1;
    std::array<double, 301> copia{};
    for (int i = 0; i < tam; ++i) copia[static_cast<std::size_t>(i)] = r.Linea(i);
    for (int i = 0; i < tam; ++i) r.Linea_Fisica[static_cast<std::size_t>(i)] = copia[static_cast<std::size_t>(i)];
    r.Inicio = 0;
}

void Prepara_Ventana(Retardo& r) {
    Corrige_Cuentas(r);
    if (r.Ventana != r.Muestras_Retardo) {
        Ordena_Linea(r);
        r.Ventana = r.Muestras_Retardo;
    }
}

}  // namespace

double Retardo::Linea(int i) const {
    if (i > Ventana) return Linea_Fisica[static_cast<std::size_t>(i)];
    int j = Inicio + i;
    if (j > Ventana) j -= Ventana + 1;
    return Linea_Fisica[static_cast<std::size_t>(j)];
}

void Inicia_Retardo(Retardo& r) {
    Prepara_Ventana(r);
    Ordena_Linea(r);
    for (int i = 0; i <= r.Muestras_Retardo; ++i) r.Linea_Fisica[static_cast<std::size_t>(i)] = 0;
    r.Salida_Retardo = 0;
}

void Inicia_Retardo(Retardo& r, std::int16_t muestras_retardo, std::int16_t muestras_lag) {
    r.Muestras_Retardo = muestras_retardo;
    r.Muestras_Lag = muestras_lag;
    Inicia_Retardo(r);
}

double Avanza_Retardo(Retardo& r) {
    // Counts already in range and the window already sized: nothing to fix,
    // as on every step but the first after a change of the counts.
    const bool listo = r.Muestras_Retardo == r.Ventana && r.Ventana >= 1 && r.Ventana < 300 && r.Muestras_Lag > 0;
    if (!listo) [[unlikely]] Prepara_Ventana(r);
    const int n = r.Ventana;
    // Slot n takes the input; the window 0..n then rotates down by one, the
    // old slot 0 (leaving the line) becomes slot n and takes slot n + 1.
    int ultimo = r.Inicio + n;
    if (ultimo > n) ultimo -= n + 1;
    double entrada = r.Entrada;
    if (!std::isfinite(entrada)) {
        Cuenta_No_Finito();
        entrada = r.Salida_Retardo;
    }
    r.Linea_Fisica[static_cast<std::size_t>(ultimo)] = entrada;
    const int sale = r.Inicio;
    r.Inicio = static_cast<std::int16_t>(sale == n ? 0 : sale + 1);
    r.Linea_Fisica[static_cast<std::size_t>(sale)] = r.Linea_Fisica[static_cast<std::size_t>(n + 1)];

    const double cabeza = r.Linea_Fisica[static_cast<std::size_t>(r.Inicio)];
    // A head equal to the output adds a zero: d / L is d itself (a zero of
    // d's sign, L >= 1), so the division is spared.
    const double d = cabeza - r.Salida_Retardo;
    const double salida = r.Salida_Retardo + (d == 0 ? d : d / r.Muestras_Lag);
    if (std::isfinite(salida)) r.Salida_Retardo = salida;
    else Cuenta_No_Finito();
    if (std::bit_cast<std::uint64_t>(r.Salida_Retardo) != std::bit_cast<std::uint64_t>(r.Memo_Salida)) {
        r.Memo_Salida = r.Salida_Retardo;
        r.Memo_Redondeo = Redondea_Milesimas(r.Salida_Retardo);
    }
    return r.Memo_Redondeo;
}

void Llena_Retardo(Retardo& r, double v) {
    Prepara_Ventana(r);
    Ordena_Linea(r);
    for (int i = 1; i <= r.Muestras_Retardo; ++i) r.Linea_Fisica[static_cast<std::size_t>(i - 1)] = v;
    r.Salida_Retardo = v;
}

void Llena_Retardo(Retardo& r, std::int16_t muestras_retardo, std::int16_t muestras_lag, double v) {
    r.Muestras_Retardo = muestras_retardo;
    r.Muestras_Lag = muestras_lag;
    Llena_Retardo(r, v);
}

double Redondea_Milesimas(double x) {
    if (!(std::fabs(x) < 1e12)) return x;  // also NaN and infinity
    const double y = x * 1000;
    // floor(y) without a call into libm: |y| < 1e15 truncates exactly to a
    // 64-bit integer, a truncated negative with a fraction is one above, and
    // the sign of y keeps floor's -0 for a y of -0.
    double f = static_cast<double>(static_cast<std::int64_t>(y));
    if (f > y) f -= 1;
    f = std::copysign(f, y);
    // Distance of the product from the half between f and f + 1 (exact).
    double d = y - f - 0.5;
    // The product carries at most half an ulp of error: only a distance
    // below one ulp needs the exact remainder x * 1000 - y to tell the side.
    if (std::fabs(d) <= std::fabs(y) * 0x1p-52) d += std::fma(x, 1000.0, -y);
    double r;
    if (d > 0) r = f + 1;
    else if (d < 0) r = f;
    else r = x > 0 ? f + 1 : f;  // exactly halfway: away from zero
    return r / 1000;
}

double Avanza_Llag(Llag& l) {
    if (!(l.T1 >= 1)) l.T1 = 1;
    if (!(l.T2 >= 1)) l.T2 = 1;
    if (!std::isfinite(l.Entrada)) {
        Cuenta_No_Finito();
        return l.Salida_Llag;
    }
    double y = l.Salida_Llag;
    if (l.Entrada != l.Entrada_Anterior) {
        y += (l.T1 / l.T2) * (l.Entrada - l.Entrada_Anterior);
    } else {
        y += (l.Entrada - y) / (5 * l.T2);
    }
    if (y < 0) y = 0;
    if (y > l.Maximo) y = l.Maximo;
    if (!std::isfinite(y)) {
        Cuenta_No_Finito();
        return l.Salida_Llag;
    }
    l.Entrada_Anterior = l.Entrada;
    l.Salida_Llag = y;
    return l.Salida_Llag;
}

double Limita_Rango(Valor_Limitado& v) {
    if (std::isnan(v.Valor)) {
        Cuenta_No_Finito();
        v.Valor = 0;
    }
    if (v.Valor >= v.Maximo) v.Valor = v.Maximo;
    if (v.Valor < 0) v.Valor = 0;
    return v.Valor;
}

double Limita_Maximo(const Valor_Limitado& v, double x) {
    if (std::isnan(x)) Cuenta_No_Finito();
    return x <= v.Maximo ? x : v.Maximo;
}

std::uint64_t No_Finitos_Detenidos() { return no_finitos.load(std::memory_order_relaxed); }

void Cuenta_No_Finito() { no_finitos.fetch_add(1, std::memory_order_relaxed); }

}  // namespace talvek
