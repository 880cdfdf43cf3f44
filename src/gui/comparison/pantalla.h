// SPDX-License-Identifier: GPL-3.0-or-later
// Screen simulat, the controller comparison: one loop around a generic
// process, with every setting on the diagram itself.
#pragma once

#include "gui/screens/dibujo_diagrama.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "logic/texto_numero.h"
#include "model/comparison/model.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace talvek {

namespace comparacion {
// Hot spots in pixels of the diagram: the twips bounds (15 twips a pixel)
// are strict, so the controller bubble is x 4230..5055, y 3555..4335 twips
// and the loop switch x 2430..3255, y 3600..4380 twips.
enum class Zona : int { Controlador = 0, Interruptor = 1 };
inline constexpr Zona_Pixeles Zona_Controlador{283, 336, 238, 288};
inline constexpr Zona_Pixeles Zona_Interruptor{163, 216, 241, 291};
}  // namespace comparacion

class Diagrama_Comparacion : public Diagrama_Zonas {
    Q_OBJECT
public:
    explicit Diagrama_Comparacion(QWidget* padre = nullptr);
    void Pon_Lazo_Abierto(bool abierto);

    // Text4(0..3): disturbance, dead time, time constant, gain.
    QLineEdit* Caja(int k) const { return caja_[static_cast<std::size_t>(k)]; }
    QLineEdit* Caja_KD() const { return kd_; }
    QLineEdit* Caja_Tracking() const { return tracking_; }
    QLabel* Texto_Medida() const { return medida_; }
    QLabel* Texto_Entrada() const { return entrada_; }
    QPushButton* Rampa() const { return rampa_; }
    // SSOption1..3.
    QRadioButton* Opcion(Algoritmo a) const { return opcion_[static_cast<std::size_t>(a) - 1]; }
    bool Lazo_Abierto() const { return abierto_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::array<QLineEdit*, 4> caja_{};
    QLineEdit *kd_ = nullptr, *tracking_ = nullptr;
    QLabel *medida_ = nullptr, *entrada_ = nullptr;
    QPushButton* rampa_ = nullptr;
    std::array<QRadioButton*, 3> opcion_{};
    bool abierto_ = false;
};

class Pantalla_Comparacion final : public Pantalla_Ejercicio {
    Q_OBJECT
public:
    explicit Pantalla_Comparacion(Escritorio& escritorio);

    Ejercicio_Comparacion& Comparacion() { return static_cast<Ejercicio_Comparacion&>(Modelo()); }
    Diagrama_Comparacion* Diagrama() const { return diagrama_; }
    void Pulsa_Zona(comparacion::Zona z);
    // Enter in Text4(k) (k = 0..3), in "KD" (k = 7) or in "Tracking" (k = 8).
    void Entra_Caja(int k);
    void Abre_Parametros() override;

protected:
    void Muestra_Segundo() override;
    void Muestra_Ciclo() override;
    std::array<double, 4> Escalas_Historia() const override { return {100, 100, 100, 100}; }
    void Al_Abrir() override;

private:
    QLineEdit* Caja_De(int k) const;
    void Sigue_Entradas();

    Diagrama_Comparacion* diagrama_;
    Formato_Numero formato_;
};

}  // namespace talvek
