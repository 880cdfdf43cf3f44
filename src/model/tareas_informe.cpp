// SPDX-License-Identifier: GPL-3.0-or-later
// A task's result as JSON, and the report read back from it.
#include "model/tareas.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace talvek {

namespace {

// Writes the code, the arguments and only the first cause, nested the same way; any further causes
// are not written. Mensaje_De reads this same shape back.
nlohmann::ordered_json Json_Mensaje(const Mensaje& m) {
    nlohmann::ordered_json j;
    j["codigo"] = Codigo(m.Id);
    j["argumentos"] = m.Argumentos;
    if (!m.Causa.empty()) j["causa"] = Json_Mensaje(m.Causa.front());
    return j;
}

// A stored message back; nullopt for an unknown code or a broken one. The
// depth keeps a crafted row from nesting without end.
std::optional<Mensaje> Mensaje_De(const nlohmann::json& j, int hondo = 0) {
    // Any fault refuses the whole message: an unknown code, a non-string argument, or a cause that
    // does not parse. An "argumentos" that is missing or is not an array is just ignored.
    if (!j.is_object() || hondo > 8) return std::nullopt;
    const auto c = j.find("codigo");
    if (c == j.end() || !c->is_string()) return std::nullopt;
    const auto id = Busca_Codigo(c->get<std::string>());
    if (!id) return std::nullopt;
    Mensaje m{*id};
    if (const auto a = j.find("argumentos"); a != j.end() && a->is_array()) {
        for (const auto& x : *a) {
            if (!x.is_string()) return std::nullopt;
            m.Argumentos.push_back(x.get<std::string>());
        }
    }
    if (const auto causa = j.find("causa"); causa != j.end()) {
        auto dentro = Mensaje_De(*causa, hondo + 1);
        if (!dentro) return std::nullopt;
        m.Causa.push_back(std::move(*dentro));
    }
    return m;
}

// A row's "detalle": the text of rows stored as text, a stored message
// rendered, nothing for anything else.
std::string Detalle_De(const nlohmann::json& x) {
    const auto d = x.find("detalle");
    if (d == x.end()) return {};
    if (d->is_string()) return d->get<std::string>();
    // A stored message that does not parse yields empty text, not the raw JSON.
    if (auto m = Mensaje_De(*d)) return Texto(*m);
    return {};
}

}  // namespace

// Parsing does not throw, so text that is not JSON, or not an object, gives an empty report.
// Missing parts keep their defaults. A row that is not an object, or a key of the wrong type read
// through value(), throws, and then the whole report is dropped, not just that row.
Informe_Tarea Lee_Informe(std::string_view json) {
    Informe_Tarea r;
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return r;
    try {
        if (auto c = j.find("criterios"); c != j.end() && c->is_array()) {
            for (const auto& x : *c) {
                Informe_Tarea::Linea l;
                l.Criterio = x.value("criterio", std::string());
                l.Detalle = Detalle_De(x);
                l.Cumplido = x.value("cumplido", false);
                r.Criterios.push_back(std::move(l));
            }
        }
        if (auto t = j.find("traza"); t != j.end() && t->is_object()) {
            r.Traza.Nombre = t->value("nombre", std::string());
            const auto serie = [&t](const char* clave, std::vector<double>& a) {
                if (auto v = t->find(clave); v != t->end() && v->is_array()) {
                    for (const auto& x : *v) {
                        // Entries that are not numbers or are not finite are dropped, so a series
                        // can come back shorter than it was stored and lose its index match with
                        // the other series.
                        if (x.is_number() && std::isfinite(x.get<double>())) a.push_back(x.get<double>());
                    }
                }
            };
            serie("valores", r.Traza.Valores);
            serie("consigna", r.Traza.Consigna);
            serie("salida", r.Traza.Salida);
        }
        if (auto a = j.find("carga_alarmas"); a != j.end() && a->is_object()) {
            Carga_Alarmas c;
            const auto entero = [&a](const char* clave) {
                const auto v = a->find(clave);
                // Negative integers become 0, and so does any number that is not an integer, such
                // as 3.5.
                return v != a->end() && v->is_number_integer() ? std::max<std::int64_t>(0, v->get<std::int64_t>()) : 0;
            };
            c.Anunciadas = entero("anunciadas");
            c.Por_10_Min_Pico = entero("por_10_min_pico");
            c.Avalanchas = entero("avalanchas");
            c.Repetitivas = entero("repetitivas");
            c.Permanentes = entero("permanentes");
            // The mean takes any finite number, with negative values raised to 0.
            if (auto m = a->find("por_10_min_media"); m != a->end() && m->is_number() && std::isfinite(m->get<double>()))
                c.Por_10_Min_Media = std::max(0.0, m->get<double>());
            r.Carga = c;
        }
    } catch (const nlohmann::json::exception&) {
        return {};
    }
    return r;
}

// Rows pair t.Criterios[i] with r.Criterios[i] up to the shorter of the two lists, and
// ordered_json keeps keys in insertion order. The keys match those Lee_Informe reads.
std::string Json_Resultado(const Tarea& t, const Resultado_Tarea& r, const Traza_Tarea* traza,
                           Forma_Resultado forma) {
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
        // A missing or non-finite value is written as null; in the trace series and the mean such
        // a value becomes 0.
        if (x.Valor && std::isfinite(*x.Valor)) {
            o["valor"] = *x.Valor;
        } else {
            o["valor"] = nullptr;
        }
        // The Codigos form stores the message structure so Lee_Informe can render it again; the
        // other form stores the text already rendered. Only the Codigos form carries the alarm
        // load.
        if (forma == Forma_Resultado::Codigos) {
            o["detalle"] = Json_Mensaje(x.Motivo);
        } else {
            o["detalle"] = x.Detalle;
        }
        lista.push_back(std::move(o));
    }
    j["criterios"] = std::move(lista);
    if (forma == Forma_Resultado::Codigos && r.Carga) {
        const Carga_Alarmas& c = *r.Carga;
        j["carga_alarmas"] = {{"anunciadas", c.Anunciadas},
                              {"por_10_min_media", std::isfinite(c.Por_10_Min_Media) ? c.Por_10_Min_Media : 0.0},
                              {"por_10_min_pico", c.Por_10_Min_Pico},
                              {"avalanchas", c.Avalanchas},
                              {"repetitivas", c.Repetitivas},
                              {"permanentes", c.Permanentes}};
    }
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
    // Two-space indent, non-ASCII left unescaped, and invalid UTF-8 replaced instead of making
    // dump throw; a newline ends the text.
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace talvek
