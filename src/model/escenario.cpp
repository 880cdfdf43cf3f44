// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/escenario.h"

#include <algorithm>
#include <cctype>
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

// The hint for a number typed the way a Spanish box takes it.
std::optional<Mensaje> Pista_Numero(std::string_view t) {
    if (t.find(',') == std::string_view::npos) return std::nullopt;
    return Mensaje{Id_Mensaje::Esc_Pista_Punto};
}

// `m` with the hint `pista` put at its end, if there is one.
Mensaje Con_Pista(Mensaje m, std::optional<Mensaje> pista) {
    if (pista) m.Causa.push_back(std::move(*pista));
    return m;
}

// Edits (insertions, deletions, substitutions, case aside) from a to b.
std::size_t Distancia(std::string_view a, std::string_view b) {
    std::vector<std::size_t> fila(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) fila[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = fila[0];
        fila[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool igual = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                               std::tolower(static_cast<unsigned char>(b[j - 1]));
            const std::size_t sigue = std::min({fila[j] + 1, fila[j - 1] + 1, diagonal + (igual ? 0 : 1)});
            diagonal = fila[j];
            fila[j] = sigue;
        }
    }
    return fila[b.size()];
}

// ": ¿quiso decir 'LIC1001.Consigna'?" for a name a few letters away
// from one of the table's, else a pointer to the list of names.
Mensaje Pista_Nombre(std::string_view nombre, const Tabla_Nombres& tabla) {
    const Entrada_Nombre* mejor = nullptr;
    std::size_t menor = std::numeric_limits<std::size_t>::max();
    if (nombre.size() <= 64) {
        for (const Entrada_Nombre& e : tabla.Todas()) {
            const std::size_t d = Distancia(nombre, e.Nombre);
            if (d < menor) {
                menor = d;
                mejor = &e;
            }
        }
    }
    if (mejor && menor < nombre.size() && menor <= std::max<std::size_t>(1, nombre.size() / 4))
        return {Id_Mensaje::Esc_Pista_Quiso_Decir, {mejor->Nombre}};
    return Mensaje{Id_Mensaje::Esc_Pista_Lista};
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
    auto falla = [&r](Mensaje m) {
        r.Acciones.clear();
        r.Error = Texto(m);
        r.Motivo = std::move(m);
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
        const auto donde = [&](Mensaje m) { return falla(En_Linea(archivo, numero, std::move(m))); };
        const auto ciclo = Quintos(w[0], true);
        if (!ciclo) {
            auto pista = Pista_Numero(w[0]);
            if (!pista) pista = Mensaje{Id_Mensaje::Esc_Pista_Linea};
            return donde(Con_Pista({Id_Mensaje::Esc_Tiempo_No_Numero, {w[0]}}, std::move(pista)));
        }
        if (w.size() < 2) return donde({Id_Mensaje::Esc_Falta_Nombre, {w[0]}});
        const Entrada_Nombre* e = tabla.Busca(w[1]);
        if (!e) return donde({Id_Mensaje::Esc_Nombre_No_Existe, {w[1]}, Pista_Nombre(w[1], tabla)});
        Accion_Escenario a{std::max<std::int64_t>(*ciclo + 1, 1), *Quintos(w[0], false), e, 0};
        if (e->Tipo != Tipo_Nombre::Boton) {
            if (w.size() < 3) return donde({Id_Mensaje::Esc_Falta_Valor, {w[1]}});
            const auto v = Numero(w[2]);
            if (!v) return donde(Con_Pista({Id_Mensaje::Esc_No_Es_Numero, {w[2]}}, Pista_Numero(w[2])));
            if (e->Tipo == Tipo_Nombre::Booleano && *v != 0 && *v != 1) {
                return donde({Id_Mensaje::Esc_Solo_0_O_1, {w[2], w[1]}});
            }
            a.Valor = *v;
        }
        const std::size_t usadas = e->Tipo == Tipo_Nombre::Boton ? std::min<std::size_t>(w.size(), 3) : 3;
        if (w.size() > usadas) return donde({Id_Mensaje::Esc_Sobra, {w[usadas]}});
        r.Acciones.push_back(a);
    }
    if (in.bad()) return falla(En_Archivo(archivo, Mensaje{Id_Mensaje::Esc_No_Se_Lee}));
    std::stable_sort(r.Acciones.begin(), r.Acciones.end(),
                     [](const Accion_Escenario& x, const Accion_Escenario& y) { return x.Ciclo < y.Ciclo; });
    return r;
}

Escenario_Leido Lee_Escenario(const std::string& archivo, const Tabla_Nombres& tabla) {
    std::string texto;
    if (auto e = Lee_Archivo_Seguro(archivo, Limites_Escenario, texto)) return {{}, Texto(*e), *e};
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
    aplicadas_.insert(aplicadas_.end(), pendientes_.begin(), pendientes_.begin() + static_cast<std::ptrdiff_t>(n));
    pendientes_.erase(pendientes_.begin(), pendientes_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

void Programa_Acciones::Reata(const Tabla_Nombres& tabla) {
    for (auto* lista : {&pendientes_, &aplicadas_})
        for (Pendiente& p : *lista) p.Que.Destino = tabla.Busca(p.Que.Destino->Nombre);
}

std::size_t Programa_Acciones::Rearma(std::int64_t ciclo) {
    const auto desde = std::stable_partition(aplicadas_.begin(), aplicadas_.end(),
                                             [ciclo](const Pendiente& p) { return p.Que.Ciclo <= ciclo; });
    const auto n = static_cast<std::size_t>(aplicadas_.end() - desde);
    pendientes_.insert(pendientes_.end(), desde, aplicadas_.end());
    aplicadas_.erase(desde, aplicadas_.end());
    // Ids grow in the order the actions were scheduled, which is their
    // order within a scan.
    std::sort(pendientes_.begin(), pendientes_.end(), [](const Pendiente& x, const Pendiente& y) {
        return x.Que.Ciclo != y.Que.Ciclo ? x.Que.Ciclo < y.Que.Ciclo : x.Id < y.Id;
    });
    return n;
}

}  // namespace talvek
