// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/visor_acciones.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace talvek {

// Pages hold at least one row, so a request of filas_ + 1 is never below 2 and the resizes below
// never go negative.
Visor_Acciones::Visor_Acciones(Lector_Acciones& lector, int filas_pagina)
    : lector_(lector), filas_(std::max(1, filas_pagina)) {}

void Visor_Acciones::Filtra(const Filtro_Acciones& f) {
    filtro_ = f;
    Primera();
}

void Visor_Acciones::Primera() {
    // One row more than a page is asked for. If that row arrives, older rows exist, and it is cut
    // off.
    pagina_ = lector_.Anteriores(filtro_, std::nullopt, filas_ + 1);
    antiguas_ = static_cast<int>(pagina_.size()) > filas_;
    if (antiguas_) pagina_.resize(static_cast<std::size_t>(filas_));
    // The newest page has nothing newer.
    recientes_ = false;
}

void Visor_Acciones::Mas_Antiguas() {
    if (pagina_.empty() || !antiguas_) return;
    // The oldest row shown anchors the request by its key.
    auto filas = lector_.Anteriores(filtro_, pagina_.back().Clave, filas_ + 1);
    if (filas.empty()) {
        // Nothing older after all: the page stays and only the flag drops.
        antiguas_ = false;
        return;
    }
    antiguas_ = static_cast<int>(filas.size()) > filas_;
    if (antiguas_) filas.resize(static_cast<std::size_t>(filas_));
    pagina_ = std::move(filas);
    // Moving older always leaves the page just shown as newer rows.
    recientes_ = true;
}

void Visor_Acciones::Mas_Recientes() {
    if (pagina_.empty() || !recientes_) return;
    auto filas = lector_.Posteriores(filtro_, pagina_.front().Clave, filas_ + 1);
    // Fewer than a page newer: the newest page, full.
    if (static_cast<int>(filas.size()) <= filas_) {
        // With 50 rows a page and only 30 newer rows, the newest 50 are shown rather than a short
        // page.
        Primera();
        return;
    }
    // Newest first: the page is the rows nearest to the one shown.
    filas.erase(filas.begin());
    // The removed front row was the extra one, and it proves that more newer rows exist. The page
    // just left keeps older rows available.
    pagina_ = std::move(filas);
    recientes_ = true;
    antiguas_ = true;
}

namespace {
std::string Fecha_Lista(const Fecha_Hora& f) {
    char b[40];
    // Clamping caps each field at its printed width, so the longest text, 19 characters, fits b.
    std::snprintf(b, sizeof b, "%02d/%02d/%04d %02d:%02d:%02d", std::clamp(f.Dia, 0, 99), std::clamp(f.Mes, 0, 99),
                  std::clamp(f.Anio, 0, 9999), std::clamp(f.Hora, 0, 99), std::clamp(f.Minuto, 0, 99),
                  std::clamp(f.Segundo, 0, 99));
    return b;
}
}  // namespace

std::array<std::string, 9> Textos_Accion(const Fila_Accion& f, const Formato_Numero& formato) {
    const Accion& a = f.Datos;
    // In Columnas_Acciones order; exercise 0 and missing before or after values give empty texts.
    return {Fecha_Lista(f.Fecha),
            Texto_Fijo(a.Tiempo_Simulado, 1, formato),
            a.Ejercicio ? std::to_string(a.Ejercicio) : std::string(),
            a.Ventana,
            a.Nombre,
            a.Antes ? Texto_General(*a.Antes, formato) : std::string(),
            a.Despues ? Texto_General(*a.Despues, formato) : std::string(),
            a.Boton,
            std::string(Texto_Origen(a.Origen))};
}

std::string Describe_Accion(const Fila_Accion& f, const Formato_Numero& formato) {
    const auto t = Textos_Accion(f, formato);
    std::string d = t[0] + "  (t = " + t[1] + " s";
    if (!t[2].empty()) d += ", ejercicio " + t[2];
    d += ")  " + t[3] + ": " + t[4];
    if (!t[7].empty()) d += "  [" + t[7] + "]";
    // Shown when either value exists, with "-" for the missing side, e.g. "- -> 3.5".
    if (f.Datos.Antes || f.Datos.Despues)
        d += "  " + (t[5].empty() ? std::string("-") : t[5]) + " -> " + (t[6].empty() ? std::string("-") : t[6]);
    d += "  (" + t[8] + ")";
    return d;
}

bool Antes_Que(const Fecha_Hora& a, const Fecha_Hora& b) {
    // std::tie compares field by field, from year down to second.
    return std::tie(a.Anio, a.Mes, a.Dia, a.Hora, a.Minuto, a.Segundo) <
           std::tie(b.Anio, b.Mes, b.Dia, b.Hora, b.Minuto, b.Segundo);
}

std::vector<Marca_Accion> Marcas_Acciones(const Visor_Historia& visor, const std::vector<Fila_Accion>& acciones) {
    std::vector<Marca_Accion> marcas;
    const auto& nueva = visor.Fecha_Mas_Nueva();
    if (!nueva) return marcas;
    // The page's positions, newest first: 0, then every row drawn.
    std::vector<std::pair<int, Fecha_Hora>> filas{{0, *nueva}};
    // Positions the page did not draw are skipped, so filas stays newest first even with gaps.
    for (int n = 1; n <= Geometria_Visor::Largo_Pagina; ++n)
        if (const auto& l = visor.Lectura(n)) filas.emplace_back(n, l->Fecha);
    // The oldest row drawn, or the newest row itself when no other row was drawn.
    const Fecha_Hora vieja = filas.back().second;
    for (std::size_t i = 0; i < acciones.size(); ++i) {
        const Fecha_Hora& t = acciones[i].Fecha;
        if (Antes_Que(*nueva, t) || Antes_Que(t, vieja)) continue;
        // The first position (newest first) whose row is not later than t.
        const auto p = std::find_if(filas.begin(), filas.end(),
                                    [&t](const auto& f) { return !Antes_Que(t, f.second); });
        if (p == filas.end()) continue;
        marcas.push_back({Geometria_Visor::Derecha - Geometria_Visor::Paso_X * p->first, i});
    }
    return marcas;
}

std::optional<std::size_t> Marca_En(const std::vector<Marca_Accion>& marcas, int x, int tolerancia) {
    std::optional<std::size_t> mejor;
    // Starting one past the tolerance lets a mark exactly tolerancia away count. The strict <
    // keeps the first of equally near marks.
    int distancia = tolerancia + 1;
    for (const Marca_Accion& m : marcas) {
        const int d = std::abs(m.X - x);
        if (d < distancia) {
            distancia = d;
            mejor = m.Indice;
        }
    }
    return mejor;
}

bool Es_Falla(const Accion& a) {
    return a.Nombre.starts_with("Falla.") ||
           (a.Origen == Origen_Accion::Instructor && (a.Nombre == "Falla armada" || a.Nombre == "Falla desarmada"));
}

}  // namespace talvek
