// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/repeticion.h"

#include <algorithm>

namespace talvek {

std::variant<Repeticion, std::string> Repeticion::Prepara(Grabacion g) {
    if (g.Segmentos.empty()) return std::string("la sesión " + std::to_string(g.Datos.Id) + " no tiene grabación");
    Repeticion r;
    for (const Segmento_Grabado& seg : g.Segmentos) {
        auto leida = Lee_Situacion(seg.Situacion);
        if (auto* e = std::get_if<std::string>(&leida)) {
            return "la sesión " + std::to_string(g.Datos.Id) + ", segmento " + std::to_string(seg.Numero) + ": " + *e;
        }
        Situacion& s = std::get<Situacion>(leida);
        if (s.Ejercicio != g.Datos.Ejercicio) {
            return "la sesión " + std::to_string(g.Datos.Id) + ", segmento " + std::to_string(seg.Numero) +
                   ": una situación del ejercicio " + std::to_string(s.Ejercicio);
        }
        r.situaciones_.push_back(std::move(s));
    }
    // A segment whose end was not recorded (the program stopped) runs up to
    // its last action's scan; an end before the start runs nothing.
    for (std::size_t k = 0; k < g.Segmentos.size(); ++k) {
        std::int64_t fin = r.situaciones_[k].Ciclos;
        if (g.Segmentos[k].Ciclos_Fin) {
            fin = std::max(fin, *g.Segmentos[k].Ciclos_Fin);
        } else {
            for (const Accion& a : g.Acciones) {
                if (a.Segmento == g.Segmentos[k].Numero) fin = std::max(fin, a.Ciclo);
            }
        }
        r.fines_.push_back(fin);
    }
    // Where each action falls on the replay's axis.
    std::vector<std::int64_t> antes(g.Segmentos.size(), 0);
    for (std::size_t k = 0; k < g.Segmentos.size(); ++k) {
        antes[k] = r.total_;
        r.total_ += r.fines_[k] - r.situaciones_[k].Ciclos;
    }
    for (const Accion& a : g.Acciones) {
        const auto k = std::find_if(g.Segmentos.begin(), g.Segmentos.end(),
                                    [&a](const Segmento_Grabado& s) { return s.Numero == a.Segmento; });
        if (k == g.Segmentos.end()) {
            r.posiciones_.push_back(0);
            continue;
        }
        const auto i = static_cast<std::size_t>(k - g.Segmentos.begin());
        const std::int64_t dentro = std::clamp<std::int64_t>(a.Ciclo - 1 - r.situaciones_[i].Ciclos, 0,
                                                             r.fines_[i] - r.situaciones_[i].Ciclos);
        r.posiciones_.push_back(antes[i] + dentro);
    }
    r.g_ = std::move(g);
    return r;
}

void Repeticion::Pon_Segmento(Sesion& s, std::size_t k) {
    segmento_ = k;
    s.Programa().Vacia();
    s.Pon(situaciones_[k]);
    const std::int64_t numero = g_.Segmentos[k].Numero;
    std::vector<Accion_Escenario> acciones;
    for (const Accion& a : g_.Acciones) {
        if (a.Segmento != numero) continue;
        const Entrada_Nombre* e = s.Nombres().Busca(a.Nombre);
        if (!e) continue;  // an event of the instructor's, a window's own button
        Accion_Escenario x;
        x.Ciclo = a.Ciclo;
        x.Destino = e;
        if (e->Tipo != Tipo_Nombre::Boton) {
            const std::optional<double> v = a.Valor ? a.Valor : a.Despues;
            if (!v) continue;
            x.Valor = *v;
        } else if (a.Antes || a.Despues) {
            continue;  // a value's row that names a button: not a click
        }
        acciones.push_back(x);
    }
    s.Programa().Programa(acciones, 0);
}

void Repeticion::Empieza(Sesion& s, std::int64_t desde) {
    hechos_ = 0;
    desde_ = std::clamp<std::int64_t>(desde, 0, static_cast<std::int64_t>(situaciones_.size()) - 1);
    for (std::int64_t k = 0; k < desde_; ++k) {
        hechos_ += fines_[static_cast<std::size_t>(k)] - situaciones_[static_cast<std::size_t>(k)].Ciclos;
    }
    Pon_Segmento(s, static_cast<std::size_t>(desde_));
}

bool Repeticion::Ciclo(Sesion& s) {
    while (s.Ciclos() >= fines_[segmento_]) {
        if (segmento_ + 1 >= situaciones_.size()) return false;
        Pon_Segmento(s, segmento_ + 1);
    }
    s.Ciclo();
    ++hechos_;
    return true;
}

void Repeticion::Ve_A(Sesion& s, std::int64_t hechos) {
    Empieza(s, desde_);
    while (hechos_ < hechos && Ciclo(s)) {
    }
}

std::optional<std::size_t> Repeticion::Accion_En(std::int64_t hechos) const {
    std::optional<std::size_t> r;
    for (std::size_t i = 0; i < posiciones_.size(); ++i) {
        if (posiciones_[i] < hechos) r = i;
    }
    return r;
}

}  // namespace talvek
