// SPDX-License-Identifier: GPL-3.0-or-later
// The cover screen "Caratula": the cover artwork with the maker's links and
// "Aceptar", which hides it. Links open through the desktop's default
// handlers; nothing waits for them and no failure is reported.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace talvek {

class Caratula : public QWidget {
    Q_OBJECT
public:
    Caratula(QString web, QString correo);

    QLabel* Enlace(int i) const { return enlaces_[static_cast<std::size_t>(i)]; }
    QPushButton* Boton_Aceptar() const { return aceptar_; }
    // The address a link opens: the web for labels 0 to 2, mail for 3.
    QString Destino(int i) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString web_, correo_;
    std::array<QLabel*, 4> enlaces_{};
    QPushButton* aceptar_ = nullptr;
};

}  // namespace talvek
