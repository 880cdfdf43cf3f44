// SPDX-License-Identifier: GPL-3.0-or-later
// Exercise 5, a batch reactor run through a sequence of steps.
//
// TIC-1001 (the record shared with TIC-2001 and C-1001) holds the reactor
// temperature T with a split-range output u:
//   steam valve TICV-1001 A = cut0..100((u - 50) 2)
//   water valve TICV-1001 B = 100 - cut0..100(u 2), forced to 100 while
//                             cooling and emptying
// Each valve feeds its line (0.8 s dead time, 2 s lag) only while the
// sequence holds its block valve open. Heat balance of one sample:
//   P  = (Tagua - T) Fagua 0.3 + (Tvapor - T) Fvapor 0.5
//   U += heat line[(P + Q - 3 T) 0.2 / 3600]      (3 s dead time, 5 s lag)
//   T  = temperature line[U]                      (0.8 s dead time, 2 s lag)
// Q is the reaction heat the sequence releases. The controller steps
// inside Ejecuta_Proceso, after the sequence; the scan adds no controller
// step of its own.
//
// Sequence (Paso_Actual): 0 stopped, 1 filling, 2 wait, 3 reagent, 4 wait,
// 5 agitator, 6 heating, 7 catalyst, 8 reaction, 9 cooling, 10 emptying,
// 11 the temperature relaxes to 25 degC and the sequence returns to 0.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/ejercicio.h"

namespace talvek {

// Palette colours of the reactor screen.
namespace Color_Reactor {
inline constexpr std::int16_t Gris_Claro = 7;
inline constexpr std::int16_t Gris = 8;
inline constexpr std::int16_t Azul = 9;
inline constexpr std::int16_t Verde = 10;
inline constexpr std::int16_t Rojo = 12;
}  // namespace Color_Reactor

// A valve or agitator lamp: green open (running), red closed (stopped).
constexpr std::int16_t Color_Lampara(bool abierta) { return abierta ? Color_Reactor::Verde : Color_Reactor::Rojo; }

// Whole number of x, halves to even, never "-0": the "0" text pattern.
std::string Texto_Entero(double x);

// The sequence's table of step captions (a caption is one of them, or ""
// on a screen not yet opened).
Titulos_Fijos Titulos_Paso_Reactor();

// Screen values the model writes: the sequence's on entering a step and on
// each tick, the once-a-second refresh's (display). A screen that opens
// starts from these defaults, as the window was designed.
struct Display_Reactor {
    // Frame "Control del Reactor".
    std::string_view Texto_Paso;       // step caption (Text4)
    std::string Cuenta_Atras;          // countdown (Text7)
    std::int16_t Progreso = 0;         // gauge 0..100 (Gauge1)
    // Diagram.
    double Cima_Liquido = 250;         // top edge of the liquid picture, pixels
    bool Camisa_Solida = false;        // jacket bars filled (true) or transparent
    std::int16_t Color_Camisa = Color_Reactor::Gris;
    bool Linea_Salida_Agua = true;     // signal line controller -> TICV-1001 B
    bool Linea_Forzado_Agua = false;   // signal line "100%" -> TICV-1001 B
    std::int16_t Fondo_Forzado = Color_Reactor::Gris_Claro;  // background of the "100%" box
    // Sequence buttons.
    bool Iniciar_Habilitado = true;      // "Iniciar proceso"
    bool Catalizador_Habilitado = false; // "Catalizador"
    bool Situacion_Habilitado = true;    // "Situación inicial", always enabled
    // Once a second.
    std::string Texto_TICV_A = "100 %";  // steam valve opening, "0 %"
    std::string Texto_TICV_B = "100 %";  // water valve opening, "0 %"
    double Temperatura = 0;              // T, "0.0 ºC"
    std::int16_t Lampara_Salida = Color_Reactor::Rojo;  // controller output lamp
    std::string Hora;                    // "hh:mm:ss"
};

template <class V>
void Campos(V& v, Display_Reactor& d) {
    // A caption of the sequence's table, kept by its place in the table.
    v.Titulo("Texto_Paso", d.Texto_Paso, Titulos_Paso_Reactor());
    v.Campo("Cuenta_Atras", d.Cuenta_Atras);
    v.Campo("Progreso", d.Progreso);
    v.Campo("Cima_Liquido", d.Cima_Liquido);
    v.Campo("Camisa_Solida", d.Camisa_Solida);
    v.Campo("Color_Camisa", d.Color_Camisa);
    v.Campo("Linea_Salida_Agua", d.Linea_Salida_Agua);
    v.Campo("Linea_Forzado_Agua", d.Linea_Forzado_Agua);
    v.Campo("Fondo_Forzado", d.Fondo_Forzado);
    v.Campo("Iniciar_Habilitado", d.Iniciar_Habilitado);
    v.Campo("Catalizador_Habilitado", d.Catalizador_Habilitado);
    v.Campo("Situacion_Habilitado", d.Situacion_Habilitado);
    v.Campo("Texto_TICV_A", d.Texto_TICV_A);
    v.Campo("Texto_TICV_B", d.Texto_TICV_B);
    v.Campo("Temperatura", d.Temperatura);
    v.Campo("Lampara_Salida", d.Lampara_Salida);
    v.Campo("Hora", d.Hora);
}

// The seven lamps of the diagram, as palette colours.
struct Lamparas_Reactor {
    std::int16_t Producto_Final, Bloqueo_Agua, Producto_Inicial, Bloqueo_Vapor, Reactivo, Catalizador, Agitador;
};

class Ejercicio_Reactor final : public Ejercicio {
public:
    explicit Ejercicio_Reactor(Estado_Programa& estado);

