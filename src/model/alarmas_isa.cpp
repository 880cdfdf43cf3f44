// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/alarmas_isa.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "model/nombres.h"

namespace talvek {

std::string_view Codigo_Isa(Estado_Isa e) {
    switch (e) {
        case Estado_Isa::NORM: return "NORM";
        case Estado_Isa::UNACK: return "UNACK";
        case Estado_Isa::ACKED: return "ACKED";
        case Estado_Isa::RTNUN: return "RTNUN";
        case Estado_Isa::SHLVD: return "SHLVD";
        case Estado_Isa::DSUPR: return "DSUPR";
        case Estado_Isa::OOSRV: return "OOSRV";
    }
    return "NORM";
}

Estado_Isa Transicion_Isa(Estado_Isa s, Evento_Isa e, bool activa) {
    using S = Estado_Isa;
    const bool en_servicio = s == S::NORM || s == S::UNACK || s == S::ACKED || s == S::RTNUN;
    // Where an alarm goes on coming back from shelving, suppression or out of service: UNACK if
    // its condition still stands, else NORM.
    const S vuelta = activa ? S::UNACK : S::NORM;
    switch (e) {
        case Evento_Isa::Activa:
            // An acknowledged alarm stays ACKED when activated again; shelved, suppressed and
            // out-of-service alarms ignore the event.
            return s == S::NORM || s == S::RTNUN ? S::UNACK : s;
        case Evento_Isa::Normal:
            // A return to normal that still awaits acknowledgement goes to RTNUN; an acknowledged
            // alarm clears straight to NORM.
            return s == S::UNACK ? S::RTNUN : s == S::ACKED ? S::NORM : s;
        case Evento_Isa::Reconoce:
            return s == S::UNACK ? S::ACKED : s == S::RTNUN ? S::NORM : s;
        case Evento_Isa::Archiva:
            // Only the four in-service states can be shelved or suppressed, so shelving a
            // suppressed alarm does nothing.
            return en_servicio ? S::SHLVD : s;
        case Evento_Isa::Desarchiva:
            return s == S::SHLVD ? vuelta : s;
        case Evento_Isa::Suprime:
            return en_servicio ? S::DSUPR : s;
        case Evento_Isa::Libera:
            return s == S::DSUPR ? vuelta : s;
        case Evento_Isa::Fuera_Servicio:
            return S::OOSRV;
        case Evento_Isa::En_Servicio:
            return s == S::OOSRV ? vuelta : s;
    }
    return s;
}

// definiciones_ and alarmas_ grow together, so index k names the same alarm in both.
void Alarmas_Isa::Define(Definicion_Alarma d) {
    Situacion_Alarma a;
    a.Limite = d.Limite_Inicial;
    definiciones_.push_back(std::move(d));
    alarmas_.push_back(std::move(a));
}

void Alarmas_Isa::Desviacion(std::string_view tag, const Controlador& c, double limite,
                             std::function<bool()> suprimida) {
    Definicion_Alarma d;
    d.Nombre = std::string(tag) + ".DESV";
    d.Prioridad = 3;
    // Captures the controller by reference, so the controller must outlive this alarm set. The
    // value is the absolute deviation.
    d.Valor = [&c] { return std::fabs(c.Medida - c.Consigna); };
    d.Limite_Inicial = limite;
    // The dead band is a tenth of the limit: with limit 2, the alarm clears once the deviation
    // falls below 1.8.
    d.Banda_Muerta = limite / 10;
    d.Retardo_s = 5;
    // Suppressed while the controller is out of automatic, or when the given predicate, if there
    // is one, says so.
    d.Suprimida = [&c, s = std::move(suprimida)] { return !c.Automatico || (s && s()); };
    Define(std::move(d));
}

void Alarmas_Isa::Reinicia() {
    // Definitions and observers stay; each alarm's live state and stored limit go back to their
    // starting values.
    ciclos_ = 0;
    for (std::size_t k = 0; k < alarmas_.size(); ++k) {
        alarmas_[k] = {};
        alarmas_[k].Limite = definiciones_[k].Limite_Inicial;
    }
}

namespace {

// What an alarm watches and its limit, inlined into the once-a-second
// evaluation (most alarms read both in place).
inline double Valor_De(const Definicion_Alarma& d) {
    // A value pointer wins over the function; NaN or infinity reads as 0.
    const double v = d.Valor_En ? *d.Valor_En : d.Valor();
    return std::isfinite(v) ? v : 0;
}

inline double Limite_Con(const Definicion_Alarma& d, const Situacion_Alarma& a) {
    // Order: limit pointer, then limit function, then the stored limit.
    if (d.Limite_En) return *d.Limite_En;
    return d.Limite ? d.Limite() : a.Limite;
}

}  // namespace

double Alarmas_Isa::Valor(std::size_t k) const { return Valor_De(definiciones_[k]); }

double Alarmas_Isa::Limite_De(std::size_t k) const { return Limite_Con(definiciones_[k], alarmas_[k]); }

void Alarmas_Isa::Pasa(std::size_t k, Evento_Isa e, std::string_view detalle) {
    Situacion_Alarma& a = alarmas_[k];
    const Estado_Isa antes = static_cast<Estado_Isa>(a.Estado);
    const Estado_Isa despues = Transicion_Isa(antes, e, a.Condicion);
    // Events that change nothing are dropped here, so observers see only real transitions.
    if (despues == antes) return;
    a.Estado = static_cast<std::int16_t>(despues);
    const double t = Segundos();
    // Entry time is taken only when the previous state is not one Esta_Activa counts as active.
    // Exit time and acknowledger reset with it.
    if (despues == Estado_Isa::UNACK && !Esta_Activa(antes)) {
        a.Entrada = t;
        a.Salida = -1;
        a.Reconocida_Por.clear();
    }
    // The exit time marks the condition clearing, whether or not the alarm was acknowledged.
    if (despues == Estado_Isa::RTNUN || (despues == Estado_Isa::NORM && antes == Estado_Isa::ACKED)) a.Salida = t;
    if (e == Evento_Isa::Reconoce) a.Reconocida_Por = std::string(detalle);
    if (despues == Estado_Isa::SHLVD) a.Motivo = std::string(detalle);
    if (antes == Estado_Isa::SHLVD) {
        a.Motivo.clear();
        a.Archivada_Hasta = 0;
    }
    // Each observer gets the transition with the alarm's current value, in order of registration.
    const Transicion_Alarma tr{t, definiciones_[k].Nombre, despues, Valor(k), definiciones_[k].Prioridad, detalle};
    for (Diario_Alarmas* d : diarios_) d->Anota(tr);
}

void Alarmas_Isa::Evalua() {
    const std::size_t n = alarmas_.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Definicion_Alarma& d = definiciones_[k];
        Situacion_Alarma& a = alarmas_[k];
        // The condition, with its dead band and on-delay.
        const double v = Valor_De(d);
        const double l = Limite_Con(d, a);
        const bool antes = a.Condicion;
        if (a.Condicion) {
            // Hysteresis: a high alarm at limit 10 with dead band 1 clears only below 9.
            const bool vuelve = d.Alta ? v < l - d.Banda_Muerta : v > l + d.Banda_Muerta;
            if (vuelve) a.Condicion = false;
            // An active condition keeps the delay count at zero, so the next activation waits the
            // full delay again.
            a.Pendiente_s = 0;
        } else if (d.Alta ? v >= l : v <= l) {
            a.Pendiente_s += 1;
            // Pendiente_s counts consecutive evaluations at or past the limit. With Retardo_s 5,
            // the condition turns true on the fifth, and any evaluation short of it restarts the
            // count.
            if (a.Pendiente_s >= d.Retardo_s) {
                a.Condicion = true;
                a.Pendiente_s = 0;
            }
        } else {
            a.Pendiente_s = 0;
        }

        const Estado_Isa s = static_cast<Estado_Isa>(a.Estado);
        // Out of service, the condition is still tracked above, but no event is sent.
        if (s == Estado_Isa::OOSRV) continue;
        if (s == Estado_Isa::SHLVD) {
            // The shelf expires on the first evaluation at or past its deadline; Desarchiva then
            // uses the current condition.
            if (Segundos() >= a.Archivada_Hasta) Pasa(k, Evento_Isa::Desarchiva);
            continue;
        }
        // Suppression is checked before condition changes, so changes while suppressed send
        // nothing. Libera later lands on UNACK or NORM from the condition at that moment.
        const bool suprimida = d.Suprimida && d.Suprimida();
        if (suprimida) {
            if (s != Estado_Isa::DSUPR) Pasa(k, Evento_Isa::Suprime);
        } else if (s == Estado_Isa::DSUPR) {
            Pasa(k, Evento_Isa::Libera);
        } else if (a.Condicion != antes) {
            Pasa(k, a.Condicion ? Evento_Isa::Activa : Evento_Isa::Normal);
        }
    }
}

