// SPDX-License-Identifier: GPL-3.0-or-later
// A task's result: the score, each criterion with its figure, and the PDF
// report.
#pragma once

#include <QDialog>

#include "model/tareas.h"

class QLabel;
class QTreeWidget;

namespace talvek {

class Mensajes;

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

}  // namespace talvek
