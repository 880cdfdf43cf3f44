// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/alarms/resumen_alarmas.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/base/pantalla_qt.h"
#include "logic/acceso_sink.h"
#include "model/sesion.h"

namespace talvek {
namespace {

// The source name under which every button action of this window is passed to the action log.
constexpr std::string_view Ventana = "Resumen de alarmas";
// Who acknowledges from the summary.
constexpr std::string_view Operador = "operador";

// The ISA-101 fills: priority 1 red, 2 amber, 3 yellow.
QColor Fondo(Color_Alarma c) {
    // Ninguno gives an invalid QColor, which Refresca reads as no background.
    switch (c) {
        case Color_Alarma::Alta: return QColor(230, 40, 40);
        case Color_Alarma::Media: return QColor(255, 160, 0);
        case Color_Alarma::Baja: return QColor(255, 230, 40);
        case Color_Alarma::Ninguno: break;
    }
    return {};
}

}  // namespace

Ventana_Resumen_Alarmas::Ventana_Resumen_Alarmas(Sesion& sesion, Estado_Programa& estado, Acceso_Sink& acceso,
                                                 Mensajes& avisos, QWidget* padre)
    : QDialog(padre), sesion_(sesion), estado_(estado), acceso_(acceso), avisos_(avisos) {
    setWindowTitle(tr("Resumen de alarmas"));
    auto* caja = new QVBoxLayout(this);
    // The table starts empty; Refresca sets the row count.
    tabla_ = new QTableWidget(0, 7, this);
    tabla_->setHorizontalHeaderLabels({tr("Alarma"), tr("Estado"), tr("Prioridad"), tr("Entrada"), tr("Salida"),
                                       tr("Reconocida por"), tr("Motivo")});
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing is off and selection covers one whole row, so the current row maps directly to an
    // index in filas_.
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->verticalHeader()->hide();
    tabla_->horizontalHeader()->setStretchLastSection(true);
    tabla_->setMinimumSize(620, 220);
    caja->addWidget(tabla_);
    auto* fila = new QHBoxLayout;
    reconocer_ = new QPushButton(tr("Reconocer"), this);
    reconocer_todas_ = new QPushButton(tr("Reconocer todas"), this);
    archivar_ = new QPushButton(tr("Archivar..."), this);
    fuera_ = new QPushButton(tr("Fuera de servicio"), this);
    fuera_->setToolTip(tr("Solo el instructor: saca la alarma de servicio o la vuelve a poner"));
    todas_ = new QCheckBox(tr("Todas"), this);
    todas_->setToolTip(tr("También las alarmas en estado normal"));
    for (QWidget* w : std::initializer_list<QWidget*>{reconocer_, reconocer_todas_, archivar_, fuera_}) fila->addWidget(w);
    fila->addStretch();
    fila->addWidget(todas_);
    caja->addLayout(fila);
    connect(reconocer_, &QPushButton::clicked, this, &Ventana_Resumen_Alarmas::Reconoce);
    connect(reconocer_todas_, &QPushButton::clicked, this, &Ventana_Resumen_Alarmas::Reconoce_Todas);
    connect(archivar_, &QPushButton::clicked, this, &Ventana_Resumen_Alarmas::Pide_Archivo);
    connect(fuera_, &QPushButton::clicked, this, &Ventana_Resumen_Alarmas::Fuera_De_Servicio);
    // Toggling Todas refreshes at once instead of waiting for the timer.
    connect(todas_, &QCheckBox::toggled, this, &Ventana_Resumen_Alarmas::Refresca);
    refresco_ = new QTimer(this);
    refresco_->setInterval(500);
    // The phase flips every 500 ms before the redraw, so a blinking row goes through one on/off
    // cycle per second.
    connect(refresco_, &QTimer::timeout, this, [this] {
        fase_ = !fase_;
        Refresca();
    });
    refresco_->start();
    // The first fill happens here, so the table has rows before the dialog is shown.
    Refresca();
}

void Ventana_Resumen_Alarmas::Refresca() {
    // The name is copied before filas_ is replaced, because the pointer points into the old
    // vector.
    const Fila_Resumen* antes = Seleccionada();
    const std::string elegida = antes ? antes->Alarma : std::string();
    filas_ = Filas_Resumen(sesion_.Modelo().Alarmas_Control(), todas_->isChecked());
    // Shrinking drops surplus rows, and growing adds empty rows whose items are created below.
    tabla_->setRowCount(static_cast<int>(filas_.size()));
    int seleccion = -1;
    for (int i = 0; i < static_cast<int>(filas_.size()); ++i) {
        const Fila_Resumen& f = filas_[static_cast<std::size_t>(i)];
        // The selection is restored by alarm name, since a row's position can change between
        // refreshes.
        if (f.Alarma == elegida) seleccion = i;
        const QString textos[7] = {Q(f.Alarma),
                                   Q(Codigo_Isa(f.Estado)),
                                   QString::number(f.Prioridad),
                                   Q(Texto_Tiempo_Sim(f.Entrada)),
                                   Q(Texto_Tiempo_Sim(f.Salida)),
                                   Q(f.Reconocida_Por),
                                   Q(f.Motivo)};
        // Blinking: the abnormal colour, or the state's mark, goes off
        // every other phase while unacknowledged.
        const bool apagada = f.Parpadea && fase_;
        // In the off phase the fill becomes an invalid colour, which is drawn as the default
        // brush.
        const QColor fondo = apagada ? QColor() : Fondo(f.Color);
        // Shelved, suppressed and out-of-service alarms show in grey text.
        const bool gris = f.Estado == Estado_Isa::SHLVD || f.Estado == Estado_Isa::DSUPR || f.Estado == Estado_Isa::OOSRV;
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem* it = tabla_->item(i, c);
            if (!it) {
                it = new QTableWidgetItem;
                tabla_->setItem(i, c, it);
            }
            // Unchanged texts are not reset, so items whose text did not change are left as they
            // are on each tick.
            if (it->text() != textos[c]) it->setText(textos[c]);
            it->setBackground(fondo.isValid() ? QBrush(fondo) : QBrush());
            it->setForeground(gris ? QBrush(QColor(120, 120, 120)) : QBrush());
        }
        // Returned to normal but not acknowledged: no colour, the state blinks.
        if (f.Estado == Estado_Isa::RTNUN && !apagada) tabla_->item(i, 1)->setBackground(QColor(200, 200, 200));
    }
    // A row is selected again only when it differs from the current one, so each tick does not
    // re-emit the selection.
    if (seleccion >= 0 && tabla_->currentRow() != seleccion) tabla_->selectRow(seleccion);
}

