// SPDX-License-Identifier: GPL-3.0-or-later
// "Tareas": choosing one of the exercise's tasks and naming the trainee.
#pragma once

#include <QDialog>
#include <QString>

#include "model/tareas.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace talvek {

// The folder of the shipped tasks: $TALVEK_TAREAS, else the installed
// share/talvek/tareas beside the program, else the sources' data/tareas.
QString Carpeta_Tareas();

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

}  // namespace talvek
