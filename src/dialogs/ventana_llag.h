// The lead-lag dialog "Ajuste Llag y Multiplicador" of the heat-exchanger
// exercise: the feedforward scheme, T1 and T2 of the lead-lag and the
// multiplier's factor. Kept hidden between showings.
#pragma once

#include <QDialog>
#include <array>

#include "dialogs/equipos.h"
#include "exercises/plataforma.h"
#include "ui/texto_numero.h"

class QLineEdit;
class QPushButton;

namespace talvek {

class Ventana_Llag : public QDialog {
    Q_OBJECT
public:
    Ventana_Llag(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre = nullptr);

    // Activation: the boxes reload, the dialog shows and comes to the front.
    void Activa();
    void Guarda();
    QLineEdit* Caja(int i) const { return caja_[static_cast<std::size_t>(i)]; }
    QPushButton* Aceptar() const { return aceptar_; }
    QPushButton* Cancelar() const { return cancelar_; }

private:
    Estado_Programa& estado_;
    Mensajes& mensajes_;
    Formato_Numero formato_;
    std::array<QLineEdit*, Cajas_Llag> caja_{};
    QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr;
};

}  // namespace talvek