    // Its line in the catalogue (model/catalogo.h): the number, the title,
    // the records it uses and the loop a task's trace follows.
    static constexpr std::int16_t Numero_Ficha = 5;
    static constexpr std::string_view Titulo = "Control de un reactor discontínuo";
    static constexpr Partes_Situacion Partes{.TIC2001 = true, .Reactor = true};
    static constexpr std::string_view Lazo_Principal = "TIC1001";

    std::int16_t Numero() const override { return Numero_Ficha; }
    std::array<std::string_view, 4> Nombres_Plumas() const override {
        return {"TT1001", "TIC1001.Consigna", "TIC1001.Salida", ""};
    }
    void Inicializa() override;
    // The sequence's tick, then TIC-1001, the split range and both lines.
    void Ejecuta_Proceso() override;
    Plumas Forma_Plumas() const override;
    // What transmitter TT-1001 reads: the faulty reading while a fault is armed
    // on it (the controller's measurement), else the plant's value. The
    // diagram, the pens and the history show it.
    double Lectura_TT1001() const;
    void display() override;
    void Nombres(Tabla_Nombres& t) override;
    void Campos_Propios(Visitante_Campos& v) override {
        v.Objeto("Display", [&] { Campos(v, display_); });
        Campos_Comunes(v);
    }

    // Moves the sequence: 0 restarts, 1 advances, -1 goes back, anything
    // else stays; then runs the entry actions of the step it stands on.
    void Paso(std::int16_t comando);
    void Entrada_vapor();
    void Entrada_agua();
    // One sample of the heat balance; the cooling step leaves Q out.
    void Balance_Calor(bool con_reaccion);

    // The three sequence buttons. A disabled button does nothing.
    void Iniciar_Proceso();
    void Catalizador();
    void Situacion_Inicial();

    const Display_Reactor& Display() const { return display_; }
    Lamparas_Reactor Lamparas() const;

private:
    void Acciones_Paso();
    void Entra_En_Paso();
    void Cuenta(double x);
    void Progreso(double x);

    Display_Reactor display_;
    std::size_t tt1001_ = fallas_.Transmisor("TT1001");
    std::size_t ticv_a_ = fallas_.Valvula("TICV1001A");
    std::size_t ticv_b_ = fallas_.Valvula("TICV1001B");
    std::size_t r1001_ = fallas_.Equipo("R1001", "Perdida_Agua", false);
};

}  // namespace talvek
