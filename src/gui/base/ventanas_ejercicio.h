// SPDX-License-Identifier: GPL-3.0-or-later
// The windows an exercise opens (faceplates, parameter, equipment and noise
// dialogs, the lead-lag and delays windows) belong to its screen: each is a
// tool window of the exercise window, so it stays above it, goes with it
// and keeps out of the task bar; a new one opens beside the diagram, clear
// of those already open and of the hot spot that opened it; and when the
// exercise ends every one of them is destroyed, so nothing a closed
// exercise left behind can change the state.
#pragma once

#include <QPointer>
#include <QSet>
#include <QRect>
#include <QWidget>
#include <vector>

namespace talvek {

class Anotador_Acciones;

class Ventanas_Ejercicio {
public:
    Ventanas_Ejercicio() = default;
    Ventanas_Ejercicio(const Ventanas_Ejercicio&) = delete;
    Ventanas_Ejercicio& operator=(const Ventanas_Ejercicio&) = delete;

    // The exercise window opens / ends. Ending destroys every window shown
    // through Presenta since it opened.
    // `diagrama` is the exercise's diagram: windows open beside it, and
    // keep off its hot spots `zonas` (its own coordinates) where there is room.
    void Abre(QWidget* ejercicio, QWidget* diagrama = nullptr, std::vector<QRect> zonas = {});
    void Cierra(QWidget* ejercicio);
    QWidget* Ejercicio() const { return ejercicio_.data(); }

    // The hot spot the trainee just clicked, in screen coordinates: the next
    // window placed keeps off it.
    void Pon_Origen(const QRect& origen) { origen_ = origen; }

    // Shows w as a window of the open exercise (placed when it was hidden),
    // raises and activates it. With no exercise open, a hidden window is
    // centred on the screen.
    // A window that records its actions (Anotable) gets the log's hooks.
    void Presenta(QWidget* w);

    // The action log's hooks handed to every window presented.
    void Pon_Anotador(Anotador_Acciones* a) { anotador_ = a; }

    // The exercise's windows still alive, in the order they were first shown.
    std::vector<QWidget*> Abiertas() const;

    // "Ventanas › Ordenar": places the open windows again, one after
    // another, beside the diagram and clear of the exercise's controls.
    void Ordena();

private:
    // Places w among the open windows (only those in `colocadas`, if given).
    void Coloca(QWidget* w, const QSet<const QWidget*>* colocadas = nullptr);

    QPointer<QWidget> ejercicio_, diagrama_;
    std::vector<QRect> zonas_;
    std::vector<QPointer<QWidget>> ventanas_;
    QRect origen_;
    Anotador_Acciones* anotador_ = nullptr;
};

}  // namespace talvek
