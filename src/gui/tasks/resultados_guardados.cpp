// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/tasks/resultados_guardados.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/base/exportacion_qt.h"
#include "gui/base/pantalla_qt.h"
#include "gui/shell/escritorio.h"
#include "gui/tasks/comun.h"
#include "gui/tasks/informe.h"
#include "logic/exportar.h"

namespace talvek {

// The table has six read-only columns and selects whole rows, one at a time. Carga at the end
// fills it before the window is first shown.
Ventana_Resultados::Ventana_Resultados(Escritorio& escritorio, QWidget* padre)
    : QDialog(padre), escritorio_(escritorio) {
    setWindowTitle(tr("Resultados de tareas"));
    auto* capa = new QVBoxLayout(this);
    tabla_ = new QTableWidget(0, 6, this);
    tabla_->setHorizontalHeaderLabels({tr("Inicio"), tr("Alumno"), tr("Ejercicio"),
                                       tr("Tarea"), tr("Segundos"),
                                       tr("Puntuación")});
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla_->verticalHeader()->hide();
    tabla_->horizontalHeader()->setStretchLastSection(true);
    capa->addWidget(tabla_);
    auto* botones = new QHBoxLayout;
    auto* csv = new QPushButton(tr("Exportar CSV..."), this);
    auto* pdf = new QPushButton(tr("Informe PDF..."), this);
    auto* cerrar = new QPushButton(tr("Cerrar"), this);
    botones->addWidget(csv);
    botones->addWidget(pdf);
    botones->addStretch();
    botones->addWidget(cerrar);
    capa->addLayout(botones);
    connect(csv, &QPushButton::clicked, this, &Ventana_Resultados::Exporta);
    connect(pdf, &QPushButton::clicked, this, &Ventana_Resultados::Informe);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::close);
    resize(820, 380);
    Carga();
}

// Up to 1000 stored results are loaded into filas_, the one source for the table, the CSV and the
// PDF. Table row i always shows filas_[i]. Every cell is replaced, and setRowCount trims or
// extends the rows to match.
void Ventana_Resultados::Carga() {
    filas_ = escritorio_.Resultados().Lista(1000);
    tabla_->setRowCount(static_cast<int>(filas_.size()));
    for (int i = 0; i < static_cast<int>(filas_.size()); ++i) {
        const Registro_Tarea& r = filas_[static_cast<std::size_t>(i)];
        const QStringList celdas = {Texto_Fecha_Hora(r.Inicio), Q(r.Alumno), QString::number(r.Ejercicio), Q(r.Titulo),
                                    Un_Decimal(r.Segundos), Texto_Puntuacion(r.Puntuacion)};
        for (int c = 0; c < celdas.size(); ++c) tabla_->setItem(i, c, new QTableWidgetItem(celdas[c]));
    }
    tabla_->resizeColumnsToContents();
    // The first row is preselected, so "Informe PDF..." works without a click.
    if (!filas_.empty()) tabla_->selectRow(0);
}

// The export writes filas_ as last loaded, not a fresh read of the store. The whole CSV is built
// in memory, written once, and progress is reported as complete in one step.
void Ventana_Resultados::Exporta() {
    const QString destino = Pide_Archivo_Csv(this, tr("Exportar resultados"), QStringLiteral("resultados.csv"));
    if (destino.isEmpty()) return;
    Exporta_Con_Progreso(this, escritorio_.Avisos(), destino, tr("Exportando los resultados..."),
                         [this](Salida_Texto& salida, const Progreso_Exportacion& progreso) {
                             std::string t = Cabecera_Resultados();
                             for (const auto& r : filas_) Linea_Resultado(t, r);
                             salida.Escribe(t);
                             progreso(static_cast<std::int64_t>(filas_.size()), static_cast<std::int64_t>(filas_.size()));
                             return Fin_Exportacion::Hecha;
                         });
}

// currentRow() is -1 when nothing is selected. The bounds check also keeps the index inside
// filas_. A name without a suffix gets ".pdf", as in the result window.
void Ventana_Resultados::Informe() {
    const int fila = tabla_->currentRow();
    if (fila < 0 || fila >= static_cast<int>(filas_.size())) {
        escritorio_.Avisos().Aviso(S(tr("Elija un resultado.")));
        return;
    }
    QString f = QFileDialog::getSaveFileName(this, tr("Informe PDF"), QStringLiteral("informe.pdf"),
                                             tr("PDF (*.pdf)"));
    if (f.isEmpty()) return;
    if (QFileInfo(f).suffix().isEmpty()) f += QStringLiteral(".pdf");
    if (auto e = Escribe_Informe_Pdf(f, filas_[static_cast<std::size_t>(fila)])) escritorio_.Avisos().Aviso(S(*e));
}

}  // namespace talvek
