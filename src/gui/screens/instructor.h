// SPDX-License-Identifier: GPL-3.0-or-later
// The instructor's commands on an exercise screen, in its "Simulación"
// menu: saving and opening a situation, going back to one the screen kept
// (one every 60 simulated seconds, the last 30), loading a scenario into
// the running exercise and the window of its pending actions.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <optional>
#include <string>
#include <string_view>

#include "model/escenario.h"
#include "model/nombres.h"
#include "model/retroceso.h"

class QAction;
class QListWidget;
class QPushButton;

namespace talvek {

class Escritorio;
class Pantalla_Ejercicio;

class Anotador_Acciones;

// "Acciones pendientes": the scenario actions still to come, with their due
// simulated time, and a button to cancel the one selected (on the log).
class Ventana_Escenario : public QDialog {
    Q_OBJECT
public:
    Ventana_Escenario(Programa_Acciones& programa, Anotador_Acciones& anotador, QWidget* padre);
    // Lists the pending actions again.
    void Refresca();
    QListWidget* Lista() const { return lista_; }
    QPushButton* Boton_Cancelar() const { return cancelar_; }

private:
    void Cancela();

    Programa_Acciones& programa_;
    Anotador_Acciones& anotador_;
    QListWidget* lista_;
    QPushButton* cancelar_;
};

class Instructor : public QObject {
    Q_OBJECT
public:
    Instructor(Pantalla_Ejercicio& pantalla, Escritorio& escritorio);

    // A scenario action the session applied at the start of a scan (on the
    // log), and after each scan the screen's own situation once a
    // simulated minute.
    void Accion_Aplicada(const Accion_Escenario& a, std::optional<double> antes, std::optional<double> despues);
    void Tras_Ciclo();
    // The exercise opened afresh: nothing pending, nothing kept.
    void Al_Abrir();

    // The situation the screen stands in now.
    Situacion Situacion_Actual() const;

    // The menu's commands; the file ones take the name the dialog gave.
    // Opening a situation asks whether to keep the pending scenario actions
    // (when there are any); one of another exercise asks whether to leave
    // this one. Going back puts the loaded scenarios' actions after the
    // moment gone back to on schedule again. Both leave the simulation
    // frozen unless Menu_Congelar_Al_Restaurar is unticked.
    void Guarda(const QString& archivo);
    void Abre(const QString& archivo);
    void Retrocede(std::size_t indice);
    void Carga_Escenario(const QString& archivo);
    // The screen shows situation `s`, opened from `archivo` (on the log
    // once it is in place).
    void Situacion_Abierta(const Situacion& s, const std::string& archivo);

    // The session's scheduled actions.
    Programa_Acciones& Programa();
    const Retroceso& Retrocesos() const { return retroceso_; }
    Ventana_Escenario* Ventana() const { return ventana_.data(); }
    QAction* Menu_Guardar() const { return guardar_; }
    QAction* Menu_Abrir() const { return abrir_; }
    QAction* Menu_Retroceder() const { return retroceder_; }
    QAction* Menu_Escenario() const { return escenario_; }
    QAction* Menu_Pendientes() const { return pendientes_; }
    QAction* Menu_Congelar_Al_Restaurar() const { return congelar_restaurado_; }

    // The folder file dialogs open in: the last one used, at first the
    // examples folder (where the program finds it).
    QString Carpeta() const { return carpeta_; }

private:
    void Muestra_Pendientes();
    void Elige_Retroceso();
    void Restaurada(const Situacion& s, std::string_view evento, const std::string& detalle);
    void Usada(const QString& archivo);

    Pantalla_Ejercicio& pantalla_;
    Escritorio& escritorio_;
    Retroceso retroceso_;
    bool aplicadas_ = false;  // the pending actions' window lists some that ran
    QPointer<Ventana_Escenario> ventana_;
    QAction *guardar_, *abrir_, *retroceder_, *escenario_, *pendientes_, *congelar_restaurado_;
    QString carpeta_;
};

}  // namespace talvek
