// SPDX-License-Identifier: GPL-3.0-or-later
// The faceplate window: one class for the five faceplates. It renders the
// Frontal state (operating panel on a drawn controller front, tuning panel
// "Ajustes del Controlador") and forwards every click, typed text and Enter
// to it. Closing the window destroys it with its view and settings.
#pragma once

#include <QWidget>
#include <type_traits>
#include <array>
#include <memory>
#include <optional>

#include "gui/base/anotable.h"
#include "gui/base/pantalla_qt.h"
#include "logic/frontal.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace talvek {

class Barra;

class Ventana_Frontal : public QWidget, public Anotable {
    Q_OBJECT
public:
    Ventana_Frontal(std::unique_ptr<Frontal> logica, Mensajes& mensajes);
    ~Ventana_Frontal() override;

    Frontal& Logica() { return *logica_; }
    // After a controller step: the boxes and gauges the step wrote.
    void Refresca();
    // Shows the state of the logic.
    void Muestra_Estado();

    // The analysis window's commands, through the very path of the boxes
    // (typed text, Enter, the action log under the window's caption); a
    // refused entry is shown and returned. The output box takes `salida`
    // (percent) as if typed; the tuning boxes take band (%), reset and rate
    // (minutes) and, when given, the action (true: direct).
    Problema Escribe_Salida(double salida);
    Problema Escribe_Sintonia(double banda, double reajuste, double avance, std::optional<bool> directa);

signals:
    // "Análisis...": the window of this controller's loop analysis.
    void analisis_pedido();

public:

    // Controls, for tests.
    QLineEdit* Caja(int i) const { return cajas_[static_cast<std::size_t>(i)]; }
    QLineEdit* Caja_Muestreo(int i) const { return muestreo_[static_cast<std::size_t>(i)]; }
    QPushButton* Boton_AM() const { return am_; }
    QPushButton* Boton_RL() const { return rl_; }
    QPushButton* Boton_Tracking() const { return trk_; }
    QPushButton* Boton_Ajust() const { return ajust_; }
    QPushButton* Boton_Menos() const { return menos_; }
    QPushButton* Boton_Mas() const { return mas_; }
    QPushButton* Boton_Set(int n) const { return n == 1 ? set1_ : set2_; }
    QPushButton* Boton_Analisis() const { return analisis_; }
    QCheckBox* Check() const { return check_; }
    QRadioButton* Opcion(int i) const { return i == 0 ? directa_ : inversa_; }
    Barra* Barra_Medida() const { return barra_medida_; }
    Barra* Barra_Consigna() const { return barra_consigna_; }
    Barra* Barra_Salida() const { return barra_salida_; }

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void Construye();
    void Activa();
    // Runs a command of the logic; an entry's problem is shown before the
    // window shows the new state.
    template <typename F>
    void Accion(F f) {
        // Every command is an action on the log, under the window's caption.
        const std::string ventana = logica_->Titulo.empty() ? std::string(Rasgos(logica_->Tipo()).Ventana) : logica_->Titulo;
        if constexpr (std::is_same_v<decltype(f(*logica_)), Problema>)
            mensajes_.Informa(Anota(ventana, [&] { return f(*logica_); }));
        else Anota(ventana, [&] { f(*logica_); });
        logica_->Recuerda_Registro();
        Muestra_Estado();
        Sin_Tecleo();
    }
    // The boxes whose typed text waits for Enter, as Sigue_Registro's bits.
    unsigned Tecleando() const;
    // What the boxes show now is no typing of the trainee's.
    void Sin_Tecleo();

    std::unique_ptr<Frontal> logica_;
    Mensajes& mensajes_;
    std::array<QLineEdit*, Num_Cajas> cajas_{};
    std::array<QLineEdit*, 2> muestreo_{};
    std::array<QLabel*, 4> etiquetas_muestreo_{};
    QPushButton *am_ = nullptr, *rl_ = nullptr, *trk_ = nullptr, *ajust_ = nullptr;
    QPushButton *menos_ = nullptr, *mas_ = nullptr, *set1_ = nullptr, *set2_ = nullptr;
    QPushButton* analisis_ = nullptr;
    QCheckBox* check_ = nullptr;
    QRadioButton *directa_ = nullptr, *inversa_ = nullptr;
    QLabel *etiqueta_precarga_ = nullptr, *unidad_precarga_ = nullptr;
    Barra *barra_medida_ = nullptr, *barra_consigna_ = nullptr, *barra_salida_ = nullptr;
    QGroupBox* ajustes_ = nullptr;
    int alto_px_ = 231;
    int panel_px_ = 155;
    Activacion_Ventana activacion_;
};

}  // namespace talvek
