// SPDX-License-Identifier: GPL-3.0-or-later
// What the guided tasks' windows and report share: the colours of a
// criterion met and not met, the texts of a date, a figure and a score, and
// the criteria's list.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include "model/tareas.h"

class QTreeWidget;
class QWidget;

namespace talvek {

inline const QColor Verde(0, 128, 0), Rojo(192, 0, 0);

// "2025-03-01 08:05:09".
QString Texto_Fecha_Hora(const Fecha_Hora& f);
// One decimal with the locale's decimal mark, as the rest of the program
// writes numbers ("480,0").
QString Un_Decimal(double v);
QString Texto_Puntuacion(double p);
// A criteria list: no selection, wrapped text, headed by `cabeceras`.
QTreeWidget* Arbol_Criterios(QWidget* padre, const QStringList& cabeceras);
// As tall as its rows (up to a dozen), no taller.
void Ajusta_Alto(QTreeWidget* t);

}  // namespace talvek
