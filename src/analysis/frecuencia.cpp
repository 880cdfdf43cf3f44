// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/frecuencia.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "core/controlador.h"

namespace talvek {
namespace {

using Complejo = std::complex<double>;
constexpr double Pi = std::numbers::pi;
constexpr double Infinito = std::numeric_limits<double>::infinity();

// A field as the step routine reads it: cut to its limits, NaN as the lower.
double Efectivo(double v, Limites l) {
    if (std::isnan(v)) return l.Minimo;
    return std::clamp(v, l.Minimo, l.Maximo);
}

double Rango_Util(double rango) { return rango >= Rango_Minimo && std::isfinite(rango) ? rango : Rango_Minimo; }

bool Integrador(const Lazo_Lineal& l) { return l.Modelo.Tipo == Tipo_Modelo::Integrador; }

// The slowest time of the loop, for the low end of the frequencies.
double Escala_Tiempo(const Lazo_Lineal& l) {
    const double tau = Integrador(l) ? 0 : std::max(0.0, l.Modelo.Constante_Tiempo);
    return 60 * Efectivo(l.Tiempo_Reajuste, Limites_Reajuste) + 60 * Efectivo(l.Tiempo_Avance, Limites_Avance) + tau +
           std::max(0.0, l.Modelo.Tiempo_Muerto) + l.T;
}

// The loop's transfer functions with their constants worked out once, for
// the many points of a walk.
class Forma_Lazo {
public:
    explicit Forma_Lazo(const Lazo_Lineal& l) : T_(l.T) {
        const double Kc = 100 / Efectivo(l.Banda_Proporcional, Limites_Banda);
        Ti_ = 60 * Efectivo(l.Tiempo_Reajuste, Limites_Reajuste);
        Td_ = 60 * Efectivo(l.Tiempo_Avance, Limites_Avance);
        const double sgn = l.Accion ? -1.0 : 1.0;
        incremental_ = l.Algoritmo == Algoritmo_Pid::Incremental;
        if (incremental_) {
            ganancia_c_ = -sgn * Kc;
        } else {
            ganancia_c_ = -sgn * Kc * 100 / Rango_Util(l.Rango);
            N_ = l.Ganancia_Derivada > 0 && std::isfinite(l.Ganancia_Derivada) ? l.Ganancia_Derivada : 0;
            if (N_ > 0 && Td_ > 0) uno_alfa_ = 1 - T_ / (Td_ / N_ + T_);
            beta_ = T_ / (Ti_ + T_);
            g_ = l.Algoritmo == Algoritmo_Pid::Posicional ? 1 : 0;
        }
        const double theta = std::max(0.0, l.Modelo.Tiempo_Muerto) / T_;
        double d = std::floor(theta);
        double f = theta - d;
        if (f > 1 - 1e-9) {  // a whole number of samples, bar rounding
            d += 1;
            f = 0;
        }
        retardo_ = d + 1;
        if (l.Modelo.Tipo == Tipo_Modelo::Integrador) {
            b0_ = l.Modelo.Ganancia * T_ * (1 - f);
            b1_ = l.Modelo.Ganancia * T_ * f;
            a_ = 1;
        } else {
            const double tau = std::max(l.Modelo.Constante_Tiempo, 1e-9);
            a_ = std::exp(-T_ / tau);
            const double a1f = std::exp(-(1 - f) * T_ / tau);
            b0_ = l.Modelo.Ganancia * (1 - a1f);
            b1_ = l.Modelo.Ganancia * (a1f - a_);
        }
    }

    // At z^-1 = zi.
    Complejo Controlador(Complejo zi) const {
        if (incremental_) {
            const Complejo dif = 1.0 - zi;
            return ganancia_c_ * (dif + T_ / Ti_ + (Td_ / T_) * dif * dif) / dif;
        }
        const Complejo F = uno_alfa_ * (1.0 - zi) / (1.0 - uno_alfa_ * zi);
        const Complejo R = beta_ / (1.0 - (1 - beta_) * zi);
        return ganancia_c_ * (1.0 + N_ * F + g_ * N_ * zi * R * F) / (1.0 - zi * zi * R);
    }
    // At z^-1 = zi, with z^-Retardo() = retardo.
    Complejo Proceso(Complejo zi, Complejo retardo) const { return retardo * (b0_ + b1_ * zi) / (1.0 - a_ * zi); }
    double Retardo() const { return retardo_; }

