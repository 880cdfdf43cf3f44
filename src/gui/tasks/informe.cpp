// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/tasks/informe.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gui/alarms/resumen_alarmas.h"
#include "gui/base/pantalla_qt.h"
#include "gui/tasks/comun.h"
#include "logic/analisis_lazo.h"
#include "model/archivo.h"

namespace talvek {

// The page is laid out from the top down with a running y. First come the heading lines, then the
// score, each criterion and the alarm load. Last comes the response plot, drawn only when the
// trace has at least two samples and enough room is left below.
void Pinta_Informe(QPainter& p, const QRect& pagina, const Registro_Tarea& r) {
    const Informe_Tarea inf = Lee_Informe(r.Informe);
    // Sizes in points, whatever the device's resolution.
    const double u = p.device()->logicalDpiY() / 72.0;
    const int ancho = pagina.width();
    int y = pagina.top();
    // Each line wraps within the page width, from y down to the page bottom. y then advances by
    // the wrapped height plus a gap of 40 % of the font size. For example, 9 points at u ≈ 4.17
    // gives a 15-pixel gap.
    auto linea = [&](const QString& t, int puntos, bool negrita, const QColor& color = Qt::black) {
        QFont fuente(QStringLiteral("Sans"));
        fuente.setPixelSize(static_cast<int>(puntos * u));
        fuente.setBold(negrita);
        p.setFont(fuente);
        p.setPen(color);
        const QRect caja(pagina.left(), y, ancho, pagina.bottom() - y);
        const QRect usado = p.boundingRect(caja, Qt::TextWordWrap, t);
        p.drawText(caja, Qt::TextWordWrap, t);
        y += usado.height() + static_cast<int>(puntos * u * 0.4);
    };
    linea(QCoreApplication::translate("talvek::informe", "TALVEK — Informe de tarea"), 16, true);
    linea(Q(r.Titulo), 13, true);
    linea(QCoreApplication::translate("talvek::informe", "Alumno: %1").arg(Q(r.Alumno)), 11, false);
    linea(QCoreApplication::translate("talvek::informe", "Ejercicio %1 · %2 · inicio %3 · fin %4 · %5 s simulados")
              .arg(r.Ejercicio)
              .arg(QFileInfo(Q(r.Archivo)).fileName(), Texto_Fecha_Hora(r.Inicio), Texto_Fecha_Hora(r.Fin),
                   Un_Decimal(r.Segundos)),
          9, false);
    // An extra 6 points of space separate the heading from the score.
    y += static_cast<int>(6 * u);
    // The score is green only at 100 or more, the same threshold as the result window.
    linea(QCoreApplication::translate("talvek::informe", "Puntuación: %1").arg(Texto_Puntuacion(r.Puntuacion)), 14, true,
          r.Puntuacion >= 100 ? Verde : Rojo);
    for (const auto& c : inf.Criterios) {
        linea(QStringLiteral("%1  %2 — %3")
                  .arg(c.Cumplido ? QCoreApplication::translate("talvek::informe", "✔ cumplido") : QCoreApplication::translate("talvek::informe", "✘ no cumplido"), Q(c.Criterio),
                       Q(c.Detalle)),
              9, false, c.Cumplido ? Verde : Rojo);
    }
    // The alarm load line appears only when the report carries one.
    if (inf.Carga) linea(Texto_Carga_Alarmas(*inf.Carga), 9, false);
    // The response: the traced name against the simulated time.
    const auto& v = inf.Traza.Valores;
    // With fewer than two samples there is no line to draw, and traza would divide by size() - 1 =
    // 0.
    if (v.size() < 2) return;
    y += static_cast<int>(10 * u);
    linea(QCoreApplication::translate("talvek::informe", "Respuesta: %1").arg(Q(inf.Traza.Nombre)), 10, true);
    const int izq = static_cast<int>(50 * u);
    // The plot is at most 260 points high. It always leaves 24 points below it for the tick
    // labels, the time label and the legend. If under 60 points remain, the plot is dropped.
    const int alto = std::min(static_cast<int>(260 * u), pagina.bottom() - y - static_cast<int>(24 * u));
    if (alto < static_cast<int>(60 * u)) return;
    // The loop: measurement and set point on the left axis, the output
    // (0..100 %) on the right one.
    const auto& cs = inf.Traza.Consigna;
    const auto& sa = inf.Traza.Salida;
    // The loop view is used only when set point and output have exactly as many samples as the
    // measurement. Only then is a right margin of izq kept for the percentage axis. Otherwise the
    // right margin is just 4 points.
    const bool lazo = cs.size() == v.size() && sa.size() == v.size();
    const QRect marco(pagina.left() + izq, y, ancho - (lazo ? 2 * izq : izq + static_cast<int>(4 * u)), alto);
    // The left scale spans the measurement and, in the loop view, the set point too. The output
    // always uses its own fixed 0..100 scale.
    auto [mn, mx] = std::minmax_element(v.begin(), v.end());
    double bajo = *mn, arriba = *mx;
    if (lazo) {
        const auto [cmn, cmx] = std::minmax_element(cs.begin(), cs.end());
        bajo = std::min(bajo, *cmn);
        arriba = std::max(arriba, *cmx);
    }
    // A flat series is widened by 1 each way, so traza never divides by a zero span. For example,
    // a constant 50 gives an axis from 49 to 51.
    if (arriba - bajo < 1e-9) {
        bajo -= 1;
        arriba += 1;
    }
    p.setPen(QPen(Qt::black, 0.6 * u));
    p.drawRect(marco);
    QFont fuente(QStringLiteral("Sans"));
    fuente.setPixelSize(static_cast<int>(7 * u));
    p.setFont(fuente);
    const int alto_texto = static_cast<int>(10 * u);
    const Formato_Numero formato = Formato_Local();
    // The value is rounded to four significant digits through %.4g, then written in the local
    // number format. For example, 123.456 becomes 123.5.
    const auto cifra = [&formato](double x) {  // four significant digits
        char b[32];
        std::snprintf(b, sizeof b, "%.4g", x);
        return Q(Texto_General(std::strtod(b, nullptr), formato));
    };
    // Five ticks on each axis, labelled: the value (left) and the simulated
    // time (below), with the axes' names and units.
    const double duracion = static_cast<double>(v.size() - 1);
    const int marca = static_cast<int>(3 * u);
    // The same five fractions place the left and bottom ticks. For example, bajo 20 and arriba 80
    // label the left axis 20, 35, 50, 65 and 80.
    for (int k = 0; k <= 4; ++k) {
        const double fy = k / 4.0;
        const int py = marco.bottom() - static_cast<int>(std::lround(fy * marco.height()));
        p.drawLine(marco.left() - marca, py, marco.left(), py);
        p.drawText(QRect(pagina.left(), py - alto_texto / 2, izq - static_cast<int>(5 * u), alto_texto),
                   Qt::AlignRight | Qt::AlignVCenter, cifra(bajo + fy * (arriba - bajo)));
        const int px = marco.left() + static_cast<int>(std::lround(fy * marco.width()));
        p.drawLine(px, marco.bottom(), px, marco.bottom() + marca);
        p.drawText(QRect(px - izq, marco.bottom() + marca, 2 * izq, alto_texto), Qt::AlignHCenter | Qt::AlignTop,
                   cifra(fy * duracion));
    }
    p.drawText(QRect(marco.left(), marco.bottom() + marca + alto_texto, marco.width(), alto_texto), Qt::AlignHCenter,
               QCoreApplication::translate("talvek::informe", "tiempo (s)"));
    // The left axis' name with the measurement's unit, along the axis.
    const std::string tag_eje = inf.Traza.Nombre.substr(0, inf.Traza.Nombre.find('.'));
    const QString eje = lazo ? QCoreApplication::translate("talvek::informe", "medida y consigna (%1)").arg(Q(Unidad_Medida(tag_eje)))
                             : Q(inf.Traza.Nombre);
    // The painter state is saved and restored around the rotation, so later drawing is not
    // rotated. The label reads bottom to top, centred on the plot's middle.
    p.save();
    p.translate(pagina.left() + alto_texto / 2, marco.center().y());
    p.rotate(-90);
    p.drawText(QRect(-marco.height() / 2, -alto_texto / 2, marco.height(), alto_texto), Qt::AlignCenter, eje);
    p.restore();
    // Sample i is placed at i/(size-1) of the frame's width, so the first sample sits on the left
    // edge and the last on the right. Values are clamped to [b, a], so points out of range stay on
    // the frame's border instead of leaving it.
    const auto traza = [&](const std::vector<double>& w, double b, double a, QPen pluma) {
        QPainterPath camino;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const double px = marco.left() + static_cast<double>(i) * marco.width() / static_cast<double>(w.size() - 1);
            const double py = marco.bottom() - (std::clamp(w[i], b, a) - b) / (a - b) * marco.height();
            if (i == 0) camino.moveTo(px, py);
            else camino.lineTo(px, py);
        }
        p.setPen(pluma);
        p.drawPath(camino);
    };
    const QColor azul(0, 0, 200), verde(0, 140, 0), rojo(190, 0, 0);
    QString leyenda = QStringLiteral("— %1").arg(Q(inf.Traza.Nombre));
    if (lazo) {
        p.setPen(QPen(Qt::black, 0.6 * u));
        // The right-axis ticks sit at the same heights as the left ones and are labelled 0, 25,
        // 50, 75 and 100 %.
        for (int k = 0; k <= 4; ++k) {
            const int py = marco.bottom() - static_cast<int>(std::lround(k / 4.0 * marco.height()));
            p.drawLine(marco.right(), py, marco.right() + marca, py);
            p.drawText(QRect(marco.right() + marca + static_cast<int>(2 * u), py - alto_texto / 2, izq, alto_texto),
                       Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1 %").arg(cifra(25.0 * k)));
        }
        // The drawing order is output, then dashed set point, then the measurement. This leaves
        // the measurement on top.
        traza(sa, 0, 100, QPen(rojo, 1.0 * u));
        QPen discontinua(verde, 1.0 * u);
        discontinua.setStyle(Qt::DashLine);
        traza(cs, bajo, arriba, discontinua);
        const std::string tag = inf.Traza.Nombre.substr(0, inf.Traza.Nombre.find('.'));
        leyenda = QCoreApplication::translate("talvek::informe", "— medida   - - consigna   — salida (%, eje derecho) de %1").arg(Q(tag));
    }
    traza(v, bajo, arriba, QPen(azul, 1.2 * u));
    p.setPen(Qt::black);
    // The legend goes one text line below the time-axis label.
    p.drawText(QRect(marco.left(), marco.bottom() + marca + 2 * alto_texto, marco.width(), alto_texto),
               Qt::AlignHCenter, leyenda);
}

// The page is painted into memory first: A4, 18 mm margins, 300 dpi. The bytes are then handed to
// Escribe_Archivo_Atomico in one write, so a failed render never touches the destination.
std::optional<QString> Escribe_Informe_Pdf(const QString& archivo, const Registro_Tarea& r) {
    QByteArray datos;
    QBuffer f(&datos);
    if (!f.open(QIODevice::WriteOnly)) return archivo + QStringLiteral(": ") + f.errorString();
    {
        QPdfWriter pdf(&f);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setTitle(QCoreApplication::translate("talvek::informe", "Informe de tarea"));
        pdf.setCreator(QStringLiteral("TALVEK"));
        QPainter p(&pdf);
        // pdf.width() and pdf.height() are the area inside the margins, in device pixels, so the
        // page rectangle starts at 0,0.
        Pinta_Informe(p, QRect(0, 0, pdf.width(), pdf.height()), r);
        p.end();
    }
    // The writer's error text becomes the returned message. Success returns nullopt.
    if (auto e = Escribe_Archivo_Atomico(S(archivo),
                                         std::string_view(datos.constData(), static_cast<std::size_t>(datos.size())))) {
        return QString::fromStdString(*e);
    }
    return std::nullopt;
}

}  // namespace talvek
