// SPDX-License-Identifier: GPL-3.0-or-later
// The assessor of a task's criteria, fed once after each scan, and the
// values a task sets over its start.
#include "model/tareas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/catalogo.h"
#include "model/tareas_comun.h"

namespace talvek {

// Points each live criterion back at t's criterion of the same index, and each resolved entry at
// the entry of the same name in `tabla`. A null entry stays null, and a name missing from `tabla`
// becomes null. Index i is used on t.Criterios without a bounds check, so t must have at least as
// many criteria as vivos_, in the same order.
void Evaluador_Tarea::Reata(const Tarea& t, const Tabla_Nombres& tabla) {
    const auto otra = [&tabla](const Entrada_Nombre* e) { return e ? tabla.Busca(e->Nombre) : nullptr; };
    for (std::size_t i = 0; i < vivos_.size(); ++i) {
        Vivo& v = vivos_[i];
        v.C = &t.Criterios[i];
        v.N = otra(v.N);
        v.Medida = otra(v.Medida);
        v.Consigna = otra(v.Consigna);
        v.Salida = otra(v.Salida);
        for (auto& e : v.Lazo) e = otra(e);
    }
    for (auto& e : fallas_) e = otra(e);
}

namespace {

// The loop's fields an action changes, in the order Sigue_Lazo reads them.
constexpr std::array<std::string_view, 7> Campos_Lazo{
    "Automatico", "Remoto", "Consigna", "Banda_Proporcional", "Tiempo_Reajuste", "Tiempo_Avance", "Salida"};
// Indices into Campos_Lazo, so they must follow its order. Crea fills v.Lazo in that order, and
// Sigue_Lazo indexes both the current and the previous readings with these.
enum : std::size_t { L_Automatico, L_Remoto, L_Consigna, L_Banda, L_Reajuste, L_Avance, L_Salida };

// Faults must be watched for a loop criterion (respuesta or manual), or for a plain name criterion
// timed "tras la falla". A figure timed Tras_Falla does not count here.
bool Necesita_Falla(const Criterio_Tarea& c) {
    return c.Falla != Criterio_Falla::Ninguno || (!c.Es_Figura && c.Cuando == Cuando_Tarea::Tras_Falla);
}

}  // namespace

// Wraps the Mensaje overload and renders the message as text only when creation fails; on success
// `error` is left untouched.
std::optional<Evaluador_Tarea> Evaluador_Tarea::Crea(const Tarea& t, const Tabla_Nombres& tabla,
                                                     std::string& error) {
    Mensaje m;
    auto ev = Crea(t, tabla, m);
    if (!ev) error = Texto(m);
    return ev;
}

// Builds one Vivo per criterion, in order, so vivos_[i] always matches t.Criterios[i]. Names are
// looked up again here against `tabla`, and a name that is missing or is a button refuses the
// whole evaluator.
std::optional<Evaluador_Tarea> Evaluador_Tarea::Crea(const Tarea& t, const Tabla_Nombres& tabla, Mensaje& error) {
    Evaluador_Tarea ev;
    bool falta = false;
    for (const auto& c : t.Criterios) {
        Vivo v;
        v.C = &c;
        // The lookup still returns the entry and only marks `falta`, so every name of one
        // criterion is tried and `error` keeps the last missing one. The check comes after the
        // whole criterion.
        auto busca = [&](const std::string& n) -> const Entrada_Nombre* {
            const auto* e = tabla.Busca(n);
            if (!e || e->Tipo == Tipo_Nombre::Boton) {
                falta = true;
                error = En_Linea(t.Archivo, c.Linea, {Id_Mensaje::Tarea_Nombre_No_Esta, {n}});
            }
            return e;
        };
        // A loop criterion needs all seven TAG.field entries. Previos starts as seven zeros, and
        // those zeros are not real readings, which is why Sigue_Lazo waits for a second scan.
        if (c.Falla != Criterio_Falla::Ninguno) {
            for (std::string_view campo : Campos_Lazo) v.Lazo.push_back(busca(c.Nombre + "." + std::string(campo)));
            v.Previos.assign(v.Lazo.size(), 0);
        } else if (c.Es_Figura) {
            v.Medida = busca(c.Nombre + ".Medida");
            v.Consigna = busca(c.Nombre + ".Consigna");
            v.Salida = busca(c.Nombre + ".Salida");
            Ajustes_Figuras a;
            a.Nuevo_Tramo_Con_Consigna = c.Desde_Escalon;
            v.Medidor = Medidor_Figuras(a);
        } else {
            v.N = busca(c.Nombre);
            // ceil(5 N) scans; N is at most the limit, so the tolerance only
            // keeps a decimal such as 0.6 s from asking one scan more. "al
            // final" asks the task's final window, at least the last scan.
            const double segundos = c.Cuando == Cuando_Tarea::Al_Final ? t.Final : c.Segundos;
            // At five scans a second, 3 s gives ceil(15 - 1e-9) = 15 scans, 0.1 s gives 1, and a
            // final window of 0 still asks for 1 scan.
            v.Necesarios = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(5 * segundos - 1e-9)));
            // Nonzero only for "al final" criteria of a task that sets a final window; Evalua uses
            // it to pick the wording of the result.
            v.Final = c.Cuando == Cuando_Tarea::Al_Final ? t.Final : 0;
        }
        if (falta) return std::nullopt;
        ev.vivos_.push_back(std::move(v));
    }
    // Every non-button entry whose name starts with "Falla." is collected, and only when some
    // criterion needs it. Otherwise fallas_ stays empty, and Ciclo then never looks for a fault.
    if (std::any_of(t.Criterios.begin(), t.Criterios.end(), Necesita_Falla)) {
        for (const Entrada_Nombre& e : tabla.Todas())
            if (e.Nombre.starts_with("Falla.") && e.Tipo != Tipo_Nombre::Boton) ev.fallas_.push_back(&e);
    }
    return ev;
}