const Fila_Resumen* Ventana_Resumen_Alarmas::Seleccionada() const {
    const int i = tabla_->currentRow();
    // A current row can exist with nothing selected; that case also counts as none.
    if (i < 0 || i >= static_cast<int>(filas_.size()) || tabla_->selectedItems().isEmpty()) return nullptr;
    // The pointer stays valid only until the next Refresca replaces filas_.
    return &filas_[static_cast<std::size_t>(i)];
}

void Ventana_Resumen_Alarmas::Reconoce() {
    const Fila_Resumen* f = Seleccionada();
    if (!f) return;
    // The name is copied so the action does not depend on filas_ staying as it is.
    const std::string a = f->Alarma;
    Alarmas_Isa& alarmas = sesion_.Modelo().Alarmas_Control();
    const auto hazlo = [&] { alarmas.Reconoce(a, Operador); };
    // With an Anotador, the action is passed to its Boton under the key "ACK." followed by the
    // alarm name; without one it runs directly.
    if (Anotador()) Anotador()->Boton(Ventana, "ACK." + a, hazlo);
    else hazlo();
    // The table is refreshed right away to show the new state instead of waiting for the timer.
    Refresca();
}

void Ventana_Resumen_Alarmas::Reconoce_Todas() {
    Alarmas_Isa& alarmas = sesion_.Modelo().Alarmas_Control();
    const auto hazlo = [&] { alarmas.Reconoce_Todas(Operador); };
    if (Anotador()) Anotador()->Boton(Ventana, "ACK", hazlo);
    else hazlo();
    Refresca();
}

