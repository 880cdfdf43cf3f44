// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/fallas_alarmas.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "logic/acceso_sink.h"
#include "model/entrada_numerica.h"
#include "model/sesion.h"

namespace talvek {
namespace {

std::string Recorta(std::string_view t) {
    const auto a = t.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    const auto b = t.find_last_not_of(" \t");
    return std::string(t.substr(a, b - a + 1));
}

}  // namespace

std::string Texto_Semilla(std::uint64_t s) { return std::to_string(s); }

std::optional<std::uint64_t> Lee_Semilla(std::string_view t) {
    const std::string r = Recorta(t);
    if (r.empty() || r.size() > 20) return std::nullopt;
    std::uint64_t v = 0;
    const auto [p, e] = std::from_chars(r.data(), r.data() + r.size(), v);
    if (e != std::errc() || p != r.data() + r.size()) return std::nullopt;
    return v;
}

std::variant<Pedido_Falla, Mensaje> Lee_Cajas_Falla(const Cajas_Falla& c, const Tabla_Nombres& tabla) {
    Pedido_Falla p;
    p.Nombre = c.Nombre;
    p.Cuando = c.Cuando;
    const Entrada_Nombre* e = tabla.Busca(c.Nombre);
    if (!e || !c.Nombre.starts_with("Falla.")) return Mensaje{Id_Mensaje::Falla_No_Es_Falla, {c.Nombre}};
    const auto numero = [](const std::string& t) -> std::variant<double, Mensaje> {
        const auto v = Lee_Numero(t);
        if (!v) return Mensaje{Id_Sin_Numero(Id_Mensaje::Valor_No_Numerico, t, '.')};
        return *v;
    };
    if (e->Tipo == Tipo_Nombre::Booleano) {
        p.Valor = 1;
    } else {
        auto v = numero(c.Valor);
        if (auto* m = std::get_if<Mensaje>(&v)) return *m;
        p.Valor = std::get<double>(v);
    }
    if (c.Cuando != Momento_Falla::Ahora) {
        auto d = numero(c.Desde);
        if (auto* m = std::get_if<Mensaje>(&d)) return *m;
        p.Desde_s = std::get<double>(d);
    }
    if (c.Cuando == Momento_Falla::Al_Azar) {
        auto h = numero(c.Hasta);
        if (auto* m = std::get_if<Mensaje>(&h)) return *m;
        p.Hasta_s = std::get<double>(h);
        const auto s = Lee_Semilla(c.Semilla);
        if (!s) return Mensaje{Id_Mensaje::Falla_Semilla_No_Valida, {Recorta(c.Semilla)}};
        p.Semilla = *s;
    }
    return p;
}

std::variant<Accion_Escenario, Mensaje> Programa_Falla(const Cajas_Falla& c, Sesion& s) {
    auto p = Lee_Cajas_Falla(c, s.Nombres());
    if (auto* m = std::get_if<Mensaje>(&p)) return *m;
    auto a = Arma_Falla(std::get<Pedido_Falla>(p), s.Nombres(), s.Ciclos());
    if (const auto* accion = std::get_if<Accion_Escenario>(&a)) s.Programa().Programa({*accion}, 0);
    return a;
}

Color_Alarma Color_De(Estado_Isa e, int prioridad) {
    if (!Esta_Activa(e)) return Color_Alarma::Ninguno;
    if (prioridad <= 1) return Color_Alarma::Alta;
    return prioridad == 2 ? Color_Alarma::Media : Color_Alarma::Baja;
}

bool Parpadea(Estado_Isa e) { return e == Estado_Isa::UNACK || e == Estado_Isa::RTNUN; }

std::vector<Fila_Resumen> Filas_Resumen(const Alarmas_Isa& a, bool todas) {
    std::vector<Fila_Resumen> r;
    const auto& defs = a.Definiciones();
    const auto& est = a.Alarmas();
    for (std::size_t k = 0; k < est.size(); ++k) {
        const Estado_Isa e = a.Estado(k);
        if (e == Estado_Isa::NORM && !todas) continue;
        Fila_Resumen f;
        f.Indice = k;
        f.Alarma = defs[k].Nombre;
        f.Estado = e;
        f.Prioridad = defs[k].Prioridad;
        f.Entrada = est[k].Entrada;
        f.Salida = est[k].Salida;
        f.Reconocida_Por = est[k].Reconocida_Por;
        f.Motivo = est[k].Motivo;
        f.Color = Color_De(e, f.Prioridad);
        f.Parpadea = Parpadea(e);
        r.push_back(std::move(f));
    }
    // Newest first; those in NORM after every other.
    std::stable_sort(r.begin(), r.end(), [](const Fila_Resumen& x, const Fila_Resumen& y) {
        const bool nx = x.Estado == Estado_Isa::NORM, ny = y.Estado == Estado_Isa::NORM;
        if (nx != ny) return ny;
        return !nx && x.Entrada > y.Entrada;
    });
    return r;
}

std::string Texto_Tiempo_Sim(double s) {
    if (!(s >= 0) || !std::isfinite(s)) return {};
    const auto t = static_cast<std::int64_t>(std::min(s, 9e15));
    const auto dos = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return dos(t / 3600) + ":" + dos(t / 60 % 60) + ":" + dos(t % 60);
}

std::variant<double, Mensaje> Lee_Archivo(std::string_view minutos, std::string_view motivo) {
    const std::string m = Recorta(minutos);
    const auto v = Lee_Numero(m);
    if (!v || !(*v > 0) || *v > 1440) return Mensaje{Id_Mensaje::Archivo_Tiempo_No_Valido, {m}};
    if (Recorta(motivo).empty()) return Mensaje{Id_Mensaje::Archivo_Sin_Motivo};
    return *v * 60;
}

bool Pide_Instructor(Estado_Programa& estado, Acceso_Sink& acceso) {
    if (!estado.Acceso_Concedido) acceso.Pide_Acceso(estado);
    return estado.Acceso_Concedido;
}

}  // namespace talvek
