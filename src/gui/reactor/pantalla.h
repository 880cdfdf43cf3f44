// SPDX-License-Identifier: GPL-3.0-or-later
// Screen ej5, the batch reactor: the vessel with its jacket, valves and
// lamps, the split-range valves of TIC-1001, the water override, the frame
// "Control del Reactor" and the sequence buttons.
#pragma once

#include <QPointer>

#include "gui/dialogs/ventana_proceso5.h"
#include "gui/screens/dibujo_diagrama.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "logic/texto_numero.h"
#include "model/reactor/model.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace talvek {



namespace reactor {
// The TIC bubble, the one hot spot.
inline constexpr Zona_Pixeles Zona_TIC{273, 328, 12, 64};
}  // namespace reactor

// Palette colour by number, as the reactor model names them.
QColor Color_Paleta(std::int16_t n);

class Diagrama_Reactor : public Diagrama_Zonas {
    Q_OBJECT
public:
    explicit Diagrama_Reactor(QWidget* padre = nullptr);
    // The whole state the diagram shows; repaints what changed.
    void Pon(const Display_Reactor& s, const Lamparas_Reactor& l, const Formato_Numero& f);

    QLabel* Texto_Temperatura() const { return temperatura_; }
    QLabel* Texto_TICV_A() const { return ticv_a_; }
    QLabel* Texto_TICV_B() const { return ticv_b_; }
    QLineEdit* Texto_Paso() const { return paso_; }
    QLineEdit* Cuenta_Atras() const { return cuenta_; }
    QProgressBar* Progreso() const { return progreso_; }
    QPushButton* Iniciar() const { return iniciar_; }
    QPushButton* Catalizador() const { return catalizador_; }
    QPushButton* Situacion_Inicial() const { return situacion_; }
    const Display_Reactor& Mostrado() const { return s_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Display_Reactor s_;
    Lamparas_Reactor l_{};
    QLabel *temperatura_ = nullptr, *ticv_a_ = nullptr, *ticv_b_ = nullptr;
    QLineEdit *paso_ = nullptr, *cuenta_ = nullptr;
    QProgressBar* progreso_ = nullptr;
    QPushButton *iniciar_ = nullptr, *catalizador_ = nullptr, *situacion_ = nullptr;
};

class Pantalla_Reactor final : public Pantalla_Ejercicio {
    Q_OBJECT
public:
    explicit Pantalla_Reactor(Escritorio& escritorio);

    Ejercicio_Reactor& Reactor() { return static_cast<Ejercicio_Reactor&>(Modelo()); }
    Diagrama_Reactor* Diagrama() const { return diagrama_; }
    Ventana_Proceso5* Proceso5() const { return proceso5_.data(); }
    // Prepara_Xic, then the TIC-1001 faceplate.
    void Muestra_TIC();
    void Refresca();
    void Abre_Parametros() override;

protected:
    void Muestra_Segundo() override;
    void Muestra_Ciclo() override { Refresca(); }
    std::array<double, 4> Escalas_Historia() const override;
    void Al_Abrir() override { Refresca(); }

private:
    Diagrama_Reactor* diagrama_;
    Formato_Numero formato_;
    QPointer<Ventana_Proceso5> proceso5_;
};

}  // namespace talvek
