// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/analisis.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "analysis/frecuencia.h"
#include "analysis/prueba.h"
#include "analysis/rele.h"

namespace talvek {
namespace {

using nlohmann::json;

// Any value that is not finite (NaN or an infinity) is written as JSON null rather than as a
// number, so every numeric field below can be null.
json Numero(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }
// An empty optional and a non-finite value both end up as null.
json Numero(const std::optional<double>& v) { return v ? Numero(*v) : json(nullptr); }

// The "from" and "to" fields mean something only for a step segment, so they are null otherwise.
// Reversals and the step flag are not numbers that can go non-finite, so they skip Numero.
json Json_Figuras(const Figuras& f) {
    return {{"duration", Numero(f.Duracion)},
            {"iae", Numero(f.IAE)},
            {"ise", Numero(f.ISE)},
            {"itae", Numero(f.ITAE)},
            {"output_travel", Numero(f.Recorrido)},
            {"output_reversals", f.Inversiones},
            {"step", f.Es_Escalon},
            {"from", f.Es_Escalon ? Numero(f.Inicio) : json(nullptr)},
            {"to", f.Es_Escalon ? Numero(f.Consigna_Final) : json(nullptr)},
            {"rise_time", Numero(f.Tiempo_Subida)},
            {"overshoot", Numero(f.Sobreimpulso)},
            {"peak_time", Numero(f.Tiempo_Pico)},
            {"settling_time", Numero(f.Tiempo_Establecimiento)},
            {"decay_ratio", Numero(f.Razon_Decaimiento)},
            {"remaining_error", Numero(f.Error_Remanente)}};
}

// The switch has no default, so an enumerator added later can be flagged by the compiler.
// Posicional, and any value not listed, reaches the final return and reads "positional".
const char* Nombre(Algoritmo_Pid a) {
    switch (a) {
        case Algoritmo_Pid::Interactivo: return "interacting";
        case Algoritmo_Pid::Incremental: return "incremental";
        case Algoritmo_Pid::Posicional: break;
    }
    return "positional";
}

// No model gives null. Only a first-order model carries a time constant; any other Tipo is
// labelled "integrating" and gets a null time_constant.
json Json_Modelo(const std::optional<Modelo_Proceso>& m) {
    if (!m) return nullptr;
    const bool fo = m->Tipo == Tipo_Modelo::Primer_Orden;
    return {{"type", fo ? "first_order" : "integrating"},
            {"gain", Numero(m->Ganancia)},
            {"time_constant", fo ? Numero(m->Constante_Tiempo) : json(nullptr)},
            {"dead_time", Numero(m->Tiempo_Muerto)},
            {"r2", Numero(m->R2)},
            {"residual", Numero(m->Residuo)}};
}

json Json_Sintonia(const Sintonia& s) {
    return {{"band", Numero(s.Banda)}, {"reset", Numero(s.Reajuste)}, {"rate", Numero(s.Avance)}};
}

// Starts from the band/reset/rate object and adds to it. load_figures is null unless the response
// was run with a load step.
json Json_Respuesta(const Respuesta_Sintonia& r) {
    json j = Json_Sintonia(r.Ajuste);
    j["figures"] = Json_Figuras(r.F);
    j["load_figures"] = r.Con_Carga ? Json_Figuras(r.F_Carga) : json(nullptr);
    j["cost"] = Numero(r.Coste);
    j["set_point_from"] = Numero(r.Consigna_Inicial);
    j["set_point_to"] = Numero(r.Consigna);
    j["within_ceilings"] = r.Cumple;
    j["ms"] = Numero(r.Ms);
    j["unstable_on_model"] = r.Inestable;
    return j;
}

// These words are also the only ones Experimento_De accepts, so renaming one changes the accepted
// input. Consigna_Y_Carga, and any value not listed, gives "both".
const char* Nombre(Experimento_Sintonia e) {
    switch (e) {
        case Experimento_Sintonia::Escalon_Consigna: return "setpoint";
        case Experimento_Sintonia::Perturbacion_Carga: return "load";
        case Experimento_Sintonia::Consigna_Y_Carga: break;
    }
    return "both";
}

// An empty Problema, tested through its boolean conversion, gives null. Otherwise its text is
// copied into the output.
json Problema_Json(const Problema& p) { return p ? json(std::string(p.Texto)) : json(nullptr); }

// A copy of the run and TAG's loop on it; without the loop, `j` gets the
// refusal.
std::pair<std::unique_ptr<Copia_Simulacion>, std::optional<Lazo>> Copia_Con_Lazo(const Fabrica_Copias& fabrica,
                                                                               const std::string& tag, json& j) {
    // A null copy from the factory is handled like a missing tag: both give an empty loop and the
    // refusal text. The copy is returned beside the loop so callers can run tests on it.
    auto c = fabrica();
    auto l = c ? Lazo::Busca(c->Nombres(), tag) : std::nullopt;
    if (!l) j["refusal"] = "El ejercicio no tiene ese controlador.";
    return {std::move(c), std::move(l)};
}

}  // namespace

// Exact, case-sensitive match against Nombre: "both", "setpoint" or "load". Any other word,
// including an empty one, gives nullopt.
std::optional<Experimento_Sintonia> Experimento_De(std::string_view palabra) {
    for (const auto e : {Experimento_Sintonia::Consigna_Y_Carga, Experimento_Sintonia::Escalon_Consigna,
                         Experimento_Sintonia::Perturbacion_Carga}) {
        if (palabra == Nombre(e)) return e;
    }
    return std::nullopt;
}

// Called once per scan: it reads measurement, set point and output, and feeds them both to the
// whole-run figures and to the current segment. Each call advances t by 0.2, so the sixth call
// (ciclo_ is 5) stamps t = 1.0.
void Informe_Lazo::Ciclo() {
    const double y = lazo_.Medida->Lee(), r = lazo_.Consigna->Lee(), u = lazo_.Salida->Lee();
    const double t = static_cast<double>(ciclo_++) * 0.2;  // the scan's start
    total_.Actualiza(y, r, u);
    // The snapshot is taken before Actualiza, because when Actualiza opens a new segment the
    // figures of the one just closed survive only in antes.
    const Figuras antes = tramo_.Lee();
    // Only the operator's set-point changes open a step: not a remote one.
    const bool remota = lazo_.Remoto && lazo_.Remoto->Lee() != 0;
    // A closed segment is kept only if it was a step. The new segment's start time is this scan's
    // start.
    if (tramo_.Actualiza(y, r, u, remota)) {
        if (antes.Es_Escalon) tramos_.push_back({inicio_tramo_, antes});
        inicio_tramo_ = t;
    }
}

// The open segment is appended to a local copy, so the report includes it without changing state.
// A null carga leaves out the alarm_load key entirely rather than writing null.
std::string Informe_Lazo::Json(const std::string& tag, int ejercicio, const Carga_Alarmas* carga) const {
    json pasos = json::array();
    std::vector<Tramo> todos = tramos_;
    if (tramo_.Lee().Es_Escalon) todos.push_back({inicio_tramo_, tramo_.Lee()});
    for (const Tramo& t : todos) {
        json j = Json_Figuras(t.F);
        j["start"] = t.Inicio;
        pasos.push_back(j);
    }
    json j{{"tag", tag}, {"exercise", ejercicio}, {"run", Json_Figuras(total_.Lee())}, {"steps", pasos}};
    if (carga) {
        j["alarm_load"] = {{"annunciated", carga->Anunciadas},
                           {"per_10_min_average", carga->Por_10_Min_Media},
                           {"per_10_min_peak", carga->Por_10_Min_Pico},
                           {"floods", carga->Avalanchas},
                           {"chattering", carga->Repetitivas},
                           {"standing", carga->Permanentes}};
    }
    // Every report here is dumped with two-space indentation plus a trailing newline.
    return j.dump(2) + "\n";
}

std::string Json_Prueba(const Pedido_Analisis& p, const Fabrica_Copias& fabrica, int ejercicio) {
    json j{{"tag", p.Tag}, {"exercise", ejercicio}, {"step", p.Tamano}};
    const auto [c, l] = Copia_Con_Lazo(fabrica, p.Tag, j);
    // The refusal has already been written into j by Copia_Con_Lazo.
    if (!l) return j.dump(2) + "\n";
    // Only the step size is set; every other option of the test keeps its default.
    const Resultado_Prueba r = Prueba_Escalon(*c, *l, {.Escalon = p.Tamano});
    j["algorithm"] = Nombre(r.Algoritmo);
    j["range"] = Numero(r.Datos.Rango);
    j["samples"] = r.Datos.Medida.size();
    j["step_index"] = r.Datos.Indice_Escalon;
    j["output_before"] = Numero(r.Datos.Salida_Antes);
    j["output_after"] = Numero(r.Datos.Salida_Despues);
    j["trend"] = Numero(r.Ajuste.Tendencia);
    j["noise"] = Numero(r.Ajuste.Ruido);
    // Written even on success, where it is null, so the key is always present once the loop was
    // found.
    j["refusal"] = Problema_Json(r.Rechazo);
    j["model"] = Json_Modelo(r.Ajuste.Modelo);
    j["first_order"] = Json_Modelo(r.Ajuste.Primer_Orden);
    j["integrating"] = Json_Modelo(r.Ajuste.Integrador);
    json tabla = json::array();
    // One object per tuning rule, with the ideal Kc/Ti/Td and the values converted into the
    // controller's own band, reset and rate fields.
    for (const Fila_Sintonia& f : r.Tabla) {
        tabla.push_back({{"rule", f.Regla.Regla},
                         {"type", f.Regla.Tipo},
                         {"kc", Numero(f.Regla.Ideal.Kc)},
                         {"ti", Numero(f.Regla.Ideal.Ti)},
                         {"td", Numero(f.Regla.Ideal.Td)},
                         {"band", Numero(f.Campos.Banda_Proporcional)},
                         {"reset", Numero(f.Campos.Tiempo_Reajuste)},
                         {"rate", Numero(f.Campos.Tiempo_Avance)},
                         {"direct_action", f.Campos.Accion},
                         {"note", f.Campos.Nota}});
    }
    j["tuning"] = tabla;
    return j.dump(2) + "\n";
}

std::string Json_Autosintonia(const Pedido_Analisis& p, const Fabrica_Copias& fabrica, int ejercicio) {
    Ajustes_Autosintonia a;
    a.Escalon = p.Tamano;
    a.Experimento = p.Experimento;
    a.Ms_Maximo = p.Ms_Maximo;
    // A load-only experiment needs the loop's usual disturbance. A throwaway copy is made just to
    // read its names; if none is found, the answer is a refusal without any tuning run.
    if (a.Experimento == Experimento_Sintonia::Perturbacion_Carga) {
        // The loop's usual load step, alone.
        const auto c = fabrica();
        const auto h = c ? Perturbacion_Habitual(c->Nombres(), ejercicio, p.Tag) : std::nullopt;
        if (!h) {
            json j{{"tag", p.Tag},
                   {"exercise", ejercicio},
                   {"step", p.Tamano},
                   {"experiment", Nombre(a.Experimento)},
                   {"refusal", "El lazo no tiene una perturbación de carga habitual: use el escalón de consigna."}};
            return j.dump(2) + "\n";
        }
        // The run steps that input to its Hasta value.
        a.Perturbacion = h->Nombre;
        a.Valor_Perturbacion = h->Hasta;
    }
    // The factory itself is passed on, so Autosintonia makes as many copies as it needs.
    const Resultado_Autosintonia r = Autosintonia(fabrica, p.Tag, a);
    json j{{"tag", p.Tag},
           {"exercise", ejercicio},
           {"step", p.Tamano},
           {"duration", a.Duracion},
           {"experiment", Nombre(r.Rechazo ? a.Experimento : r.Experimento)},
           {"refusal", Problema_Json(r.Rechazo)}};
    if (!r.Rechazo) {
        // The load block is filled for the "load" and "both" experiments and is null for a
        // set-point step.
        const bool carga = r.Experimento != Experimento_Sintonia::Escalon_Consigna;
        j["load"] = carga ? json{{"input", r.Perturbacion},
                                 {"diagram", std::string(Diagrama_Perturbacion(ejercicio, r.Perturbacion))},
                                 {"from", Numero(r.Perturbacion_Desde)},
                                 {"to", Numero(r.Perturbacion_Hasta)},
                                 {"at", r.Experimento == Experimento_Sintonia::Consigna_Y_Carga ? a.Duracion : 0.0}}
                          : json(nullptr);
        if (r.Experimento == Experimento_Sintonia::Consigna_Y_Carga) {
            j["load_weight"] = a.Peso_Carga;
            j["reference_iae"] = {{"setpoint", Numero(r.Referencia_Consigna)}, {"load", Numero(r.Referencia_Carga)}};
        }
        j["model"] = Json_Modelo(r.Modelo);
        j["overshoot_ceiling"] = a.Sobreimpulso_Maximo;
        j["travel_ceiling"] = Numero(r.Recorrido_Maximo);
        // A maximum of zero or less is written as null.
        j["ms_max"] = r.Ms_Maximo > 0 ? json(r.Ms_Maximo) : json(nullptr);
        j["evaluations"] = r.Evaluaciones;
        j["current"] = Json_Respuesta(r.Actual);
        j["simc"] = Json_Respuesta(r.Inicial);
        j["best"] = Json_Respuesta(r.Mejor);
        j["best_at_limit"] = r.Mejor_Al_Limite;
        // An empty warning becomes null instead of an empty string.
        j["limit_warning"] = r.Aviso_Limite.empty() ? json(nullptr) : json(r.Aviso_Limite);
    }
    return j.dump(2) + "\n";
}

// --margins and --relay.
namespace {

// Absent optionals, for example a margin with no crossing frequency, become null. The other fields
// go through Numero directly.
json Json_Margenes_De(const Margenes& m) {
    const auto opcional = [](const std::optional<double>& v) { return v ? Numero(*v) : json(nullptr); };
    return {{"stable", m.Estable},
            {"unstable_poles", m.Polos_Inestables},
            {"gain_margin", opcional(m.Ganancia)},
            {"phase_margin", opcional(m.Fase)},
            {"delay_margin", opcional(m.Retardo)},
            {"ms", Numero(m.Ms)},
            {"mt", Numero(m.Mt)},
            {"wc", opcional(m.Wc)},
            {"w180", opcional(m.W180)},
            {"w_ms", Numero(m.W_Ms)},
            {"w_mt", Numero(m.W_Mt)}};
}

// Same shape as the rows Json_Prueba builds, so margins can be merged into them.
json Json_Fila(const Fila_Sintonia& f) {
    return {{"rule", f.Regla.Regla},
            {"type", f.Regla.Tipo},
            {"kc", Numero(f.Regla.Ideal.Kc)},
            {"ti", Numero(f.Regla.Ideal.Ti)},
            {"td", Numero(f.Regla.Ideal.Td)},
            {"band", Numero(f.Campos.Banda_Proporcional)},
            {"reset", Numero(f.Campos.Tiempo_Reajuste)},
            {"rate", Numero(f.Campos.Tiempo_Avance)},
            {"direct_action", f.Campos.Accion},
            {"note", f.Campos.Nota}};
}

// Sent as "caveat" with every relay result that is not refused.
constexpr const char* Advertencia_Rele =
    "Ku y Pu salen de la función descriptiva del relé: la oscilación corre donde la fase del proceso es -180° más "
    "asin(h/a), algo por debajo de la frecuencia última por la histéresis, y un proceso no lineal da las cifras de "
    "la amplitud a la que osciló.";

}  // namespace

std::string Json_Margenes(const Pedido_Analisis& p, const Fabrica_Copias& fabrica, int ejercicio) {
    json j{{"tag", p.Tag}, {"exercise", ejercicio}, {"step", p.Tamano}};
    const auto [c, l] = Copia_Con_Lazo(fabrica, p.Tag, j);
    if (!l) return j.dump(2) + "\n";
    // The tuning as it stands, before the step test puts the loop in manual.
    Lazo_Lineal ll;
    ll.Algoritmo = l->Algoritmo;
    // The range is not known until the step test has run; it is filled in further down.
    ll.Banda_Proporcional = l->Banda->Lee();
    ll.Tiempo_Reajuste = l->Reajuste->Lee();
    ll.Tiempo_Avance = l->Avance->Lee();
    ll.Ganancia_Derivada = Ganancia_Derivada_Lazo(c->Nombres(), p.Tag);
    ll.Accion = l->Accion->Lee() != 0;
    const Resultado_Prueba r = Prueba_Escalon(*c, *l, {.Escalon = p.Tamano});
    ll.Rango = r.Datos.Rango;
    j["algorithm"] = Nombre(r.Algoritmo);
    j["range"] = Numero(r.Datos.Rango);
    j["refusal"] = Problema_Json(r.Rechazo);
    j["model"] = Json_Modelo(r.Ajuste.Modelo);
    j["tuning"] = {{"band", Numero(ll.Banda_Proporcional)},
                   {"reset", Numero(ll.Tiempo_Reajuste)},
                   {"rate", Numero(ll.Tiempo_Avance)},
                   {"derivative_gain", Numero(ll.Ganancia_Derivada)},
                   {"direct_action", ll.Accion}};
    // Without a fitted model there is nothing to compute margins on, so the answer ends with the
    // tuning as read.
    if (!r.Ajuste.Modelo) return j.dump(2) + "\n";
    ll.Modelo = *r.Ajuste.Modelo;
    // The margins of the current tuning are merged at the top level of j, next to tag and model.
    j.update(Json_Margenes_De(Calcula_Margenes(ll)));
    // m is indexed in step with r.Tabla, so Margenes_Tabla must return one entry per table row, in
    // the same order.
    const std::vector<Margenes> m =
        Margenes_Tabla(ll.Modelo, ll.Rango, ll.Algoritmo, r.Tabla, ll.Ganancia_Derivada, ll.T);
    json reglas = json::array();
    for (std::size_t i = 0; i < r.Tabla.size(); ++i) {
        json f = Json_Fila(r.Tabla[i]);
        // Each rule object gets the margins its own tuning would give on the same model.
        f.update(Json_Margenes_De(m[i]));
        reglas.push_back(f);
    }
    j["rules"] = reglas;
    return j.dump(2) + "\n";
}

std::string Json_Rele(const Pedido_Analisis& p, const Fabrica_Copias& fabrica, int ejercicio) {
    // For the relay test, p.Tamano is the relay amplitude, not a step size.
    json j{{"tag", p.Tag}, {"exercise", ejercicio}, {"amplitude", p.Tamano}};
    const auto [c, l] = Copia_Con_Lazo(fabrica, p.Tag, j);
    if (!l) return j.dump(2) + "\n";
    const Resultado_Rele r = Prueba_Rele(*c, *l, {.Amplitud = p.Tamano});
    j["algorithm"] = Nombre(r.Algoritmo);
    j["range"] = Numero(r.Rango);
    j["refusal"] = Problema_Json(r.Rechazo);
    j["reference"] = Numero(r.Referencia);
    j["output"] = Numero(r.Salida);
    j["noise"] = Numero(r.Ruido);
    j["hysteresis"] = Numero(r.Histeresis);
    j["seconds"] = Numero(r.Segundos);
    j["switches"] = r.Cambios;
    // A refused relay test stops here: ku, pu, the amplitudes and rules are left out rather than
    // set to null.
    if (r.Rechazo) return j.dump(2) + "\n";
    j["ku"] = Numero(r.Ku);
    j["pu"] = Numero(r.Pu);
    j["oscillation_amplitude"] = Numero(r.Amplitud);
    j["peak_amplitude"] = Numero(r.Amplitud_Pico);
    j["caveat"] = Advertencia_Rele;
    // AMIGO's frequency form also needs the static gain: a step test on
    // another copy gives it when it can.
    std::optional<double> kp;
    json modelo = nullptr;
    // A fresh copy is used rather than c, which the relay test has already driven. A missing copy
    // or loop simply leaves kp empty.
    if (const auto c2 = fabrica()) {
        if (const auto l2 = Lazo::Busca(c2->Nombres(), p.Tag)) {
            const Resultado_Prueba e = Prueba_Escalon(*c2, *l2, {});
            // kp is set only when a model was fitted and the range is positive. Otherwise
            // Tabla_Rele receives an empty optional.
            if (e.Ajuste.Modelo && e.Datos.Rango > 0) {
                kp = Ganancia_Estatica(*e.Ajuste.Modelo, e.Datos.Rango);
                modelo = Json_Modelo(e.Ajuste.Modelo);
            }
        }
    }
    j["step_test_model"] = modelo;
    j["static_gain"] = kp ? Numero(*kp) : json(nullptr);
    json reglas = json::array();
    for (const Fila_Sintonia& f : Tabla_Rele(r, kp)) reglas.push_back(Json_Fila(f));
    j["rules"] = reglas;
    return j.dump(2) + "\n";
}

// Maps each request kind to its command-line switch. Rele, and any value not listed, gives
// "--relay".
const char* Opcion_Analisis(Pedido_Analisis::Tipo t) {
    switch (t) {
        case Pedido_Analisis::Tipo::Informe: return "--report";
        case Pedido_Analisis::Tipo::Prueba_Escalon: return "--step-test";
        case Pedido_Analisis::Tipo::Autosintonia: return "--autotune";
        case Pedido_Analisis::Tipo::Margenes: return "--margins";
        case Pedido_Analisis::Tipo::Rele: break;
    }
    return "--relay";
}

// Prueba_Escalon, Margenes and Rele have their own builders. Informe and Autosintonia both fall
// through to Json_Autosintonia.
std::string Json_Copias(const Pedido_Analisis& p, const Fabrica_Copias& fabrica, int ejercicio) {
    switch (p.Clase) {
        case Pedido_Analisis::Tipo::Prueba_Escalon: return Json_Prueba(p, fabrica, ejercicio);
        case Pedido_Analisis::Tipo::Margenes: return Json_Margenes(p, fabrica, ejercicio);
        case Pedido_Analisis::Tipo::Rele: return Json_Rele(p, fabrica, ejercicio);
        case Pedido_Analisis::Tipo::Informe:
        case Pedido_Analisis::Tipo::Autosintonia: break;
    }
    return Json_Autosintonia(p, fabrica, ejercicio);
}

}  // namespace talvek
