// SPDX-License-Identifier: GPL-3.0-or-later
// The instructor's controls of an exercise screen: freeze and resume, step
// one scan or one second while frozen, the speeds x1 .. x50 and "Máxima",
// in the "Simulación" menu and a small toolbar, with the simulated time,
// the speed and the "CONGELADO" mark always in sight. It paces the screen's
// scans on the monotonic clock (logic/ritmo.h) with a single-shot timer
// armed for the next due scan.
//
// Above x1 the screen's widgets (values, faceplates, time) are refreshed at
// most about 30 times a real second; the charts still draw every sample
// into their images. At "Máxima" scans run for a slice of about 30 ms and
// the event loop then gets its turn, so a click is handled at once.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>

#include "logic/anotador_acciones.h"
#include "logic/ritmo.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace talvek {

class Pantalla_Ejercicio;

class Control_Simulacion : public QObject {
    Q_OBJECT
public:
    // Wide enough for a slice at "Máxima", short enough for the pointer.
    static constexpr std::int64_t Rebanada_ns = 30'000'000;
    // The least time between two refreshes of the widgets above x1.
    static constexpr std::int64_t Intervalo_Pintado_ns = 33'000'000;

    // Fills `menu` and adds the toolbar to the screen; `temporizador` drives
    // the scans. The clock is the machine's unless one is given (tests).
    Control_Simulacion(Pantalla_Ejercicio& pantalla, QMenu* menu, QTimer& temporizador,
                       Reloj_Monotono* reloj = nullptr);

    // The exercise opens: x1, not frozen, the first scan a period from now.
    void Arranca();
    // The exercise closes.
    void Para();

    void Congela();
    void Continua();
    // Runs n scans at once while frozen (none otherwise).
    void Avanza_Ciclos(int n);
    // One of Velocidades.
    void Pon_Velocidad(int velocidad);
    bool Congelado() const { return ritmo_.Congelado(); }
    int Velocidad() const { return ritmo_.Velocidad(); }

    // Whether a scan that runs now leaves the widgets' refresh for later:
    // inside a run of paced scans above x1, until the refresh interval is up.
    bool Difiere_Pantalla() const;
    // The screen refreshed its widgets (shows the simulated time of ciclos).
    void Pantalla_Refrescada(std::int64_t ciclos);
    // Shows the simulated time of ciclos now (the run was put back).
    void Muestra_Tiempo(std::int64_t ciclos);

    QToolBar* Barra() const { return barra_; }
    QAction* Accion_Congelar() const { return congelar_; }
    QAction* Accion_Ciclo() const { return ciclo_; }
    QAction* Accion_Segundo() const { return segundo_; }
    // The speed actions in the order of Velocidades.
    QAction* Accion_Velocidad(std::size_t i) const { return velocidades_[i]; }
    QLabel* Etiqueta_Tiempo() const { return tiempo_; }
    QLabel* Etiqueta_Velocidad() const { return velocidad_; }
    QLabel* Marca_Congelado() const { return congelado_; }

    // Where freezing, stepping and speed changes are put on record; none
    // keeps no record.
    void Pon_Anotador(Anotador_Acciones* anotador) { anotador_ = anotador; }

private:
    void Avanza();
    void Programa();
    void Actualiza();

    Pantalla_Ejercicio& pantalla_;
    QTimer& temporizador_;
    Reloj_Monotono_Sistema reloj_sistema_;
    Reloj_Monotono& reloj_;
    Ritmo ritmo_;
    Anotador_Acciones* anotador_ = nullptr;
    bool en_lote_ = false;
    std::int64_t ultimo_pintado_ = 0;
    std::int64_t segundo_mostrado_ = 0;
    QToolBar* barra_ = nullptr;
    QAction *congelar_ = nullptr, *ciclo_ = nullptr, *segundo_ = nullptr;
    std::array<QAction*, Velocidades.size()> velocidades_{};
    QLabel *tiempo_ = nullptr, *velocidad_ = nullptr, *congelado_ = nullptr;
};

}  // namespace talvek
