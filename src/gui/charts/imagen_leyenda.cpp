// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/imagen_leyenda.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QBuffer>
#include <algorithm>

#include "gui/base/pantalla_qt.h"
#include "logic/registro.h"
#include "model/archivo.h"
#include "model/plataforma.h"

namespace talvek {

namespace {
template <class T>
std::vector<Pluma_Leyenda> Leyenda(const std::array<T, 4>& nombres, std::uint32_t fondo) {
    std::vector<Pluma_Leyenda> v;
    for (std::size_t k = 0; k < 4; ++k)
        if (!std::string_view(nombres[k]).empty())
            v.push_back({Q(nombres[k]), QColor::fromRgb(Color_Pluma(k, fondo))});
    return v;
}
}  // namespace

std::vector<Pluma_Leyenda> Leyenda_De(const std::array<std::string_view, 4>& nombres, std::uint32_t fondo) {
    return Leyenda(nombres, fondo);
}
std::vector<Pluma_Leyenda> Leyenda_De(const std::array<std::string, 4>& nombres, std::uint32_t fondo) {
    return Leyenda(nombres, fondo);
}

QImage Imagen_Con_Leyenda(const QImage& grafico, const std::vector<Pluma_Leyenda>& plumas, const QString& titulo) {
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPixelSize(13);
    const QFontMetrics m(letra);
    const int margen = 8, muestra = 14, linea = std::max(m.height(), muestra) + 6;
    const int filas = (titulo.isEmpty() ? 0 : 1) + static_cast<int>(plumas.size());
    QImage img(std::max(grafico.width(), 200), grafico.height() + margen * 2 + filas * linea, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawImage(0, 0, grafico);
    p.setFont(letra);
    p.setPen(Qt::black);
    int y = grafico.height() + margen;
    if (!titulo.isEmpty()) {
        p.drawText(QRect(margen, y, img.width() - 2 * margen, linea), Qt::AlignVCenter | Qt::AlignLeft, titulo);
        y += linea;
    }
    for (const Pluma_Leyenda& pl : plumas) {
        const QRect caja(margen, y + (linea - muestra) / 2, muestra * 2, muestra);
        p.fillRect(caja, pl.Color);
        p.setPen(QColor(64, 64, 64));
        p.drawRect(caja.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(QRect(caja.right() + margen, y, img.width(), linea), Qt::AlignVCenter | Qt::AlignLeft, pl.Nombre);
        y += linea;
    }
    return img;
}

bool Escribe_Png(const QImage& imagen, const QString& ruta, Mensajes& mensajes) {
    QByteArray png;
    QBuffer b(&png);
    if (!b.open(QIODevice::WriteOnly) || !imagen.save(&b, "PNG")) {
        mensajes.Aviso(S(QCoreApplication::translate("talvek::imagen_leyenda", "%1: no se puede formar la imagen PNG").arg(ruta)));
        return false;
    }
    if (auto e = Escribe_Archivo_Atomico(S(ruta), std::string_view(png.constData(), static_cast<std::size_t>(png.size())))) {
        mensajes.Aviso(*e);
        return false;
    }
    return true;
}

void Guarda_Imagen(QWidget* padre, Mensajes& mensajes, const QImage& imagen, const QString& nombre) {
    const QString ruta = QFileDialog::getSaveFileName(padre, QCoreApplication::translate("talvek::imagen_leyenda", "Guardar imagen"), nombre,
                                                      QCoreApplication::translate("talvek::imagen_leyenda", "Imagen PNG (*.png)"));
    if (ruta.isEmpty()) return;
    Escribe_Png(imagen, ruta.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? ruta : ruta + ".png", mensajes);
}

}  // namespace talvek
