// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/base/idioma_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "logic/idioma.h"

namespace talvek {

namespace {
const QString Catalogo_Programa = QStringLiteral(":/i18n/talvek_en.qm");
}  // namespace

Traducciones::Traducciones(std::string_view idioma) {
    if (idioma == Idioma_Ingles) {
        // English: the program's catalogue; the toolkit's words are English
        // already.
        if (programa_.load(Catalogo_Programa)) QCoreApplication::installTranslator(&programa_);
        return;
    }
    if (toolkit_.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkit_);
}

Traducciones::~Traducciones() {
    QCoreApplication::removeTranslator(&programa_);
    QCoreApplication::removeTranslator(&toolkit_);
}

QString Traducciones::Traduce(std::string_view idioma, const char* fuente) {
    if (idioma == Idioma_Ingles) {
        QTranslator t;
        if (t.load(Catalogo_Programa)) {
            const QString s = t.translate("talvek::main", fuente);
            if (!s.isEmpty()) return s;
        }
    }
    return QString::fromUtf8(fuente);
}

std::string_view Idioma_Interfaz() {
    //: The code of the language this catalogue translates into.
    return QCoreApplication::translate("talvek::Idioma", "es") == QLatin1String("en") ? Idioma_Ingles : Idioma_Espanol;
}

QString Texto_Mensaje(const Mensaje& m) {
    // The interface's language picks the catalogue's column.
    const Idioma idioma = Idioma_Interfaz() == Idioma_Ingles ? Idioma::Ingles : Idioma::Espanol;
    return QString::fromStdString(Texto(m, idioma));
}

}  // namespace talvek
