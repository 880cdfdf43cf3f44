// SPDX-License-Identifier: GPL-3.0-or-later
// "Fallas": the instructor's faults window of an exercise screen. It picks
// an element of the exercise's list, a kind and a value, and when (now, at
// a simulated time, at a random moment within a window with its seed shown);
// it lists the faults acting and those armed, with "Quitar". What it arms
// goes on the session's schedule as the instructor's action
// (logic/fallas_alarmas.h); the window only shows and forwards.
//
// The trainee sees no fault as such, only what the instruments read, unless
// "Mostrar al alumno" is ticked: then a line over the diagram names the
// faults acting.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "gui/base/anotable.h"
#include "model/alarmas_isa.h"
#include "model/armado_fallas.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace talvek {

class Escritorio;
class Mensajes;
class Pantalla_Ejercicio;
class Sesion;

class Ventana_Fallas : public QDialog, public Anotable {
    Q_OBJECT
public:
    // `semillas` proposes a new seed; `aviso` is where the trainee's line
    // goes (the diagram's surface), none for no line.
    Ventana_Fallas(Sesion& sesion, Mensajes& avisos, std::function<std::uint64_t()> semillas, QWidget* aviso,
                   QWidget* padre);
    ~Ventana_Fallas() override;

    // The list and the trainee's line again (the window does it twice a
    // second while open).
    void Refresca();
    // "Armar" and "Quitar" (on the row selected).
    void Arma();
    void Quita();

    QComboBox* Elemento() const { return elemento_; }
    QComboBox* Clase() const { return clase_; }
    QLineEdit* Valor() const { return valor_; }
    QRadioButton* Ahora() const { return ahora_; }
    QRadioButton* En_Tiempo() const { return en_tiempo_; }
    QRadioButton* Al_Azar() const { return al_azar_; }
    QLineEdit* Tiempo() const { return tiempo_; }
    QLineEdit* Desde() const { return desde_; }
    QLineEdit* Hasta() const { return hasta_; }
    QLineEdit* Semilla() const { return semilla_; }
    QListWidget* Lista() const { return lista_; }
    QCheckBox* Mostrar() const { return mostrar_; }
    QLabel* Aviso_Alumno() const { return aviso_.data(); }

private:
    void Elige_Elemento();
    void Elige_Clase();
    void Elige_Momento();

    Sesion& sesion_;
    Mensajes& avisos_;
    std::function<std::uint64_t()> semillas_;
    std::vector<Elemento_Falla> elementos_;
    std::vector<Falla_En_Curso> en_curso_;
    QComboBox *elemento_, *clase_;
    QLineEdit *valor_, *tiempo_, *desde_, *hasta_, *semilla_;
    QRadioButton *ahora_, *en_tiempo_, *al_azar_;
    QPushButton *armar_, *quitar_, *nueva_semilla_;
    QListWidget* lista_;
    QCheckBox* mostrar_;
    QPointer<QLabel> aviso_;
    QTimer* refresco_;
};

// The "Simulación" menu's "Fallas..." and "Resumen de alarmas..." of a
// screen, and the alarm journal of its exercise kept through the desktop's
// store while the screen lives.
void Agrega_Menu_Fallas(Pantalla_Ejercicio& pantalla, Escritorio& escritorio);
// The alarm load of the screen's exercise since the screen opened; nullopt
// for a screen without Agrega_Menu_Fallas.
std::optional<Carga_Alarmas> Carga_Alarmas_Pantalla(const Pantalla_Ejercicio& pantalla);

}  // namespace talvek
