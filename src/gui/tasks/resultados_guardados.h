// SPDX-License-Identifier: GPL-3.0-or-later
// "Resultados de tareas": the stored results, their CSV export and the
// report of one.
#pragma once

#include <QDialog>
#include <vector>

#include "model/tareas.h"

class QTableWidget;

namespace talvek {

class Escritorio;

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

}  // namespace talvek
