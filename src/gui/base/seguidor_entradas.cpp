// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/base/seguidor_entradas.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <cstring>

namespace talvek {

namespace {

const char* const Propiedad_Marca = "talvek_marca_cambio";

// Bit for bit, so -0 after 0 or a NaN never counts as news every second.
bool Igual(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

Marca_Cambio::Marca_Cambio(QWidget* sobre) : QWidget(sobre->parentWidget()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(sobre->geometry().adjusted(-4, -4, 4, 4));
    raise();
    show();
    QTimer::singleShot(Duracion_ms, this, &QWidget::close);
}

void Marca_Cambio::Marca(QWidget* w) {
    if (!w || !w->parentWidget()) return;
    // One mark at a time: a newer change starts it afresh.
    if (auto* vieja = w->property(Propiedad_Marca).value<QObject*>()) delete vieja;
    auto* m = new Marca_Cambio(w);
    w->setProperty(Propiedad_Marca, QVariant::fromValue<QObject*>(m));
    connect(m, &QObject::destroyed, w, [w] { w->setProperty(Propiedad_Marca, QVariant()); });
}

bool Marca_Cambio::Marcado(const QWidget* w) { return w && w->property(Propiedad_Marca).value<QObject*>(); }

void Marca_Cambio::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 120, 0), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
}

void Seguidor_Entradas::Caja(QLineEdit* caja, std::function<double()> lee, std::function<void(double)> pon) {
    caja->installEventFilter(this);
    Enlace e{caja, caja, std::move(lee), std::move(pon), 0};
    e.Mostrado = e.Lee();
    enlaces_.push_back(std::move(e));
}

void Seguidor_Entradas::Control(QWidget* marca, std::function<double()> lee, std::function<void(double)> pon) {
    Enlace e{marca, nullptr, std::move(lee), std::move(pon), 0};
    e.Mostrado = e.Lee();
    enlaces_.push_back(std::move(e));
}

void Seguidor_Entradas::Escribe(Enlace& e, double v) {
    e.Pon(v);
    e.Mostrado = v;
    // What was written is no typing of the trainee's.
    if (e.Caja) e.Caja->setModified(false);
}

void Seguidor_Entradas::Tomado(const QWidget* w) {
    for (Enlace& e : enlaces_)
        if (e.Control == w) {
            e.Mostrado = e.Lee();
            if (e.Caja) e.Caja->setModified(false);
        }
}

void Seguidor_Entradas::Tomado_Todo() {
    for (Enlace& e : enlaces_) {
        e.Mostrado = e.Lee();
        if (e.Caja) e.Caja->setModified(false);
    }
}

void Seguidor_Entradas::Sigue() {
    for (Enlace& e : enlaces_) {
        const double v = e.Lee();
        if (Igual(v, e.Mostrado)) continue;
        // The trainee is typing here: the text waits for Enter or Esc.
        if (e.Caja && e.Caja->isModified()) continue;
        Escribe(e, v);
        if (e.Control) Marca_Cambio::Marca(e.Control);
    }
}

void Seguidor_Entradas::Pone_Todo() {
    for (Enlace& e : enlaces_) Escribe(e, e.Lee());
}

void Seguidor_Entradas::Sigue_Ventanas(const std::vector<QWidget*>& ventanas) {
    for (QWidget* w : ventanas)
        for (Seguidor_Entradas* s : w->findChildren<Seguidor_Entradas*>(Qt::FindDirectChildrenOnly)) s->Sigue();
}

bool Seguidor_Entradas::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape) {
        for (Enlace& e : enlaces_)
            if (e.Caja == o && e.Caja->isModified()) {
                // Esc drops what was typed: the box shows the state again.
                Escribe(e, e.Lee());
                return true;
            }
    }
    return QObject::eventFilter(o, ev);
}

}  // namespace talvek
