// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/armado_fallas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/tareas_comun.h"

namespace talvek {
namespace {

// Every fault's name in the name table begins with this prefix; Nombre_Falla adds it and
// Elementos_Falla strips it.
constexpr std::string_view Prefijo = "Falla.";
// Times beyond this (about 58 000 years) are no moment of a run.
constexpr double Tope_Tiempo = 1e12;

bool Es_Falla(const Entrada_Nombre& e) {
    // Buttons are excluded even when their names carry the prefix.
    return e.Nombre.starts_with(Prefijo) && e.Tipo != Tipo_Nombre::Boton;
}

// The scan a time T acts at: ceil(5 T) + 1, at least 1.
std::int64_t Ciclo_De(double t) {
    // For example, t = 2 gives ceil(10) + 1 = 11, t = 2.1 gives 12, and t = 0 gives 1. The 1e-9
    // keeps 5t landing a hair above a whole number from moving to the next scan.
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(5 * t - 1e-9)) + 1);
}

}  // namespace

// Advances `estado` in place, so the same seed always gives the same sequence and the same random
// moment.
std::uint64_t Siguiente_Splitmix(std::uint64_t& estado) {
    std::uint64_t z = (estado += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// "P101" and "Bloqueo" give "Falla.P101.Bloqueo".
std::string Nombre_Falla(std::string_view tag, std::string_view clase) {
    std::string n(Prefijo);
    n += tag;
    n += '.';
    n += clase;
    return n;
}

std::variant<Accion_Escenario, Mensaje> Arma_Falla(const Pedido_Falla& p, const Tabla_Nombres& tabla,
                                                   std::int64_t ciclos) {
    const Entrada_Nombre* e = tabla.Busca(p.Nombre);
    if (!e || !Es_Falla(*e)) return Mensaje{Id_Mensaje::Falla_No_Es_Falla, {p.Nombre}};
    const bool booleana = e->Tipo == Tipo_Nombre::Booleano;
    // Values that are not finite, or beyond Tope_Nombre, are refused; a boolean fault takes only 0
    // or 1.
    if (!std::isfinite(p.Valor) || std::fabs(p.Valor) > Tope_Nombre || (booleana && p.Valor != 0 && p.Valor != 1)) {
        return Mensaje{Id_Mensaje::Falla_Valor_No_Valido, {Texto_Numero(p.Valor), p.Nombre}};
    }
    // `ciclos` is the number of scans gone by. The next scan is the earliest an action can take,
    // and `ahora` is that count in seconds for the messages.
    const std::int64_t siguiente = ciclos + 1;
    const double ahora = static_cast<double>(ciclos) / 5;
    const auto tiempo_valido = [](double t) { return std::isfinite(t) && t >= 0 && t <= Tope_Tiempo; };
    std::int64_t ciclo = siguiente;
    switch (p.Cuando) {
        case Momento_Falla::Ahora: break;
        case Momento_Falla::En_Tiempo:
            if (!tiempo_valido(p.Desde_s) || Ciclo_De(p.Desde_s) < siguiente) {
                return Mensaje{Id_Mensaje::Falla_Momento_Pasado, {Texto_Numero(p.Desde_s), Texto_Numero(ahora)}};
            }
            ciclo = Ciclo_De(p.Desde_s);
            break;
        case Momento_Falla::Al_Azar: {
            if (!tiempo_valido(p.Desde_s) || !tiempo_valido(p.Hasta_s) || p.Hasta_s <= p.Desde_s) {
                return Mensaje{Id_Mensaje::Falla_Ventana_Al_Reves, {Texto_Numero(p.Desde_s), Texto_Numero(p.Hasta_s)}};
            }
            // With Desde 10 s, Hasta 12 s and no scans yet, the draw is uniform over scans 51 to
            // 61 (n = 11), both ends included.
            const std::int64_t primero = std::max(Ciclo_De(p.Desde_s), siguiente);
            const std::int64_t ultimo = static_cast<std::int64_t>(std::floor(5 * p.Hasta_s + 1e-9)) + 1;
            if (ultimo < primero) {
                return Mensaje{Id_Mensaje::Falla_Momento_Pasado, {Texto_Numero(p.Hasta_s), Texto_Numero(ahora)}};
            }
            std::uint64_t estado = p.Semilla;
            const auto n = static_cast<std::uint64_t>(ultimo - primero) + 1;
            ciclo = primero + static_cast<std::int64_t>(Siguiente_Splitmix(estado) % n);
            break;
        }
    }
    Accion_Escenario a;
    a.Ciclo = ciclo;
    // One less than the scan: the acting time in fifths of a second, the inverse of Ciclo_De.
    a.Quintos_Tiempo = ciclo - 1;
    a.Destino = e;
    a.Valor = p.Valor;
    a.Origen = Origen_Accion::Instructor;
    return a;
}

std::vector<Elemento_Falla> Elementos_Falla(const Tabla_Nombres& tabla) {
    std::vector<Elemento_Falla> r;
    for (const Entrada_Nombre& e : tabla.Todas()) {
        if (!Es_Falla(e)) continue;
        const std::string_view resto = std::string_view(e.Nombre).substr(Prefijo.size());
        // The class is what follows the last dot, so a tag may itself contain dots.
        const auto punto = resto.rfind('.');
        if (punto == std::string_view::npos) continue;
        const std::string_view tag = resto.substr(0, punto);
        // Only neighbouring entries with the same tag are grouped; a tag that reappears later in
        // the table starts a new element.
        if (r.empty() || r.back().Tag != tag) r.push_back({std::string(tag), {}});
        r.back().Clases.emplace_back(resto.substr(punto + 1));
    }
    return r;
}

bool Falla_Booleana(const Tabla_Nombres& tabla, std::string_view nombre) {
    const Entrada_Nombre* e = tabla.Busca(nombre);
    return e && e->Tipo == Tipo_Nombre::Booleano;
}

std::vector<Falla_En_Curso> Fallas_En_Curso(const Tabla_Nombres& tabla, const Programa_Acciones& programa) {
    std::vector<Falla_En_Curso> r;
    for (const Entrada_Nombre& e : tabla.Todas()) {
        if (!Es_Falla(e)) continue;
        // Faults already acting are those with a non-zero value; they are not armed and carry id 0
        // and time 0.
        if (const double v = e.Lee(); v != 0) r.push_back({e.Nombre, v, false, 0, 0});
    }
    for (const Programa_Acciones::Pendiente& p : programa.Pendientes()) {
        if (!p.Que.Destino || !Es_Falla(*p.Que.Destino)) continue;
        // A pending fault shows the time it will act, derived from its scan: scan 51 gives 10 s.
        r.push_back({p.Que.Destino->Nombre, p.Que.Valor, true, p.Id, static_cast<double>(p.Que.Ciclo - 1) / 5});
    }
    return r;
}

bool Quita_Falla(const Falla_En_Curso& f, const Tabla_Nombres& tabla, Programa_Acciones& programa,
                 std::int64_t ciclos) {
    // An armed fault is only cancelled. One already acting is set back to 0 by an instructor
    // action at the next scan.
    if (f.Armada) return programa.Cancela(f.Id);
    const Entrada_Nombre* e = tabla.Busca(f.Nombre);
    if (!e || !Es_Falla(*e)) return false;
    Accion_Escenario a;
    a.Ciclo = ciclos + 1;
    a.Quintos_Tiempo = ciclos;
    a.Destino = e;
    a.Valor = 0;
    a.Origen = Origen_Accion::Instructor;
    programa.Programa({a}, 0);
    return true;
}

}  // namespace talvek
