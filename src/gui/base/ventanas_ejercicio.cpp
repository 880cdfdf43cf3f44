// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/base/ventanas_ejercicio.h"

#include <QSet>

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <algorithm>

#include "gui/base/anotable.h"
#include "gui/base/pantalla_qt.h"
#include "logic/colocacion.h"

namespace talvek {

namespace {
Rectangulo R(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
}  // namespace

void Ventanas_Ejercicio::Abre(QWidget* ejercicio, QWidget* diagrama, std::vector<QRect> zonas) {
    ejercicio_ = ejercicio;
    diagrama_ = diagrama;
    zonas_ = std::move(zonas);
    ventanas_.clear();
    origen_ = {};
}

void Ventanas_Ejercicio::Cierra(QWidget* ejercicio) {
    if (ejercicio_ != ejercicio) return;
    // Taken out first: a window's destruction may reach back here.
    std::vector<QPointer<QWidget>> v;
    v.swap(ventanas_);
    for (auto& w : v) delete w.data();
    ejercicio_ = nullptr;
    origen_ = {};
}

std::vector<QWidget*> Ventanas_Ejercicio::Abiertas() const {
    std::vector<QWidget*> v;
    for (const auto& w : ventanas_)
        if (w) v.push_back(w.data());
    return v;
}

void Ventanas_Ejercicio::Presenta(QWidget* w) {
    if (auto* a = dynamic_cast<Anotable*>(w)) a->Pon_Anotador(anotador_);
    if (!ejercicio_) {
        if (!w->isVisible()) Centra(w);
    } else {
        if (w->parentWidget() != ejercicio_.data() || w->windowType() != Qt::Tool)
            w->setParent(ejercicio_.data(), (w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
        ventanas_.erase(std::remove_if(ventanas_.begin(), ventanas_.end(), [](const QPointer<QWidget>& v) { return v.isNull(); }),
                        ventanas_.end());
        if (std::none_of(ventanas_.begin(), ventanas_.end(), [w](const QPointer<QWidget>& v) { return v.data() == w; }))
            ventanas_.emplace_back(w);
        if (!w->isVisible()) Coloca(w);
    }
    talvek::Presenta(w);
}

void Ventanas_Ejercicio::Coloca(QWidget* w, const QSet<const QWidget*>* colocadas) {
    const QScreen* s = ejercicio_->screen() ? ejercicio_->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    // A window laid out by its layout has its size once adjusted.
    if (w->layout() && !w->testAttribute(Qt::WA_Resized)) w->adjustSize();
    // The new window's frame is not known before it shows: it is taken as
    // wide as the exercise window's.
    const QRect marco = ejercicio_->frameGeometry(), dentro = ejercicio_->geometry();
    const int bordes_x = marco.width() - dentro.width(), bordes_y = marco.height() - dentro.height();
    Sitio_Ventanas sitio;
    sitio.Pantalla = R(s->availableGeometry());
    sitio.Ejercicio = R(marco);
    if (diagrama_) {
        sitio.Diagrama = R(QRect(diagrama_->mapToGlobal(QPoint(0, 0)), diagrama_->size()));
        // The menu bar, the instructor's toolbar and the top panel: all of
        // the exercise window above its diagram.
        sitio.Mandos = {marco.x(), marco.y(), marco.width(), sitio.Diagrama.Y - marco.y()};
        for (const QRect& z : zonas_) sitio.Zonas.push_back(R(QRect(diagrama_->mapToGlobal(z.topLeft()), z.size())));
    }
    sitio.Origen = R(origen_);
    for (const auto& v : ventanas_)
        if (v && v != w && v->isVisible() && (!colocadas || colocadas->contains(v.data())))
            sitio.Abiertas.push_back(R(v->frameGeometry()));
    // A window shown already has its own frame.
    QSize tam = w->isVisible() ? w->frameGeometry().size() : QSize(w->width() + bordes_x, w->height() + bordes_y);
    // Too large for the room it is given: cut to it, as far as its least size allows.
    const Medida cabe = Cabe_Ventana(sitio, tam.width(), tam.height());
    if (cabe != Medida{tam.width(), tam.height()}) {
        const QSize borde = tam - w->size();
        w->resize(QSize(cabe.Ancho, cabe.Alto) - borde);
        tam = w->size() + borde;
    }
    const Esquina e = Coloca_Ventana(sitio, tam.width(), tam.height());
    w->move(e.X, e.Y);
}

void Ventanas_Ejercicio::Ordena() {
    if (!ejercicio_) return;
    // Each in turn, in the order they were first shown, as if it opened
    // with only those before it open.
    const QRect origen = origen_;
    origen_ = {};
    QSet<const QWidget*> colocadas;
    for (const auto& v : ventanas_) {
        if (!v || !v->isVisible()) continue;
        Coloca(v.data(), &colocadas);
        colocadas.insert(v.data());
        v->raise();
    }
    origen_ = origen;
}

}  // namespace talvek
