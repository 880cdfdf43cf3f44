// SPDX-License-Identifier: GPL-3.0-or-later
// A CSV export with its progress dialog: the streaming loop of
// logic/exportar.h into a file written whole or not at all, a dialog with
// "Cancelar", and the failures shown once.
#pragma once

#include <QString>
#include <functional>

#include "logic/exportar.h"

class QWidget;

namespace talvek {

class Mensajes;

using Exportacion = std::function<Fin_Exportacion(Salida_Texto&, const Progreso_Exportacion&)>;

// Runs `exporta` into `destino` with a window-modal progress dialog
// titled `titulo`. Returns true when the file was written; a cancel leaves
// no file and the destination as it was; a failure of the file is shown
// likewise; a failure of the database is shown and `termina` runs.
bool Exporta_Con_Progreso(QWidget* padre, Mensajes& mensajes, const QString& destino, const QString& titulo,
                          const Exportacion& exporta, const std::function<void()>& termina = {});

// The file dialog for a CSV file; empty when cancelled. A name without an
// extension gets ".csv".
QString Pide_Archivo_Csv(QWidget* padre, const QString& titulo, const QString& nombre);

}  // namespace talvek