std::optional<std::size_t> Alarmas_Isa::Indice(std::string_view alarma) const {
    for (std::size_t k = 0; k < definiciones_.size(); ++k) {
        if (definiciones_[k].Nombre == alarma) return k;
    }
    return std::nullopt;
}

bool Alarmas_Isa::Reconoce(std::string_view alarma, std::string_view quien) {
    const auto k = Indice(alarma);
    if (!k) return false;
    Pasa(*k, Evento_Isa::Reconoce, quien);
    return true;
}

void Alarmas_Isa::Reconoce_Todas(std::string_view quien) {
    // Alarms with nothing to acknowledge change nothing, and so nothing is logged for them.
    for (std::size_t k = 0; k < alarmas_.size(); ++k) Pasa(k, Evento_Isa::Reconoce, quien);
}

bool Alarmas_Isa::Archiva(std::string_view alarma, double segundos, std::string_view motivo) {
    const auto k = Indice(alarma);
    if (!k || !std::isfinite(segundos)) return false;
    // Zero or negative seconds unshelve; longer shelves are capped at 1e9 seconds.
    if (segundos > 0) {
        alarmas_[*k].Archivada_Hasta = Segundos() + std::min(segundos, 1e9);
        Pasa(*k, Evento_Isa::Archiva, motivo);
    } else {
        Pasa(*k, Evento_Isa::Desarchiva);
    }
    return true;
}

