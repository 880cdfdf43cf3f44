// SPDX-License-Identifier: GPL-3.0-or-later
// Screen ej4, the heat-exchanger exercise: two exchangers on one stream,
// the feedforward network of exchanger 1, the flow and inlet-temperature
// boxes, the three faceplates and the lead-lag and delays dialogs.
#pragma once

#include <QPointer>
#include <array>

#include "gui/dialogs/ventana_retardos.h"
#include "gui/screens/dibujo_diagrama.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "logic/texto_numero.h"
#include "model/heat_exchanger/model.h"

class QLabel;
class QLineEdit;

namespace talvek {

class Ventana_Llag;

namespace intercambiador {
// Hot spots, in the order of their frames Shape6(0..4).
enum class Zona : int { TIC1001 = 0, FIC1001 = 1, TIC2001 = 2, LLag = 3, Multiplicador = 4 };
inline constexpr Zona_Pixeles Zonas[5] = {
    {18, 73, 30, 82}, {228, 283, 30, 82}, {525, 580, 30, 82}, {87, 142, 132, 184}, {152, 207, 30, 82}};
}  // namespace intercambiador

class Diagrama_Intercambiador : public Diagrama_Zonas {
    Q_OBJECT
public:
    explicit Diagrama_Intercambiador(QWidget* padre = nullptr);
    // Text4(0..5): 0, 1 and 5 show values, 2, 3 and 4 take entries.
    QLineEdit* Caja(int k) const { return caja_[static_cast<std::size_t>(k)]; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::array<QLineEdit*, 6> caja_{};
};

class Pantalla_Intercambiador final : public Pantalla_Ejercicio {
    Q_OBJECT
public:
    explicit Pantalla_Intercambiador(Escritorio& escritorio);

    Ejercicio_Intercambiador& Intercambiador() { return static_cast<Ejercicio_Intercambiador&>(Modelo()); }
    Diagrama_Intercambiador* Diagrama() const { return diagrama_; }
    void Pulsa_Zona(intercambiador::Zona z);
    // Enter in Text4(k).
    void Entra_Caja(int k);
    // The dialogs, created on first use and kept hidden between showings.
    Ventana_Llag& Llag();
    Ventana_Retardos* Retardos() const { return retardos_.data(); }
    void Abre_Parametros() override;

protected:
    void Muestra_Segundo() override;
    std::array<double, 4> Escalas_Historia() const override;
    void Al_Abrir() override;

private:
    void Escribe_Caja(int k, double v);

    Diagrama_Intercambiador* diagrama_;
    Formato_Numero formato_;
    QPointer<Ventana_Llag> llag_;
    QPointer<Ventana_Retardos> retardos_;
};

}  // namespace talvek