// Records t at the first fault entry that reads nonzero. Ciclo calls this only while no time is
// set, so t_falla_ keeps the first scan a fault was seen and never changes afterwards.
void Evaluador_Tarea::Mira_Fallas(double t) {
    for (const Entrada_Nombre* e : fallas_) {
        if (e->Lee() != 0) {
            t_falla_ = t;
            return;
        }
    }
}

// Reads all seven loop fields each scan and compares them with the previous scan. Previos is
// updated on every scan, before and after the fault alike, so a change made just before the fault
// appears does not count.
void Evaluador_Tarea::Sigue_Lazo(Vivo& v, double t) {
    std::array<double, Campos_Lazo.size()> ahora{};
    for (std::size_t i = 0; i < ahora.size(); ++i) ahora[i] = v.Lazo[i]->Lee();
    const std::vector<double>& antes = v.Previos;
    if (t_falla_ && !v.T_Respuesta) {
        bool hecho = false;
        // Manual is met once Automatico reads 0 on any scan after the fault.
        if (v.C->Falla == Criterio_Falla::Manual) {
            hecho = ahora[L_Automatico] == 0;
        } else if (ciclos_ > 1) {
            const auto cambia = [&](std::size_t i) { return ahora[i] != antes[i]; };
            const bool automatico = ahora[L_Automatico] != 0 && antes[L_Automatico] != 0;
            const bool local = ahora[L_Remoto] == 0 && antes[L_Remoto] == 0;
            hecho = cambia(L_Automatico) || cambia(L_Remoto) || cambia(L_Banda) || cambia(L_Reajuste) || cambia(L_Avance) ||
                    (automatico && local && cambia(L_Consigna)) || (!automatico && cambia(L_Salida));
        }
        if (hecho) v.T_Respuesta = t - *t_falla_;
    }
    v.Previos.assign(ahora.begin(), ahora.end());
}

// Call it once after each scan. Faults are checked before the criteria, so a criterion timed "tras
// la falla" already counts the scan on which the fault first reads nonzero.
void Evaluador_Tarea::Ciclo() {
    ++ciclos_;
    const double t = Segundos();
    if (!fallas_.empty() && !t_falla_) Mira_Fallas(t);
    for (Vivo& v : vivos_) {
        if (v.C->Falla != Criterio_Falla::Ninguno) {
            Sigue_Lazo(v, t);
            continue;
        }
        // Before the fault, scans are skipped entirely, so Roto, Visto and Racha only reflect
        // scans from the fault on.
        if (v.C->Cuando == Cuando_Tarea::Tras_Falla && !t_falla_) continue;
        if (v.C->Es_Figura) {
            v.Medidor.Actualiza(v.Medida->Lee(), v.Consigna->Lee(), v.Salida->Lee());
            continue;
        }
        // Racha counts the consecutive met scans up to now and drops to 0 on any miss. Visto and
        // T_Visto keep the first met scan, and Roto, T_Rotura and V_Rotura the first miss. For
        // example, met, met, miss, met leaves Racha 1, Visto at the first scan and Roto at the
        // third.
        v.Valor = v.N->Lee();
        v.Ultimo = Cumple(v.C->Op, v.Valor, v.C->A, v.C->B);
        if (v.Ultimo) {
            ++v.Racha;
            if (!v.Visto) {
                v.Visto = true;
                v.T_Visto = t;
            }
        } else {
            v.Racha = 0;
            if (!v.Roto) {
                v.Roto = true;
                v.T_Rotura = t;
                v.V_Rotura = v.Valor;
            }
        }
    }
}

