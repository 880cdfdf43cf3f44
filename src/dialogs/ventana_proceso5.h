// The reactor-parameters dialog "Parámetros de proceso": seven rows, kept
// hidden between showings; the reactor screen fills it before showing it.
#pragma once

#include <QDialog>
#include <array>

#include "dialogs/equipos.h"
#include "exercises/plataforma.h"
#include "ui/texto_numero.h"

class QLineEdit;
class QPushButton;

namespace talvek {

class Ventana_Proceso5 : public QDialog {
    Q_OBJECT
public:
    Ventana_Proceso5(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre = nullptr);

    // The boxes from the reactor's values (Carga_Proceso5), then shown.
    void Muestra();
    void Guarda();
    QLineEdit* Caja(int i) const { return caja_[static_cast<std::size_t>(i)]; }
    QPushButton* Aceptar() const { return aceptar_; }
    QPushButton* Cancelar() const { return cancelar_; }

private:
    Estado_Programa& estado_;
    Mensajes& mensajes_;
    Formato_Numero formato_;
    std::array<QLineEdit*, Cajas_Proceso5> caja_{};
    QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr;
};

}  // namespace talvek
