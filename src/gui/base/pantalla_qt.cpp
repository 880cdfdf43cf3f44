// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/base/pantalla_qt.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

#include "logic/registro.h"

namespace talvek {

namespace {

// Esc on a window clicks its "Cancelar".
class Esc_Cancela : public QObject {
public:
    Esc_Cancela(QPushButton* cancelar, QObject* padre) : QObject(padre), cancelar_(cancelar) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier) return false;
        cancelar_->click();
        return true;
    }

private:
    QPushButton* cancelar_;
};

Escala_Twips De_Pantalla(const QScreen* s) {
    if (!s) return {};
    return {Twips_Por_Pixel(s->logicalDotsPerInchX()), Twips_Por_Pixel(s->logicalDotsPerInchY())};
}
}  // namespace

void Cierra_Con_Esc(QWidget* w) {
    auto* atajo = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    atajo->setContext(Qt::WindowShortcut);
    QObject::connect(atajo, &QShortcut::activated, w, &QWidget::close);
}

Escala_Twips Escala_Twips::De(const QWidget* w) { return De_Pantalla(w ? w->screen() : QGuiApplication::primaryScreen()); }

Escala_Twips Escala_Twips::Principal() { return De_Pantalla(QGuiApplication::primaryScreen()); }

Formato_Numero Formato_Local() {
    const QLocale l;
    return Formato_Numero::De(l.decimalPoint().toStdString(), l.groupSeparator().toStdString());
}

QString Texto_En_Caja(QWidget* caja, double v, const Formato_Numero& f, int decimales, std::string_view sufijo) {
    caja->ensurePolished();
    const QFontMetrics fm = caja->fontMetrics();
    // The frame, the padding and the box's own margins take about 14 pixels.
    const int ancho = caja->width() - 14;
    const QString resto = Q(sufijo);
    const Cabe_En_Caja cabe = [&](std::string_view t) { return fm.horizontalAdvance(Q(t) + resto) <= ancho; };
    return Q(decimales >= 0 ? Texto_Fijo_Que_Cabe(v, decimales, f, cabe) : Texto_Que_Cabe(v, f, cabe)) + resto;
}

void Pon_Numero(QLineEdit* caja, double v, const Formato_Numero& f, int decimales) {
    caja->setText(Texto_En_Caja(caja, v, f, decimales));
    caja->setCursorPosition(0);
}

void Pon_Numero(QLineEdit* caja, const Valor_Caja& v, const Formato_Numero& f) {
    Pon_Numero(caja, v.Valor, f, v.Patron == Patron_Caja::Dos_Decimales ? 2 : -1);
}

void Centra(QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect r = s->availableGeometry();
    w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
}

void Dentro_De_Pantalla(QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect r = s->availableGeometry();
    const QRect m = w->frameGeometry();
    QPoint p = m.topLeft();
    if (m.right() > r.right()) p.rx() -= m.right() - r.right();
    if (m.bottom() > r.bottom()) p.ry() -= m.bottom() - r.bottom();
    p.rx() = std::max(p.x(), r.left());
    p.ry() = std::max(p.y(), r.top());
    if (p != m.topLeft()) w->move(p);
}

void Presenta(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

void Conecta_Aceptar_Cancelar(QWidget* ventana, QPushButton* aceptar, QPushButton* cancelar,
                              std::function<void()> guarda, Al_Salir salir) {
    aceptar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    const auto sal = [ventana, salir] {
        if (salir == Al_Salir::Cierra)
            ventana->close();
        else
            ventana->hide();
    };
    QObject::connect(aceptar, &QPushButton::clicked, ventana, [guarda = std::move(guarda), sal] {
        guarda();
        sal();
    });
    QObject::connect(cancelar, &QPushButton::clicked, ventana, sal);
    // Esc is "Cancelar", wherever the focus is in the window (the boxes
    // leave the key to their window).
    ventana->installEventFilter(new Esc_Cancela(cancelar, ventana));
}

bool Activacion_Ventana::Es_Nueva(const QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate) {
        por_mensaje_ = QApplication::activeModalWidget() != nullptr;
    } else if (e->type() == QEvent::WindowActivate) {
        if (!por_mensaje_) return true;
        por_mensaje_ = false;
    }
    return false;
}

}  // namespace talvek
