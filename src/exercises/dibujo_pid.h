// The drawing kit the exercise diagrams share: the colours, the P&ID
// symbols (instrument bubbles, control and hand valves, pumps, orifice
// plates, flow arrows), tag texts, the white value boxes and the hover
// frames.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

class QLabel;
class QPainter;
class QWidget;

namespace talvek::pid {

inline const QColor Fondo(250, 251, 253);
inline const QColor Linea(40, 44, 52);
inline const QColor Liquido(178, 214, 242);
inline const QColor Burbuja_Control(135, 196, 250);
inline const QColor Color_Marco(10, 100, 216);

// The diagram's background and its thin border.
void Fondo_Diagrama(QPainter& p, const QRect& r);

// Instrument bubble with a tag split in two lines; sala_control draws the
// bar of a control-room instrument.
void Burbuja(QPainter& p, QPointF c, double r, const QString& arriba, const QString& abajo, const QColor& relleno,
             bool sala_control);
// Control valve body (bow tie) centred at c, w wide and h tall.
void Valvula(QPainter& p, QPointF c, double w, double h);
// The diaphragm actuator on a control valve at c, its dome `alto` above it.
void Actuador(QPainter& p, QPointF c, double alto);
// A hand wheel on a valve at c.
void Volante(QPainter& p, QPointF c);
// Arrow head on a horizontal line, pointing right or left.
void Flecha(QPainter& p, QPointF punta, bool derecha);
// Flow element on a horizontal line at (x, y): an orifice plate.
void Orificio(QPainter& p, double x, double y);
// Centrifugal pump of radius 20 at c, with its discharge leaving tangentially
// at the top to the right, its base and its tag underneath.
void Bomba(QPainter& p, QPointF c, const QString& tag);
// A dashed instrument-signal pen.
void Pluma_Senal(QPainter& p);
void Rotulo(QPainter& p, const QRectF& r, const QString& t, int px = 10, bool negrita = true,
            Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter);
// A hover frame, 3 pixels thick, inside the rectangle.
void Marco(QPainter& p, const QRect& r);

// A white value box on the diagram, in a bold monospaced face; the mouse
// passes through it to the diagram.
QLabel* Caja_Valor(QWidget* padre, QRect r, int px);

}  // namespace talvek::pid
