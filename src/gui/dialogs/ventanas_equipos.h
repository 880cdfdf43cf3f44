// SPDX-License-Identifier: GPL-3.0-or-later
// The equipment dialogs of the level exercises as windows: the pump
// f_Bomba ("P-1001"), the bypass f_bypass ("Ajuste Bypass") and the noise
// dialog Ruido ("Ruido de Señal"). Each forwards its scroll bar, options,
// typed text and buttons to the routines of dialogs/equipos.h and shows
// what they return. They are kept hidden between showings.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string_view>

#include "gui/base/anotable.h"
#include "gui/base/pantalla_qt.h"
#include "gui/base/ventanas_ejercicio.h"
#include "logic/cajas.h"
#include "logic/dialogos_sink.h"
#include "logic/equipos.h"
#include "logic/texto_numero.h"
#include "model/estado.h"
#include "model/plataforma.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace talvek {

class Seguidor_Entradas;

// What the three dialogs share: a big centred label, the box Text1 with
// its unit, "Cancelar" and "Aceptar", the message boxes, and the
// activation that ignores coming back from one of its own messages.
class Dialogo_Equipo : public QWidget, public Anotable {
    Q_OBJECT
public:
    Dialogo_Equipo(Estado_Programa& estado, Mensajes& mensajes, const QString& titulo, int alto_px);

    QLabel* Etiqueta() const { return etiqueta_; }
    QLineEdit* Caja() const { return caja_; }
    QPushButton* Boton_Aceptar() const { return aceptar_; }
    QPushButton* Boton_Cancelar() const { return cancelar_; }

    // Enter in the box (the dialog stays open).
    virtual void Guarda_Valor() = 0;

protected:
    virtual void Activa() {}
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

    void Muestra_Mensaje(std::string_view texto);
    void Pon_Caja(const Valor_Caja& v);
    char Separador() const;
    // Enter or "Aceptar": Guarda_Valor, taken as the trainee's own entry.
    void Entra();

    Estado_Programa& estado_;
    Mensajes& mensajes_;
    Formato_Numero formato_;
    QLabel* etiqueta_ = nullptr;
    QLineEdit* caja_ = nullptr;
    QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr;
    // The controls that follow the state (the box at least).
    Seguidor_Entradas* entradas_ = nullptr;

private:
    Activacion_Ventana activacion_;
};

// f_Bomba and f_bypass: a scroll bar 0..100 over one percentage.
class Ventana_Escala : public Dialogo_Equipo {
    Q_OBJECT
public:
    enum class Equipo { Bomba, Bypass };
    Ventana_Escala(Estado_Programa& estado, Mensajes& mensajes, Equipo equipo);

    QScrollBar* Escala() const { return escala_; }
    QRadioButton* Opcion(int i) const { return i == 0 ? on_ : off_; }
    void Guarda_Valor() override;

protected:
    void Activa() override;

private:
    void Pon_Posicion(int p);
    void Aplica(const Estado_Escala& r);

    Equipo equipo_;
    QScrollBar* escala_ = nullptr;
    QRadioButton *on_ = nullptr, *off_ = nullptr;
};

// Ruido: the opening exercise writes the label and the box.
class Ventana_Ruido : public Dialogo_Equipo {
    Q_OBJECT
public:
    Ventana_Ruido(Estado_Programa& estado, Mensajes& mensajes);
    void Abre(std::string_view etiqueta, double valor);
    void Guarda_Valor() override;
};

// The equipment dialogs behind the screens: each created the first time
// it is needed in an exercise, then hidden and shown again; a window of the
// exercise, it goes when the exercise ends. The lead-lag dialog is not here.
class Dialogos_Qt : public Dialogos_Sink {
public:
    Dialogos_Qt(Estado_Programa& estado, Mensajes& mensajes, Ventanas_Ejercicio& ventanas)
        : estado_(estado), mensajes_(mensajes), ventanas_(ventanas) {}
    ~Dialogos_Qt() override;

    void Bomba() override;
    void Bypass() override;
    void Ruido(std::string_view etiqueta, double valor) override;

    Ventana_Escala* Ventana_Bomba() const { return bomba_.data(); }
    Ventana_Escala* Ventana_Bypass() const { return bypass_.data(); }
    Ventana_Ruido* Ventana_De_Ruido() const { return ruido_.data(); }

private:
    Estado_Programa& estado_;
    Mensajes& mensajes_;
    Ventanas_Ejercicio& ventanas_;
    QPointer<Ventana_Escala> bomba_, bypass_;
    QPointer<Ventana_Ruido> ruido_;
};

}  // namespace talvek
