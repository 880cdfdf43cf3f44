// SPDX-License-Identifier: GPL-3.0-or-later
// The real-time graph "Gráfico en Tiempo Real": one window for the whole
// program, an enlarged copy of the open exercise's strip chart. It records
// every second whether shown or hidden; "Cerrar" only hides it.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/estado.h"
#include "model/plataforma.h"

class QPushButton;

namespace talvek {

class Lienzo_Grafico;

class Ventana_Grafico : public QWidget {
    Q_OBJECT
public:
    Ventana_Grafico(Estado_Programa& estado, Mensajes& mensajes);

    // The chart routine, with the background of Color_Fondo as it stands.
    void Registro(const std::array<std::int16_t, 4>& v, bool redib);
    // "Cambiar Color de fondo".
    void Cambia_Color_Fondo();
    // The open exercise's pen names, for the legend of "Guardar imagen..."
    // (the chart's context menu).
    void Pon_Nombres_Plumas(const std::array<std::string_view, 4>& nombres);

    Lienzo_Grafico* Lienzo() const { return lienzo_; }
    QPushButton* Boton_Color() const { return color_; }
    QPushButton* Boton_Cerrar() const { return cerrar_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Estado_Programa& estado_;
    Mensajes& mensajes_;
    Lienzo_Grafico* lienzo_;
    QPushButton* color_;
    QPushButton* cerrar_;
    QRect marco_;
    std::array<std::string, 4> nombres_;
};

}  // namespace talvek
