// SPDX-License-Identifier: GPL-3.0-or-later
// The application's help: Spanish HTML pages built into the program, shown
// in a browser window of its own, opened at its contents.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace talvek {

class Ventana_Ayuda : public QWidget {
    Q_OBJECT
public:
    Ventana_Ayuda();
    void Abre_Contenido();
    QTextBrowser* Navegador() const { return navegador_; }

private:
    QTextBrowser* navegador_;
};

}  // namespace talvek
