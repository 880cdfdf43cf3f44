// talvek: the desktop program. The main menu is the first window and lives
// for the whole run.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <xcb/xcb.h>

#include "gui/base/almacen.h"
#include "gui/base/mensajes_qt.h"
#include "gui/dialogs/ventana_acceso.h"
#include "gui/dialogs/ventana_visor.h"
#include "gui/dialogs/ventanas_equipos.h"
#include "gui/shell/escritorio.h"
#include "gui/shell/inicio.h"
#include "logic/ritmo.h"
#include "model/estado.h"
#include "store/historia.h"

namespace {

bool Definida(const char* nombre) {
    const char* v = std::getenv(nombre);
    return v && *v;
}

// Whether the program can show windows: a platform chosen for it, a Wayland
// session, or an X display that answers.
bool Hay_Pantalla() {
    if (Definida("QT_QPA_PLATFORM") || Definida("WAYLAND_DISPLAY")) return true;
    if (!Definida("DISPLAY")) return false;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = c && xcb_connection_has_error(c) == 0;
    if (c) xcb_disconnect(c);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (!Hay_Pantalla()) {
        std::fputs("talvek: no graphical display available (DISPLAY is not set or does not answer); "
                   "start TALVEK from a desktop session\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // The toolkit switched the C library to the user's locale; numbers for
    // machines never depend on it.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("TALVEK"));
    // The toolkit's own words (message-box buttons, the boxes' menus) in
    // Spanish like the rest of the program; without the translation file
    // they stay in English.
    QTranslator traduccion;
    if (traduccion.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduccion);

    using namespace talvek;
    Generador_Uniforme azar;
    Reloj_Sistema reloj;
    auto estado = std::make_unique<Estado_Programa>(azar, reloj);
    Mensajes_Qt mensajes;
    // historia.mdb beside the program. A database failure is shown once by
    // the service that met it; the program then ends with status 1.
    const std::string ruta = Ruta_Historia_Aplicacion();
    const auto termina = [] { QCoreApplication::exit(1); };
    // History rows carry the simulation's clock: the moment the exercise
    // opened plus its simulated time.
    Reloj_Simulacion reloj_historia(reloj);
    Historia almacen(ruta, reloj_historia);
    Historia_Almacen historia(almacen, mensajes, termina);
    Visor_Qt visor(*estado, mensajes, ruta, termina);
    // The open exercise's windows, whoever opens them.
    Ventanas_Ejercicio ventanas;
    Acceso_Qt acceso(ruta, mensajes, termina, almacen, ventanas);
    Dialogos_Qt dialogos(*estado, mensajes, ventanas);
    Escritorio escritorio(*estado, mensajes, Servicios{historia, visor, acceso, dialogos, &reloj_historia}, ventanas);
    Inicio inicio(escritorio);
    if (acceso.Fallo()) return 1;
    inicio.show();
    const int estado_salida = QApplication::exec();
    return (historia.Fallo() || acceso.Fallo() || visor.Fallo()) ? 1 : estado_salida;
}
