// SPDX-License-Identifier: GPL-3.0-or-later
// What the analysis window's tabs share: the curves' colours, the numbers'
// rounding for tables and "Aplicar", small widget makers, the span's curves
// and the factory of copies from a situation of the live run.
#pragma once

#include <QColor>
#include <QString>
#include <memory>
#include <vector>

#include "analysis/copia.h"
#include "gui/analysis/grafico_lazo.h"
#include "model/numero.h"

class QLabel;
class QTableWidgetItem;
class QWidget;

namespace talvek {

struct Situacion;
struct Tramo_Lazo;

inline const QColor Color_Medida(0, 140, 0), Color_Consigna(220, 130, 0), Color_Salida(40, 90, 210),
    Color_Modelo(200, 0, 0);

// `v` with `cifras` significant digits: what the tables show and "Aplicar"
// writes, so the faceplate's boxes get short numbers.
double Redondea(double v, int cifras = 3);
// Redondea(v) as the user writes numbers.
QString Cifra(double v, const Formato_Numero& f);

// Measurement, set point and output of a span.
std::vector<Serie_Grafico> Series_De(const Tramo_Lazo& t);

// A label that wraps its text.
QLabel* Nota(const QString& t, QWidget* padre);
// A table cell that can be selected, not edited.
QTableWidgetItem* Celda(const QString& t);

}  // namespace talvek