    Complejo L(double w) const {
        const Complejo zi = std::polar(1.0, -w * T_);
        return -Controlador(zi) * Proceso(zi, std::polar(1.0, -w * T_ * retardo_));
    }

private:
    double T_, Ti_ = 0, Td_ = 0;
    bool incremental_ = false;
    double ganancia_c_ = 0, N_ = 0, uno_alfa_ = 0, beta_ = 0, g_ = 0;
    double retardo_ = 1, a_ = 0, b0_ = 0, b1_ = 0;
};

// The principal arg of b relative to a: the turn from a to b, in -pi..pi.
double Giro(Complejo a, Complejo b) { return std::arg(b / a); }

// A walk over 0 < w <= pi / T, fine enough that 1 + L turns by less than
// half a radian between neighbours; each neighbouring pair is handed on.
class Recorrido {
public:
    using Tramo = std::function<void(double, Complejo, double, Complejo)>;

    explicit Recorrido(const Lazo_Lineal& l) : l_(l), forma_(l) {}

    // Returns the unwrapped change of arg(1 + L) over the walk.
    double Recorre(const Tramo& tramo) {
        const double w_max = Pi / l_.T;
        double w = 1e-3 / Escala_Tiempo(l_);
        // Low enough that the reset (and an integrating process) dominate:
        // the Nyquist count assumes |L| >> 1 where the walk begins.
        for (int i = 0; i < 60 && std::abs(forma_.L(w)) < 1e3; ++i) w /= 4;
        w = std::min(w, w_max / 2);
        const double theta = std::max(0.0, l_.Modelo.Tiempo_Muerto);
        const double paso_max = 0.2 / (theta + 2 * l_.T);
        double giro = 0;
        double w0 = w;
        Complejo L0 = forma_.L(w0);
        while (w0 < w_max) {
            const double w1 = std::min({w0 * 1.01, w0 + paso_max, w_max});
            const Complejo L1 = forma_.L(w1);
            giro += Parte(w0, L0, w1, L1, tramo, 0);
            w0 = w1;
            L0 = L1;
        }
        return giro;
    }

private:
    double Parte(double w0, Complejo L0, double w1, Complejo L1, const Tramo& tramo, int nivel) {
        const double g = Giro(1.0 + L0, 1.0 + L1);
        if (std::fabs(g) > 0.5 && nivel < 40) {
            const double wm = 0.5 * (w0 + w1);
            const Complejo Lm = forma_.L(wm);
            return Parte(w0, L0, wm, Lm, tramo, nivel + 1) + Parte(wm, Lm, w1, L1, tramo, nivel + 1);
        }
        tramo(w0, L0, w1, L1);
        return g;
    }

