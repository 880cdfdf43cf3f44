// SPDX-License-Identifier: GPL-3.0-or-later
// Guided tasks on an exercise screen, from its "Simulación" menu: "Tareas..."
// chooses a shipped task of the exercise (or loads a file) and asks the
// trainee's name; the task's start is put in place, its disturbances are
// scheduled with the instructor's scenario actions, and the task window
// shows the instructions, the time left and each criterion's live state.
// "Terminar" or the time limit ends it: the simulation freezes, the result
// is stored and shown (each criterion met or not, its figure, the score),
// with a one-page PDF report. "Resultados de tareas..." lists the stored
// results, exports them as CSV and makes the report of one.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "gui/tasks/resultado_tarea.h"
#include "gui/tasks/resultados_guardados.h"
#include "gui/tasks/ventana_tarea.h"
#include "model/tareas.h"

class QAction;

namespace talvek {

class Escritorio;
class Pantalla_Ejercicio;
class Sesion;

class Mandos_Tareas : public QObject {
    Q_OBJECT
public:
    Mandos_Tareas(Pantalla_Ejercicio& pantalla, Escritorio& escritorio);
    ~Mandos_Tareas() override;

    // After each scan: the criteria, the trace, the window, the time limit.
    void Tras_Ciclo();
    // Starts the task in `archivo` for `alumno`; a refusal is shown and
    // nothing changes.
    bool Empieza(const QString& archivo, const QString& alumno);
    // Ends the running task: freezes, stores and shows the result.
    void Termina();

    bool En_Curso() const;
    Ventana_Tarea* Ventana() const { return ventana_.data(); }
    Ventana_Resultado_Tarea* Resultado() const { return resultado_.data(); }
    Ventana_Resultados* Resultados() const { return resultados_.data(); }
    QAction* Menu_Tareas() const { return tareas_; }
    QAction* Menu_Resultados() const { return menu_resultados_; }

private:
    void Elige();
    void Muestra_Resultados();

    Pantalla_Ejercicio& pantalla_;
    Escritorio& escritorio_;
    Sesion& sesion_;  // the screen's, which runs the task and its assessor
    const Entrada_Nombre* nombre_traza_ = nullptr;
    const Entrada_Nombre *consigna_traza_ = nullptr, *salida_traza_ = nullptr;
    Traza_Tarea traza_;
    QString alumno_;
    Fecha_Hora inicio_;
    QPointer<Ventana_Tarea> ventana_;
    QPointer<Ventana_Resultado_Tarea> resultado_;
    QPointer<Ventana_Resultados> resultados_;
    QAction *tareas_, *menu_resultados_;
};

}  // namespace talvek
