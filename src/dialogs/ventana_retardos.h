// The delays dialog "Retardos" of the heat-exchanger exercise: built anew
// for each opening, modeless, destroyed when it closes.
#pragma once

#include <QDialog>
#include <array>

#include "dialogs/retardos.h"
#include "exercises/plataforma.h"
#include "ui/texto_numero.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace talvek {


class Ventana_Retardos : public QDialog {
    Q_OBJECT
public:
    Ventana_Retardos(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre = nullptr);

    QLineEdit* Caja(int i) const { return caja_[static_cast<std::size_t>(i)]; }
    QLabel* Rotulo(int fila) const { return rotulo_[static_cast<std::size_t>(fila)]; }
    QPushButton* Aceptar() const { return aceptar_; }
    QPushButton* Cancelar() const { return cancelar_; }
    // Guarda_Valores with the boxes as they stand.
    void Guarda();

private:
    Estado_Programa& estado_;
    Mensajes& mensajes_;
    Formato_Numero formato_;
    std::array<QLineEdit*, Cajas_Retardos> caja_{};
    std::array<QLabel*, Filas_Retardos> rotulo_{};
    QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr;
};

}  // namespace talvek