    const Lazo_Lineal& l_;
    Forma_Lazo forma_;
};

// The root of f between a and b (f(a), f(b) of opposite signs).
double Biseccion(const std::function<double(double)>& f, double a, double b) {
    double fa = f(a);
    for (int i = 0; i < 60; ++i) {
        const double m = 0.5 * (a + b);
        const double fm = f(m);
        if ((fm < 0) == (fa < 0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// The largest of f between a and b, and where (golden section).
std::pair<double, double> Maximo(const std::function<double(double)>& f, double a, double b) {
    const double r = (std::sqrt(5.0) - 1) / 2;
    double c = b - r * (b - a), d = a + r * (b - a);
    double fc = f(c), fd = f(d);
    for (int i = 0; i < 60; ++i) {
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - r * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + r * (b - a);
            fd = f(d);
        }
    }
    return fc > fd ? std::pair{c, fc} : std::pair{d, fd};
}

}  // namespace

std::complex<double> Controlador_Z(const Lazo_Lineal& l, std::complex<double> z) {
    return Forma_Lazo(l).Controlador(1.0 / z);
}

std::complex<double> Proceso_Z(const Lazo_Lineal& l, std::complex<double> z) {
    const Forma_Lazo f(l);
    return f.Proceso(1.0 / z, std::pow(1.0 / z, f.Retardo()));
}

std::complex<double> Lazo_Abierto(const Lazo_Lineal& l, double w) { return Forma_Lazo(l).L(w); }

Margenes Calcula_Margenes(const Lazo_Lineal& l) {
    Margenes m;
    const Forma_Lazo forma(l);
    struct Cruce {
        double W;
        Complejo L;
    };
    std::vector<Cruce> ganancia, fase;
    double ms = 0, mt = 0, w_ms = 0, w_mt = 0, w_ms0 = 0, w_ms1 = 0, w_mt0 = 0, w_mt1 = 0;
    const auto S = [&](double w) { return 1 / std::abs(1.0 + forma.L(w)); };
    const auto Tc = [&](double w) {
        const Complejo L = forma.L(w);
        return std::abs(L / (1.0 + L));
    };
    Recorrido r(l);
    const double giro = r.Recorre([&](double w0, Complejo L0, double w1, Complejo L1) {
        if ((std::abs(L0) - 1) * (std::abs(L1) - 1) < 0) {
            const double w = Biseccion([&](double x) { return std::abs(forma.L(x)) - 1; }, w0, w1);
            ganancia.push_back({w, forma.L(w)});
        }
        if (L0.imag() * L1.imag() < 0 && L0.real() < 0 && L1.real() < 0) {
            const double w = Biseccion([&](double x) { return forma.L(x).imag(); }, w0, w1);
            fase.push_back({w, forma.L(w)});
        }
        const double s1 = 1 / std::abs(1.0 + L1), t1 = std::abs(L1 / (1.0 + L1));
        if (s1 > ms) {
            ms = s1;
            w_ms = w1;
            w_ms0 = w0;
            w_ms1 = w1;
        }
        if (t1 > mt) {
            mt = t1;
            w_mt = w1;
            w_mt0 = w0;
            w_mt1 = w1;
        }
        // A maximum's bracket ends at the point after it.
        if (w_ms == w0) w_ms1 = w1;
        if (w_mt == w0) w_mt1 = w1;
    });
    // At w = pi / T the loop is real: a phase crossover when negative.
    const double w_max = Pi / l.T;
    const Complejo L_max = forma.L(w_max);
    if (L_max.real() < 0 && std::fabs(L_max.imag()) <= 1e-9 * std::abs(L_max)) fase.push_back({w_max, L_max});

    const int integradores = Integrador(l) ? 2 : 1;
    m.Polos_Inestables = static_cast<int>(std::lround((integradores * Pi - 2 * giro) / (2 * Pi)));
    m.Estable = m.Polos_Inestables == 0;

    if (w_ms1 > w_ms0) {
        const auto [w, v] = Maximo(S, w_ms0, w_ms1);
        if (v > ms) ms = v, w_ms = w;
    }
    if (w_mt1 > w_mt0) {
        const auto [w, v] = Maximo(Tc, w_mt0, w_mt1);
        if (v > mt) mt = v, w_mt = w;
    }
    m.Ms = std::isfinite(ms) ? ms : Infinito;
    m.Mt = std::isfinite(mt) ? mt : Infinito;
    m.W_Ms = w_ms;
    m.W_Mt = w_mt;

    for (const Cruce& c : fase) {
        const double gm = 1 / std::abs(c.L);
        if (!m.Ganancia || gm < *m.Ganancia) {
            m.Ganancia = gm;
            m.W180 = c.W;
        }
    }
    for (const Cruce& c : ganancia) {
        double pm = 180 + std::arg(c.L) * 180 / Pi;
        if (pm > 180) pm -= 360;
        if (!m.Fase || pm < *m.Fase) {
            m.Fase = pm;
            m.Wc = c.W;
        }
        if (m.Estable && pm > 0) {
            const double dm = pm * Pi / 180 / c.W;
            if (!m.Retardo || dm < *m.Retardo) m.Retardo = dm;
        }
    }
    if (m.Estable && m.Fase && *m.Fase <= 0) m.Retardo = 0.0;
    return m;
}

double Ms_Sintonia(const Modelo_Proceso& modelo, double rango, Algoritmo_Pid a, double banda, double reajuste,
                   double avance, bool accion, double ganancia_derivada, double T) {
    Lazo_Lineal l{modelo, rango, a, banda, reajuste, avance, ganancia_derivada, accion, T};
    const Margenes m = Calcula_Margenes(l);
    return m.Estable ? m.Ms : Infinito;
}

std::vector<Margenes> Margenes_Tabla(const Modelo_Proceso& modelo, double rango, Algoritmo_Pid a,
                                     const std::vector<Fila_Sintonia>& tabla, double ganancia_derivada, double T) {
    std::vector<Margenes> r;
    r.reserve(tabla.size());
    for (const Fila_Sintonia& f : tabla) {
        r.push_back(Calcula_Margenes({modelo, rango, a, f.Campos.Banda_Proporcional, f.Campos.Tiempo_Reajuste,
                                      f.Campos.Tiempo_Avance, ganancia_derivada, f.Campos.Accion, T}));
    }
    return r;
}

std::vector<Punto_Frecuencia> Respuesta_Frecuencia(const Lazo_Lineal& l, double w_min, double w_max, int n) {
    std::vector<Punto_Frecuencia> r;
    w_max = std::min(w_max, Pi / l.T);
    if (n < 2 || !(w_min > 0) || !(w_max > w_min)) return r;
    r.reserve(static_cast<std::size_t>(n));
    const Forma_Lazo forma(l);
    const double paso = std::log(w_max / w_min) / (n - 1);
    for (int i = 0; i < n; ++i) {
        const double w = i == n - 1 ? w_max : w_min * std::exp(paso * i);
        r.push_back({w, forma.L(w)});
    }
    return r;
}

}  // namespace talvek
