// SPDX-License-Identifier: GPL-3.0-or-later
// The program's artwork, drawn rather than stored: the logo, the main
// menu's banner and the cover screen.
#pragma once

#include <QRect>
#include <QWidget>

class QPainter;

namespace talvek {

// The TALVEK mark: a tank with a control loop and the name.
void Dibuja_Logo(QPainter& p, const QRect& r);
void Dibuja_Banner(QPainter& p, const QRect& r);
void Dibuja_Portada(QPainter& p, const QRect& r);

// A picture that reacts to clicks and double clicks.
class Imagen_Pulsable : public QWidget {
    Q_OBJECT
public:
    enum class Arte { Logo, Banner, Portada };
    Imagen_Pulsable(Arte arte, QWidget* padre = nullptr);

signals:
    void pulsada();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    Arte arte_;
};

}  // namespace talvek
