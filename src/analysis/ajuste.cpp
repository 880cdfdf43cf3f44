// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ajuste.h"

#include <algorithm>
#include <cmath>

#include "analysis/optimiza.h"

namespace talvek {
namespace {

constexpr std::size_t Muestras_Minimas = 20;

// Least-squares line y = a + b t over t = 0, T, 2T ...
struct Recta {
    double a = 0, b = 0, rms = 0;
};

Recta Ajusta_Recta(const std::vector<double>& y, std::size_t desde, std::size_t hasta, double T) {
    Recta r;
    const std::size_t n = hasta - desde;
    if (n == 0) return r;
    double st = 0, sy = 0;
    for (std::size_t i = desde; i < hasta; ++i) {
        st += static_cast<double>(i - desde) * T;
        sy += y[i];
    }
    const double mt = st / static_cast<double>(n), my = sy / static_cast<double>(n);
    double stt = 0, sty = 0;
    for (std::size_t i = desde; i < hasta; ++i) {
        const double dt = static_cast<double>(i - desde) * T - mt;
        stt += dt * dt;
        sty += dt * (y[i] - my);
    }
    r.b = stt > 0 ? sty / stt : 0;
    r.a = my - r.b * mt;
    double s = 0;
    for (std::size_t i = desde; i < hasta; ++i) {
        const double e = y[i] - (r.a + r.b * static_cast<double>(i - desde) * T);
        s += e * e;
    }
    r.rms = std::sqrt(s / static_cast<double>(n));
    return r;
}

// Centred moving average over 2 m + 1 samples (fewer at the ends).
std::vector<double> Suaviza(const std::vector<double>& y, std::size_t m) {
    std::vector<double> s(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
        const std::size_t a = i >= m ? i - m : 0, b = std::min(y.size(), i + m + 1);
        double t = 0;
        for (std::size_t j = a; j < b; ++j) t += y[j];
        s[i] = t / static_cast<double>(b - a);
    }
    return s;
}

double Sse(const Modelo_Proceso& m, const std::vector<double>& t, const std::vector<double>& y, double du) {
    double s = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double e = y[i] - Respuesta_Modelo(m, t[i], du);
        s += e * e;
    }
    return s;
}

void Calidad(Modelo_Proceso& m, const std::vector<double>& t, const std::vector<double>& y, double du) {
    double media = 0;
    for (double v : y) media += v;
    media /= static_cast<double>(y.size());
    double sst = 0;
    for (double v : y) sst += (v - media) * (v - media);
    const double sse = Sse(m, t, y, du);
    m.R2 = sst > 0 ? 1 - sse / sst : 0;
    m.Residuo = std::sqrt(sse / static_cast<double>(y.size()));
}

}  // namespace

double Respuesta_Modelo(const Modelo_Proceso& m, double t, double du) {
    const double s = t - m.Tiempo_Muerto;
    if (s <= 0) return 0;
    if (m.Tipo == Tipo_Modelo::Integrador) return m.Ganancia * du * s;
    return m.Ganancia * du * (1 - std::exp(-s / m.Constante_Tiempo));
}

