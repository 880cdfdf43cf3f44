// SPDX-License-Identifier: GPL-3.0-or-later
// The one-page report of a task's result: drawn on any painter, or written
// as a PDF file.
#pragma once

#include <QString>
#include <optional>

#include "model/tareas.h"

class QPainter;
class QRect;

namespace talvek {

// The report's page drawn on `p` within `pagina` (device pixels).
void Pinta_Informe(QPainter& p, const QRect& pagina, const Registro_Tarea& r);
// Writes the one-page report of a result; an error message when it could
// not be written (no file is left behind then).
std::optional<QString> Escribe_Informe_Pdf(const QString& archivo, const Registro_Tarea& r);

}  // namespace talvek
