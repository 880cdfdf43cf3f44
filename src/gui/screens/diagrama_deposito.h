// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram of tank D-1001 as the level and cascade exercises show it: the
// level box and the FT-1001 and FT-1002 boxes, the level bar, the high and
// low alarm lamps and the pump lamp, each where the exercise puts it.
#pragma once

#include <QRect>
#include <array>

#include "gui/screens/dibujo_diagrama.h"
#include "logic/texto_numero.h"
#include "model/comun/deposito.h"

class QLabel;

namespace talvek {

class Barra;
class Lampara;

class Diagrama_Deposito : public Diagrama_Zonas {
    Q_OBJECT
public:
    struct Sitios {
        QRect Nivel, FT1001, FT1002;  // value boxes
        QRect Barra, Alto, Bajo, Bomba;
        QRect Liquido;                // what a new level repaints
        int Decimales_Flujo;          // of the flow boxes
        const char* Unidad_Nivel;     // after the level's figure
    };
    Diagrama_Deposito(std::vector<Zona> zonas, const Sitios& sitios, double nivel, QWidget* padre);

    // The three readings, the bar (to one decimal, as the level's box) and
    // the pump lamp; the tank repaints when the level moves.
    void Pon_Valores(const Display_Nivel& d, const Formato_Numero& f);
    void Pon_Lamparas_Nivel(bool alto, bool bajo);

    QLabel* Texto_Nivel() const { return texto_[0]; }
    QLabel* Texto_FT1001() const { return texto_[1]; }
    QLabel* Texto_FT1002() const { return texto_[2]; }
    Barra* Barra_Nivel() const { return barra_; }
    Lampara* Lampara_Alto() const { return alto_; }
    Lampara* Lampara_Bajo() const { return bajo_; }
    Lampara* Lampara_Bomba() const { return bomba_; }

protected:
    // The level the tank is drawn at.
    double Nivel() const { return nivel_; }

private:
    Sitios sitios_;
    std::array<QLabel*, 3> texto_{};
    Barra* barra_ = nullptr;
    Lampara *alto_ = nullptr, *bajo_ = nullptr, *bomba_ = nullptr;
    double nivel_;
};

}  // namespace talvek
