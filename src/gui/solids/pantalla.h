// SPDX-License-Identifier: GPL-3.0-or-later
// Screen ej3, the solids flow: a hopper feeder under WIC-1001 and a hand-set
// second feeder load a belt whose 25 segments move with the model; WT-1001
// weighs the belt near its end. On the shared exercise screen, with the
// transport-time window behind the process-parameter gate.
#pragma once

#include <QPointer>
#include <array>

#include "gui/dialogs/ventana_proceso3.h"
#include "gui/screens/dibujo_diagrama.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "logic/solids/zonas.h"
#include "logic/texto_numero.h"
#include "model/solids/model.h"

class QLabel;
class QSlider;

namespace talvek {

class Barra;

// The process diagram, 620 x 325 pixels. Hot spots (and the feeder gauge)
// report through `pulsada`; the slider through `deslizada`.
class Diagrama_Solidos : public Diagrama_Zonas {
    Q_OBJECT
public:
    explicit Diagrama_Solidos(QWidget* padre = nullptr);

    // Once a second: the reading and the feeder gauge.
    void Pon_Valores(const Display_Solidos& d, const Formato_Numero& f);
    // Every tick: the belt segments, the discharge and the sampling lamp.
    void Pon_Cinta(const std::array<double, 25>& segmentos, bool descarga, bool muestreo_verde);
    bool Marco_Visible(solidos::Zona z) const { return Diagrama_Zonas::Marco_Visible(static_cast<int>(z)); }
    // The last pointer position over the diagram, "x,y".
    QString Posicion() const {
        return QStringLiteral("%1,%2").arg(Ultimo_Movimiento().x()).arg(Ultimo_Movimiento().y());
    }

    QLabel* Texto_WT1001() const { return texto_; }
    Barra* Gauge_Tolva() const { return gauge_; }
    QSlider* Deslizador() const { return deslizador_; }
    double Altura_Segmento(int k) const { return segmentos_[static_cast<std::size_t>(k)]; }
    bool Descarga_Visible() const { return descarga_; }
    bool Muestreo_Verde() const { return verde_; }

signals:
    void deslizada(int valor);

protected:
    void paintEvent(QPaintEvent*) override;
    // A click on the feeder gauge opens what the hopper spot opens.
    std::optional<int> Zona_Click(QPoint p) const override;

private:
    static QRect Rotulo_Deslizador();

    std::array<double, 25> segmentos_{};
    bool descarga_ = false, verde_ = true;
    QLabel* texto_ = nullptr;
    Barra* gauge_ = nullptr;
    QSlider* deslizador_ = nullptr;
};

class Pantalla_Solidos final : public Pantalla_Ejercicio {
    Q_OBJECT
public:
    explicit Pantalla_Solidos(Escritorio& escritorio);
    ~Pantalla_Solidos() override;

    Ejercicio_Solidos& Solidos() { return static_cast<Ejercicio_Solidos&>(Modelo()); }
    Diagrama_Solidos* Diagrama() const { return diagrama_; }
    // The transport-time window, once it has been opened.
    Ventana_Proceso3* Proceso3() const { return proceso3_; }
    void Pulsa_Zona(solidos::Zona z);

protected:
    void Muestra_Segundo() override;
    void Muestra_Ciclo() override;
    std::array<double, 4> Escalas_Historia() const override;
    void Abre_Parametros() override;
    // The slider shows the second feeder as the model holds it (a restored
    // situation may have moved it).
    void Al_Abrir() override;

private:
    Diagrama_Solidos* diagrama_;
    Formato_Numero formato_;
    QPointer<Ventana_Proceso3> proceso3_;
};

}  // namespace talvek
