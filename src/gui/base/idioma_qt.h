// SPDX-License-Identifier: GPL-3.0-or-later
// The interface's language on the toolkit: the catalogues installed for the
// run, the language they make, and the one place the lower layers' messages
// become the user's text.
#pragma once

#include <QString>
#include <QTranslator>
#include <string_view>

#include "model/mensajes.h"

namespace talvek {

// Where the main menu keeps the user's choice ("es" or "en") in the settings.
inline constexpr const char* Clave_Idioma = "idioma";

// The catalogues of `idioma` ("es" or "en", logic/idioma.h), installed in the
// application while this lives: for English the program's own (embedded as
// :/i18n/talvek_en.qm); for Spanish, the language the program is written
// in, the toolkit's Spanish words (its message-box buttons, the boxes'
// menus) from Qt's qtbase catalogue. Made after the QApplication.
class Traducciones {
public:
    explicit Traducciones(std::string_view idioma);
    ~Traducciones();
    Traducciones(const Traducciones&) = delete;
    Traducciones& operator=(const Traducciones&) = delete;

    // The program's catalogue, usable before the application exists
    // (empty in Spanish): the text of `fuente` in context talvek::main.
    static QString Traduce(std::string_view idioma, const char* fuente);

private:
    QTranslator programa_;
    QTranslator toolkit_;
};

// The interface's language as the installed catalogues make it: "en" when
// the English one is in, "es" otherwise. Read from the translator itself,
// so nothing else has to carry it.
std::string_view Idioma_Interfaz();

// A message of the lower layers (model/mensajes.h) in the interface's
// language: every window shows a Mensaje through this.
QString Texto_Mensaje(const Mensaje& m);

}  // namespace talvek
