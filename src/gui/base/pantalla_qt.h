// SPDX-License-Identifier: GPL-3.0-or-later
// The display as the screens need it: twips to pixels with the display's
// twips per pixel, and numbers in the user's locale.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "logic/cajas.h"
#include "logic/texto_numero.h"

class QEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace talvek {

// Twips per pixel of the display, in x and y, rounded (15 at 96 dpi).
struct Escala_Twips {
    int X = 15, Y = 15;
    static Escala_Twips De(const QWidget* w);   // the display the widget is on
    static Escala_Twips Principal();            // the primary display

    int Px_X(int twips) const { return twips / X; }
    int Px_Y(int twips) const { return twips / Y; }
    QSize Tamano(int ancho, int alto) const { return {Px_X(ancho), Px_Y(alto)}; }
    QRect Rect(int x, int y, int ancho, int alto) const { return {Px_X(x), Px_Y(y), Px_X(ancho), Px_Y(alto)}; }
    QPoint Twips(QPoint px) const { return {px.x() * X, px.y() * Y}; }
};

// The user's decimal separator, from the toolkit's locale.
Formato_Numero Formato_Local();

inline QString Q(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }
inline std::string S(const QString& t) { return t.toStdString(); }

// The text of v that the box `caja` (a line edit or a label) shows whole,
// in its font and width: the general text, or from `decimales` fixed
// decimals when that is 0 or more, with fewer digits when it would not fit
// (Texto_Que_Cabe); `sufijo` follows the number.
QString Texto_En_Caja(QWidget* caja, double v, const Formato_Numero& f, int decimales = -1,
                      std::string_view sufijo = {});
// A line edit shows v so: whole, from its first character.
void Pon_Numero(QLineEdit* caja, double v, const Formato_Numero& f, int decimales = -1);
void Pon_Numero(QLineEdit* caja, const Valor_Caja& v, const Formato_Numero& f);

// Centres a top-level window on its screen.
void Centra(QWidget* w);
// Moves a window that has grown past its screen's edge back onto it.
void Dentro_De_Pantalla(QWidget* w);
// Shows, raises and activates a modeless window.
void Presenta(QWidget* w);
// Esc closes the window w (a viewer or a log window with no "Cancelar").
void Cierra_Con_Esc(QWidget* w);

// The Aceptar and Cancelar buttons of a parameter window: Aceptar stores
// (`guarda`) and then hides or closes the window, Cancelar (or Esc) only
// hides or closes it. Neither takes Enter, which in a box stores and keeps
// the window open.
enum class Al_Salir { Oculta, Cierra };
void Conecta_Aceptar_Cancelar(QWidget* ventana, QPushButton* aceptar, QPushButton* cancelar,
                              std::function<void()> guarda, Al_Salir salir = Al_Salir::Oculta);

// Tells a window's fresh activations from its coming back out of one of our
// own message boxes, which takes the focus for a moment: that return is not
// an activation, and what was typed stays in the boxes.
class Activacion_Ventana {
public:
    // Watches the window's events; true when `e` activates it afresh.
    bool Es_Nueva(const QEvent* e);

private:
    bool por_mensaje_ = false;
};

}  // namespace talvek