namespace {

// An operator outside the enum gives nullopt, and Evalua reports an empty value as not existing
// yet.
std::optional<double> Cifra(const Figuras& f, Figura_Tarea q) {
    switch (q) {
        case Figura_Tarea::IAE: return f.IAE;
        case Figura_Tarea::ISE: return f.ISE;
        case Figura_Tarea::ITAE: return f.ITAE;
        case Figura_Tarea::Recorrido: return f.Recorrido;
        case Figura_Tarea::Inversiones: return static_cast<double>(f.Inversiones);
        case Figura_Tarea::Sobreimpulso: return f.Sobreimpulso;
        case Figura_Tarea::Subida: return f.Tiempo_Subida;
        case Figura_Tarea::Pico: return f.Tiempo_Pico;
        case Figura_Tarea::Establecimiento: return f.Tiempo_Establecimiento;
        case Figura_Tarea::Decaimiento: return f.Razon_Decaimiento;
        case Figura_Tarea::Error_Remanente: return f.Error_Remanente;
    }
    return std::nullopt;
}

}  // namespace

// With final false an undecided criterion is Pendiente; with final true each path ends in Cumplido
// or No_Cumplido. Without a single scan nothing is judged.
Resultado_Criterio Evaluador_Tarea::Evalua(const Vivo& v, bool final) const {
    Resultado_Criterio r;
    const Criterio_Tarea& c = *v.C;
    if (ciclos_ == 0) {
        r.Estado = final ? Estado_Criterio::No_Cumplido : Estado_Criterio::Pendiente;
        r.Pon_Motivo({Id_Mensaje::Detalle_Sin_Ciclos});
        return r;
    }
    if (c.Es_Figura) {
        const Figuras f = v.Medidor.Lee();
        // A criterion measured from a step gets no value until the Medidor has seen a step.
        if (c.Desde_Escalon && !f.Es_Escalon) {
            r.Estado = final ? Estado_Criterio::No_Cumplido : Estado_Criterio::Pendiente;
            r.Pon_Motivo({Id_Mensaje::Detalle_Sin_Escalon});
            return r;
        }
        r.Valor = Cifra(f, c.Figura);
        if (!r.Valor) {
            r.Estado = final ? Estado_Criterio::No_Cumplido : Estado_Criterio::Pendiente;
            r.Pon_Motivo({Id_Mensaje::Detalle_Aun_No_Existe, {std::string(Nombre_Figura(c.Figura))}});
            return r;
        }
        const bool ok = Cumple(c.Op, *r.Valor, c.A, c.B);
        r.Estado = ok ? Estado_Criterio::Cumplido : Estado_Criterio::No_Cumplido;
        r.Pon_Motivo({Id_Mensaje::Detalle_Valor, {std::string(Nombre_Figura(c.Figura)), Texto_Numero(*r.Valor)}});
        return r;
    }
    const auto sin_falla = [&] {
        r.Estado = final ? Estado_Criterio::No_Cumplido : Estado_Criterio::Pendiente;
        r.Pon_Motivo({Id_Mensaje::Detalle_Sin_Falla});
        return r;
    };
    // Loop criteria wait for the fault, then for the recorded response time.
    if (c.Falla != Criterio_Falla::Ninguno) {
        if (!t_falla_) return sin_falla();
        const bool respuesta = c.Falla == Criterio_Falla::Respuesta;
        if (!v.T_Respuesta) {
            r.Estado = final ? Estado_Criterio::No_Cumplido : Estado_Criterio::Pendiente;
            r.Pon_Motivo({respuesta ? Id_Mensaje::Detalle_Sin_Accion : Id_Mensaje::Detalle_Sin_Manual, {c.Nombre}});
            return r;
        }
        r.Valor = *v.T_Respuesta;
        // Manual passes as soon as the switch is recorded, whatever its time; only respuesta
        // compares the time with the bound. For example, "respuesta ... < 30" with a response of
        // 2.4 s is Cumplido.
        const bool ok = !respuesta || Cumple(c.Op, *r.Valor, c.A, c.B);
        r.Estado = ok ? Estado_Criterio::Cumplido : Estado_Criterio::No_Cumplido;
        r.Pon_Motivo({respuesta ? Id_Mensaje::Detalle_Respuesta : Id_Mensaje::Detalle_Manual,
                      {c.Nombre, Texto_Numero(*r.Valor)}});
        return r;
    }
    r.Valor = v.Valor;
    switch (c.Cuando) {
        case Cuando_Tarea::Tras_Falla:
            if (!t_falla_) return sin_falla();
            // Roto is never cleared, so one miss after the fault decides for good. Without a miss
            // the criterion reads Cumplido even in the middle of a run.
            if (v.Roto) {
                r.Estado = Estado_Criterio::No_Cumplido;
                r.Pon_Motivo(
                    {Id_Mensaje::Detalle_Roto, {Texto_Numero(v.T_Rotura), c.Nombre, Texto_Numero(v.V_Rotura)}});
            } else {
                r.Estado = Estado_Criterio::Cumplido;
                r.Pon_Motivo({Id_Mensaje::Detalle_Tras_Falla, {Texto_Numero(*t_falla_)}});
            }
            break;
        case Cuando_Tarea::Siempre:
            // Same rule over the whole run: the first missed scan fails the criterion permanently.
            if (v.Roto) {
                r.Estado = Estado_Criterio::No_Cumplido;
                r.Pon_Motivo(
                    {Id_Mensaje::Detalle_Roto, {Texto_Numero(v.T_Rotura), c.Nombre, Texto_Numero(v.V_Rotura)}});
            } else {
                r.Estado = Estado_Criterio::Cumplido;
                r.Pon_Motivo({Id_Mensaje::Detalle_Todo_Momento});
            }
            break;
        case Cuando_Tarea::Alguna_Vez:
            r.Estado = v.Visto ? Estado_Criterio::Cumplido
                               : (final ? Estado_Criterio::No_Cumplido : Estado_Criterio::Pendiente);
            r.Pon_Motivo(v.Visto ? Mensaje{Id_Mensaje::Detalle_Visto, {Texto_Numero(v.T_Visto)}}
                                 : Mensaje{Id_Mensaje::Detalle_Nunca});
            break;
        case Cuando_Tarea::Al_Final:
            // Met when the current run of met scans covers Necesarios. Racha × 0.2 gives the
            // seconds it has lasted, so 15 scans is 3 s.
            r.Estado = v.Racha >= v.Necesarios ? Estado_Criterio::Cumplido
                                               : (final ? Estado_Criterio::No_Cumplido : Estado_Criterio::Pendiente);
            // Without a final window (0) only the last scan is asked, and the message just shows
            // the value.
            if (v.Final <= 0) {
                r.Pon_Motivo({Id_Mensaje::Detalle_Valor, {c.Nombre, Texto_Numero(v.Valor)}});
            } else if (v.Racha == 0) {
                r.Pon_Motivo({Id_Mensaje::Detalle_Final_No, {c.Nombre, Texto_Numero(v.Valor), Texto_Numero(v.Final)}});
            } else {
                r.Pon_Motivo({Id_Mensaje::Detalle_Final_Desde,
                              {c.Nombre, Texto_Numero(v.Valor), Texto_Numero(static_cast<double>(v.Racha) * 0.2),
                               Texto_Numero(v.Final)}});
            }
            break;
        case Cuando_Tarea::Ultimos: {
            const double racha = static_cast<double>(v.Racha) * 0.2;
            r.Pon_Motivo(v.Racha == 0 ? Mensaje{Id_Mensaje::Detalle_Ultimos_No, {c.Nombre, Texto_Numero(v.Valor)}}
                                      : Mensaje{Id_Mensaje::Detalle_Ultimos_Desde,
                                                {Texto_Numero(racha), Texto_Numero(c.Segundos), c.Nombre,
                                                 Texto_Numero(v.Valor)}});
            if (v.Racha >= v.Necesarios) {
                r.Estado = Estado_Criterio::Cumplido;
            } else if (final) {
                r.Estado = Estado_Criterio::No_Cumplido;
            } else {
                // In the middle of a run a criterion whose last scan missed is already
                // No_Cumplido, although a later run of met scans can still turn it Cumplido.
                r.Estado = v.Ultimo ? Estado_Criterio::Pendiente : Estado_Criterio::No_Cumplido;
            }
            break;
        }
    }
    return r;
}

