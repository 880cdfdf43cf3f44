// SPDX-License-Identifier: GPL-3.0-or-later
// The process data dialog f_Proceso ("Datos de Proceso") of the level and
// cascade exercises, as a window: four tabs of boxes Text1(0..19) and the
// characteristic Combo1, forwarded to dialogs/proceso_datos.h. Built anew
// for each opening and destroyed when it closes.
#pragma once

#include <QWidget>
#include <array>

#include "gui/base/anotable.h"
#include "logic/proceso_datos.h"
#include "logic/texto_numero.h"
#include "model/estado.h"
#include "model/plataforma.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace talvek {

class Seguidor_Entradas;

class Ventana_Proceso : public QWidget, public Anotable {
    Q_OBJECT
public:
    Ventana_Proceso(Estado_Programa& estado, Mensajes& mensajes);

    QLineEdit* Caja(int i) const { return cajas_[static_cast<std::size_t>(i)]; }
    QComboBox* Combo() const { return combo_; }
    QTabWidget* Pestanas() const { return pestanas_; }
    QLabel* Rotulo_Entrada() const { return rotulo_entrada_; }
    QLabel* Rotulo_Valvula() const { return rotulo_valvula_; }
    QPushButton* Boton_Aceptar() const { return aceptar_; }
    QPushButton* Boton_Cancelar() const { return cancelar_; }

    // Guarda_Valores (Enter in any box).
    void Guarda_Valores();

private:
    Textos_Proceso Textos() const;

    Estado_Programa& estado_;
    Mensajes& mensajes_;
    Formato_Numero formato_;
    std::array<QLineEdit*, Cajas_Proceso> cajas_{};
    QComboBox* combo_ = nullptr;
    QTabWidget* pestanas_ = nullptr;
    QLabel *rotulo_entrada_ = nullptr, *rotulo_valvula_ = nullptr;
    QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr;
    Seguidor_Entradas* entradas_ = nullptr;
};

}  // namespace talvek
