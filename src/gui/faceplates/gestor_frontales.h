// SPDX-License-Identifier: GPL-3.0-or-later
// The five faceplate windows of the program, each bound for good to its
// controller record. A window is created when first needed, in its design
// state, and destroyed when closed; the record outlives it.
#pragma once

#include <QPointer>
#include <array>
#include <functional>

#include "gui/base/ventanas_ejercicio.h"
#include "gui/faceplates/ventana_frontal.h"
#include "logic/frontal.h"
#include "model/estado.h"

namespace talvek {


class Gestor_Frontales {
public:
    Gestor_Frontales(Estado_Programa& estado, Mensajes& mensajes, Ventanas_Ejercicio& ventanas);
    ~Gestor_Frontales();
    Gestor_Frontales(const Gestor_Frontales&) = delete;
    Gestor_Frontales& operator=(const Gestor_Frontales&) = delete;

    // Configures (exercise settings) and shows faceplate t, modeless, as a
    // window of the open exercise.
    Ventana_Frontal* Muestra(Tipo_Frontal t, const Configuracion_Frontal& cfg);
    // The window of t if it exists.
    Ventana_Frontal* Ventana(Tipo_Frontal t) const;
    // After the scan's controller steps.
    void Refresca();
    // Destroys the window of t / all of them (an exercise ends).
    void Cierra(Tipo_Frontal t);
    void Cierra_Todos();

    // What "Análisis..." on a faceplate opens; set by the open exercise's
    // screen. Without it the button is disabled.
    std::function<void(Tipo_Frontal)> Pide_Analisis;

private:
    Estado_Programa& estado_;
    Mensajes& mensajes_;
    Ventanas_Ejercicio& del_ejercicio_;
    std::array<QPointer<Ventana_Frontal>, 5> ventanas_;
};

}  // namespace talvek
