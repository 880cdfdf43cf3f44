// SPDX-License-Identifier: GPL-3.0-or-later
// Tank D-1001 with its pump and transmitters, the same plant in the level
// and the cascade exercises (see model/level/model.h and
// model/cascade/model.h for the equations of each).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/comun/alarmas.h"
#include "model/estado.h"
#include "model/alarmas_isa.h"
#include "model/fallas.h"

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

template <class V>
void Campos(V& v, Display_Nivel& d) {
    v.Campo("Texto_Nivel", d.Texto_Nivel);
    v.Campo("Barra_Nivel", d.Barra_Nivel);
    v.Campo("Texto_FT1001", d.Texto_FT1001);
    v.Campo("Texto_FT1002", d.Texto_FT1002);
    v.Campo("Hora", d.Hora);
    v.Campo("Lampara_Alarma", d.Lampara_Alarma);
    v.Campo("Lampara_Bomba", d.Lampara_Bomba);
}

// The alarm list and lamps as the once-a-second check leaves them.
struct Alarmas_Nivel {
    std::vector<std::string> Lineas;  // "hh:mm:ss alarma.nivel_alto" ... (Escribe_Linea_Alarma)
    bool Lampara_Alto = false;
    bool Lampara_Bajo = false;
};

template <class V>
void Campos(V& v, Alarmas_Nivel& a) {
    v.Campo("Lineas", a.Lineas);
    v.Campo("Lampara_Alto", a.Lampara_Alto);
    v.Campo("Lampara_Bajo", a.Lampara_Bajo);
}

// Tank D-1001 serves the level and the cascade exercises; these steps are
// the same in both.
// LT-1001 from the level with its noise (r uniform in [0, 1)), cut to
// 0..100, and the level alarm flags.
void Mide_Nivel(Planta_Nivel& p, double r);
// The level alarm flags from LT1001 as it reads (Mide_Nivel sets them; a
// faulty transmitter sets them again from its reading).
void Marca_Alarmas_Nivel(Planta_Nivel& p);
// The tank's transmitters and pump as fault elements (model/fallas.h), and
// their faults applied: LT1001 (its alarm flags from the faulty reading)
// after Mide_Nivel, FT1001 and FT1002 after their lines, P-1001's trip.
struct Fallas_Deposito {
    std::size_t LT1001, FT1001, FT1002, P1001;
    explicit Fallas_Deposito(Fallas_Planta& f);
    void Nivel(Fallas_Planta& f, Planta_Nivel& p, Fuente_Aleatoria& azar) const {
        if (f.Armadas()) Nivel_Armado(f, p, azar);
    }
    void Entrada(Fallas_Planta& f, Planta_Nivel& p, Fuente_Aleatoria& azar) const {
        if (f.Armadas()) Entrada_Armada(f, p, azar);
    }
    void Salida(Fallas_Planta& f, Planta_Nivel& p, Fuente_Aleatoria& azar) const {
        if (f.Armadas()) Salida_Armada(f, p, azar);
    }
    void Bomba(Fallas_Planta& f, Planta_Nivel& p) const {
        if (f.Armadas()) Bomba_Armada(f, p);
    }

private:
    void Nivel_Armado(Fallas_Planta& f, Planta_Nivel& p, Fuente_Aleatoria& azar) const;
    void Entrada_Armada(Fallas_Planta& f, Planta_Nivel& p, Fuente_Aleatoria& azar) const;
    void Salida_Armada(Fallas_Planta& f, Planta_Nivel& p, Fuente_Aleatoria& azar) const;
    void Bomba_Armada(Fallas_Planta& f, Planta_Nivel& p) const;
};
// Outlet line: pump P-1001 with its 10 % / 1 % cut-out on LT1001 and the
// delivery state `aspirando`, then FT-1002.
void Linea_Salida_Bomba(Planta_Nivel& p, bool& aspirando);
// The tank's alarm check: level alarms, then the end positions of the
// inlet valve `valvula` ("LV-1001") at opening `apertura`.
void Mira_Alarmas_Deposito(Estado_Programa& estado, Alarmas_Nivel& a, double apertura, std::string_view valvula);
// The tank's alarms with their lifecycle (model/alarmas_isa.h), from the
// same conditions as its alarm lines: LIC1001.ALTO and LIC1001.BAJO on
// LT1001 against Alarma_Alto / Alarma_Bajo, <valvula>.ABIERTA (>= 99 %) and
// <valvula>.CERRADA (<= 1 %) on the inlet valve's `apertura`.
void Define_Alarmas_Deposito(Alarmas_Isa& a, const Estado_Programa& estado, const double& apertura,
                             std::string_view valvula);
// The start values both exercises give the tank: its inlet and outlet lines
// emptied, its size, the bypass, the pump, FT1001 and the ranges and alarm
// limits. The level, Ruido_LT1001 and FT1002 are not touched.
void Inicia_Deposito(Planta_Nivel& p);
// The once-a-second readings of tank D-1001, for both exercises' screens;
// the alarm lamp blinks from what `d` held.
void Display_Deposito(const Estado_Programa& estado, Display_Nivel& d);

// The inlet line's valve law, the same for both exercises. With the
// pressure term x = sqrt(1 / (P1 - P2)) 1.16 (no flow unless P1 > P2):
//   linear valve:           Q = Cv / x a / 100
//   equal percentage (a>2): Q = Cv / x 0.02 exp(3.912 a / 100), else 0
//   bypass (linear):        Q = Cv_Bypass / x Apertura_Bypass / 100
// A flow that is not finite (a pressure drop or an opening too large for a
// double) is 0. The level exercise was tuned with Cv (1 / x), the cascade
// with Cv / x: the two differ in the last bit, and each exercise keeps its
// own rounding so that its runs stay as they were.
enum class Division_Valvula : std::uint8_t { Por_Inverso, Directa };
struct Caudales_Valvula {
    double Valvula = 0;  // m3/h
    double Bypass = 0;   // m3/h
};
// The law's pressure factor, x = sqrt(1 / (p1 - p2)) * 1.16, and its
// inverse, kept by a caller for the last pair of pressures (they seldom
// change, and a square root and two divisions a scan add up). Any pair and
// its factors is right, so a copy or a stale one does no harm.
struct Memo_Presion {
    double Presion_1 = 0;
    double Presion_2 = 0;
    double X = 0;
    double Inverso = 0;
    bool Valido = false;
};
Caudales_Valvula Ley_Valvula(double cv, bool iso, double apertura, double cv_bypass, double apertura_bypass,
                             double presion_1, double presion_2, Division_Valvula division,
                             Memo_Presion* memo = nullptr);

// The tank's inlet valve as "Datos del proceso" edits it: its flow
// coefficient, pressures and characteristic, its actuator line, and the
// label of its row. Each exercise on the tank names its own valve.
struct Valvula_Deposito {
    double* Cv;
    double* Presion_1;
    double* Presion_2;
    bool* Iso;
    Retardo* Linea;
    std::string_view Rotulo;
};

}  // namespace talvek
