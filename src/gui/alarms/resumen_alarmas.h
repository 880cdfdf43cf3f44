// SPDX-License-Identifier: GPL-3.0-or-later
// "Resumen de alarmas": the alarm summary of an exercise screen, beside its
// own lamps and alarm list. Newest first, each alarm with its state,
// priority, time in, time out and who acknowledged it, coloured and
// blinking as logic/fallas_alarmas.h decides. The operator acknowledges one
// or all and shelves one for a time with a reason; the instructor (after
// the access dialog) takes one out of service or back. Every action goes on
// the action log; the alarm journal records the changes of state.
#pragma once

#include <QDialog>
#include <vector>

#include "gui/base/anotable.h"
#include "logic/fallas_alarmas.h"

class QCheckBox;
class QPushButton;
class QTableWidget;
class QTimer;

namespace talvek {

class Acceso_Sink;
class Mensajes;
class Sesion;

class Ventana_Resumen_Alarmas : public QDialog, public Anotable {
    Q_OBJECT
public:
    Ventana_Resumen_Alarmas(Sesion& sesion, Estado_Programa& estado, Acceso_Sink& acceso, Mensajes& avisos,
                            QWidget* padre);

    // The rows again, and the blinking's next phase.
    void Refresca();
    // The buttons' actions on the row selected; Archiva takes what the
    // shelving dialog read.
    void Reconoce();
    void Reconoce_Todas();
    void Archiva(const QString& minutos, const QString& motivo);
    void Fuera_De_Servicio();

    QTableWidget* Tabla() const { return tabla_; }
    QCheckBox* Todas() const { return todas_; }
    const std::vector<Fila_Resumen>& Filas() const { return filas_; }
    bool Fase_Parpadeo() const { return fase_; }

private:
    void Pide_Archivo();
    // The alarm of the row selected; nullptr when none.
    const Fila_Resumen* Seleccionada() const;

    Sesion& sesion_;
    Estado_Programa& estado_;
    Acceso_Sink& acceso_;
    Mensajes& avisos_;
    std::vector<Fila_Resumen> filas_;
    QTableWidget* tabla_;
    QCheckBox* todas_;
    QPushButton *reconocer_, *reconocer_todas_, *archivar_, *fuera_;
    QTimer* refresco_;
    bool fase_ = false;
};

// The alarm load (EEMUA 191) in one line, for the analysis window and the
// task's result and report.
QString Texto_Carga_Alarmas(const Carga_Alarmas& c);

}  // namespace talvek
