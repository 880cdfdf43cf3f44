// SPDX-License-Identifier: GPL-3.0-or-later
// The task running: its instructions, the time left and each criterion's
// live state.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

#include "model/tareas.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace talvek {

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

}  // namespace talvek
