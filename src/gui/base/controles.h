// SPDX-License-Identifier: GPL-3.0-or-later
// Small controls the screens share: a lamp (lit when filled with its
// colour, unlit when only its outline shows) and a 0..100 bar gauge.
#pragma once

#include <QColor>
#include <QWidget>

namespace talvek {

class Lampara : public QWidget {
    Q_OBJECT
public:
    enum class Forma { Circulo, Rectangulo };
    Lampara(QColor color, Forma forma, QWidget* padre = nullptr);
    void Enciende(bool encendida);
    bool Encendida() const { return encendida_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color_;
    Forma forma_;
    bool encendida_ = false;
};

class Barra : public QWidget {
    Q_OBJECT
public:
    Barra(Qt::Orientation orientacion, QColor color, QWidget* padre = nullptr);
    void Pon_Valor(double v);  // cut to 0..100
    double Valor() const { return valor_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Qt::Orientation orientacion_;
    QColor color_;
    double valor_ = 0;
};

}  // namespace talvek
