// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/tasks/ventana_tarea.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/base/pantalla_qt.h"
#include "gui/tasks/comun.h"
#include "logic/ritmo.h"

namespace talvek {
namespace {

const QColor Gris(96, 96, 96);

QString Texto_Estado(Estado_Criterio e) {
    switch (e) {
        case Estado_Criterio::Cumplido: return QCoreApplication::translate("talvek::ventana_tarea", "cumplido");
        case Estado_Criterio::No_Cumplido: return QCoreApplication::translate("talvek::ventana_tarea", "no cumplido");
        case Estado_Criterio::Pendiente: break;
    }
    return QCoreApplication::translate("talvek::ventana_tarea", "pendiente");
}

QColor Color_Estado(Estado_Criterio e) {
    switch (e) {
        case Estado_Criterio::Cumplido: return Verde;
        case Estado_Criterio::No_Cumplido: return Rojo;
        case Estado_Criterio::Pendiente: break;
    }
    return Gris;
}

}  // namespace

Ventana_Tarea::Ventana_Tarea(const Tarea& t, const QString& alumno, QWidget* padre) : QDialog(padre) {
    setWindowTitle(tr("Tarea: %1").arg(Q(t.Titulo)));
    auto* capa = new QVBoxLayout(this);
    auto* titulo = new QLabel(Q(t.Titulo), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titulo->setFont(f);
    capa->addWidget(titulo);
    capa->addWidget(new QLabel(tr("Alumno: %1").arg(alumno), this));
    auto* instrucciones = new QLabel(Q(t.Instrucciones), this);
    instrucciones->setWordWrap(true);
    instrucciones->setFrameShape(QFrame::StyledPanel);
    instrucciones->setMargin(6);
    capa->addWidget(instrucciones);
    tiempo_ = new QLabel(this);
    QFont ft = tiempo_->font();
    ft.setBold(true);
    tiempo_->setFont(ft);
    capa->addWidget(tiempo_);
    criterios_ = Arbol_Criterios(this, {tr("Criterio"), tr("Estado"), tr("Detalle")});
    for (const auto& c : t.Criterios) {
        auto* item = new QTreeWidgetItem(criterios_, {Q(c.Texto), QString(), QString()});
        item->setToolTip(0, Q(c.Texto));
    }
    Ajusta_Alto(criterios_);
    capa->addWidget(criterios_);
    capa->addStretch();
    auto* botones = new QHBoxLayout;
    terminar_ = new QPushButton(tr("Terminar"), this);
    botones->addStretch();
    botones->addWidget(terminar_);
    capa->addLayout(botones);
    connect(terminar_, &QPushButton::clicked, this, &Ventana_Tarea::terminar);
    resize(540, sizeHint().height());
}

void Ventana_Tarea::Refresca(const std::vector<Resultado_Criterio>& estados, std::int64_t ciclos_restantes) {
    tiempo_->setText(tr("Tiempo restante: %1").arg(Q(Texto_Tiempo_Simulado(std::max<std::int64_t>(ciclos_restantes, 0)))));
    for (int i = 0; i < criterios_->topLevelItemCount() && i < static_cast<int>(estados.size()); ++i) {
        QTreeWidgetItem* item = criterios_->topLevelItem(i);
        const auto& e = estados[static_cast<std::size_t>(i)];
        item->setText(1, Texto_Estado(e.Estado));
        item->setForeground(1, Color_Estado(e.Estado));
        item->setText(2, Q(e.Detalle));
        item->setToolTip(2, Q(e.Detalle));
    }
}

}  // namespace talvek
