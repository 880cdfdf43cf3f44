// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/figuras.h"

#include <algorithm>
#include <cmath>

namespace talvek {

void Medidor_Figuras::Reinicia() { vacio_ = true; }

void Medidor_Figuras::Abre(double y, double r, double u, bool escalon) {
    const double A = r - y;
    const Ajustes_Figuras a = a_;
    *this = Medidor_Figuras(a);
    vacio_ = false;
    f_.Es_Escalon = escalon && std::fabs(A) > a_.Umbral_Consigna && std::fabs(A) > 0;
    f_.Inicio = y;
    f_.Consigna_Final = r;
    f_.Error_Remanente = A;
    A_ = A;
    r_ant_ = r;
    e_ant_ = A;
    u_ant_ = u_ext_ = u_min_ = u_max_ = u;
    // The first scan, x = 0, lies outside every band.
    if (f_.Es_Escalon) fuera_.push_back({0, 0, 0, 0});
}

bool Medidor_Figuras::Abre_Tramo(double y, double r, double u, bool consigna_remota) const {
    return std::isfinite(y) && std::isfinite(r) && std::isfinite(u) && !vacio_ && a_.Nuevo_Tramo_Con_Consigna &&
           !consigna_remota && std::fabs(r - r_ant_) > a_.Umbral_Consigna;
}

bool Medidor_Figuras::Actualiza(double y, double r, double u, bool consigna_remota) {
    if (!std::isfinite(y) || !std::isfinite(r) || !std::isfinite(u)) return false;
    if (vacio_) {
        Abre(y, r, u, false);
        return false;
    }
    if (Abre_Tramo(y, r, u, consigna_remota)) {
        Abre(y, r, u, true);
        return true;
    }

    const double T = a_.T;
    ++k_;
    const double t_ant = static_cast<double>(k_ - 1) * T;
    const double t = static_cast<double>(k_) * T;
    const double e = r - y;
    f_.Duracion = t;
    f_.IAE += T * (std::fabs(e_ant_) + std::fabs(e)) / 2;
    f_.ISE += T * (e_ant_ * e_ant_ + e * e) / 2;
    f_.ITAE += T * (t_ant * std::fabs(e_ant_) + t * std::fabs(e)) / 2;
    Salida(u);
    e_ant_ = e;
    r_ant_ = r;
    f_.Error_Remanente = e;

    if (f_.Es_Escalon) Escalon((y - f_.Inicio) / A_, t_ant, t);
    return false;
}

void Medidor_Figuras::Salida(double u) {
    f_.Recorrido += std::fabs(u - u_ant_);
    u_ant_ = u;
    const double D = a_.Zona_Muerta;
    if (sentido_ == 0) {
        u_min_ = std::min(u_min_, u);
        u_max_ = std::max(u_max_, u);
        if (u - u_min_ > D) {
            sentido_ = 1;
            u_ext_ = u;
        } else if (u_max_ - u > D) {
            sentido_ = -1;
            u_ext_ = u;
        }
    } else if (sentido_ * (u - u_ext_) > 0) {
        u_ext_ = u;
    } else if (sentido_ * (u_ext_ - u) > D) {
        ++f_.Inversiones;
        sentido_ = -sentido_;
        u_ext_ = u;
    }
}

double Medidor_Figuras::Ruido() const {
    const std::size_t n = std::min(n_d2_, d2_.size());
    if (n == 0) return 0;
    std::array<double, 128> v = d2_;
    auto medio = v.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(v.begin(), medio, v.begin() + static_cast<std::ptrdiff_t>(n));
    return *medio / (0.6745 * std::sqrt(6.0));
}

void Medidor_Figuras::Escalon(double x, double t_ant, double t) {
    const double T = a_.T;
    const double xa = x_ant_;
    const auto cruce = [&](double nivel) { return t_ant + T * (nivel - xa) / (x - xa); };
    if (!subida10_ && x >= 0.1) {
        subida10_ = true;
        t10_ = cruce(0.1);
    }
    if (subida10_ && !subida90_ && x >= 0.9) {
        subida90_ = true;
        f_.Tiempo_Subida = cruce(0.9) - t10_;
    }
    if (x >= 1) alcanzo_ = true;
    // The noise from the values x takes: a measurement that holds between
    // samples (a belt scale) counts each new value once.
    if (n_distintos_ == 0 || x != x_d1_) {
        if (n_distintos_ >= 2) d2_[n_d2_++ % d2_.size()] = std::fabs(x - 2 * x_d1_ + x_d2_);
        x_d2_ = x_d1_;
        x_d1_ = x;
        ++n_distintos_;
    }
    // A local maximum above the set point at the previous scan, refined by
    // the parabola through it and its neighbours.
    if (k_ >= 2 && xa > 1 && xa >= x_ant2_ && x < xa) {
        const double den = x_ant2_ - 2 * xa + x;
        double d = 0, cima = xa;
        if (den < 0) {
            d = 0.5 * (x_ant2_ - x) / den;
            cima = xa - 0.25 * (x_ant2_ - x) * d;
        }
        if (!pico_ && cima > pico_x_) {
            pico_x_ = cima;
            pico_t_ = t_ant + d * T;
        }
        if (cima > x_max_) x_max_ = cima;
    }
    if (x > x_max_) x_max_ = x;
    // The first peak counts once it stands out from the noise: the floor is
    // checked first, so the noise's median is taken only near a peak. An
    // excursion above 1 that ends without standing out leaves no candidate,
    // so noise around a response that stays at 1 cannot gather one.
    if (!pico_ && x <= 1) pico_x_ = 0;
    const double suelo = a_.Banda / 10;
    if (!pico_ && pico_x_ > 1 + suelo && x < pico_x_ - suelo) {
        const double h = std::max(4 * Ruido(), suelo);
        if (pico_x_ - 1 > h && x < pico_x_ - h) {
            pico_ = true;
            f_.Tiempo_Pico = pico_t_;
        }
    }

    // The scans outside the bands: this one ends every earlier one that is
    // no further from 1.
    const double d = std::fabs(x - 1);
    d_min_ = std::min(d_min_, d);
    if (!fuera_.empty() && fuera_.back().K == k_ - 1) fuera_.back().X_Siguiente = x;
    while (!fuera_.empty() && std::fabs(fuera_.back().X - 1) <= d) fuera_.pop_back();
    if (d > Banda_Minima) fuera_.push_back({k_, t, x, x});

    if (x > 1) {
        if (!en_excursion_) {
            en_excursion_ = true;
            cima_ = x;
        } else if (x > cima_) {
            cima_ = x;
        }
    } else if (en_excursion_ && x < 1 - suelo) {
        en_excursion_ = false;
        ++excursiones_;
        if (excursiones_ == 1) cima1_ = cima_;
        else if (excursiones_ == 2 && cima1_ > 1) f_.Razon_Decaimiento = (cima_ - 1) / (cima1_ - 1);
    }

    x_ant2_ = xa;
    x_ant_ = x;
}

Figuras Medidor_Figuras::Lee(double banda) const {
    Figuras f = f_;
    if (!f.Es_Escalon) return f;
    const double B = std::max(banda, Banda_Minima);
    if (alcanzo_ || d_min_ <= B) f.Sobreimpulso = x_max_ > 1 ? 100 * (x_max_ - 1) : 0.0;
    // Settled while the latest scan is inside: from the crossing after the
    // latest scan further from 1 than B.
    if (k_ >= 1 && std::fabs(x_ant_ - 1) <= B) {
        // Further from 1 than B: a leading part of fuera_ (each further than the next).
        const auto dentro = std::partition_point(fuera_.begin(), fuera_.end(),
                                                 [B](const Fuera& s) { return std::fabs(s.X - 1) > B; });
        if (dentro == fuera_.begin()) {
            f.Tiempo_Establecimiento = 0.0;
        } else {
            const Fuera& u = *(dentro - 1);
            const double nivel = u.X > 1 ? 1 + B : 1 - B;
            f.Tiempo_Establecimiento = u.T + a_.T * (nivel - u.X) / (u.X_Siguiente - u.X);
        }
    }
    return f;
}

}  // namespace talvek
