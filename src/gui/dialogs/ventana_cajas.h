// SPDX-License-Identifier: GPL-3.0-or-later
// A parameter window of number boxes with Aceptar and Cancelar, as the
// lead-lag, delays and reactor-parameter windows are: Enter in a box stores
// the values and keeps the window open, Aceptar stores and leaves, Cancelar
// only leaves.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "gui/base/anotable.h"
#include "gui/base/pantalla_qt.h"
#include "logic/cajas.h"
#include "logic/texto_numero.h"
#include "model/estado.h"
#include "model/plataforma.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace talvek {

class Seguidor_Entradas;

class Ventana_Cajas : public QDialog, public Anotable {
    Q_OBJECT
public:
    QLineEdit* Caja(int i) const { return cajas_.at(static_cast<std::size_t>(i)); }
    QPushButton* Aceptar() const { return aceptar_; }
    QPushButton* Cancelar() const { return cancelar_; }
    // Stores the boxes as they stand.
    virtual void Guarda() = 0;

protected:
    Ventana_Cajas(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre);

    // The next box, `ancho` pixels wide, in `marco`.
    QLineEdit* Nueva_Caja(QWidget* marco, int ancho);
    // The two buttons, made now (after the boxes, for the tab order), in a
    // row of their own; leaving hides or closes the window.
    QHBoxLayout* Nuevos_Botones(Al_Salir salir, bool a_la_derecha = true);
    template <std::size_t N>
    std::array<std::string, N> Textos() const {
        std::array<std::string, N> t;
        for (std::size_t i = 0; i < N; ++i) t[i] = Texto(i);
        return t;
    }
    // Box i shows `v`.
    void Pon_Caja(std::size_t i, const Valor_Caja& v);
    // Every box i made so far follows the state's lee(i) (Seguidor_Entradas).
    void Sigue_Cajas(std::function<Valor_Caja(std::size_t)> lee);
    void Avisa(std::string_view mensaje);

    Estado_Programa& estado_;
    const Formato_Numero formato_;

private:
    std::string Texto(std::size_t i) const;
    // Guarda, then what the boxes held is the trainee's own entry.
    void Entra();

    Mensajes& mensajes_;
    std::vector<QLineEdit*> cajas_;
    Seguidor_Entradas* entradas_ = nullptr;
    QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr;
};

}  // namespace talvek
