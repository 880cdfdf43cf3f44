// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/rele.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace talvek {
namespace {

constexpr double T = 0.2;

constexpr Problema Amplitud_No_Valida("La amplitud del relé debe ser un número mayor que cero.", "Prueba de relé");
constexpr Problema Saturada("La salida del relé saldría de 0..100 %: elija una amplitud menor o lleve el lazo a "
                            "otro punto de trabajo.",
                            "Prueba de relé");
constexpr Problema Al_Limite("La medida llegó al límite de su rango durante la prueba: la amplitud del relé no basta "
                             "para invertir su marcha (un proceso integrador con carga necesita más amplitud) o el "
                             "proceso se satura. Repita con otra amplitud o desde otro punto de trabajo.",
                             "Prueba de relé");
constexpr Problema No_Oscila("El lazo no llegó a oscilar con el relé en el tiempo de la prueba: la medida no cruzó "
                             "la banda de histéresis en ambos sentidos. Pruebe con una amplitud mayor.",
                             "Prueba de relé");
constexpr Problema Irregular("El lazo no oscila con regularidad bajo el relé (los periodos o las amplitudes no se "
                             "repiten): el ruido, una carga que cambia o un proceso no lineal lo impiden. Pruebe con "
                             "una amplitud mayor o desde un punto de trabajo estable.",
                             "Prueba de relé");
constexpr Problema Pequena("La oscilación es demasiado pequeña frente a la histéresis que exige el ruido: aumente la "
                           "amplitud del relé.",
                           "Prueba de relé");

std::size_t Muestras(double segundos) {
    return segundos > 0 && std::isfinite(segundos) ? static_cast<std::size_t>(std::llround(segundos / T)) : 0;
}

double Media(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

}  // namespace

Resultado_Rele Prueba_Rele(Copia_Simulacion& copia, const Lazo& lazo, const Ajustes_Rele& a) {
    Resultado_Rele r;
    r.Algoritmo = lazo.Algoritmo;
    r.Rango = lazo.Rango->Lee();
    r.Accion = lazo.Accion->Lee() != 0;
    const double rango = r.Rango > 0 ? r.Rango : 100;
    if (!(a.Amplitud > 0) || !std::isfinite(a.Amplitud)) {
        r.Rechazo = Amplitud_No_Valida;
        return r;
    }

    // The loop as it is: reference, output and noise.
    std::vector<double> antes;
    double suma_u = 0;
    const std::size_t n_antes = std::max<std::size_t>(10, Muestras(a.Antes));
    for (std::size_t i = 0; i < n_antes; ++i) {
        copia.Ciclo();
        antes.push_back(lazo.Medida->Lee());
        suma_u += lazo.Salida->Lee();
    }
    r.Referencia = Media(antes);
    r.Salida = suma_u / static_cast<double>(n_antes);
    double s2 = 0;
    for (std::size_t i = 1; i < antes.size(); ++i) s2 += (antes[i] - antes[i - 1]) * (antes[i] - antes[i - 1]);
    r.Ruido = std::sqrt(s2 / static_cast<double>(2 * (antes.size() - 1)));
    const double h = a.Histeresis > 0 ? a.Histeresis : std::max(3 * r.Ruido, 5e-4 * rango);
    r.Histeresis = h;

    const double sgn = r.Accion ? -1.0 : 1.0;
    const double d = a.Amplitud;
    if (r.Salida + d > 100 || r.Salida - d < 0) {
        r.Rechazo = Saturada;
        return r;
    }
    const double sube_u = r.Salida + sgn * d, baja_u = r.Salida - sgn * d;

    lazo.Automatico->Escribe(0);
    lazo.Salida->Escribe(sube_u);
    bool sube = true;
    std::vector<double> y, u;
    std::vector<std::size_t> subidas;  // the first sample of each period (a switch to driving up)
    const int periodos = std::max(2, a.Periodos);
    const std::size_t n_max = Muestras(a.Maximo);
    for (std::size_t k = 0; k < n_max; ++k) {
        u.push_back(lazo.Salida->Lee());
        copia.Ciclo();
        const double m = lazo.Medida->Lee();
        y.push_back(m);
        if (k % 5 == 4) r.Medida.push_back(m);
        r.Segundos = static_cast<double>(k + 1) * T;
        if (!std::isfinite(m) || m <= 0.02 * rango || m >= 0.98 * rango) {
            r.Rechazo = Al_Limite;
            return r;
        }
        if (sube && m > r.Referencia + h) {
            sube = false;
            ++r.Cambios;
            lazo.Salida->Escribe(baja_u);
        } else if (!sube && m < r.Referencia - h) {
            sube = true;
            ++r.Cambios;
            lazo.Salida->Escribe(sube_u);
            subidas.push_back(k + 1);
        }
        if (subidas.size() < static_cast<std::size_t>(periodos) + 3 || subidas.back() != k + 1) continue;

        // The last `periodos` whole periods, the first two left as the start.
        const std::size_t base = subidas.size() - static_cast<std::size_t>(periodos) - 1;
        std::vector<double> largos, picos;
        for (std::size_t p = base; p + 1 < subidas.size(); ++p) {
            largos.push_back(static_cast<double>(subidas[p + 1] - subidas[p]));
            const auto [mn, mx] = std::minmax_element(y.begin() + static_cast<std::ptrdiff_t>(subidas[p]),
                                                      y.begin() + static_cast<std::ptrdiff_t>(subidas[p + 1]));
            picos.push_back(*mx - *mn);
        }
        const double largo = Media(largos), pico = Media(picos);
        bool regular = true;
        for (std::size_t i = 0; i < largos.size(); ++i) {
            regular = regular && std::fabs(largos[i] - largo) <= 0.02 * largo + 1 &&
                      std::fabs(picos[i] - pico) <= 0.03 * pico + 2 * r.Ruido;
        }
        if (!regular) continue;

        const std::size_t i0 = subidas[base], i1 = subidas.back();
        r.Pu = static_cast<double>(i1 - i0) * T / periodos;
        const double w = 2 * std::numbers::pi / r.Pu;
        std::complex<double> Y1 = 0, U1 = 0;
        for (std::size_t i = i0; i < i1; ++i) {
            const std::complex<double> e = std::polar(1.0, -w * static_cast<double>(i - i0) * T);
            Y1 += y[i] * e;
            U1 += u[i] * e;
        }
        const double n = static_cast<double>(i1 - i0);
        const double a_unidades = 2 * std::abs(Y1) / n;
        r.Amplitud = a_unidades * 100 / rango;
        r.Amplitud_Pico = pico / 2 * 100 / rango;
        r.Ku = (2 * std::abs(U1) / n) / r.Amplitud;
        if (a_unidades < 2 * h) {
            r.Rechazo = Pequena;
            r.Ku = r.Pu = 0;
        }
        return r;
    }
    r.Rechazo = r.Cambios < 3 ? No_Oscila : Irregular;
    return r;
}

std::vector<Regla_Sintonia> Reglas_Rele(double ku, double pu, std::optional<double> kappa) {
    std::vector<Regla_Sintonia> r;
    if (!(ku > 0) || !(pu > 0) || !std::isfinite(ku) || !std::isfinite(pu)) return r;
    r.push_back({"Ziegler-Nichols (lazo cerrado)", "PI", {0.45 * ku, pu / 1.2, 0}});
    r.push_back({"Ziegler-Nichols (lazo cerrado)", "PID", {0.6 * ku, pu / 2, pu / 8}});
    r.push_back({"Tyreus-Luyben", "PI", {ku / 3.2, 2.2 * pu, 0}});
    r.push_back({"Tyreus-Luyben", "PID", {ku / 2.2, 2.2 * pu, pu / 6.3}});
    if (kappa && *kappa >= 0 && *kappa < 0.95) {
        const double k = *kappa;
        r.push_back({"AMIGO (frecuencia)",
                     "PID",
                     {(0.3 - 0.1 * k * k * k * k) * ku, 0.6 * pu / (1 + 2 * k), 0.15 * (1 - k) * pu / (1 - 0.95 * k)}});
    }
    return r;
}

std::vector<Fila_Sintonia> Tabla_Rele(const Resultado_Rele& r, std::optional<double> ganancia_estatica) {
    std::optional<double> kappa;
    if (ganancia_estatica && std::isfinite(*ganancia_estatica) && r.Ku > 0) {
        kappa = *ganancia_estatica > 0 ? 1 / (*ganancia_estatica * r.Ku) : 0.0;
    }
    std::vector<Fila_Sintonia> t;
    if (r.Rechazo) return t;
    for (const Regla_Sintonia& regla : Reglas_Rele(r.Ku, r.Pu, kappa)) {
        t.push_back({regla, Convierte(regla.Ideal, r.Algoritmo, r.Rango, !r.Accion)});
    }
    return t;
}

std::optional<double> Ganancia_Estatica(const Modelo_Proceso& m, double rango) {
    if (!(rango > 0)) return std::nullopt;
    return m.Tipo == Tipo_Modelo::Integrador ? 0.0 : std::fabs(m.Ganancia) * 100 / rango;
}

}  // namespace talvek
