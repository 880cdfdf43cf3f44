// SPDX-License-Identifier: GPL-3.0-or-later
// The access dialog frmLogin ("Acceso a Parámetros de Proceso") and the
// access service of the desktop program: the gate's modal dialog (the scan
// keeps running under it) and the process data dialog it leads to in the
// level exercises.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "gui/base/almacen.h"
#include "gui/base/ventanas_ejercicio.h"
#include "model/estado.h"
#include "model/plataforma.h"
#include "store/acceso.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace talvek {

class Anotador_Acciones;
class Ventana_Proceso;

class Ventana_Acceso : public QDialog {
    Q_OBJECT
public:
    // `claves` are the access service's stored forms, checked and changed
    // here; a new password is written through `almacen`. `al_fallar` runs
    // when storing it failed (the failure has been shown); the dialog then
    // closes without access.
    Ventana_Acceso(Estado_Programa& estado, Claves& claves, Almacen_Claves& almacen, Mensajes& mensajes,
                   std::function<void()> al_fallar = {});

    QLineEdit* Caja_Clave() const { return clave_; }
    QLineEdit* Caja_Nueva() const { return nueva_; }
    QLineEdit* Caja_Confirmacion() const { return confirmacion_; }
    QPushButton* Boton_Aceptar() const { return aceptar_; }
    QPushButton* Boton_Cancelar() const { return cancelar_; }
    // The action log: each "Aceptar" records its outcome only.
    void Pon_Anotador(Anotador_Acciones* a) { anotador_ = a; }

    // "Aceptar". The password check runs off this thread (see Verifica);
    // Acepta returns when it is done and its outcome applied.
    void Acepta();
    // "Cancelar", Esc or the close box.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    Verificacion_Acceso Verifica(const std::string& clave, const std::string& nueva, const std::string& confirmacion);

    Estado_Programa& estado_;
    Claves& claves_;
    Almacen_Claves& almacen_;
    Mensajes& mensajes_;
    std::function<void()> al_fallar_;
    QLineEdit *clave_ = nullptr, *nueva_ = nullptr, *confirmacion_ = nullptr;
    QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr;
    bool verificando_ = false;
    Anotador_Acciones* anotador_ = nullptr;
};

// The access service with its windows: the stored passwords (Acceso_Almacen),
// frmLogin kept hidden between uses, and f_Proceso for exercises 1 and 2,
// a window of the exercise that opened it.
class Acceso_Qt : public Acceso_Almacen {
public:
    Acceso_Qt(Almacen_Claves& almacen, Mensajes& mensajes, std::function<void()> termina,
              Ventanas_Ejercicio& ventanas);
    ~Acceso_Qt() override;

    bool Disponible() const override { return !Fallo() && !fallo_clave_; }
    void Pide_Acceso(Estado_Programa& estado) override;
    void Muestra_Parametros(Estado_Programa& estado) override;

    Ventana_Acceso* Dialogo() const { return dialogo_.get(); }
    // The action log's hooks, handed to the dialog.
    void Pon_Anotador(Anotador_Acciones* a);
    Ventana_Proceso* Proceso() const;

private:
    Mensajes& mensajes_qt_;
    std::function<void()> termina_qt_;
    Ventanas_Ejercicio& ventanas_;
    bool fallo_clave_ = false;
    Anotador_Acciones* anotador_ = nullptr;
    std::unique_ptr<Ventana_Acceso> dialogo_;
    QPointer<Ventana_Proceso> proceso_;
};

}  // namespace talvek
