// SPDX-License-Identifier: GPL-3.0-or-later
// The first run, when no database exists: one window that says the
// database is made at installation, shows the talvek-initdb command for
// the place it belongs, and offers "Crear base de datos..." (the
// passwords, each typed twice). Nothing is created unless asked for.
#pragma once

#include <QDialog>
#include <string>

#include "model/plataforma.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace talvek {

// The four masked boxes and the making of the database at `ruta`, its
// directory included (made for the owner only).
class Ventana_Claves_Nuevas : public QDialog {
    Q_OBJECT
public:
    Ventana_Claves_Nuevas(std::string ruta, Mensajes& mensajes, QWidget* padre = nullptr);

    // "Aceptar": the first broken rule is shown and nothing is made; else the
    // database is made and the dialog accepted, or the failure is shown.
    void Acepta();

    QLineEdit* Clave() const { return clave_; }
    QLineEdit* Repite() const { return repite_; }
    QLineEdit* Maestra() const { return maestra_; }
    QLineEdit* Repite_Maestra() const { return repite_maestra_; }

private:
    std::string ruta_;
    Mensajes& mensajes_;
    QLineEdit* clave_ = nullptr;
    QLineEdit* repite_ = nullptr;
    QLineEdit* maestra_ = nullptr;
    QLineEdit* repite_maestra_ = nullptr;
};

// The explanation. Accepted once the database exists at `ruta`; rejected
// by "Salir", Esc or the close control (the program then ends with 1).
class Ventana_Sin_Base : public QDialog {
    Q_OBJECT
public:
    Ventana_Sin_Base(std::string ruta, Mensajes& mensajes, QWidget* padre = nullptr);

    // "Crear base de datos...": the passwords' dialog; accepted when it
    // made the database.
    void Crea();

    QLabel* Orden() const { return orden_; }
    QPushButton* Boton_Crear() const { return crear_; }
    QPushButton* Boton_Salir() const { return salir_; }

private:
    std::string ruta_;
    Mensajes& mensajes_;
    QLabel* orden_ = nullptr;
    QPushButton* crear_ = nullptr;
    QPushButton* salir_ = nullptr;
};

}  // namespace talvek
