// SPDX-License-Identifier: GPL-3.0-or-later
// Exercise 4: two steam-heated exchangers on one process stream (flow
// FT1002, inlet temperature TT1002).
//
// Exchanger 1: TIC-1001 trims a feedforward network that sets FIC-1001's
// remote set point; FIC-1001 positions FV-1001. Exchanger 2: TIC-2001 drives
// TV-2001 directly. Both see the process flow and the inlet temperature
// through one flow line (10 s dead time, 9 s lag) and one temperature line
// (10 s, 18 s); each valve has a 2 s / 2 s actuator line and each steam flow
// an 8 s / 18 s line. With the delayed values Tin_d, F_d and S_d:
//
//   steam flow       S  = capacity (155) * opening / 100
//   exchange factor  f(T) = 0.6 + 0.4 (300 - T) / 300   (T of the last step)
//   outlet           T  = Tin_d + f a b S_d / (F_d c),   a, b, c = 300, 1, 1
//                         never above 295 nor above the transmitter range
//   feedforward      FF = LLag(FT1002) * (TIC-1001 output * 300 / 100 - TT1002)
//                         * factor (0.0054), never below 0
//
// FIC-1001 follows FF while remote. Per scan: the process step, then
// FIC-1001, TIC-2001, TIC-1001.
#pragma once

#include <string>
#include <string_view>

#include "model/ejercicio.h"
#include "model/entrada_numerica.h"

namespace talvek {

// Values the diagram shows, as the once-a-second refresh leaves them.
struct Display_Intercambiador {
    double Texto_TT2001 = 0;                // Text4(0), whole number ("0")
    double Texto_TT1001 = 0;                // Text4(1), whole number ("0")
    double Texto_Consigna_Feedforward = 0;  // Text4(5), shortest general text
    std::string Hora;                       // "hh:mm:ss"
};

template <class V>
void Campos(V& v, Display_Intercambiador& d) {
    v.Campo("Texto_TT2001", d.Texto_TT2001);
    v.Campo("Texto_TT1001", d.Texto_TT1001);
    v.Campo("Texto_Consigna_Feedforward", d.Texto_Consigna_Feedforward);
    v.Campo("Hora", d.Hora);
}

// What storing the delays dialog does once it has written the counts of the
// FV-1001 valve line, steam line 1, the flow line and the temperature line:
// the TV-2001 valve line and steam line 2 take the counts of their twins,
// and the flow line restarts in steady state at its own present input.
void Copia_Retardos(Planta_Intercambiador& p);

class Ejercicio_Intercambiador final : public Ejercicio {
public:
    explicit Ejercicio_Intercambiador(Estado_Programa& estado);

    // Its line in the catalogue (model/catalogo.h): the number, the title,
    // the records it uses and the loop a task's trace follows.
    static constexpr std::int16_t Numero_Ficha = 4;
    static constexpr std::string_view Titulo = "Control Feedback / Feedforward de la temperatura de un intercambiador de calor";
    static constexpr Partes_Situacion Partes{.FIC1001 = true, .TIC1001 = true, .TIC2001 = true, .Intercambiador = true};
    static constexpr std::string_view Lazo_Principal = "TIC1001";
    // The delays dialog ("Retardos"): the four lines it edits (FV-1001, steam
    // line 1, the flow line, the temperature line), and what storing them
    // does after.
    static std::array<Retardo*, 4> Lineas_Retardos(Estado_Programa& e) {
        Planta_Intercambiador& p = e.Intercambiador;
        return {&p.Linea_FV1001, &p.Linea_Vapor_1, &p.Linea_Caudal, &p.Linea_Temperatura};
    }
    static void Tras_Retardos(Estado_Programa& e) { talvek::Copia_Retardos(e.Intercambiador); }

    std::int16_t Numero() const override { return Numero_Ficha; }
    std::array<std::string_view, 4> Nombres_Plumas() const override { return {"TT1001", "TT2001", "FT1001", "FT1002"}; }
    void Inicializa() override;
    void Ejecuta_Proceso() override;
    void Controla() override {
        Control_FIC1001();
        Control_TIC2001();
        Control_tic1001();
    }
    Plumas Forma_Plumas() const override;
    // What transmitter TT-1001 reads: the faulty reading while a fault is armed
    // on it (the controller's measurement), else the plant's value. The
    // diagram, the pens and the history show it.
    double Lectura_TT1001() const;
    // What transmitter TT-2001 reads: the faulty reading while a fault is armed
    // on it (the controller's measurement), else the plant's value. The
    // diagram, the pens and the history show it.
    double Lectura_TT2001() const;
    void display() override;
    void Nombres(Tabla_Nombres& t) override;
    void Campos_Propios(Visitante_Campos& v) override {
        v.Objeto("Display", [&] { Campos(v, display_); });
        Campos_Comunes(v);
    }

    void Control_FIC1001();
    void Control_TIC2001();
    void Control_tic1001();

    // Enter in the diagram box Text4(k), k = 0..5. A text that is not a
    // number gives the message and changes nothing, whatever the box. Then:
    // k = 2 or 3 sets the process flow (Entra_Caudal), and both flow boxes
    // Text4(2) and Text4(3) are rewritten with the result's number; k = 4
    // sets the inlet temperature and rewrites Text4(4); k = 0, 1, 5 (display
    // boxes) and any other k do nothing more.
    Resultado_Entrada Entra_Text4(int k, std::string_view texto, char separador = '.');
    // Process flow: cut to 0..100, then raised to 0.1 if below 0.1.
    void Entra_Caudal(double v);
    // Inlet temperature: cut to 0..100.
    void Entra_Temperatura_Entrada(double v);

    // Copia_Retardos on this exercise's plant.
    void Copia_Retardos() { talvek::Copia_Retardos(estado_.Intercambiador); }

    const Display_Intercambiador& Display() const { return display_; }

private:
    Display_Intercambiador display_;
    std::size_t tt1001_ = fallas_.Transmisor("TT1001");
    std::size_t tt2001_ = fallas_.Transmisor("TT2001");
    std::size_t ft1001_ = fallas_.Transmisor("FT1001");
    std::size_t fv1001_ = fallas_.Valvula("FV1001");
    std::size_t tv2001_ = fallas_.Valvula("TV2001");
    std::size_t e1_ = fallas_.Equipo("E1", "Ensuciamiento", true);
    std::size_t e2_ = fallas_.Equipo("E2", "Ensuciamiento", true);
};

}  // namespace talvek
