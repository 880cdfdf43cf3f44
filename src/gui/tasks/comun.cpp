// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/tasks/comun.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

#include "gui/base/pantalla_qt.h"

namespace talvek {

QString Texto_Fecha_Hora(const Fecha_Hora& f) {
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(f.Anio, 4, 10, QChar('0'))
        .arg(f.Mes, 2, 10, QChar('0'))
        .arg(f.Dia, 2, 10, QChar('0'))
        .arg(f.Hora, 2, 10, QChar('0'))
        .arg(f.Minuto, 2, 10, QChar('0'))
        .arg(f.Segundo, 2, 10, QChar('0'));
}

QString Un_Decimal(double v) { return Q(Texto_Fijo(v, 1, Formato_Local())); }

QString Texto_Puntuacion(double p) { return QStringLiteral("%1 %").arg(Un_Decimal(p)); }

QTreeWidget* Arbol_Criterios(QWidget* padre, const QStringList& cabeceras) {
    auto* t = new QTreeWidget(padre);
    t->setRootIsDecorated(false);
    t->setHeaderLabels(cabeceras);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setWordWrap(true);
    t->header()->setStretchLastSection(true);
    return t;
}

// As tall as its rows (up to a dozen), no taller.
void Ajusta_Alto(QTreeWidget* t) {
    t->setColumnWidth(0, 250);
    t->setColumnWidth(1, 85);
    const int filas = std::min(t->topLevelItemCount(), 12);
    const int fila = t->topLevelItemCount() > 0 ? t->sizeHintForRow(0) : 20;
    t->setFixedHeight(t->header()->sizeHint().height() + filas * std::max(fila, 18) + 2 * t->frameWidth() + 4);
}

}  // namespace talvek
