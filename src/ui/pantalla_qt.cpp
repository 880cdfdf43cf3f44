#include "ui/pantalla_qt.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QWidget>

#include "trend/registro.h"

namespace talvek {

namespace {
Escala_Twips De_Pantalla(const QScreen* s) {
    if (!s) return {};
    return {Twips_Por_Pixel(s->logicalDotsPerInchX()), Twips_Por_Pixel(s->logicalDotsPerInchY())};
}
}  // namespace

Escala_Twips Escala_Twips::De(const QWidget* w) { return De_Pantalla(w ? w->screen() : QGuiApplication::primaryScreen()); }

Escala_Twips Escala_Twips::Principal() { return De_Pantalla(QGuiApplication::primaryScreen()); }

Formato_Numero Formato_Local() {
    const QLocale l;
    return Formato_Numero::De(l.decimalPoint().toStdString(), l.groupSeparator().toStdString());
}

void Centra(QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect r = s->availableGeometry();
    w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
}

}  // namespace talvek