bool Alarmas_Isa::Fuera_De_Servicio(std::string_view alarma, bool fuera) {
    const auto k = Indice(alarma);
    if (!k) return false;
    Pasa(*k, fuera ? Evento_Isa::Fuera_Servicio : Evento_Isa::En_Servicio);
    return true;
}

void Alarmas_Isa::Observa(Diario_Alarmas& d) {
    // An observer is registered once only, and only its pointer is kept, so it must leave through
    // Deja before it goes away.
    if (std::find(diarios_.begin(), diarios_.end(), &d) == diarios_.end()) diarios_.push_back(&d);
}

void Alarmas_Isa::Deja(Diario_Alarmas& d) { std::erase(diarios_, &d); }

void Alarmas_Isa::Nombres(Tabla_Nombres& t) {
    // With no alarms, not even the shared "ACK" button is named.
    if (definiciones_.empty()) return;
    t.Boton("ACK", [this] { Reconoce_Todas(); });
    for (std::size_t k = 0; k < definiciones_.size(); ++k) {
        const std::string& n = definiciones_[k].Nombre;
        t.Boton("ACK." + n, [this, k] { Pasa(k, Evento_Isa::Reconoce); });
        t.Agrega({"SHLV." + n, Tipo_Nombre::Real,
                  [this, k] {
                      // Reads the seconds left on the shelf, never below 0, and reads 0 when the
                      // alarm is not shelved.
                      return Estado(k) == Estado_Isa::SHLVD ? std::max(0.0, alarmas_[k].Archivada_Hasta - Segundos())
                                                            : 0.0;
                  },
                  [this, n](double v) {
                      // Writing 0 unshelves; NaN or infinity is ignored.
                      if (std::isfinite(v)) Archiva(n, std::clamp(v, 0.0, Tope_Nombre), {});
                  },
                  nullptr});
        t.Agrega({"OOS." + n, Tipo_Nombre::Booleano,
                  [this, k] { return Estado(k) == Estado_Isa::OOSRV ? 1.0 : 0.0; },
                  [this, k](double v) { Pasa(k, v != 0 ? Evento_Isa::Fuera_Servicio : Evento_Isa::En_Servicio); },
                  nullptr});
        // Only alarms that use their stored limit get a Limite name.
        if (!definiciones_[k].Limite && !definiciones_[k].Limite_En) {
            t.Real(n + ".Limite", alarmas_[k].Limite, Nombrado);
        }
    }
}