void Ventana_Resumen_Alarmas::Archiva(const QString& minutos, const QString& motivo) {
    const Fila_Resumen* f = Seleccionada();
    if (!f) return;
    // Lee_Archivo returns either a Mensaje for unusable input or the minutes as a double.
    const auto leido = Lee_Archivo(minutos.toStdString(), motivo.toStdString());
    if (const auto* m = std::get_if<Mensaje>(&leido)) {
        // Bad input only shows a warning and shelves nothing.
        avisos_.Aviso(Texto(*m));
        return;
    }
    const std::string a = f->Alarma;
    // The stored reason has its surrounding spaces trimmed.
    const std::string razon = motivo.trimmed().toStdString();
    Alarmas_Isa& alarmas = sesion_.Modelo().Alarmas_Control();
    // leido holds a double here, since the Mensaje case returned above.
    const auto hazlo = [&] { alarmas.Archiva(a, std::get<double>(leido), razon); };
    if (Anotador()) Anotador()->Boton(Ventana, "SHLV." + a, hazlo);
    else hazlo();
    Refresca();
}

void Ventana_Resumen_Alarmas::Fuera_De_Servicio() {
    const Fila_Resumen* f = Seleccionada();
    if (!f) return;
    const std::string a = f->Alarma;
    // This is a toggle: an alarm not out of service is taken out, and one already out is put back.
    const bool fuera = f->Estado != Estado_Isa::OOSRV;
    // If the instructor access is refused, nothing changes and the table is not refreshed.
    if (!Pide_Instructor(estado_, acceso_)) return;
    Alarmas_Isa& alarmas = sesion_.Modelo().Alarmas_Control();
    Anota(Ventana, [&] { alarmas.Fuera_De_Servicio(a, fuera); });
    Refresca();
}

QString Texto_Carga_Alarmas(const Carga_Alarmas& c) {
    // The mean per 10 minutes is printed with 3 significant digits, so 2.3456 shows as 2.35.
    return QCoreApplication::translate("talvek::Carga_Alarmas",
                                       "Carga de alarmas (EEMUA 191): %1 anunciadas; %2 por 10 min de media, %3 de "
                                       "pico; %4 avalanchas, %5 repetitivas, %6 permanentes")
        .arg(c.Anunciadas)
        .arg(QString::number(c.Por_10_Min_Media, 'g', 3))
        .arg(c.Por_10_Min_Pico)
        .arg(c.Avalanchas)
        .arg(c.Repetitivas)
        .arg(c.Permanentes);
}

void Ventana_Resumen_Alarmas::Pide_Archivo() {
    const Fila_Resumen* f = Seleccionada();
    if (!f) return;
    // The dialog lives on the stack and owns its fields, so their texts are read before it is
    // destroyed on return.
    QDialog d(this);
    d.setWindowTitle(tr("Archivar %1").arg(Q(f->Alarma)));
    auto* forma = new QFormLayout(&d);
    auto* minutos = new QLineEdit(QStringLiteral("30"), &d);
    auto* motivo = new QLineEdit(&d);
    motivo->setMaxLength(200);
    forma->addRow(tr("Minutos:"), minutos);
    forma->addRow(tr("Motivo:"), motivo);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    forma->addRow(botones);
    connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Cancel or closing the dialog shelves nothing.
    if (d.exec() != QDialog::Accepted) return;
    Archiva(minutos->text(), motivo->text());
}

}  // namespace talvek
