// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/base/exportacion_qt.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>

#include "gui/base/pantalla_qt.h"
#include "store/fallo.h"

namespace talvek {

bool Exporta_Con_Progreso(QWidget* padre, Mensajes& mensajes, const QString& destino, const QString& titulo,
                          const Exportacion& exporta, const std::function<void()>& termina) {
    QProgressDialog dialogo(titulo, QCoreApplication::translate("talvek::exportacion_qt", "Cancelar"), 0, 1000, padre);
    dialogo.setWindowTitle(QCoreApplication::translate("talvek::exportacion_qt", "Exportar"));
    dialogo.setWindowModality(Qt::WindowModal);
    dialogo.setMinimumDuration(400);
    dialogo.setAutoClose(false);
    dialogo.setAutoReset(false);
    const auto progreso = [&dialogo](std::int64_t hechas, std::int64_t total) {
        if (total > 0) dialogo.setValue(static_cast<int>(std::clamp<std::int64_t>(hechas * 1000 / total, 0, 1000)));
        // The scan and the windows go on while the file is written.
        QCoreApplication::processEvents();
        return !dialogo.wasCanceled();
    };
    try {
        Archivo_Atomico archivo(S(destino));
        if (exporta(archivo, progreso) != Fin_Exportacion::Hecha) return false;
        archivo.Confirma();
        return true;
    } catch (const Fallo_Exportacion& e) {
        dialogo.close();
        mensajes.Aviso(e.what());
    } catch (const Fallo_Base_Datos& e) {
        dialogo.close();
        mensajes.Aviso(e.what());
        if (termina) termina();
    }
    return false;
}

QString Pide_Archivo_Csv(QWidget* padre, const QString& titulo, const QString& nombre) {
    QString ruta =
        QFileDialog::getSaveFileName(padre, titulo, nombre, QCoreApplication::translate("talvek::exportacion_qt", "Texto separado por comas (*.csv)"));
    if (!ruta.isEmpty() && QFileInfo(ruta).suffix().isEmpty()) ruta += QStringLiteral(".csv");
    return ruta;
}

}  // namespace talvek
