// SPDX-License-Identifier: GPL-3.0-or-later
// Exercise 2, level/flow cascade on tank D-1001.
//
// LIC-1001 (master) sets, while FIC-1001 is in remote, the FIC-1001 set point
// Consigna = Salida_LIC x Rango_FT1001 / 100 (m3/h); FIC-1001 (slave)
// positions FV-1001 behind a 2 s dead time and 2 s lag. Per scan the process
// steps once, then LIC-1001, then FIC-1001.
//
// Inflow: FV-1001 and the bypass follow the inlet line's law (Ley_Valvula,
// model/comun/deposito.h), then
//   Caudal_Entrada = (r - 0.5) Rango_FT1001 Ruido_FT1001 / 100 + bypass + valve
// so the FT-1001 noise reaches the tank as well as the transmitter, which
// reads Caudal_Entrada cut to 0..Rango_FT1001.
//
// Tank: the lower half of the height is an inverted cone of top diameter D,
// the upper half a cylinder. With A = D^2 / 4 3.14159, H = Altura_Util:
//   Vcone = A H 0.5 / 3,  Vmax = A H (0.5 / 3 + 0.5)
//   Volumen += (Qin_lagged - Qout) 0.2 / 3600, kept in 0..Vmax
//   Nivel = (Volumen - Vcone) / A + 0.5 H                 above the cone
//   Nivel = ((0.5 H / (D / 2))^2 3 Volumen / 3.14159)^(1/3) within it
//   LT1001 = (r - 0.5) Rango_LT1001 Ruido_LT1001 / 100 + 100 Nivel / H,
//            cut to 0..100
// The initial volume, half a full cylinder, is a level of 5/6 H (83.3 %).
// The outlet line (pump with its 10 % / 1 % cut-out) is the level
// exercise's, with this exercise's own delivery-state flag.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/comun/deposito.h"
#include "model/comun/ruido.h"
#include "model/ejercicio.h"

namespace talvek {

// Values the diagram shows, as the once-a-second refresh leaves them.
// The same readings as the level exercise's; its screen shows the level
// without a unit and the flows with two decimals.
using Display_Cascada = Display_Nivel;

// The alarm list and the high- and low-level lamps.
using Alarmas_Cascada = Alarmas_Nivel;

// Which transmitter the noise dialog edits while this exercise is active
// (Objetivo_Ruido).
enum Objetivo_Ruido_Cascada : std::int16_t { Ruido_Del_LT1001 = 1, Ruido_Del_FT1001 = 2 };

// The amplitude the noise dialog stores into while exercise 2 is active,
// chosen by Objetivo_Ruido; nullptr when it names neither transmitter.
double* Destino_Ruido_Cascada(Estado_Programa& estado);

class Ejercicio_Cascada final : public Ejercicio {
public:
    explicit Ejercicio_Cascada(Estado_Programa& estado);

    // Its line in the catalogue (model/catalogo.h): the number, the title,
    // the records it uses and the loop a task's trace follows.
    static constexpr std::int16_t Numero_Ficha = 2;
    static constexpr std::string_view Titulo = "Sistema en cascada nivel / caudal";
    static constexpr Partes_Situacion Partes{.LIC1001 = true, .FIC1001 = true, .Nivel = true, .Cascada = true};
    static constexpr std::string_view Lazo_Principal = "LIC1001";
    // What the shared dialogs reach: the noise dialog's amplitude and the
    // valve of "Datos del proceso".
    static double* Destino_Ruido(Estado_Programa& e) { return Destino_Ruido_Cascada(e); }
    static Valvula_Deposito Valvula_Datos(Estado_Programa& e) {
        Planta_Cascada& q = e.Cascada;
        return {&q.Cv_FV1001, &q.Presion_1_FV1001, &q.Presion_2_FV1001, &q.Caracteristica_Iso_FV1001,
                &q.Retardo_FV1001, "Válvula FV1001 :"};
    }

    std::int16_t Numero() const override { return Numero_Ficha; }
    std::array<std::string_view, 4> Nombres_Plumas() const override {
        return {"LT1001", "FT1001", "FIC1001.Salida", "FT1002"};
    }
    void Inicializa() override;
    void Ejecuta_Proceso() override;
    void Controla() override {
        Control_lic1001();
        Control_FIC1001();
    }
    Plumas Forma_Plumas() const override;
    void Mira_Alarmas() override;
    void display() override;
    void Nombres(Tabla_Nombres& t) override;
    void Campos_Propios(Visitante_Campos& v) override {
        v.Objeto("Display", [&] { Campos(v, display_); });
        v.Objeto("Alarmas", [&] { Campos(v, alarmas_); });
        Campos_Comunes(v);
    }

    void Linea_Entrada();
    void Linea_Salida();
    void E_Deposito();
    void Control_lic1001();
    void Control_FIC1001();

    // Full scales the history viewer gets with the pen names.
    std::array<double, 4> Escalas_Historia() const;

    // A click on the FT-1001 or level-gauge hot spot: sets Objetivo_Ruido
    // and gives the noise dialog its label and value.
    Apertura_Ruido Abre_Ruido(Objetivo_Ruido_Cascada objetivo);

    const Display_Cascada& Display() const { return display_; }
    const Alarmas_Cascada& Alarmas() const { return alarmas_; }

private:
    Display_Cascada display_;
    Alarmas_Cascada alarmas_;
    Fallas_Deposito fallas_deposito_{fallas_};
    std::size_t fv1001_ = fallas_.Valvula("FV1001");
    Memo_Presion presion_;
};

}  // namespace talvek
