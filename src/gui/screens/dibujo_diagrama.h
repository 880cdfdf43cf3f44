// SPDX-License-Identifier: GPL-3.0-or-later
// What the exercise diagrams draw alike: the palette of the P&ID, instrument
// bubbles, control and hand valves, pumps, arrows, orifice plates, tags,
// value boxes, and the diagram widget with its hot spots and hover frames.
#pragma once

#include "logic/cajas.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace talvek::dibujo {

inline const QColor Fondo(250, 251, 253);
inline const QColor Linea(40, 44, 52);
inline const QColor Liquido(178, 214, 242);
inline const QColor Burbuja_Control(135, 196, 250);
inline const QColor Marco(10, 100, 216);

// The diagram's background and border.
void Fondo_Diagrama(QPainter& p, const QRect& r);
// Instrument bubble with a tag split in two lines; a control-room
// instrument has the line across it.
void Burbuja(QPainter& p, QPointF c, double r, const QString& arriba, const QString& abajo, const QColor& relleno,
             bool sala_control);
// Control valve body (bow tie) centred at c; vertical puts it on a vertical line.
void Valvula(QPainter& p, QPointF c, double w, double h, bool vertical = false);
// Diaphragm actuator of a valve at c, its dome `alto` pixels above.
void Actuador(QPainter& p, QPointF c, double alto = 20);
// The outline of an upright vessel between izq and der whose straight side
// runs from arriba to abajo, with elliptical heads `cabeza` pixels deep.
QPainterPath Recipiente(double izq, double der, double arriba, double abajo, double cabeza);
// A hand wheel on a valve at c.
void Volante(QPainter& p, QPointF c);
// Centrifugal pump of radius 20 at c, its discharge leaving tangentially at
// the top to the right, with its base and its tag underneath.
void Bomba(QPainter& p, QPointF c, const QString& tag);
// Arrow head at `punta` pointing along (dx, dy), one of the four directions.
void Flecha(QPainter& p, QPointF punta, int dx, int dy);
// Orifice plate on a horizontal (or vertical) line at (x, y).
void Orificio(QPainter& p, double x, double y, bool vertical = false);
void Rotulo(QPainter& p, const QRectF& r, const QString& t, int px = 10, bool negrita = true,
            Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter);
// The pen of process lines and of dashed signal lines.
QPen Pluma_Proceso(double ancho = 2);
QPen Pluma_Senal();
// A hover frame on a hot spot's bounds.
void Marco_Zona(QPainter& p, const QRect& r);

// A read-only value box on a diagram.
QLabel* Caja_Valor(QWidget* padre, QRect r, int px);
// A box the trainee types into; Enter hands the text on.
QLineEdit* Caja_Entrada(QWidget* padre, QRect r, int px);

}  // namespace talvek::dibujo

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "logic/pantalla.h"
#include "logic/texto_numero.h"

namespace talvek {


// A diagram with hot spots: each has its hover bounds, its click bounds
// (bounds inclusive) and the frame pointer movement shows on it. Moving
// over the diagram outside every spot hides all frames; with `exclusivos`
// a spot's frame also hides while the pointer is over another spot.
class Diagrama_Zonas : public QWidget {
    Q_OBJECT
public:
    struct Zona {
        Zona_Pixeles Hover;
        Zona_Pixeles Click;
        QRect Marco;
    };
    Diagrama_Zonas(std::vector<Zona> zonas, bool exclusivos, QWidget* padre = nullptr);

    bool Marco_Visible(int i) const { return marcos_.at(static_cast<std::size_t>(i)); }
    int Numero_Zonas() const { return static_cast<int>(zonas_.size()); }
    // Where spot i's frame sits, in diagram pixels.
    QRect Marco(int i) const { return zonas_.at(static_cast<std::size_t>(i)).Marco; }
    void Oculta_Marcos();
    // Where the pointer last moved over the diagram, and where a button was
    // last released on it, in diagram pixels.
    QPoint Ultimo_Movimiento() const { return movimiento_; }
    QPoint Ultimo_Click() const { return click_; }

signals:
    void pulsada(int zona);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    // The diagram's own boxes, buttons and labels, watched from its first
    // showing: the pointer over one of them is over the diagram at that
    // point, so a frame hides there too.
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Draws the frames that show; the diagram's paintEvent calls it last.
    void Dibuja_Marcos(QPainter& p) const;
    // The spot a button released at p opens: the first whose click bounds
    // hold it.
    virtual std::optional<int> Zona_Click(QPoint p) const;

private:
    // The pointer at p, in diagram pixels.
    void Mueve(QPoint p);

    std::vector<Zona> zonas_;
    std::vector<bool> marcos_;
    bool exclusivos_;
    QPoint movimiento_, click_;
};

// Spots that take clicks where they show their frames, from a table of
// bounds and a table of frames (X, Y, Ancho, Alto) in the same order.
template <std::size_t N, class M>
std::vector<Diagrama_Zonas::Zona> Zonas_Con_Marcos(const std::array<Zona_Pixeles, N>& zonas,
                                                   const std::array<M, N>& marcos) {
    std::vector<Diagrama_Zonas::Zona> z;
    for (std::size_t i = 0; i < N; ++i)
        z.push_back({zonas[i], zonas[i], QRect(marcos[i].X, marcos[i].Y, marcos[i].Ancho, marcos[i].Alto)});
    return z;
}

}  // namespace talvek
