// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/mapa.h"

#include <algorithm>
#include <cmath>

#include "core/controlador.h"

namespace talvek {
namespace {

constexpr Problema Mapa_Pequeno("El mapa necesita entre 2 y 100 valores de banda y de reajuste.",
                                "Mapa de sintonía");
constexpr Problema Limites_Mal("Los límites del mapa deben ser números positivos, el mínimo menor que el máximo.",
                               "Mapa de sintonía");

// Stable on the model with the gain and the dead time scaled.
bool Estable_Con(const Lazo_Lineal& l, const Variacion_Modelo& v) {
    Lazo_Lineal c = l;
    c.Modelo.Ganancia *= v.Ganancia;
    c.Modelo.Tiempo_Muerto *= v.Tiempo_Muerto;
    return Calcula_Margenes(c).Estable;
}

// n values log-spaced from a to b, both included.
std::vector<double> Logaritmica(double a, double b, int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    const double la = std::log10(a), lb = std::log10(b);
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = std::pow(10.0, la + (lb - la) * i / (n - 1));
    return v;
}

// The default span of one field: the values given, a factor 3 beyond them,
// within the faceplate's limits, and at least a factor 10 wide.
std::pair<double, double> Extension(const std::vector<double>& valores, Limites l) {
    double a = l.Maximo, b = l.Minimo;
    for (double v : valores) {
        if (!(v > 0) || !std::isfinite(v)) continue;
        a = std::min(a, v);
        b = std::max(b, v);
    }
    if (a > b) return {l.Minimo, l.Maximo};
    a = std::max(l.Minimo, a / 3);
    b = std::min(l.Maximo, b * 3);
    if (b < 10 * a) {
        const double m = std::sqrt(a * b);
        a = std::max(l.Minimo, m / std::sqrt(10.0));
        b = std::min(l.Maximo, m * std::sqrt(10.0));
    }
    return {a, b};
}

double Fraccion(double v, const std::vector<double>& eje) {
    const double a = std::log10(eje.front()), b = std::log10(eje.back());
    return (std::log10(v) - a) / (b - a) * static_cast<double>(eje.size() - 1);
}

}  // namespace

Marca_Mapa Resultado_Mapa::Situa(std::string nombre, const Sintonia& s) const {
    Marca_Mapa m;
    m.Nombre = std::move(nombre);
    m.Ajuste = s;
    if (Banda.size() < 2 || Reajuste.size() < 2 || !(s.Banda > 0) || !(s.Reajuste > 0)) return m;
    m.X = Fraccion(s.Banda, Banda);
    m.Y = Fraccion(s.Reajuste, Reajuste);
    m.Dentro = m.X >= -0.5 && m.X <= static_cast<double>(Bandas) - 0.5 && m.Y >= -0.5 &&
               m.Y <= static_cast<double>(Reajustes) - 0.5;
    m.Otro_Avance = std::fabs(s.Avance - Avance) > 1e-9 * std::max(1.0, std::fabs(Avance));
    return m;
}

Problema Comprueba_Ajustes_Mapa(const Ajustes_Mapa& a) {
    if (a.Bandas < 2 || a.Bandas > 100 || a.Reajustes < 2 || a.Reajustes > 100) return Mapa_Pequeno;
    const auto mal = [](double x, double y) {
        if (x == 0 && y == 0) return false;
        return !(std::isfinite(x) && std::isfinite(y) && x > 0 && y > x);
    };
    if (mal(a.Banda_Minima, a.Banda_Maxima) || mal(a.Reajuste_Minimo, a.Reajuste_Maximo)) return Limites_Mal;
    return {};
}

Celda_Mapa Calcula_Celda(const Fabrica_Copias& fabrica, std::string_view tag, const Sintonia& s,
                         const Ajustes_Autosintonia& respuesta, const std::optional<Lazo_Lineal>& lineal,
                         bool robustez) {
    Celda_Mapa c;
    c.Ajuste = s;
    Respuesta_Sintonia r = Simula_Sintonia(fabrica, tag, s, respuesta, false);
    Mide_Ms(r, lineal);
    c.Hecha = true;
    c.IAE_Consigna = r.F.IAE;
    c.IAE_Carga = r.Con_Carga ? r.F_Carga.IAE : 0;
    c.IAE = c.IAE_Consigna + c.IAE_Carga;
    if (r.F.Sobreimpulso && std::isfinite(*r.F.Sobreimpulso)) c.Sobreimpulso = r.F.Sobreimpulso;
    c.Ms = r.Ms;
    c.Inestable = r.Inestable;
    if (!std::isfinite(c.IAE)) {
        // A response that ran away from the numbers: unstable, its figures none.
        c.IAE = c.IAE_Consigna = c.IAE_Carga = 0;
        c.Sobreimpulso.reset();
        c.Inestable = true;
    }
    if (robustez && lineal) {
        bool todas = !r.Inestable;
        Lazo_Lineal l = *lineal;
        l.Banda_Proporcional = s.Banda;
        l.Tiempo_Reajuste = s.Reajuste;
        l.Tiempo_Avance = s.Avance;
        for (const Variacion_Modelo& v : Variaciones_Robustez) todas = todas && Estable_Con(l, v);
        c.Robusta = todas;
    }
    return c;
}

Resultado_Mapa Calcula_Mapa(const Fabrica_Copias& fabrica, std::string_view tag, const Ajustes_Mapa& a,
                            const std::atomic<bool>* cancelar, const std::function<void(int, int)>& progreso) {
    Resultado_Mapa r;
    r.Rechazo = Comprueba_Ajustes_Mapa(a);
    if (r.Rechazo) return r;
    Ajustes_Autosintonia pedido = a.Respuesta;
    pedido.Experimento = Experimento_Sintonia::Consigna_Y_Carga;
    pedido.Perturbacion.clear();
    const Lectura_Lazo lectura = Lee_Lazo(fabrica, tag, pedido);
    r.Rechazo = lectura.Rechazo;
    if (r.Rechazo) return r;
    r.Respuesta = lectura.Ajustes;
    r.Modelo = lectura.Prueba.Ajuste.Modelo;
    r.Lineal = lectura.Lineal;
    r.Robustez = a.Robustez && r.Lineal.has_value();
    r.Avance = lectura.Actual.Avance;

    std::vector<double> bandas{lectura.Actual.Banda}, reajustes{lectura.Actual.Reajuste};
    for (const Fila_Sintonia& f : lectura.Prueba.Tabla) {
        bandas.push_back(f.Campos.Banda_Proporcional);
        reajustes.push_back(f.Campos.Tiempo_Reajuste);
    }
    auto [b0, b1] = Extension(bandas, Limites_Banda);
    auto [r0, r1] = Extension(reajustes, Limites_Reajuste);
    if (a.Banda_Minima > 0) b0 = a.Banda_Minima, b1 = a.Banda_Maxima;
    if (a.Reajuste_Minimo > 0) r0 = a.Reajuste_Minimo, r1 = a.Reajuste_Maximo;
    r.Bandas = a.Bandas;
    r.Reajustes = a.Reajustes;
    r.Banda = Logaritmica(b0, b1, a.Bandas);
    r.Reajuste = Logaritmica(r0, r1, a.Reajustes);
    r.Marcas.push_back(r.Situa("Actual", lectura.Actual));
    for (const Fila_Sintonia& f : lectura.Prueba.Tabla) {
        r.Marcas.push_back(r.Situa(f.Regla.Regla + " " + f.Regla.Tipo,
                                   {f.Campos.Banda_Proporcional, f.Campos.Tiempo_Reajuste, f.Campos.Tiempo_Avance}));
    }

    const std::size_t n = static_cast<std::size_t>(a.Bandas) * static_cast<std::size_t>(a.Reajustes);
    r.Celdas.resize(n);
    std::atomic<int> hechas{0};
    Reparte(n, a.Hilos, [&](std::size_t k) {
        if (cancelar && cancelar->load(std::memory_order_relaxed)) return;
        const std::size_t i = k % static_cast<std::size_t>(a.Bandas), j = k / static_cast<std::size_t>(a.Bandas);
        const Sintonia s{r.Banda[i], r.Reajuste[j], r.Avance};
        r.Celdas[k] = Calcula_Celda(fabrica, tag, s, r.Respuesta, r.Lineal, r.Robustez);
        const int h = ++hechas;
        if (progreso) progreso(h, static_cast<int>(n));
    });
    r.Cancelado = hechas.load() < static_cast<int>(n);
    for (std::size_t k = 0; k < n; ++k) {
        if (!r.Celdas[k].Hecha)
            r.Celdas[k].Ajuste = {r.Banda[k % static_cast<std::size_t>(a.Bandas)],
                                  r.Reajuste[k / static_cast<std::size_t>(a.Bandas)], r.Avance};
    }
    return r;
}

}  // namespace talvek
