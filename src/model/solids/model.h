// SPDX-License-Identifier: GPL-3.0-or-later
// Exercise 3, continuous and sampled control of a solids flow.
//
// A hopper feeder (opening a, set by WIC-1001) and a hand-set second feeder
// (Slider1, 0..100) drop solids on a belt of 25 segments. Every tick the
// belt is called; with p = Tiempo_Transporte / 5 it advances when its call
// counter has reached p (so every ceil(p) ticks, the first on tick
// ceil(p) + 1), and then:
//   S(24) = S(23); S(23) = S(22)
//   WT1001 = (50 - S(23)) 100 / 50   in single precision, kept to 0.01
//   S(k) = S(k - 1) for k = 22 .. 1
//   S(0) = 50 - (Slider1 0.3 + a 1.7) 50 / 200 + (r - 0.5) Ruido_Tolva,
//          cut to 0..100
// so a segment is weighed 23 advances after it was fed. Both feeders at 100
// fill the belt (S = 0); the controlled feeder alone at 100 % loads 85 %.
//
// Sampled control: with c = Tiempo_Ciclo 5 ticks and n counting ticks
// 1, 2, ... (back to 0 once above c), WIC-1001 computes only while
// c - Tiempo_On c / 100 <= n <= c (always when Tiempo_On >= 100); outside
// that window it tracks its own output, holding it. Its output is the
// feeder opening from the next belt advance on.
//
// Tick order: belt, counters, once a second (history, alarms, then the pens
// with the display), sampler, WIC-1001, opening, end of cycle.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/comun/ruido.h"
#include "model/ejercicio.h"

namespace talvek {

// Values the diagram shows.
struct Display_Solidos {
    // Refreshed once a second.
    double Texto_WT1001 = 0;        // the reading as plain decimal text
    std::int16_t Gauge2 = 0;        // hopper-feeder opening, whole 0..100
    std::string Hora;               // "hh:mm:ss"
    bool Lampara_Alarma = false;
    // Refreshed at each belt advance: material falling off the belt end.
    bool Descarga_Visible = false;
    // Refreshed every tick: green while WIC-1001 computes, red while it holds.
    bool Lampara_Muestreo_Verde = true;
};

template <class V>
void Campos(V& v, Display_Solidos& d) {
    v.Campo("Texto_WT1001", d.Texto_WT1001);
    v.Campo("Gauge2", d.Gauge2);
    v.Campo("Hora", d.Hora);
    v.Campo("Lampara_Alarma", d.Lampara_Alarma);
    v.Campo("Descarga_Visible", d.Descarga_Visible);
    v.Campo("Lampara_Muestreo_Verde", d.Lampara_Muestreo_Verde);
}

// The alarm list; this diagram has no alarm lamps of its own.
struct Alarmas_Solidos {
    std::vector<std::string> Lineas;  // "hh:mm:ss alarma.alto_caudal" ... (Escribe_Linea_Alarma)
};

template <class V>
void Campos(V& v, Alarmas_Solidos& a) {
    v.Campo("Lineas", a.Lineas);
}

// The transport time the "Velocidad de la Cinta" dialog stores for a typed
// number of seconds: the nearest whole number (halves to even), cut to
// 1..100.
std::int16_t Tiempo_Transporte_Valido(double segundos);

class Ejercicio_Solidos final : public Ejercicio {
public:
    explicit Ejercicio_Solidos(Estado_Programa& estado);

    // Its line in the catalogue (model/catalogo.h): the number, the title,
    // the records it uses and the loop a task's trace follows.
    static constexpr std::int16_t Numero_Ficha = 3;
    static constexpr std::string_view Titulo = "Control continuo y muestreado de caudal de sólidos";
    static constexpr Partes_Situacion Partes{.WIC1001 = true, .Solidos = true};
    static constexpr std::string_view Lazo_Principal = "WIC1001";
    // The noise dialog's amplitude: the hopper feeder's.
    static double* Destino_Ruido(Estado_Programa& e) { return &e.Solidos.Ruido_Tolva; }

    std::int16_t Numero() const override { return Numero_Ficha; }
    std::array<std::string_view, 4> Nombres_Plumas() const override {
        return {"WT1001", "WIC1001.Consigna", "WIC1001.Salida", ""};
    }
    void Inicializa() override;
    // The belt and the sampling counter, before the scan counts the second.
    void Antes_Del_Contador() override;
    // History, alarms, then the display, which feeds the pens.
    void Cada_Segundo(Consumidor_Muestras& c) override;
    // The sampler, WIC-1001 and the feeder opening.
    void Controla() override { Control_WIC(); }
    Plumas Forma_Plumas() const override;
    // What transmitter WT-1001 reads: the faulty reading while a fault is armed
    // on it (the controller's measurement), else the plant's value. The
    // diagram, the pens and the history show it.
    double Lectura_WT1001() const;
    std::array<double, 4> Valores_Historia() const override;
    void Mira_Alarmas() override;
    void display() override;
    void Nombres(Tabla_Nombres& t) override;
    void Campos_Propios(Visitante_Campos& v) override {
        v.Objeto("Display", [&] { Campos(v, display_); });
        v.Objeto("Alarmas", [&] { Campos(v, alarmas_); });
        Campos_Comunes(v);
    }

    void Avanza_Cinta();
    void Control_WIC();

    // Full scales the history viewer gets with the pen names.
    std::array<double, 4> Escalas_Historia() const;

    // A click on the hopper feeder or its gauge: the noise dialog's label
    // and value. The dialog stores into Planta_Solidos::Ruido_Tolva while
    // exercise 3 is active.
    Apertura_Ruido Abre_Ruido() const { return {"Tolva", estado_.Solidos.Ruido_Tolva}; }

    const Display_Solidos& Display() const { return display_; }
    const Alarmas_Solidos& Alarmas() const { return alarmas_; }

private:
    Display_Solidos display_;
    Alarmas_Solidos alarmas_;
    std::size_t wt1001_ = fallas_.Transmisor("WT1001");
    std::size_t tolva_ = fallas_.Valvula("Tolva");
    std::size_t ct1001_ = fallas_.Equipo("CT1001", "Paro", false);
};

}  // namespace talvek
