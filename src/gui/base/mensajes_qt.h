// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes titled "TALVEK": the Mensajes interface on Qt.
#pragma once

#include <QString>

#include "model/plataforma.h"

class QWidget;

namespace talvek {

inline const QString Titulo_Programa = QStringLiteral("TALVEK");

class Mensajes_Qt final : public Mensajes {
public:
    void Aviso(std::string_view texto) override;
    void Aviso_Titulado(std::string_view titulo, std::string_view texto) override;
    bool Pregunta_Si_No(std::string_view texto) override;
    bool Pregunta_Aceptar_Cancelar(std::string_view texto) override;

private:
    static QWidget* Padre();
};

}  // namespace talvek
