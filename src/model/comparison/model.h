// SPDX-License-Identifier: GPL-3.0-or-later
// Exercise 6: one loop around a generic process, to compare the three PID
// step routines on the same plant.
//
//   u = C-1001 output (0 while the loop switch is open)
//   process input   x = Limita_Porcentaje(u + d)          d: disturbance, %
//   process output  v = x through a dead time of n - 1 samples and a lag of
//                       L samples (n = 55, L = 150 at start: 10.8 s, 30 s)
//   measurement     y = Limita_Porcentaje(K v)            K: process gain
//   ramp on:        y = y + 0.1 per scan, unbounded; the process element
//                   stands still until the ramp goes off
//
// Per scan: the process step, then C-1001 with the algorithm selected at
// that moment; its state carries over from one algorithm to another, and at
// the scan where the choice changed while C-1001 is in automatic the
// incoming algorithm's own state is first aligned to the present output and
// measurement (Alinea_Posicional, Alinea_Incremental), so the switch does
// not bump the output. A switch in manual needs nothing: manual aligns the
// state at every step. C-1001
// is the record that also serves TIC-2001 of exercise 4 and the reactor.
// The loop has no alarms and no process-parameter dialog: every setting is a
// box, a button or an option on the diagram.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/ejercicio.h"
#include "model/entrada_numerica.h"

namespace talvek {

// Values the diagram shows.
struct Display_Comparacion {
    double Texto_Medida = 0;   // Text6(0): y, "0.00", refreshed once a second
    double Texto_Entrada = 0;  // Text6(1): u, "0.00", refreshed every scan
    std::string Hora;          // "hh:mm:ss", once a second
};

template <class V>
void Campos(V& v, Display_Comparacion& d) {
    v.Campo("Texto_Medida", d.Texto_Medida);
    v.Campo("Texto_Entrada", d.Texto_Entrada);
    v.Campo("Hora", d.Hora);
}

class Ejercicio_Comparacion final : public Ejercicio {
public:
    explicit Ejercicio_Comparacion(Estado_Programa& estado);

    // Its line in the catalogue (model/catalogo.h): the number, the title,
    // the records it uses and the loop a task's trace follows.
    static constexpr std::int16_t Numero_Ficha = 6;
    static constexpr std::string_view Titulo = "Comparación operativa de tres diseños de sistemas en cascada";
    static constexpr Partes_Situacion Partes{.TIC2001 = true, .Comparacion = true};
    static constexpr std::string_view Lazo_Principal = "C1001";

    std::int16_t Numero() const override { return Numero_Ficha; }
    std::array<std::string_view, 4> Nombres_Plumas() const override { return {"Medida", "Consigna", "Salida", ""}; }
    void Inicializa() override;
    void Ejecuta_Proceso() override;
    void Controla() override { Control_lic1001(); }
    Plumas Forma_Plumas() const override;
    void display() override;
    void Nombres(Tabla_Nombres& t) override;
    void Campos_Propios(Visitante_Campos& v) override {
        v.Objeto("Display", [&] { Campos(v, display_); });
        Campos_Comunes(v);
    }

    // One step of C-1001 with the selected algorithm.
    void Control_lic1001();

    // Enter in a diagram box. A text that is not a number gives the message
    // and changes nothing. Otherwise, by box:
    //   Text4(0) disturbance d, cut to -100..100; the box shows the stored d.
    //   Text4(1) dead time, s: a value of 0 or more stores the count
    //            n = (value + 1) x 5 (nearest, halves to even, cut to the
    //            16-bit range); the box shows n / 5 - 1 in every case.
    //   Text4(2) time constant, s: a value above 0 stores the count
    //            L = value x 5 (the same rounding and cut); the box shows
    //            L / 5 in every case.
    //   Text4(3) process gain K, as typed; the box keeps the text.
    // Any other k does nothing after the numeric check.
    Resultado_Entrada Entra_Text4(int k, std::string_view texto, char separador = '.');
    // Text7: the derivative gain of C-1001; the box shows the stored gain.
    Resultado_Entrada Entra_Text7(std::string_view texto, char separador = '.');
    // Text8: the tracking value of C-1001; the box keeps the text.
    Resultado_Entrada Entra_Text8(std::string_view texto, char separador = '.');

    // "Rampa" toggles the ramp.
    void Pulsa_Rampa();
    // A click on the loop switch opens a closed loop and closes an open one.
    void Pulsa_Interruptor();
    // The option buttons of "Modelo de controlador" (and the runner's name
    // "Algoritmo"): a different choice takes effect at the next scan.
    void Selecciona_Algoritmo(Algoritmo a);

    // The dead time and time constant the boxes show, in seconds.
    double Segundos_Retardo() const;
    double Segundos_Lag() const;

    const Display_Comparacion& Display() const { return display_; }

private:
    Display_Comparacion display_;
    // The algorithm that ran C-1001 before the choice changed in automatic
    // since the last scan; empty when it did not. Only the scan reads it, so a
    // situation does not need to carry it.
    std::optional<Algoritmo> saliente_;
    // The reading the controller and the diagram get.
    double Lectura() const;
    std::size_t medida_ = fallas_.Transmisor("Medida");
    std::size_t entrada_ = fallas_.Valvula("Entrada");
};

}  // namespace talvek
