// SPDX-License-Identifier: GPL-3.0-or-later
// An exercise: what the scan drives. The scan (ciclo.h) is the same for all
// six; an exercise that departs from the common cycle overrides the hook
// where it departs, and the scan never asks which exercise it runs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/alarmas_isa.h"
#include "model/campos.h"
#include "model/estado.h"
#include "model/fallas.h"
#include "model/nombres.h"

namespace talvek {

// The four pen values of one second and their full scales.
struct Plumas {
    std::array<double, 4> Valor{};
    std::array<double, 4> Escala{};
};

// The three consumers of the once-a-second sample, in the order the scan
// calls them. The desktop program draws and records; the headless runner
// writes a CSV row.
class Consumidor_Muestras {
public:
    virtual ~Consumidor_Muestras() = default;
    // Strip chart: values scaled to 2000; redib true clears the chart.
    virtual void Registro_Tendencia(const std::array<std::int16_t, 4>& v, bool redib) = 0;
    // Real-time graph: values scaled to 5000; redib true clears the graph.
    virtual void Registro(const std::array<std::int16_t, 4>& v, bool redib) = 0;
    // History store: the exercise's four history values, unscaled.
    virtual void Anotar_Historia(const std::array<double, 4>& v) = 0;
    // Opens the history store; called while the exercise opens, after its
    // Inicializa. A store that keeps nothing does nothing.
    virtual void Abrir_Historia() {}
    // Whether the strip chart and the graph are there to take their scaled
    // values; a consumer without them (the headless runner's CSV) spares
    // the scan the scaling of samples nobody draws.
    virtual bool Con_Graficos() const { return true; }
};

class Ejercicio {
public:
    explicit Ejercicio(Estado_Programa& estado) : estado_(estado) {}
    virtual ~Ejercicio() = default;
    Ejercicio(const Ejercicio&) = delete;
    Ejercicio& operator=(const Ejercicio&) = delete;

    virtual std::int16_t Numero() const = 0;
    // Strip-chart pen labels; an empty fourth label means a three-pen exercise.
    virtual std::array<std::string_view, 4> Nombres_Plumas() const = 0;

    // Sets the exercise's plant quantities and controller records.
    virtual void Inicializa() = 0;

    // Scan hooks, in the order the scan calls them (see Ejecuta_Ciclo).
    virtual void Antes_Del_Contador() {}
    virtual void Cada_Segundo(Consumidor_Muestras& c);
    virtual void Ejecuta_Proceso() {}
    virtual void Controla() {}

    // Parts of the once-a-second work.
    virtual Plumas Forma_Plumas() const = 0;
    virtual std::array<double, 4> Valores_Historia() const { return Forma_Plumas().Valor; }
    virtual void Mira_Alarmas() {}
    virtual void display() {}

    // Names the headless runner accepts.
    virtual void Nombres(Tabla_Nombres& t) = 0;

    // The exercise's own records its future depends on (its display and
    // alarm records), through their field lists: a situation takes them,
    // puts them back, writes and reads them by this walk alone.
    virtual void Campos_Propios(Visitante_Campos& v) { (void)v; }

    // Scans since the last once-a-second work; one counter per screen, kept
    // while the screen is closed and opened again.
    std::int16_t Contador_Ciclos = 0;

    // The malfunctions the instructor can arm (model/fallas.h) and the
    // alarms with their lifecycle (model/alarmas_isa.h); each exercise lists
    // its elements and alarms when it is made.
    Fallas_Planta& Fallas() { return fallas_; }
    const Fallas_Planta& Fallas() const { return fallas_; }
    Alarmas_Isa& Alarmas_Control() { return alarmas_isa_; }
    const Alarmas_Isa& Alarmas_Control() const { return alarmas_isa_; }

protected:
    // What every exercise adds at the end of its Nombres and of its
    // Campos_Propios: the faults' names and records, the alarms' names and
    // their states (records a situation saved before them lacks).
    void Nombres_Comunes(Tabla_Nombres& t) {
        fallas_.Nombres(t);
        alarmas_isa_.Nombres(t);
    }
    void Campos_Comunes(Visitante_Campos& v) {
        v.Objeto_Opcional("Fallas", [&] { Campos(v, fallas_); });
        v.Objeto_Opcional("Alarmas_Isa", [&] { Campos(v, alarmas_isa_); });
    }

    Fallas_Planta fallas_;
    Alarmas_Isa alarmas_isa_;

    // Scales the pens and hands them to the strip chart and the graph.
    void Envia_Plumas(Consumidor_Muestras& c) const;

    Estado_Programa& estado_;
};

}  // namespace talvek
