// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/figuras.h"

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
    u_ant_ = u;
}

bool Medidor_Figuras::Actualiza(double y, double r, double u, bool consigna_remota) {
    if (!std::isfinite(y) || !std::isfinite(r) || !std::isfinite(u)) return false;
    if (vacio_) {
        Abre(y, r, u, false);
        return false;
    }
    if (a_.Nuevo_Tramo_Con_Consigna && !consigna_remota && std::fabs(r - r_ant_) > a_.Umbral_Consigna) {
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
    const double du = u - u_ant_;
    f_.Recorrido += std::fabs(du);
    const int signo = du > 0 ? 1 : (du < 0 ? -1 : 0);
    if (signo != 0) {
        if (signo_ant_ != 0 && signo != signo_ant_) ++f_.Inversiones;
        signo_ant_ = signo;
    }
    e_ant_ = e;
    u_ant_ = u;
    r_ant_ = r;
    f_.Error_Remanente = e;

    if (!f_.Es_Escalon) return false;

    const double x = (y - f_.Inicio) / A_;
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
    // A local maximum above the set point at the previous scan, refined by
    // the parabola through it and its neighbours.
    if (k_ >= 2 && xa > 1 && xa >= x_ant2_ && x < xa) {
        const double den = x_ant2_ - 2 * xa + x;
        double d = 0, pico = xa;
        if (den < 0) {
            d = 0.5 * (x_ant2_ - x) / den;
            pico = xa - 0.25 * (x_ant2_ - x) * d;
        }
        if (!f_.Tiempo_Pico) f_.Tiempo_Pico = t_ant + d * T;
        if (pico > x_max_) x_max_ = pico;
    }
    if (x > x_max_) x_max_ = x;
    const double B = a_.Banda;
    const bool dentro = std::fabs(x - 1) <= B;
    if (dentro && fuera_) t_entrada_ = cruce(xa > 1 + B ? 1 + B : 1 - B);
    fuera_ = !dentro;
    if (dentro) f_.Tiempo_Establecimiento = t_entrada_;
    else f_.Tiempo_Establecimiento.reset();
    if (dentro) alcanzo_ = true;
    if (alcanzo_) f_.Sobreimpulso = x_max_ > 1 ? 100 * (x_max_ - 1) : 0.0;

    if (x > 1) {
        if (!en_excursion_) {
            en_excursion_ = true;
            pico_ = x;
        } else if (x > pico_) {
            pico_ = x;
        }
    } else if (en_excursion_ && x < 1 - B / 10) {
        en_excursion_ = false;
        ++excursiones_;
        if (excursiones_ == 1) pico1_ = pico_;
        else if (excursiones_ == 2 && pico1_ > 1) f_.Razon_Decaimiento = (pico_ - 1) / (pico1_ - 1);
    }

    x_ant2_ = xa;
    x_ant_ = x;
    return false;
}

Figuras Medidor_Figuras::Lee() const { return f_; }

}  // namespace talvek
