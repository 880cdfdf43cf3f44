// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/tasks/resultado_tarea.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/alarms/resumen_alarmas.h"
#include "gui/base/mensajes_qt.h"
#include "gui/base/pantalla_qt.h"
#include "gui/tasks/comun.h"
#include "gui/tasks/informe.h"

namespace talvek {

// The record is moved into r_, so the PDF button works from the dialog's own copy. The title is 2
// points larger and bold. The score is 4 points larger and bold.
Ventana_Resultado_Tarea::Ventana_Resultado_Tarea(Registro_Tarea r, Mensajes& mensajes, QWidget* padre)
    : QDialog(padre), r_(std::move(r)) {
    setWindowTitle(tr("Resultado de la tarea"));
    auto* capa = new QVBoxLayout(this);
    auto* titulo = new QLabel(Q(r_.Titulo), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titulo->setFont(f);
    capa->addWidget(titulo);
    capa->addWidget(new QLabel(tr("Alumno: %1     Tiempo simulado: %2 s")
                                   .arg(Q(r_.Alumno))
                                   .arg(Un_Decimal(r_.Segundos)),
                               this));
    puntuacion_ = new QLabel(tr("Puntuación: %1").arg(Texto_Puntuacion(r_.Puntuacion)), this);
    QFont fp = puntuacion_->font();
    fp.setBold(true);
    fp.setPointSize(fp.pointSize() + 4);
    puntuacion_->setFont(fp);
    // The score is green only at 100 or more, the same threshold as the PDF.
    puntuacion_->setStyleSheet(r_.Puntuacion >= 100 ? QStringLiteral("color: rgb(0,128,0);")
                                                    : QStringLiteral("color: rgb(192,0,0);"));
    capa->addWidget(puntuacion_);
    criterios_ = Arbol_Criterios(this, {tr("Criterio"), tr("Resultado"), tr("Detalle")});
    // The criteria come back from the report JSON stored in the record. Only the result column is
    // coloured. Tooltips show the criterion and detail texts, which may be cut off in their
    // columns.
    const Informe_Tarea inf = Lee_Informe(r_.Informe);
    for (const auto& c : inf.Criterios) {
        auto* item = new QTreeWidgetItem(criterios_, {Q(c.Criterio), c.Cumplido ? tr("cumplido")
                                                                                  : tr("no cumplido"),
                                                      Q(c.Detalle)});
        item->setForeground(1, c.Cumplido ? Verde : Rojo);
        item->setToolTip(0, Q(c.Criterio));
        item->setToolTip(2, Q(c.Detalle));
    }
    Ajusta_Alto(criterios_);
    capa->addWidget(criterios_);
    // The alarm load appears only when the report has one.
    if (inf.Carga) capa->addWidget(new QLabel(Texto_Carga_Alarmas(*inf.Carga), this));
    capa->addStretch();
    auto* botones = new QHBoxLayout;
    auto* pdf = new QPushButton(tr("Informe PDF..."), this);
    auto* cerrar = new QPushButton(tr("Cerrar"), this);
    botones->addWidget(pdf);
    botones->addStretch();
    botones->addWidget(cerrar);
    capa->addLayout(botones);
    // If the chosen name has no suffix, ".pdf" is appended: "informe" becomes "informe.pdf", while
    // "a.txt" stays as it is. Only a failure is reported. Success is silent.
    connect(pdf, &QPushButton::clicked, this, [this, &mensajes] {
        QString destino = QFileDialog::getSaveFileName(this, tr("Informe PDF"),
                                                       QStringLiteral("informe.pdf"), tr("PDF (*.pdf)"));
        if (destino.isEmpty()) return;
        if (QFileInfo(destino).suffix().isEmpty()) destino += QStringLiteral(".pdf");
        if (auto e = Escribe_Informe_Pdf(destino, r_)) mensajes.Aviso(S(*e));
    });
    connect(cerrar, &QPushButton::clicked, this, &QDialog::close);
    // The width is fixed at 560 pixels, and the height follows the layout's preferred size.
    resize(560, sizeHint().height());
}

}  // namespace talvek
