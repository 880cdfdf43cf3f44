// SPDX-License-Identifier: GPL-3.0-or-later
// The "Mapa de sintonía" tab of the analysis window: the tuning map
// (analysis/mapa.h) of the loop on copies of the live state, computed on a
// worker thread with its progress and "Cancelar"; the figure chosen (IAE,
// overshoot or Ms) as coloured cells with contour lines, the cells where
// the loop is unstable on the model in grey, the region Ms <= 1.6 outlined
// (and, with the robustness check, the cells stable under every scaling
// outlined dashed), the present tuning and the rules' tunings marked. A
// click on a cell shows its response and "Aplicar" writes its tuning.
#pragma once

#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analysis/mapa.h"
#include "model/situacion.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace talvek {

class Grafico_Lazo;
class Lienzo_Mapa;

// What the tab needs from its window.
struct Fuente_Mapa {
    std::string Tag;     // "LIC-1001"
    std::string Unidad;  // the measurement's unit
    // The live state as a situation; empty: no map.
    std::function<Situacion()> Situacion_Actual;
    // Writes a tuning through the faceplate, on the action log.
    std::function<void(const Sintonia&)> Aplica;
};

class Mapa_Sintonia : public QWidget {
    Q_OBJECT
public:
    explicit Mapa_Sintonia(Fuente_Mapa fuente, QWidget* padre = nullptr);
    ~Mapa_Sintonia() override;

    // Controls and state, for tests.
    QPushButton* Boton_Calcular() const { return calcular_; }
    QPushButton* Boton_Cancelar() const { return cancelar_; }
    QPushButton* Boton_Aplicar() const { return aplicar_; }
    QComboBox* Lista_Figura() const { return figura_; }
    QComboBox* Lista_Tamano() const { return tamano_; }
    QCheckBox* Opcion_Robustez() const { return robustez_; }
    Lienzo_Mapa* Lienzo() const { return lienzo_; }
    const std::optional<Resultado_Mapa>& Mapa() const { return mapa_; }
    // The cell shown (column, row), as a click chooses it.
    void Elige_Celda(int columna, int fila);

private:
    void Calcula();
    void Fin_Calculo();

    Fuente_Mapa f_;
    QComboBox *figura_ = nullptr, *tamano_ = nullptr;
    QCheckBox* robustez_ = nullptr;
    QPushButton *calcular_ = nullptr, *cancelar_ = nullptr, *aplicar_ = nullptr;
    QProgressBar* progreso_ = nullptr;
    QLabel *estado_ = nullptr, *celda_ = nullptr;
    Lienzo_Mapa* lienzo_ = nullptr;
    Grafico_Lazo* grafico_ = nullptr;
    QThread* hilo_ = nullptr;
    QTimer sondeo_;
    std::atomic<bool> cancela_{false};
    std::atomic<int> hechas_{0}, total_{0};
    std::shared_ptr<Resultado_Mapa> calculo_;
    std::optional<Resultado_Mapa> mapa_;
    Fabrica_Copias fabrica_;
    std::optional<Sintonia> elegida_;
};

}  // namespace talvek
