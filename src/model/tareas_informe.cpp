// SPDX-License-Identifier: GPL-3.0-or-later
// A task's result as JSON, and the report read back from it.
#include "model/tareas.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace talvek {

Informe_Tarea Lee_Informe(std::string_view json) {
    Informe_Tarea r;
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return r;
    try {
        if (auto c = j.find("criterios"); c != j.end() && c->is_array()) {
            for (const auto& x : *c) {
                Informe_Tarea::Linea l;
                l.Criterio = x.value("criterio", std::string());
                l.Detalle = x.value("detalle", std::string());
                l.Cumplido = x.value("cumplido", false);
                r.Criterios.push_back(std::move(l));
            }
        }
        if (auto t = j.find("traza"); t != j.end() && t->is_object()) {
            r.Traza.Nombre = t->value("nombre", std::string());
            const auto serie = [&t](const char* clave, std::vector<double>& a) {
                if (auto v = t->find(clave); v != t->end() && v->is_array()) {
                    for (const auto& x : *v) {
                        if (x.is_number() && std::isfinite(x.get<double>())) a.push_back(x.get<double>());
                    }
                }
            };
            serie("valores", r.Traza.Valores);
            serie("consigna", r.Traza.Consigna);
            serie("salida", r.Traza.Salida);
        }
    } catch (const nlohmann::json::exception&) {
        return {};
    }
    return r;
}

std::string Json_Resultado(const Tarea& t, const Resultado_Tarea& r, const Traza_Tarea* traza) {
    nlohmann::ordered_json j;
    j["tarea"] = t.Titulo;
    j["archivo"] = t.Archivo;
    j["ejercicio"] = t.Ejercicio;
    j["segundos"] = r.Segundos;
    j["limite"] = t.Limite;
    j["puntuacion"] = r.Puntuacion;
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < r.Criterios.size() && i < t.Criterios.size(); ++i) {
        const auto& c = t.Criterios[i];
        const auto& x = r.Criterios[i];
        nlohmann::ordered_json o;
        o["criterio"] = c.Texto;
        o["linea"] = c.Linea;
        o["peso"] = c.Peso;
        o["cumplido"] = x.Estado == Estado_Criterio::Cumplido;
        if (x.Valor && std::isfinite(*x.Valor)) {
            o["valor"] = *x.Valor;
        } else {
            o["valor"] = nullptr;
        }
        o["detalle"] = x.Detalle;
        lista.push_back(std::move(o));
    }
    j["criterios"] = std::move(lista);
    if (traza) {
        nlohmann::ordered_json v = nlohmann::ordered_json::array();
        for (double x : traza->Valores) v.push_back(std::isfinite(x) ? x : 0.0);
        j["traza"] = {{"nombre", traza->Nombre}, {"valores", std::move(v)}};
        const auto serie = [](const std::vector<double>& a) {
            nlohmann::ordered_json w = nlohmann::ordered_json::array();
            for (double x : a) w.push_back(std::isfinite(x) ? x : 0.0);
            return w;
        };
        if (!traza->Consigna.empty()) j["traza"]["consigna"] = serie(traza->Consigna);
        if (!traza->Salida.empty()) j["traza"]["salida"] = serie(traza->Salida);
    }
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace talvek
