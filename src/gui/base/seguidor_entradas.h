// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs of an exercise's diagram (boxes, sliders, buttons that hold a
// state) follow the value in the state whoever wrote it: the trainee
// through the control itself, another window, a scenario, a task, a
// situation opened. A box the trainee is typing in keeps the typed text
// until Enter or Esc (Esc puts the state's value back). A value that
// changed without the trainee's entry through the control is marked for a
// moment on the diagram (a frame around the control), so the trainee sees
// that something happened.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QLineEdit;

namespace talvek {

// The brief frame around a control whose value changed from outside.
class Marca_Cambio : public QWidget {
    Q_OBJECT
public:
    // How long the mark stays, in milliseconds.
    static constexpr int Duracion_ms = 2500;
    // Marks `w` (a child widget): a frame on its parent around it.
    static void Marca(QWidget* w);
    // Whether `w` carries the mark now.
    static bool Marcado(const QWidget* w);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Marca_Cambio(QWidget* sobre);
};

class Seguidor_Entradas : public QObject {
    Q_OBJECT
public:
    explicit Seguidor_Entradas(QObject* padre = nullptr) : QObject(padre) {}

    // A box showing lee(), written by pon(value).
    void Caja(QLineEdit* caja, std::function<double()> lee, std::function<void(double)> pon);
    // Any other control; `marca` is what carries the mark (nullptr: none).
    void Control(QWidget* marca, std::function<double()> lee, std::function<void(double)> pon);

    // The trainee's entry through `w` was taken: what the state holds now
    // is what the control shows, with no mark.
    void Tomado(const QWidget* w);
    // The same for every control (a window's own entry or activation).
    void Tomado_Todo();
    // Every control whose value changed shows it; those changed from
    // outside are marked.
    void Sigue();
    // Every control shows the state afresh, without marks (the screen opens).
    void Pone_Todo();

    // The followers of the windows `ventanas` (each one's direct children)
    // follow the state: the exercise's dialogs, with the diagram.
    static void Sigue_Ventanas(const std::vector<QWidget*>& ventanas);

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Enlace {
        QPointer<QWidget> Control;
        QLineEdit* Caja = nullptr;  // the same control, when it is a box
        std::function<double()> Lee;
        std::function<void(double)> Pon;
        double Mostrado = 0;
    };
    void Escribe(Enlace& e, double v);

    std::vector<Enlace> enlaces_;
};

}  // namespace talvek
