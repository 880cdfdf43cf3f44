// SPDX-License-Identifier: GPL-3.0-or-later
// What the analysis window of a controller keeps without drawing: the
// figures of the span in progress (Medidor_Figuras, fed once per scan from
// the record's Medida, Consigna and Salida), the span's samples for its
// plot, and the last three spans closed, each with the tuning that was in
// force, so a trainee can compare tunings side by side.
//
// A span closes at "Reiniciar" or when the operator steps the set point (the
// figures' own rule; a remote set point, moved by a master at every scan,
// opens none); the closed span keeps the figures read just before, and is
// labelled with the algorithm and tuning it ran with (those of its first
// scan) and whether either changed during it. The settling band the figures
// are read with is the window's (Pon_Banda), for the span in progress and
// the closed ones alike.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/controlador.h"
#include "core/figuras.h"
#include "model/numero.h"

namespace talvek {

struct Muestra_Lazo {
    double T = 0;  // s from the span's first scan
    double Medida = 0, Consigna = 0, Salida = 0;
};

struct Tramo_Lazo {
    std::vector<Muestra_Lazo> Muestras;
    Figuras F;                                   // closed: read with the window's band
    Medidor_Figuras Medidor;                     // closed: what F is read from
    std::string Algoritmo;                       // the algorithm the span began with
    double Banda = 0, Reajuste = 0, Avance = 0;  // the tuning the span began with
    bool Cambiada = false;                       // tuning or algorithm changed during the span
    double Inicio = 0;                           // simulated s of the first scan
};

class Analisis_Lazo {
public:
    // At most this many samples a span keeps for its plot; beyond, every
    // second one is dropped and the spacing doubles.
    static constexpr std::size_t Maximo_Muestras = 6000;
    static constexpr std::size_t Tramos_Guardados = 3;

    Analisis_Lazo() = default;

    // One scan of controller `c`, run by the algorithm named `algoritmo`
    // ("No Inter. Posicional"...), at simulated time `segundos`.
    void Ciclo(const Controlador& c, double segundos, std::string_view algoritmo = {});
    // "Reiniciar": the span in progress closes; the next scan opens one.
    void Reinicia(const Controlador& c, std::string_view algoritmo = {});

    // The settling band (fraction of the step) every span is read with;
    // at least Medidor_Figuras::Banda_Minima.
    void Pon_Banda(double banda);
    double Banda() const { return banda_; }

    const Tramo_Lazo& Actual() const { return actual_; }
    Figuras Lee() const { return medidor_.Lee(banda_); }
    // The closed spans, the latest first.
    const std::deque<Tramo_Lazo>& Anteriores() const { return anteriores_; }
    // Spans closed so far: a change means Anteriores changed.
    std::size_t Cerrados() const { return cerrados_; }

private:
    void Cierra();
    void Etiqueta(const Controlador& c, std::string_view algoritmo);

    Medidor_Figuras medidor_;
    double banda_ = Ajustes_Figuras{}.Banda;
    Tramo_Lazo actual_;
    std::deque<Tramo_Lazo> anteriores_;
    std::size_t paso_ = 1, saltadas_ = 0, cerrados_ = 0;
    bool nuevo_ = true;
};

// One figure of a list: its name, its value as text ("—" while it does not
// exist yet), its unit and how it is defined (a sentence, for a tooltip).
struct Fila_Figura {
    std::string Nombre, Valor, Unidad, Definicion;
};
// The figures as rows; `unidad` is the measurement's unit, `banda` the
// settling band they were read with (fraction of the step).
std::vector<Fila_Figura> Filas_Figuras(const Figuras& f, const std::string& unidad, const Formato_Numero& formato,
                                       double banda = Ajustes_Figuras{}.Banda);
// The definitions of the step figures in one short line, for beside them.
std::string Definiciones_Figuras(double banda, const Formato_Numero& formato);
// The measurement's unit of a loop by its tag's first letter: temperature
// in °C, flow in m³/h, solids in t/h, anything else (level, the comparison)
// in %.
std::string Unidad_Medida(std::string_view tag);
// The same as plain text, one "name: value unit" a line, with the algorithm
// and tuning the span ran with; for the clipboard.
std::string Texto_Figuras(const std::string& titulo, const Tramo_Lazo& t, const std::string& unidad,
                          const Formato_Numero& formato);

}  // namespace talvek
