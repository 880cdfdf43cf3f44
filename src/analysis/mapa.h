// SPDX-License-Identifier: GPL-3.0-or-later
// The tuning map ("Mapa de sintonía"): a grid of band x reset time, each
// cell one run on a copy of the live plant, so the whole neighbourhood of a
// tuning is seen on the exact, nonlinear model rather than on a linear one.
//
// The grid is log-spaced in both fields, Bandas columns (the band) by
// Reajustes rows (the reset time), the rate held at the present one (a
// slice of the three-field space at the present rate). Each cell runs what
// the tuning search runs for a candidate (Simula_Sintonia): the set-point
// step and, Duracion later, the loop's usual load step (or the set point
// alone when the loop has none). Every copy starts from the same situation,
// its generator state included, so every cell sees the same noise. Per cell:
//   IAE = IAE of the set-point response + IAE of the load response
//   overshoot of the set-point step (percent)
//   Ms on the step test's fitted model under the loop's own algorithm
//   (analysis/frecuencia.h); a cell whose loop is unstable on that model,
//   or whose response left the finite numbers, is marked unstable.
// The robustness check scales the fitted model, not the exact plant (an
// exercise's gain and dead time are not single parameters of its
// equations): gain x 0.8 and x 1.2, each with the dead time x 1 and x 1.5;
// a cell is robust when the loop is stable on the model and on all four.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/prueba.h"

namespace talvek {

// The Ms below which a tuning counts as robust enough: the region the map
// outlines.
inline constexpr double Ms_Region_Mapa = 1.6;

struct Ajustes_Mapa {
    int Bandas = 20, Reajustes = 20;  // columns and rows, 2..100 each
    // The grid's limits, band in percent and reset time in minutes per
    // repeat. 0: around the present tuning and the rules' tunings, a factor
    // 3 beyond them both ways, within the faceplate's limits.
    double Banda_Minima = 0, Banda_Maxima = 0, Reajuste_Minimo = 0, Reajuste_Maximo = 0;
    // What each cell runs: the set-point step (Escalon) and Duracion; the
    // experiment, the load and the Ms ceiling are the map's own.
    Ajustes_Autosintonia Respuesta{};
    bool Robustez = false;
    unsigned Hilos = 0;  // worker threads; 0: one per core
};

// One scaling of the fitted model for the robustness check.
struct Variacion_Modelo {
    double Ganancia = 1, Tiempo_Muerto = 1;
};
inline constexpr Variacion_Modelo Variaciones_Robustez[] = {{0.8, 1}, {1.2, 1}, {0.8, 1.5}, {1.2, 1.5}};

struct Celda_Mapa {
    Sintonia Ajuste;
    bool Hecha = false;  // run (a cancelled map leaves some cells undone)
    double IAE = 0;      // set-point and load responses together
    double IAE_Consigna = 0, IAE_Carga = 0;
    std::optional<double> Sobreimpulso;  // percent, of the set-point step
    std::optional<double> Ms;            // none when unstable or without a model
    bool Inestable = false;
    std::optional<bool> Robusta;  // with Robustez and a model
};

// A tuning placed on the map: the present one, or a rule's row.
struct Marca_Mapa {
    std::string Nombre;  // "Actual", "SIMC PI" ...
    Sintonia Ajuste;
    double X = 0, Y = 0;  // in cells: column and row, fractional; outside 0..n-1 off the map
    bool Dentro = false;
    bool Otro_Avance = false;  // its rate is not the slice's
};

struct Resultado_Mapa {
    Problema Rechazo;
    Ajustes_Autosintonia Respuesta;  // as run: the load step resolved
    std::optional<Modelo_Proceso> Modelo;
    std::optional<Lazo_Lineal> Lineal;
    int Bandas = 0, Reajustes = 0;
    std::vector<double> Banda, Reajuste;  // the columns' and rows' values
    double Avance = 0;                    // the slice's rate, minutes
    std::vector<Celda_Mapa> Celdas;       // Celdas[fila * Bandas + columna]
    std::vector<Marca_Mapa> Marcas;       // the present tuning first, then the rules'
    bool Robustez = false;
    bool Cancelado = false;

    const Celda_Mapa& Celda(int columna, int fila) const {
        return Celdas[static_cast<std::size_t>(fila) * static_cast<std::size_t>(Bandas) +
                      static_cast<std::size_t>(columna)];
    }
    // Where `s` lies on the grid, in cells (fractional).
    Marca_Mapa Situa(std::string nombre, const Sintonia& s) const;
};

// Why `a` cannot give a map; empty when it can.
Problema Comprueba_Ajustes_Mapa(const Ajustes_Mapa& a);

// The map of the loop `tag` on copies from `fabrica`: the step test first
// (its model gives Ms and the rules), then the cells shared by a pool of
// worker threads, each on a copy of its own; `progreso` (hechas, total) is
// called from the workers, and `cancelar` leaves the cells not begun
// undone.
Resultado_Mapa Calcula_Mapa(const Fabrica_Copias& fabrica, std::string_view tag, const Ajustes_Mapa& a,
                            const std::atomic<bool>* cancelar = nullptr,
                            const std::function<void(int, int)>& progreso = nullptr);

// One cell: the run of `s` and its figures, as the map computes it.
Celda_Mapa Calcula_Celda(const Fabrica_Copias& fabrica, std::string_view tag, const Sintonia& s,
                         const Ajustes_Autosintonia& respuesta, const std::optional<Lazo_Lineal>& lineal,
                         bool robustez);

}  // namespace talvek
