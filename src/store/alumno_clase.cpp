// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/alumno_clase.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "model/numero.h"

namespace talvek {

namespace {

// Non-finite values such as NaN or infinity become 0, so the live row holds only ordinary numbers.
double Finito(double v) { return std::isfinite(v) ? v : 0.0; }

// Trims spaces, tabs, CR and LF at both ends. A text of only those characters gives an empty
// string.
std::string Sin_Espacios(std::string t) {
    const auto a = t.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const auto b = t.find_last_not_of(" \t\r\n");
    return t.substr(a, b - a + 1);
}

}  // namespace

std::string Datos_Vivo(const Sesion& s, const Mandos_Clase& m, const Estado_Enlace& e) {
    nlohmann::json j;
    j["velocidad"] = Finito(m.Factor());
    j["congelado"] = m.Congelado();
    nlohmann::json lazos = nlohmann::json::array();
    const Tabla_Nombres& t = s.Nombres();
    for (const Entrada_Nombre& n : t.Todas()) {
        // A controller is found by a readable NAME.Medida entry. The 7 is the length of ".Medida",
        // so "TAG.Medida" gives "TAG".
        if (!n.Nombre.ends_with(".Medida") || !n.Lee) continue;
        const std::string tag = n.Nombre.substr(0, n.Nombre.size() - 7);
        const Entrada_Nombre* sp = t.Busca(tag + ".Consigna");
        const Entrada_Nombre* op = t.Busca(tag + ".Salida");
        const Entrada_Nombre* am = t.Busca(tag + ".Automatico");
        // Set point and output must exist and be readable, or the controller is left out. A
        // missing or unreadable .Automatico entry counts as manual.
        if (!sp || !op || !sp->Lee || !op->Lee) continue;
        lazos.push_back({{"tag", tag},
                         {"medida", Finito(n.Lee())},
                         {"consigna", Finito(sp->Lee())},
                         {"salida", Finito(op->Lee())},
                         {"automatico", am && am->Lee && am->Lee() != 0}});
    }
    j["lazos"] = std::move(lazos);
    const Alarmas_Isa& a = s.Modelo().Alarmas_Control();
    int activas = 0;
    // Only alarms in UNACK or ACKED count as active; every other state is left out.
    for (std::size_t k = 0; k < a.Alarmas().size(); ++k) {
        const Estado_Isa x = a.Estado(k);
        if (x == Estado_Isa::UNACK || x == Estado_Isa::ACKED) ++activas;
    }
    j["alarmas"] = activas;
    if (const Tarea* tarea = s.Tarea_En_Curso()) {
        j["tarea"] = tarea->Titulo;
        const double limite = tarea->Limite;
        const double hecho = s.Evaluador() ? s.Evaluador()->Segundos() : 0.0;
        // Progress is the evaluator's seconds over the task's limit, kept within 0..1. For
        // example, 45 s of 180 gives 0.25. A limit of 0 or less gives 0.
        j["progreso"] = limite > 0 ? std::clamp(Finito(hecho / limite), 0.0, 1.0) : 0.0;
    } else {
        // The key is null rather than absent. The reader takes anything but a string as no task.
        j["tarea"] = nullptr;
        j["progreso"] = 0;
    }
    j["conectado"] = e.Conectado;
    j["pendientes"] = e.Pendientes;
    return j.dump();
}

Datos_Leidos Lee_Datos_Vivo(const std::string& json) {
    Datos_Leidos d;
    // With exceptions off, malformed text gives a discarded value, not an object, so the defaults
    // come back.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return d;
    // A missing key, or one of another type, gives the default.
    const auto numero = [](const nlohmann::json& o, const char* k, double defecto) {
        const auto p = o.find(k);
        return p != o.end() && p->is_number() ? Finito(p->get<double>()) : defecto;
    };
    const auto logico = [](const nlohmann::json& o, const char* k, bool defecto) {
        const auto p = o.find(k);
        return p != o.end() && p->is_boolean() ? p->get<bool>() : defecto;
    };
    d.Velocidad = numero(j, "velocidad", 1);
    d.Congelado = logico(j, "congelado", false);
    if (const auto l = j.find("lazos"); l != j.end() && l->is_array()) {
        for (const auto& x : *l) {
            if (!x.is_object()) continue;
            Lazo_Vivo v;
            if (const auto t = x.find("tag"); t != x.end() && t->is_string()) v.Tag = t->get<std::string>();
            v.Medida = numero(x, "medida", 0);
            v.Consigna = numero(x, "consigna", 0);
            v.Salida = numero(x, "salida", 0);
            v.Automatico = logico(x, "automatico", false);
            d.Lazos.push_back(std::move(v));
        }
    }
    // The value is clamped before the cast, so no JSON number can overflow the int. For example,
    // -3 becomes 0.
    d.Alarmas = static_cast<int>(std::clamp(numero(j, "alarmas", 0), 0.0, 1e6));
    if (const auto t = j.find("tarea"); t != j.end() && t->is_string()) d.Tarea = t->get<std::string>();
    d.Progreso = std::clamp(numero(j, "progreso", 0), 0.0, 1.0);
    // A row without the key reads as connected.
    d.Conectado = logico(j, "conectado", true);
    d.Pendientes = static_cast<std::int64_t>(std::clamp(numero(j, "pendientes", 0), 0.0, 1e15));
    return d;
}

void Alumno_Clase::Tras_Ciclo() {
    // The orders scheduled earlier that have now run.
    const auto& pendientes = sesion_.Programa().Pendientes();
    // Pairs each order id with its action id. An order whose action is no longer pending has run:
    // it is reported done and dropped. The others stay for a later cycle.
    std::erase_if(en_programa_, [&](const std::pair<std::int64_t, std::uint64_t>& p) {
        const bool queda = std::any_of(pendientes.begin(), pendientes.end(),
                                       [&](const Programa_Acciones::Pendiente& x) { return x.Id == p.second; });
        if (!queda) enlace_.Hecha(p.first, "hecha");
        return !queda;
    });
    // Every fifth cycle, and the time is stamped as 0.2 s per cycle. For example, cycle 25 gives
    // 5.0.
    if (sesion_.Ciclos() % 5 == 0) {
        enlace_.Vivo({sesion_.Numero(), 0.2 * static_cast<double>(sesion_.Ciclos()),
                      Datos_Vivo(sesion_, mandos_, enlace_.Estado())});
    }
    // Orders are taken after the check above, so an action scheduled now is reported done on a
    // later cycle at the earliest.
    Atiende();
}

void Alumno_Clase::Atiende() {
    for (const Orden_Clase& o : enlace_.Ordenes()) Cumple(o);
}

void Alumno_Clase::Cumple(const Orden_Clase& o) {
    const std::string linea = Sin_Espacios(o.Linea);
    // The first word runs to the first space, and the rest is trimmed. "congelar ahora" has a
    // non-empty rest, so it falls to the scenario branch.
    const auto espacio = linea.find(' ');
    const std::string palabra = linea.substr(0, espacio);
    const std::string resto = espacio == std::string::npos ? std::string() : Sin_Espacios(linea.substr(espacio));
    if (palabra == "congelar" && resto.empty()) {
        mandos_.Congela(true);
    } else if (palabra == "continuar" && resto.empty()) {
        mandos_.Congela(false);
    } else if (palabra == "velocidad") {
        const auto v = Lee_Numero(resto, Formato_Numero{});
        // Accepts only 0 < v <= 1000. A NaN fails the comparison too and is rejected.
        if (!v || !(*v > 0 && *v <= 1000)) {
            enlace_.Hecha(o.Id, "rechazada: velocidad no válida (más de 0 y hasta 1000)");
            return;
        }
        mandos_.Velocidad(*v);
    } else if (palabra == "mensaje") {
        mandos_.Mensaje(resto);
    } else {
        // A scenario line, due at the next scan.
        std::istringstream in("0 " + linea);
        Escenario_Leido e = Lee_Escenario(in, "orden", sesion_.Nombres());
        if (!e.Error.empty() || e.Acciones.size() != 1) {
            enlace_.Hecha(o.Id, "rechazada: " + (e.Error.empty() ? std::string("una orden es una línea") : e.Error));
            return;
        }
        e.Acciones[0].Origen = Origen_Accion::Instructor;
        sesion_.Programa().Programa(e.Acciones, sesion_.Ciclos());
        std::uint64_t id = 0;
        // The new action is taken to be the pending one with the largest Id. With nothing pending,
        // 0 is recorded, which the next Tras_Ciclo finds missing and reports done.
        for (const auto& p : sesion_.Programa().Pendientes()) id = std::max(id, p.Id);
        en_programa_.emplace_back(o.Id, id);
        // No report here; Tras_Ciclo reports the order once its action has left the schedule.
        return;
    }
    // Only the control orders reach this, so they are reported done at once.
    enlace_.Hecha(o.Id, "hecha");
}

}  // namespace talvek