namespace {

// Why the record cannot be fitted at all, before anything is computed;
// none when it can.
Problema Rechazo_Registro(const Datos_Escalon& d) {
    const double du = d.Salida_Despues - d.Salida_Antes;
    if (!(d.Salida_Despues >= 0 && d.Salida_Despues <= 100) || !(d.Salida_Antes >= 0 && d.Salida_Antes <= 100))
        return Problema("El escalón llevaría la salida fuera de 0..100 %: elija uno menor.", "Prueba escalón");
    if (!(std::fabs(du) > 0))
        return Problema("El escalón de salida es 0: elija un escalón distinto de 0.", "Prueba escalón");
    const std::size_t k0 = std::min(d.Indice_Escalon, d.Medida.size());
    if (d.Medida.size() - k0 < Muestras_Minimas)
        return Problema("La prueba se detuvo demasiado pronto: deje que la medida responda más tiempo.",
                        "Prueba escalón");
    for (double v : d.Medida) {
        if (!std::isfinite(v))
            return Problema("La medida registrada no es un número: no se puede ajustar un modelo.", "Prueba escalón");
    }
    const double rango = d.Rango > 0 && std::isfinite(d.Rango) ? d.Rango : 100;
    for (std::size_t i = k0; i < d.Medida.size(); ++i) {
        if (d.Medida[i] <= 0.001 * rango || d.Medida[i] >= 0.999 * rango)
            return Problema(
                "La medida llegó al límite de su rango durante la prueba: repita con un escalón menor o desde "
                "otro punto.",
                "Prueba escalón");
    }
    return {};
}

// The pre-step line (its rms the noise): least squares over ten samples or
// more, their mean over fewer, the first sample with none. Without a
// pre-step record to speak of the noise comes from successive differences
// of the response, whose smooth part differs little from one scan to the
// next.
Recta Linea_Previa(const std::vector<double>& medida, std::size_t k0, double T) {
    Recta pre;
    if (k0 >= 10) {
        pre = Ajusta_Recta(medida, 0, k0, T);
    } else if (k0 > 0) {
        for (std::size_t i = 0; i < k0; ++i) pre.a += medida[i];
        pre.a /= static_cast<double>(k0);
    } else {
        pre.a = medida[0];
    }
    if (k0 < 10) {
        const std::size_t n = medida.size() - k0;
        double s = 0;
        for (std::size_t i = k0 + 1; i < medida.size(); ++i) {
            const double e = medida[i] - medida[i - 1];
            s += e * e;
        }
        pre.rms = std::sqrt(s / static_cast<double>(2 * (n - 1)));
    }
    return pre;
}

// The samples after the step: their times from the step and their
// deviations from the pre-step line extrapolated.
struct Respuesta_Escalon {
    std::vector<double> t, y;
};

Respuesta_Escalon Desviacion(const std::vector<double>& medida, std::size_t k0, const Recta& pre, double T) {
    const std::size_t n = medida.size() - k0;
    Respuesta_Escalon r{std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t i = k0 + j;
        r.t[j] = static_cast<double>(j + 1) * T;
        const double tp = static_cast<double>(i) * T;  // time on the pre-step line
        r.y[j] = medida[i] - (pre.a + pre.b * tp);
    }
    return r;
}

// First order: the two-point start on the smoothed deviation `ys`, then
// BOBYQA in (K / K0, tau / tau0, theta).
Modelo_Proceso Ajusta_Primer_Orden(const Respuesta_Escalon& e, const std::vector<double>& ys, double du, double T,
                                   double amplitud) {
    const std::vector<double>& t = e.t;
    const std::size_t n = t.size();
    const double duracion = t.back();
    const std::size_t cola = std::max<std::size_t>(5, n / 10);
    double final_ = 0;
    for (std::size_t j = n - cola; j < n; ++j) final_ += ys[j];
    final_ /= static_cast<double>(cola);
    double t28 = -1, t63 = -1;
    for (std::size_t j = 0; j < n && final_ != 0; ++j) {
        const double x = ys[j] / final_;
        if (t28 < 0 && x >= 0.283) t28 = t[j];
        if (t63 < 0 && x >= 0.632) t63 = t[j];
    }
    double tau0 = duracion / 3, theta0 = 0;
    if (t28 > 0 && t63 > t28) {
        tau0 = 1.5 * (t63 - t28);
        theta0 = std::max(0.0, t63 - tau0);
    }
    double K0 = final_ / du;
    if (!(std::fabs(K0) > 0)) K0 = (ys.back() != 0 ? ys.back() : amplitud) / du;

    const double escala_tau = std::max(tau0, T);
    Problema_Optimizacion p;
    p.Metodo = Metodo_Optimizacion::Bobyqa;
    p.Inferior = {0.05, T / 10 / escala_tau, 0};
    p.Superior = {20, 100 * duracion / escala_tau, duracion};
    p.Paso = {0.1, 0.25, std::max(T, 0.1 * duracion / 10)};
    p.Evaluaciones_Maximas = 400;
    p.Tolerancia_Relativa = 1e-7;
    const auto f = [&](const std::vector<double>& x) {
        Modelo_Proceso m{Tipo_Modelo::Primer_Orden, x[0] * K0, x[1] * escala_tau, x[2], 0, 0};
        return Sse(m, t, e.y, du);
    };
    const Minimo m = Minimiza(p, {1, tau0 / escala_tau, theta0}, f);
    Modelo_Proceso fo{Tipo_Modelo::Primer_Orden, m.X[0] * K0, m.X[1] * escala_tau, m.X[2], 0, 0};
    Calidad(fo, t, e.y, du);
    return fo;
}

// Integrating: the line through the second half of the response as the
// start, then NLopt's default method in (Kv / Kv0, theta).
Modelo_Proceso Ajusta_Integrador(const Respuesta_Escalon& e, double du, double T, double amplitud) {
    const std::vector<double>& t = e.t;
    const std::size_t n = t.size();
    const double duracion = t.back();
    const Recta cola_recta = Ajusta_Recta(e.y, n / 2, n, T);
    const double t_mitad = t[n / 2];
    double Kv0 = cola_recta.b / du;
    double theta_i = 0;
    if (cola_recta.b != 0) theta_i = std::clamp(t_mitad - cola_recta.a / cola_recta.b, 0.0, duracion);
    if (!(std::fabs(Kv0) > 0)) Kv0 = amplitud / duracion / du;
    Problema_Optimizacion p;
    p.Inferior = {0.05, 0};
    p.Superior = {20, duracion};
    p.Paso = {0.1, std::max(T, 0.01 * duracion)};
    p.Evaluaciones_Maximas = 300;
    p.Tolerancia_Relativa = 1e-7;
    const auto f = [&](const std::vector<double>& x) {
        Modelo_Proceso m{Tipo_Modelo::Integrador, x[0] * Kv0, 0, x[1], 0, 0};
        return Sse(m, t, e.y, du);
    };
    const Minimo m = Minimiza(p, {1, theta_i}, f);
    Modelo_Proceso in{Tipo_Modelo::Integrador, m.X[0] * Kv0, 0, m.X[1], 0, 0};
    Calidad(in, t, e.y, du);
    return in;
}

// The integrating model when its residual is within 2 % of the first
// order's or the time constant is over five times the record; nullopt when
// the record is too short for the chosen one.
std::optional<Modelo_Proceso> Elige_Modelo(const Modelo_Proceso& fo, const Modelo_Proceso& in, double duracion,
                                           double T) {
    const bool integra = in.Residuo * in.Residuo <= 1.02 * fo.Residuo * fo.Residuo ||
                         fo.Constante_Tiempo > 5 * duracion;
    const Modelo_Proceso& elegido = integra ? in : fo;
    const bool corta = integra ? duracion < elegido.Tiempo_Muerto + static_cast<double>(Muestras_Minimas) * T
                               : duracion < elegido.Tiempo_Muerto + 2 * elegido.Constante_Tiempo;
    if (corta) return std::nullopt;
    return elegido;
}

}  // namespace

