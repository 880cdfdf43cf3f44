// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/analysis/comun_analisis.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTableWidgetItem>
#include <cmath>

#include "gui/base/pantalla_qt.h"
#include "logic/analisis_lazo.h"
#include "logic/texto_numero.h"
#include "model/sesion.h"
#include "model/situacion.h"

namespace talvek {

// Zero, NaN and infinities come back unchanged, and any magnitude under 0.001 becomes 0, so log10
// below never sees zero and tiny noise prints as 0.
double Redondea(double v, int cifras) {
    if (!std::isfinite(v) || v == 0) return v;
    if (std::fabs(v) < 1e-3) return 0;
    // p moves the point so that `cifras` digits lie before it: v = 1234.5 with 3 digits gives
    // floor(log10) = 3 and p = 0.1, so round(123.45) / 0.1 = 1230; v = 0.04567 gives p = 10^4 and
    // 0.0457.
    const double p = std::pow(10.0, cifras - 1 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    return std::round(v * p) / p;
}

QString Cifra(double v, const Formato_Numero& f) { return Q(Texto_General(Redondea(v), f)); }

std::vector<Serie_Grafico> Series_De(const Tramo_Lazo& t) {
    std::vector<Serie_Grafico> s{{QCoreApplication::translate("talvek::comun_analisis", "Medida"), Color_Medida, {}, false, Qt::SolidLine},
                                 {QCoreApplication::translate("talvek::comun_analisis", "Consigna"), Color_Consigna, {}, false, Qt::DashLine},
                                 {QCoreApplication::translate("talvek::comun_analisis", "Salida"), Color_Salida, {}, true, Qt::SolidLine}};
    for (auto& x : s) x.Puntos.reserve(t.Muestras.size());
    // Each sample adds one point to each series in the fixed order 0 measurement, 1 set point, 2
    // output; only the output goes on the right axis.
    for (const Muestra_Lazo& m : t.Muestras) {
        s[0].Puntos.emplace_back(m.T, m.Medida);
        s[1].Puntos.emplace_back(m.T, m.Consigna);
        s[2].Puntos.emplace_back(m.T, m.Salida);
    }
    return s;
}

QLabel* Nota(const QString& t, QWidget* padre) {
    auto* l = new QLabel(t, padre);
    l->setWordWrap(true);
    return l;
}

QTableWidgetItem* Celda(const QString& t) {
    auto* i = new QTableWidgetItem(t);
    // No ItemIsEditable flag, so the cell can be selected and copied but not typed into.
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return i;
}

}  // namespace talvek
