// SPDX-License-Identifier: GPL-3.0-or-later
// "Guardar imagen...": a chart saved as PNG with a legend of its pens (each
// name on a swatch of its colour) under the chart, written whole or not at
// all (Archivo_Atomico).
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class QWidget;

namespace talvek {

class Mensajes;

struct Pluma_Leyenda {
    QString Nombre;
    QColor Color;
};

// The pens with a name, in the chart's colours on background `fondo`.
std::vector<Pluma_Leyenda> Leyenda_De(const std::array<std::string_view, 4>& nombres, std::uint32_t fondo);
std::vector<Pluma_Leyenda> Leyenda_De(const std::array<std::string, 4>& nombres, std::uint32_t fondo);

// The chart with the legend strip below it, and `titulo` over the legend.
QImage Imagen_Con_Leyenda(const QImage& grafico, const std::vector<Pluma_Leyenda>& plumas, const QString& titulo = {});

// Writes `imagen` as PNG to `ruta`; false (and the reason shown) when it
// could not be written, and then no file is left.
bool Escribe_Png(const QImage& imagen, const QString& ruta, Mensajes& mensajes);

// Asks for a file name (suggesting `nombre`) and writes the image there.
void Guarda_Imagen(QWidget* padre, Mensajes& mensajes, const QImage& imagen, const QString& nombre);

}  // namespace talvek
