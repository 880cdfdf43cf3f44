// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/reglas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/controlador.h"

namespace talvek {
namespace {

std::string Numero(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

void Anota(std::string& nota, const std::string& texto) {
    if (!nota.empty()) nota += "; ";
    nota += texto;
}

double Corta(double v, Limites l, const char* campo, const char* unidad, std::string& nota) {
    if (!std::isfinite(v)) v = v > 0 ? l.Maximo : l.Minimo;
    if (v < l.Minimo) {
        Anota(nota, std::string(campo) + " cortado a " + Numero(l.Minimo) + unidad + " (calculado " + Numero(v) +
                        unidad + ")");
        return l.Minimo;
    }
    if (v > l.Maximo) {
        Anota(nota, std::string(campo) + " cortado a " + Numero(l.Maximo) + unidad + " (calculado " + Numero(v) +
                        unidad + ")");
        return l.Maximo;
    }
    return v;
}

}  // namespace

std::vector<Regla_Sintonia> Reglas_Sintonia(const Modelo_Proceso& m, double rango, double tau_c, double T) {
    std::vector<Regla_Sintonia> r;
    if (!(rango > 0) || !(std::fabs(m.Ganancia) > 0)) return r;
    const double th = std::max(m.Tiempo_Muerto, T / 2);
    const double tc = tau_c > 0 ? tau_c : th;
    if (m.Tipo == Tipo_Modelo::Primer_Orden) {
        const double K = std::fabs(m.Ganancia) * 100 / rango;
        const double tau = m.Constante_Tiempo;
        if (!(tau > 0)) return r;
        const double a = K * th / tau, q = th / tau;
        r.push_back({"SIMC", "PI", {tau / (K * (tc + th)), std::min(tau, 4 * (tc + th)), 0}});
        r.push_back({"Lambda", "PI", {tau / (K * (tc + th)), tau, 0}});
        r.push_back({"IMC", "PID", {(2 * tau + th) / (K * (2 * tc + th)), tau + th / 2, tau * th / (2 * tau + th)}});
        r.push_back({"Ziegler-Nichols", "PI", {0.9 / a, 3.33 * th, 0}});
        r.push_back({"Ziegler-Nichols", "PID", {1.2 / a, 2 * th, th / 2}});
        r.push_back({"Cohen-Coon", "PI", {(0.9 + q / 12) / (K * q), th * (30 + 3 * q) / (9 + 20 * q), 0}});
        r.push_back({"Cohen-Coon",
                     "PID",
                     {(4.0 / 3 + q / 4) / (K * q), th * (32 + 6 * q) / (13 + 8 * q), 4 * th / (11 + 2 * q)}});
        r.push_back({"AMIGO",
                     "PI",
                     {0.15 / K + (0.35 - th * tau / ((th + tau) * (th + tau))) * tau / (K * th),
                      0.35 * th + 13 * th * tau * tau / (tau * tau + 12 * th * tau + 7 * th * th), 0}});
        r.push_back({"AMIGO",
                     "PID",
                     {(0.2 + 0.45 * tau / th) / K, th * (0.4 * th + 0.8 * tau) / (th + 0.1 * tau),
                      0.5 * th * tau / (0.3 * th + tau)}});
    } else {
        const double Kv = std::fabs(m.Ganancia) * 100 / rango;
        const double a = Kv * th;
        r.push_back({"SIMC", "PI", {1 / (Kv * (tc + th)), 4 * (tc + th), 0}});
        r.push_back({"Lambda", "PI", {(2 * tc + th) / (Kv * (tc + th) * (tc + th)), 2 * tc + th, 0}});
        r.push_back({"Ziegler-Nichols", "PI", {0.9 / a, 3.33 * th, 0}});
        r.push_back({"Ziegler-Nichols", "PID", {1.2 / a, 2 * th, th / 2}});
        r.push_back({"AMIGO", "PI", {0.35 / a, 13.4 * th, 0}});
        r.push_back({"AMIGO", "PID", {0.45 / a, 8 * th, th / 2}});
    }
    return r;
}

const char* Forma_Algoritmo(Algoritmo_Pid a) {
    switch (a) {
        case Algoritmo_Pid::Incremental:
            return "Algoritmo «No Inter. Incremental»: PID ideal (no interactivo), "
                   "u = Kc·[e + (1/Ti)·∫e dt − Td·dy/dt], sobre el error en unidades de la medida; "
                   "las filas se escriben tal como la regla las da.";
        case Algoritmo_Pid::Interactivo:
            return "Algoritmo «Inter. Posicional»: PID en serie (interactivo), "
                   "u = Kc·[e + (1/Ti)·∫e dt − Td·dy/dt − (Td/Ti)·y]; "
                   "las filas PID están convertidas a esta forma.";
        case Algoritmo_Pid::Posicional:
            break;
    }
    return "Algoritmo posicional («No Inter. Posicional», el de los ejercicios 1 a 5): la derivada entra también en "
           "el reajuste, u = Kc·[e + (1/Ti)·∫e dt − Td·dy/dt − 2·(Td/Ti)·y], más interactivo que la forma en serie; "
           "las filas PID están convertidas a esta forma.";
}

Campos_Sintonia Convierte(const Pid_Ideal& p, Algoritmo_Pid a, double rango, bool ganancia_positiva) {
    Campos_Sintonia c;
    c.Accion = !ganancia_positiva;
    double Kc = p.Kc, Ti = p.Ti, Td = p.Td;
    if (a == Algoritmo_Pid::Interactivo && Td > 0) {
        if (Ti < 4 * Td) {
            Anota(c.Nota, "sin equivalente en serie: avance reducido a un cuarto del reajuste");
            Td = Ti / 4;
        }
        const double s = std::sqrt(std::max(0.0, 1 - 4 * Td / Ti));
        Kc = Kc * (1 + s) / 2;
        Td = Ti * (1 - s) / 2;
        Ti = Ti * (1 + s) / 2;
    } else if (a == Algoritmo_Pid::Posicional && Td > 0) {
        if (Ti < 8 * Td) {
            Anota(c.Nota, "sin equivalente en esta forma: avance reducido a un octavo del reajuste");
            Td = Ti / 8;
        }
        const double s = std::sqrt(std::max(0.0, 1 - 8 * Td / Ti));
        Kc = Kc * (1 + s) / 2;
        Td = Ti * (1 - s) / 4;
        Ti = Ti * (1 + s) / 2;
    }
    const double banda = a == Algoritmo_Pid::Incremental ? rango / Kc : 100 / Kc;
    c.Banda_Proporcional = Corta(banda, Limites_Banda, "banda", " %", c.Nota);
    c.Tiempo_Reajuste = Corta(Ti / 60, Limites_Reajuste, "reajuste", " min", c.Nota);
    c.Tiempo_Avance = Corta(Td / 60, Limites_Avance, "avance", " min", c.Nota);
    return c;
}

std::vector<Fila_Sintonia> Tabla_Sintonia(const Modelo_Proceso& m, double rango, Algoritmo_Pid a, double tau_c,
                                          double T) {
    std::vector<Fila_Sintonia> t;
    for (const Regla_Sintonia& r : Reglas_Sintonia(m, rango, tau_c, T)) {
        t.push_back({r, Convierte(r.Ideal, a, rango, m.Ganancia > 0)});
    }
    return t;
}

}  // namespace talvek
