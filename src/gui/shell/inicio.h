// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu "Inicio": the first window, alive for the whole run. A row
// per exercise (gui/shell/pantallas.h): "Ejercicio N", its title as the
// tooltip and its description; one exercise open at a time, "Salir" ending the program
// at once. Every activation withdraws the password access.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QPushButton;
class QSettings;

namespace talvek {

class Escritorio;
class Pantalla_Ejercicio;

class Inicio : public QWidget {
    Q_OBJECT
public:
    explicit Inicio(Escritorio& escritorio);
    ~Inicio() override;

    // An exercise button: opens exercise n unless one is open.
    void Pulsa_Ejercicio(int n);
    // "Salir" and the window's close control.
    void Salir();
    // The language chosen in the main menu ("es" or "en"): kept in the
    // settings (gui/base/idioma_qt.h) for the next start.
    void Elige_Idioma(const QString& codigo);
    // What ending the program does (the event loop's exit by default).
    std::function<void()> Al_Terminar;

    QPushButton* Boton_Ejercicio(int n) const { return botones_.at(static_cast<std::size_t>(n - 1)); }
    QPushButton* Boton_Salir() const { return salir_; }
    Pantalla_Ejercicio* Pantalla() const;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Escritorio& escritorio_;
    std::vector<QPushButton*> botones_;
    QPushButton* salir_ = nullptr;
    QComboBox* idioma_ = nullptr;
    QPointer<Pantalla_Ejercicio> pantalla_;
};

// Where the user left the main menu, kept in `ajustes`: Restaura_Posicion
// moves `w` there when the window would lie whole on the available area of
// a screen (a screen since removed, a smaller one: it stays where it was).
void Restaura_Posicion(QWidget* w, const QSettings& ajustes);
void Guarda_Posicion(const QWidget* w, QSettings& ajustes);

}  // namespace talvek