Carga_Alarmas Calcula_Carga(const std::vector<Registro_Alarmas::Fila>& filas, double desde, double hasta) {
    Carga_Alarmas c;
    // An empty, reversed or NaN span yields all zeros.
    if (!(hasta > desde)) return c;
    constexpr double Intervalo = 600;
    std::map<std::int64_t, std::int64_t> por_intervalo;
    std::map<std::string, std::vector<double>> anuncios;
    std::map<std::string, double> en_pie;  // since when each alarm stands
    std::map<std::string, bool> permanente;
    const auto mira_permanente = [&](const std::string& a, double t) {
        const auto it = en_pie.find(a);
        // Standing longer than 86400 seconds, a day, marks the alarm permanent.
        if (it != en_pie.end() && t - it->second > 86400) permanente[a] = true;
    };
    for (const auto& f : filas) {
        // The loop stops at the first row after hasta, so rows must come in time order.
        if (f.T > hasta) break;
        if (Esta_Activa(f.Estado)) {
            // try_emplace keeps the first activation time, so later active rows do not restart it.
            en_pie.try_emplace(f.Alarma, f.T);
        } else {
            mira_permanente(f.Alarma, f.T);
            en_pie.erase(f.Alarma);
        }
        // Rows before desde still track standing alarms, but only entries into UNACK inside the
        // span count as annunciations.
        if (f.T < desde || f.Estado != Estado_Isa::UNACK) continue;
        ++c.Anunciadas;
        // Ten-minute buckets from desde: with desde 0, a row at 1250 s falls in bucket 2.
        ++por_intervalo[static_cast<std::int64_t>((f.T - desde) / Intervalo)];
        anuncios[f.Alarma].push_back(f.T);
    }
    // Alarms still standing at the end are measured up to hasta.
    for (const auto& [a, t] : en_pie) mira_permanente(a, hasta);
    // 30 annunciations over 3600 s give 30 / 6 = 5 per ten minutes; a bucket with 10 or more
    // counts as one avalanche.
    c.Por_10_Min_Media = static_cast<double>(c.Anunciadas) / ((hasta - desde) / Intervalo);
    for (const auto& [i, n] : por_intervalo) {
        c.Por_10_Min_Pico = std::max(c.Por_10_Min_Pico, n);
        if (n >= 10) ++c.Avalanchas;
    }
    for (const auto& [a, ts] : anuncios) {
        for (std::size_t i = 0; i + 2 < ts.size(); ++i) {
            // Three annunciations within 60 s make an alarm repetitive; each alarm counts once.
            if (ts[i + 2] - ts[i] <= 60) {
                ++c.Repetitivas;
                break;
            }
        }
    }
    for (const auto& [a, p] : permanente) c.Permanentes += p ? 1 : 0;
    return c;
}

}  // namespace talvek
