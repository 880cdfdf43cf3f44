// SPDX-License-Identifier: GPL-3.0-or-later
// What the widget tests share: a program (fixed clock, noise-free random
// numbers, scripted message boxes) with its desktop, and synthetic pointer
// events.
#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "../ayudas.h"
#include "gui/shell/escritorio.h"

namespace talvek::prueba {

struct Historia_Contada final : Historia_Sink {
    void Abrir_Historia(int abierto) override {
        ++aperturas;
        ejercicio = abierto;
    }
    void Anotar_Historia(const std::array<double, 4>& v, std::int32_t& contador, std::int16_t periodo) override {
        if (contador >= periodo) {
            filas.push_back(v);
            contador = 0;
        }
        ++contador;
    }
    void Cerrar_Historia() override { ++cierres; }
    int aperturas = 0, cierres = 0, ejercicio = 0;
    std::vector<std::array<double, 4>> filas;
};

struct Entorno {
    Programa prog;
    Mensajes_Guion mensajes;
    Historia_Contada historia;
    Visor_Historia_Sink visor;
    Acceso_Sink acceso;
    Dialogos_Sink dialogos;
    Escritorio escritorio{prog.estado, mensajes, Servicios{historia, visor, acceso, dialogos}};
    Estado_Programa& estado = prog.estado;
};

inline void Raton(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton boton = Qt::NoButton) {
    const Qt::MouseButtons pulsados = tipo == QEvent::MouseButtonPress ? Qt::MouseButtons(boton) : Qt::NoButton;
    QMouseEvent e(tipo, QPointF(p), QPointF(w->mapToGlobal(p)), boton, pulsados, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
inline void Mueve(QWidget* w, QPoint p) { Raton(w, QEvent::MouseMove, p); }
// The pointer comes onto widget w at p (its own coordinates).
inline void Entra(QWidget* w, QPoint p) {
    QEnterEvent e{QPointF(p), QPointF(p), QPointF(w->mapToGlobal(p))};
    QApplication::sendEvent(w, &e);
}

// Counts the paintings of a widget: what the trainee sees changes only
// when the widget is painted again.
class Cuenta_Pintadas : public QObject {
public:
    explicit Cuenta_Pintadas(QWidget* w) { w->installEventFilter(this); }
    // Paintings since the last call, once pending repaints have run.
    int Nuevas() {
        QCoreApplication::processEvents();
        const int r = n_;
        n_ = 0;
        return r;
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n_;
        return false;
    }

private:
    int n_ = 0;
};
inline void Suelta(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Raton(w, QEvent::MouseButtonRelease, p, b);
}

// Runs the deletions that closing windows left pending.
inline void Borra_Pendientes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Opens exercise screen P on a fresh program E with its timer stopped: the
// tests drive the scan.
template <class E, class P>
void Abre_Pantalla(std::unique_ptr<E>& ent, QPointer<P>& pant) {
    ent = std::make_unique<E>();
    pant = new P(ent->escritorio);
    pant->Abre();
    pant->Temporizador().stop();
}

// Deletes the screen, runs the deletions closing left pending, then ends
// the program.
template <class E, class P>
void Cierra_Pantalla(std::unique_ptr<E>& ent, QPointer<P>& pant) {
    delete pant.data();
    Borra_Pendientes();
    ent.reset();
}

}  // namespace talvek::prueba