Resultado_Ajuste Ajusta_Escalon(const Datos_Escalon& d) {
    Resultado_Ajuste r;
    r.Rechazo = Rechazo_Registro(d);
    if (r.Rechazo) return r;
    const double du = d.Salida_Despues - d.Salida_Antes;
    const double T = d.T > 0 ? d.T : 0.2;
    const double rango = d.Rango > 0 && std::isfinite(d.Rango) ? d.Rango : 100;
    const std::size_t k0 = std::min(d.Indice_Escalon, d.Medida.size());

    const Recta pre = Linea_Previa(d.Medida, k0, T);
    r.Tendencia = pre.b;
    r.Ruido = pre.rms;
    const Respuesta_Escalon e = Desviacion(d.Medida, k0, pre, T);
    const std::vector<double> ys = Suaviza(e.y, 3);
    double amplitud = 0;
    for (double v : ys) amplitud = std::max(amplitud, std::fabs(v));
    if (amplitud < 4 * r.Ruido || amplitud < 1e-6 * rango) {
        r.Rechazo = Problema("El proceso no respondió al escalón: la medida no cambió más que su ruido.",
                             "Prueba escalón");
        return r;
    }

    r.Primer_Orden = Ajusta_Primer_Orden(e, ys, du, T, amplitud);
    r.Integrador = Ajusta_Integrador(e, du, T, amplitud);
    r.Modelo = Elige_Modelo(*r.Primer_Orden, *r.Integrador, e.t.back(), T);
    if (!r.Modelo)
        r.Rechazo = Problema("La prueba se detuvo antes de que la medida se asentara: deje que dure más.",
                             "Prueba escalón");
    return r;
}

}  // namespace talvek
