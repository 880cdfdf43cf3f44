// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/escenario.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "model/archivo.h"
#include "model/numero.h"

namespace talvek {
namespace {

constexpr std::int64_t Tope = std::int64_t{1} << 62;

// Numbers in a scenario are read as a box on a screen reads them, with '.'
// as the decimal separator.
std::optional<double> Numero(std::string_view t) { return Lee_Numero(t, Formato_Numero{}); }

std::int64_t Recorta(double v) {
    if (v >= static_cast<double>(Tope)) return Tope;
    if (v <= -static_cast<double>(Tope)) return -Tope;
    return static_cast<std::int64_t>(v);
}

}  // namespace

std::optional<std::int64_t> Quintos(std::string_view entrada, bool techo) {
    const auto forma = Forma_C(entrada, Formato_Numero{});
    if (!forma) return std::nullopt;
    const auto v = Numero(*forma);
    std::string_view texto = *forma;
    if (texto.find('e') != std::string_view::npos) {
        return Recorta(techo ? std::ceil(5 * *v) : std::floor(5 * *v));
    }
    // Plain decimal: [-]digits[.digits]. 5 x = 5 I + 5 F, and with
    // F = 0.d1 d2 d3 ...: 5 F = d1 / 2 + 0.d2 d3 ... / 2, so floor(5 F) is
    // d1 / 2 (whole division) and 5 F is whole only when d1 is even and no
    // other digit follows.
    const bool negativo = texto.starts_with('-');
    if (negativo) texto.remove_prefix(1);
    const std::size_t punto = texto.find('.');
    const std::string_view entera = texto.substr(0, punto);
    const std::string_view fraccion = punto == std::string_view::npos ? std::string_view{} : texto.substr(punto + 1);
    std::int64_t I = 0;
    for (char c : entera) {
        I = I * 10 + (c - '0');
        if (I >= Tope / 10) return negativo ? -Tope : Tope;
    }
    const int d1 = fraccion.empty() ? 0 : fraccion[0] - '0';
    const bool resto = fraccion.size() > 1 && fraccion.substr(1).find_first_not_of('0') != std::string_view::npos;
    const bool exacto = d1 % 2 == 0 && !resto;
    const std::int64_t abajo = 5 * I + d1 / 2;  // floor(5 |x|)
    if (!negativo) return (techo && !exacto) ? abajo + 1 : abajo;
    // floor(-y) = -ceil(y), ceil(-y) = -floor(y)
    return (!techo && !exacto) ? -(abajo + 1) : -abajo;
}

Escenario_Leido Lee_Escenario(std::istream& in, const std::string& archivo, const Tabla_Nombres& tabla) {
    Escenario_Leido r;
    auto falla = [&r](std::string texto) {
        r.Acciones.clear();
        r.Error = std::move(texto);
        return r;
    };
    std::string linea;
    int numero = 0;
    while (std::getline(in, linea)) {
        ++numero;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        std::istringstream palabras(linea);
        std::vector<std::string> w;
        for (std::string p; palabras >> p;) w.push_back(p);
        if (w.empty() || w[0].starts_with('#')) continue;
        const std::string donde = archivo + ":" + std::to_string(numero) + ": ";
        const auto ciclo = Quintos(w[0], true);
        if (!ciclo) return falla(donde + "time '" + w[0] + "' is not a number");
        if (w.size() < 2) return falla(donde + "missing name after '" + w[0] + "'");
        const Entrada_Nombre* e = tabla.Busca(w[1]);
        if (!e) return falla(donde + "unknown name '" + w[1] + "'");
        Accion_Escenario a{std::max<std::int64_t>(*ciclo + 1, 1), *Quintos(w[0], false), e, 0};
        if (e->Tipo != Tipo_Nombre::Boton) {
            if (w.size() < 3) return falla(donde + "missing value for '" + w[1] + "'");
            const auto v = Numero(w[2]);
            if (!v) return falla(donde + "value '" + w[2] + "' is not a number");
            if (e->Tipo == Tipo_Nombre::Booleano && *v != 0 && *v != 1) {
                return falla(donde + "value '" + w[2] + "' is not 0 or 1");
            }
            a.Valor = *v;
        }
        const std::size_t usadas = e->Tipo == Tipo_Nombre::Boton ? std::min<std::size_t>(w.size(), 3) : 3;
        if (w.size() > usadas) return falla(donde + "unexpected word '" + w[usadas] + "'");
        r.Acciones.push_back(a);
    }
    if (in.bad()) return falla(archivo + ": cannot read the scenario file");
    std::stable_sort(r.Acciones.begin(), r.Acciones.end(),
                     [](const Accion_Escenario& x, const Accion_Escenario& y) { return x.Ciclo < y.Ciclo; });
    return r;
}

Escenario_Leido Lee_Escenario(const std::string& archivo, const Tabla_Nombres& tabla) {
    std::string texto;
    if (auto e = Lee_Archivo_Seguro(archivo, Limites_Escenario, texto)) return {{}, *e};
    std::istringstream f(std::move(texto));
    return Lee_Escenario(f, archivo, tabla);
}

void Aplica(const Accion_Escenario& a) {
    const Entrada_Nombre& e = *a.Destino;
    if (e.Tipo == Tipo_Nombre::Boton && e.Habilitado && !e.Habilitado()) return;
    e.Escribe(a.Valor);
}

void Programa_Acciones::Programa(const std::vector<Accion_Escenario>& acciones, std::int64_t desplazamiento) {
    for (Accion_Escenario a : acciones) {
        a.Ciclo = a.Ciclo > std::numeric_limits<std::int64_t>::max() - desplazamiento ? a.Ciclo
                                                                                        : a.Ciclo + desplazamiento;
        const auto donde = std::upper_bound(pendientes_.begin(), pendientes_.end(), a.Ciclo,
                                            [](std::int64_t c, const Pendiente& p) { return c < p.Que.Ciclo; });
        pendientes_.insert(donde, Pendiente{siguiente_id_++, a});
    }
}

bool Programa_Acciones::Cancela(std::uint64_t id) {
    const auto p = std::find_if(pendientes_.begin(), pendientes_.end(), [id](const Pendiente& x) { return x.Id == id; });
    if (p == pendientes_.end()) return false;
    pendientes_.erase(p);
    return true;
}

std::size_t Programa_Acciones::Aplica_Debidas(std::int64_t ciclo) { return Aplica_Debidas(ciclo, nullptr); }

std::size_t Programa_Acciones::Aplica_Debidas(std::int64_t ciclo, const Observador& aplicada) {
    // In order: a click sees the writes due before it in the same scan.
    std::size_t n = 0;
    while (n < pendientes_.size() && pendientes_[n].Que.Ciclo <= ciclo) {
        const Accion_Escenario& a = pendientes_[n++].Que;
        const bool con_valor = a.Destino->Tipo != Tipo_Nombre::Boton;
        const std::optional<double> antes = con_valor ? std::optional<double>(a.Destino->Lee()) : std::nullopt;
        Aplica(a);
        if (aplicada) aplicada(a, antes, con_valor ? std::optional<double>(a.Destino->Lee()) : std::nullopt);
    }
    pendientes_.erase(pendientes_.begin(), pendientes_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

}  // namespace talvek
