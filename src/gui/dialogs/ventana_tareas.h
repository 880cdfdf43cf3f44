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

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

#include "model/tareas.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QRect;
class QTableWidget;
class QTreeWidget;

namespace talvek {

class Escritorio;
class Mensajes;
class Pantalla_Ejercicio;
class Sesion;

// The folder of the shipped tasks: $TALVEK_TAREAS, else the installed
// share/talvek/tareas beside the program, else the sources' data/tareas.
QString Carpeta_Tareas();

// The report's page drawn on `p` within `pagina` (device pixels).
void Pinta_Informe(QPainter& p, const QRect& pagina, const Registro_Tarea& r);
// Writes the one-page report of a result; an error message when it could
// not be written (no file is left behind then).
std::optional<QString> Escribe_Informe_Pdf(const QString& archivo, const Registro_Tarea& r);

// "Tareas": the exercise's shipped tasks, "Abrir archivo...", the trainee's
// name; "Empezar" accepts.
class Ventana_Elegir_Tarea : public QDialog {
    Q_OBJECT
public:
    Ventana_Elegir_Tarea(int ejercicio, QWidget* padre);
    QString Archivo() const;
    QString Alumno() const;
    QListWidget* Lista() const { return lista_; }
    QLineEdit* Caja_Alumno() const { return alumno_; }
    QPushButton* Boton_Empezar() const { return empezar_; }

private:
    void Agrega(const QString& archivo, const Tarea& t);
    void Elegida();

    QListWidget* lista_;
    QLabel* instrucciones_;
    QLineEdit* alumno_;
    QPushButton* empezar_;
};

// The task running: instructions, time left, criteria and "Terminar".
class Ventana_Tarea : public QDialog {
    Q_OBJECT
public:
    Ventana_Tarea(const Tarea& t, const QString& alumno, QWidget* padre);
    void Refresca(const std::vector<Resultado_Criterio>& estados, std::int64_t ciclos_restantes);
    QLabel* Tiempo() const { return tiempo_; }
    QTreeWidget* Criterios() const { return criterios_; }
    QPushButton* Boton_Terminar() const { return terminar_; }

signals:
    void terminar();

private:
    QLabel* tiempo_;
    QTreeWidget* criterios_;
    QPushButton* terminar_;
};

// A result: the score, each criterion with its figure, "Informe PDF...".
class Ventana_Resultado_Tarea : public QDialog {
    Q_OBJECT
public:
    Ventana_Resultado_Tarea(Registro_Tarea r, Mensajes& mensajes, QWidget* padre);
    QLabel* Puntuacion() const { return puntuacion_; }
    QTreeWidget* Criterios() const { return criterios_; }
    const Registro_Tarea& Registro() const { return r_; }

private:
    Registro_Tarea r_;
    QLabel* puntuacion_;
    QTreeWidget* criterios_;
};

// "Resultados de tareas": the stored results, newest first.
class Ventana_Resultados : public QDialog {
    Q_OBJECT
public:
    Ventana_Resultados(Escritorio& escritorio, QWidget* padre);
    void Carga();
    QTableWidget* Tabla() const { return tabla_; }

private:
    void Exporta();
    void Informe();

    Escritorio& escritorio_;
    std::vector<Registro_Tarea> filas_;
    QTableWidget* tabla_;
};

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
