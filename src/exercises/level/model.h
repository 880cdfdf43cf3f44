// Exercise 1, level control of tank D-1001.
//
// LV-1001 (behind a 2 s dead time and 2 s lag) and a manual bypass feed the
// tank; pump P-1001 empties it through a 2 s dead time and 6 s lag. With
// k = sqrt(P1 - P2) / 1.16:
//   linear valve:           Q = Cv k a / 100
//   equal percentage (a>2): Q = Cv k 0.02 exp(3.912 a / 100), else 0
//   tank:                   dNivel = 0.2 (Qin_lagged - Qout) / (A 3600),
//                           A = D^2 3.14159 / 4, Nivel kept in 0..Altura_Util
//   transmitter:            LT1001 = (r - 0.5) Rango Ruido / 100
//                                    + 100 Nivel / Altura_Util, cut to 0..100
// The pump delivers above 10 % level, keeps delivering down to 1 %, then
// waits for 10 % again. LIC-1001 steps twice per scan.
#pragma once

#include <string>
#include <vector>

#include "exercises/ejercicio.h"

namespace talvek {

// Values the diagram shows, as the once-a-second refresh leaves them.
struct Display_Nivel {
    double Texto_Nivel = 0;   // LT1001, "0.0 %"
    double Barra_Nivel = 0;   // LT1001
    double Texto_FT1001 = 0;  // "0.0 M3/H"
    double Texto_FT1002 = 0;
    std::string Hora;         // "hh:mm:ss"
    bool Lampara_Alarma = false;
    bool Lampara_Bomba = false;  // outlet flow above 0.1 m3/h
};

// The alarm list and lamps as the once-a-second check leaves them.
struct Alarmas_Nivel {
    std::vector<std::string> Lineas;  // "hh:mm:ss Nivel Alto" ...
    bool Lampara_Alto = false;
    bool Lampara_Bajo = false;
};

// Updates Estado_Alarma from the number of active conditions: none clears
// it; a condition while it is 0 makes it 2 (new, blinking).
void Actualiza_Estado_Alarma(std::int16_t& estado_alarma, std::size_t activas);

// The top panel's alarm lamp for one refresh: 0 unlit, 1 lit, 2 toggled.
bool Lampara_Alarma(std::int16_t estado_alarma, bool encendida_antes);

// "ACK": a new alarm becomes acknowledged.
void Reconoce_Alarmas(Estado_Programa& estado);

// Tank D-1001 serves the level and the cascade exercises; these steps are
// the same in both.
// LT-1001 from the level with its noise (r uniform in [0, 1)), cut to
// 0..100, and the level alarm flags.
void Mide_Nivel(Planta_Nivel& p, double r);
// Outlet line: pump P-1001 with its 10 % / 1 % cut-out on LT1001 and the
// delivery state `aspirando`, then FT-1002.
void Linea_Salida_Bomba(Planta_Nivel& p, bool& aspirando);
// The tank's alarm check: level alarms, then the end positions of the
// inlet valve `valvula` ("LV-1001") at opening `apertura`.
void Mira_Alarmas_Deposito(Estado_Programa& estado, Alarmas_Nivel& a, double apertura, std::string_view valvula);
// The start values both exercises give the tank: its inlet and outlet lines
// emptied, its size, the bypass, the pump, FT1001 and the ranges and alarm
// limits. The level, Ruido_LT1001 and FT1002 are not touched.
void Inicia_Deposito(Planta_Nivel& p);
// The once-a-second readings of tank D-1001, for both exercises' screens;
// the alarm lamp blinks from what `d` held.
void Display_Deposito(const Estado_Programa& estado, Display_Nivel& d);

class Ejercicio_Nivel final : public Ejercicio {
public:
    using Ejercicio::Ejercicio;

    std::int16_t Numero() const override { return 1; }
    std::array<std::string_view, 4> Nombres_Plumas() const override {
        return {"LT1001", "LIC1001.Consigna", "LIC1001.Salida", "FT1002"};
    }
    void Inicializa() override;
    void Ejecuta_Proceso() override;
    void Controla() override { Control_lic1001(); }
    Plumas Forma_Plumas() const override;
    void Mira_Alarmas() override;
    void display() override;
    void Nombres(Tabla_Nombres& t) override;

    void Linea_Entrada();
    void Linea_Salida();
    void E_Deposito();
    void Control_lic1001();

    const Display_Nivel& Pantalla() const { return display_; }
    const Alarmas_Nivel& Alarmas() const { return alarmas_; }

private:
    Display_Nivel display_;
    Alarmas_Nivel alarmas_;
};

}  // namespace talvek
