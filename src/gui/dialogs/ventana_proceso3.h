// SPDX-License-Identifier: GPL-3.0-or-later
// The transport-time window Proceso3 ("Parámetros de Proceso") of the
// solids exercise: a heading, a prompt, the box with "s.", "Cancelar" and
// "Aceptar". Kept hidden between showings. "Aceptar" stores and then hides
// (also after a refusal), "Cancelar" only hides, Enter in the box stores and
// leaves the window open.
#pragma once

#include <QWidget>

#include "gui/base/anotable.h"
#include "model/estado.h"
#include "model/plataforma.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace talvek {
class Seguidor_Entradas;
}

namespace talvek {

class Ventana_Proceso3 : public QWidget, public Anotable {
    Q_OBJECT
public:
    Ventana_Proceso3(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre = nullptr);

    // What the exercise writes before showing the window, the focus in the box.
    void Abre();
    // Guarda_Valores on the box's text; true when the entry was taken.
    bool Guarda();

    QLabel* Titulo() const { return titulo_; }
    QLabel* Indicacion() const { return indicacion_; }
    QLineEdit* Caja() const { return caja_; }
    QPushButton* Boton_Aceptar() const { return aceptar_; }
    QPushButton* Boton_Cancelar() const { return cancelar_; }

private:
    Estado_Programa& estado_;
    Mensajes& mensajes_;
    QLabel* titulo_;
    QLabel* indicacion_;
    QLineEdit* caja_;
    QPushButton *aceptar_, *cancelar_;
    Seguidor_Entradas* entradas_;
};

}  // namespace talvek
