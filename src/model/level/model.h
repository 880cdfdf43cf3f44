// SPDX-License-Identifier: GPL-3.0-or-later
// Exercise 1, level control of tank D-1001.
//
// LV-1001 (behind a 2 s dead time and 2 s lag) and a manual bypass feed the
// tank; pump P-1001 empties it through a 2 s dead time and 6 s lag. The
// valve and bypass flows follow the inlet line's law (Ley_Valvula,
// model/comun/deposito.h); then
//   tank:                   dNivel = 0.2 (Qin_lagged - Qout) / (A 3600),
//                           A = D^2 3.14159 / 4, Nivel kept in 0..Altura_Util
//   transmitter:            LT1001 = (r - 0.5) Rango Ruido / 100
//                                    + 100 Nivel / Altura_Util, cut to 0..100
// The pump delivers above 10 % level, keeps delivering down to 1 %, then
// waits for 10 % again. LIC-1001 steps twice per scan.
#pragma once

#include "model/comun/deposito.h"
#include "model/ejercicio.h"

namespace talvek {

class Ejercicio_Nivel final : public Ejercicio {
public:
    explicit Ejercicio_Nivel(Estado_Programa& estado);

    // Its line in the catalogue (model/catalogo.h): the number, the title,
    // the records it uses and the loop a task's trace follows.
    static constexpr std::int16_t Numero_Ficha = 1;
    static constexpr std::string_view Titulo = "Regulación de nivel";
    static constexpr Partes_Situacion Partes{.LIC1001 = true, .Nivel = true};
    static constexpr std::string_view Lazo_Principal = "LIC1001";
    // What the shared dialogs reach: the noise dialog's amplitude and the
    // valve of "Datos del proceso".
    static double* Destino_Ruido(Estado_Programa& e) { return &e.Nivel.Ruido_LT1001; }
    static Valvula_Deposito Valvula_Datos(Estado_Programa& e) {
        Planta_Nivel& p = e.Nivel;
        return {&p.Cv_Valvula, &p.Presion_1, &p.Presion_2, &p.Caracteristica_Iso, &p.Retardo_Valvula,
                "Válvula LV1001 :"};
    }

    std::int16_t Numero() const override { return Numero_Ficha; }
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
    void Campos_Propios(Visitante_Campos& v) override {
        v.Objeto("Display", [&] { Campos(v, display_); });
        v.Objeto("Alarmas", [&] { Campos(v, alarmas_); });
        Campos_Comunes(v);
    }

    void Linea_Entrada();
    void Linea_Salida();
    void E_Deposito();
    void Control_lic1001();

    const Display_Nivel& Display() const { return display_; }
    const Alarmas_Nivel& Alarmas() const { return alarmas_; }

private:
    Display_Nivel display_;
    Alarmas_Nivel alarmas_;
    Fallas_Deposito fallas_deposito_{fallas_};
    std::size_t lv1001_ = fallas_.Valvula("LV1001");
    Memo_Presion presion_;
};

}  // namespace talvek