// Requiere is the 1-based number of another criterion, with 0 for none. States are taken from the
// snapshot `propios`, so a criterion downgraded here does not spread through the others. For
// example, with 3 requiring 2, 2 requiring 1 and 1 Pendiente, criteria 2 and 3 both become
// Pendiente, and 3 waits on 1.
void Evaluador_Tarea::Aplica_Requisitos(std::vector<Resultado_Criterio>& r, bool final) const {
    // The reader refused circles, so following each chain ends; a criterion
    // met whose requirement is not met yet waits for it, or fails with it.
    std::vector<Estado_Criterio> propios(r.size());
    for (std::size_t i = 0; i < r.size(); ++i) propios[i] = r[i].Estado;
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (propios[i] != Estado_Criterio::Cumplido) continue;
        for (int k = vivos_[i].C->Requiere; k > 0 && static_cast<std::size_t>(k) <= r.size();
             k = vivos_[static_cast<std::size_t>(k - 1)].C->Requiere) {
            const Estado_Criterio e = propios[static_cast<std::size_t>(k - 1)];
            // Met links are passed over; the first unmet link in the chain decides, and the
            // original reason is kept inside the new message.
            if (e == Estado_Criterio::Cumplido) continue;
            const bool falla = final || e == Estado_Criterio::No_Cumplido;
            r[i].Estado = falla ? Estado_Criterio::No_Cumplido : Estado_Criterio::Pendiente;
            r[i].Pon_Motivo({falla ? Id_Mensaje::Detalle_No_Cuenta : Id_Mensaje::Detalle_Espera,
                             {std::to_string(k)},
                             r[i].Motivo});
            break;
        }
    }
}

