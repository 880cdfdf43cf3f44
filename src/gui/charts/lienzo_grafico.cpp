// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/lienzo_grafico.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>

#include "gui/base/pantalla_qt.h"

namespace talvek {

Lienzo_Grafico::Lienzo_Grafico(const Geometria_Grafico& g, QWidget* superficie)
    : QWidget(superficie), registro_(g) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    const Escala_Twips e = Escala_Twips::De(superficie);
    Ajusta(e.X, e.Y);
    imagen_.fill(Qt::black);
}

void Lienzo_Grafico::Ajusta(int tx, int ty) {
    const Rect_Pixeles a = Calcula_Pixeles(registro_.Geometria(), tx, ty).Area;
    const QRect r(a.X, a.Y, a.Ancho, a.Alto);
    if (geometry() == r && imagen_.size() == r.size()) return;
    setGeometry(r);
    imagen_ = QImage(r.size(), QImage::Format_RGB32);
    imagen_.fill(Qt::black);
}

Superficie_Pixeles Lienzo_Grafico::Vista() {
    Superficie_Pixeles s;
    s.Pixeles = reinterpret_cast<std::uint32_t*>(imagen_.bits());
    s.Ancho = imagen_.width();
    s.Alto = imagen_.height();
    s.Paso = imagen_.bytesPerLine() / 4;
    s.Origen_X = x();
    s.Origen_Y = y();
    return s;
}

void Lienzo_Grafico::Registra(const std::array<std::int16_t, 4>& v, bool redib, std::uint32_t fondo) {
    if (redib || !registro_.Iniciado()) {
        // The display's twips per pixel are read at every clearing.
        const Escala_Twips e = Escala_Twips::De(this);
        Ajusta(e.X, e.Y);
        Superficie_Pixeles s = Vista();
        registro_.Registra(s, v, true, e.X, e.Y, fondo);
        update();
        return;
    }
    Superficie_Pixeles s = Vista();
    registro_.Registra(s, v, false, 0, 0, fondo);
    update();
}

void Lienzo_Grafico::Linea(double x1, double y1, double x2, double y2, std::uint32_t color) {
    if (!registro_.Iniciado()) return;
    const Escala_Twips e = Escala_Twips::De(this);
    const Rect_Pixeles& a = registro_.Pixeles().Area;
    // Twips to pixels, held inside the area first so no cast can overflow.
    auto px = [](double t, int escala, int desde, int hasta) {
        const double p = std::floor(t / escala);
        return static_cast<int>(std::clamp(p, static_cast<double>(desde), static_cast<double>(hasta)));
    };
    const int xa = px(x1, e.X, a.X, a.X + a.Ancho - 1), ya = px(y1, e.Y, a.Y, a.Y + a.Alto - 1);
    const int xb = px(x2, e.X, a.X, a.X + a.Ancho - 1), yb = px(y2, e.Y, a.Y, a.Y + a.Alto - 1);
    Superficie_Pixeles s = Vista();
    Traza_Linea(s, a, xa, ya, xb, yb, color);
    update(QRect(QPoint(std::min(xa, xb), std::min(ya, yb)), QPoint(std::max(xa, xb), std::max(ya, yb)))
               .translated(-x(), -y()));
}

std::uint32_t Lienzo_Grafico::Pixel(int px, int py) const {
    const int ix = px - x(), iy = py - y();
    if (ix < 0 || iy < 0 || ix >= imagen_.width() || iy >= imagen_.height()) return 0;
    return imagen_.pixel(ix, iy);
}

void Lienzo_Grafico::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.drawImage(e->rect(), imagen_, e->rect());
}

void Lienzo_Grafico::Habilita_Guardar(Mensajes& mensajes, std::function<std::vector<Pluma_Leyenda>()> leyenda) {
    mensajes_ = &mensajes;
    leyenda_ = std::move(leyenda);
}

QImage Lienzo_Grafico::Imagen_Para_Guardar() const {
    return Imagen_Con_Leyenda(imagen_, leyenda_ ? leyenda_() : std::vector<Pluma_Leyenda>{});
}

void Lienzo_Grafico::contextMenuEvent(QContextMenuEvent* e) {
    if (!leyenda_) {
        e->ignore();
        return;
    }
    QMenu menu(this);
    QAction* guardar = menu.addAction(tr("Guardar imagen..."));
    if (menu.exec(e->globalPos()) == guardar)
        Guarda_Imagen(this, *mensajes_, Imagen_Para_Guardar(), QStringLiteral("grafico.png"));
    e->accept();
}

void Lienzo_Grafico::mousePressEvent(QMouseEvent* e) {
    if (leyenda_ && e->button() == Qt::RightButton) e->accept();
    else e->ignore();
}

void Lienzo_Grafico::mouseReleaseEvent(QMouseEvent* e) {
    if (leyenda_ && e->button() == Qt::RightButton) e->accept();
    else e->ignore();
}

}  // namespace talvek