// The live view during a run: nothing still pending is failed unless it has already broken.
std::vector<Resultado_Criterio> Evaluador_Tarea::Estados() const {
    std::vector<Resultado_Criterio> r;
    r.reserve(vivos_.size());
    for (const auto& v : vivos_) r.push_back(Evalua(v, false));
    Aplica_Requisitos(r, false);
    return r;
}

// The score is the weighted share of met criteria. Weights 1, 1 and 2 with only the third met give
// 100 × 2 / 4 = 50, and a total weight of 0 gives 0.
Resultado_Tarea Evaluador_Tarea::Final() const {
    Resultado_Tarea r;
    r.Segundos = Segundos();
    for (const auto& v : vivos_) r.Criterios.push_back(Evalua(v, true));
    Aplica_Requisitos(r.Criterios, true);
    double total = 0, bien = 0;
    for (std::size_t i = 0; i < vivos_.size(); ++i) {
        total += vivos_[i].C->Peso;
        if (r.Criterios[i].Estado == Estado_Criterio::Cumplido) bien += vivos_[i].C->Peso;
    }
    r.Puntuacion = total > 0 ? 100.0 * bien / total : 0;
    return r;
}

// Picks the name to trace. The first choice is the loop of the first criterion that names one (a
// figure's tag, or the text before the first '.'), when its .Medida, .Consigna and .Salida all
// exist. Next comes the exercise's main loop under the same test, then the first criterion's own
// name. Figures add .Medida to that name, and a task with no criteria gives an empty name.
std::string Nombre_Traza(const Tarea& t, const Tabla_Nombres& tabla) {
    const auto lazo = [&tabla](const std::string& tag) {
        return tabla.Busca(tag + ".Medida") && tabla.Busca(tag + ".Consigna") && tabla.Busca(tag + ".Salida");
    };
    for (const auto& c : t.Criterios) {
        const std::string tag = c.Es_Figura ? c.Nombre : c.Nombre.substr(0, c.Nombre.find('.'));
        if ((c.Es_Figura || c.Nombre.find('.') != std::string::npos) && lazo(tag)) return tag + ".Medida";
    }
    if (const Ficha_Ejercicio* f = Ficha(t.Ejercicio); f && lazo(std::string(f->Lazo_Principal)))
        return std::string(f->Lazo_Principal) + ".Medida";
    if (t.Criterios.empty()) return {};
    const auto& c = t.Criterios.front();
    return c.Es_Figura ? c.Nombre + ".Medida" : c.Nombre;
}


// Writes the values in file order, so a later "poner" of the same name wins. Missing names and
// buttons are skipped without a message.
void Aplica_Poner(const Tarea& t, const Tabla_Nombres& tabla) {
    for (const auto& p : t.Poner) {
        if (const auto* e = tabla.Busca(p.Nombre); e && e->Tipo != Tipo_Nombre::Boton) e->Escribe(p.Valor);
    }
}

}  // namespace talvek
