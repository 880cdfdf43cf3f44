// SPDX-License-Identifier: GPL-3.0-or-later
// talvek: the desktop program. The main menu is the first window and lives
// for the whole run.
#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <xcb/xcb.h>

#include "gui/base/almacen.h"
#include "gui/base/idioma_qt.h"
#include "gui/base/mensajes_qt.h"
#include "gui/classroom/alumno_qt.h"
#include "gui/classroom/estacion.h"
#include "gui/dialogs/ventana_acciones.h"
#include "gui/dialogs/ventana_acceso.h"
#include "gui/dialogs/ventana_visor.h"
#include "gui/dialogs/ventanas_equipos.h"
#include "gui/shell/escritorio.h"
#include "gui/shell/inicio.h"
#include "gui/shell/primera_vez.h"
#include "logic/idioma.h"
#include "logic/ordenes.h"
#include "logic/ritmo.h"
#include "model/estado.h"
#include "store/almacen.h"
#include "store/almacen_clase.h"
#include "store/instalacion.h"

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
    using namespace talvek;
    // The command line is read before anything else: --help and --version
    // need no display. The toolkit gets no argument of ours (its own options
    // are taken from the environment: QT_QPA_PLATFORM, QT_SCALE_FACTOR ...).
    const Ordenes_Programa ordenes = Lee_Ordenes_Programa(std::vector<std::string>(argv + 1, argv + argc));
    // What is printed before the windows follows --idioma and the locale.
    const std::string_view idioma_entorno = Idioma_Del_Entorno([](const char* v) { return std::getenv(v); });
    const std::string_view idioma_consola = Elige_Idioma(ordenes.Idioma, std::nullopt, idioma_entorno);
    const auto texto = [idioma_consola](const char* fuente) {
        return Traducciones::Traduce(idioma_consola, fuente).toStdString();
    };
    const char* const pruebe = QT_TRANSLATE_NOOP("talvek::main", "Pruebe 'talvek --help' para ver las opciones.");
    if (ordenes.Que == Ordenes_Programa::Accion::Error) {
        std::cerr << "talvek: " << ordenes.Error << "\n" << texto(pruebe) << "\n";
        return 2;
    }
    // --historia names a store by its URI (store/almacen.h): sqlite:PATH or
    // a plain path, the file the search below then takes.
    std::optional<std::string> archivo;
    if (ordenes.Historia) {
        const Lectura_Uri uri = Lee_Uri(*ordenes.Historia);
        if (!uri.Uri) {
            std::cerr << "talvek: --historia " << *ordenes.Historia << ": " << uri.Error << "\n" << texto(pruebe) << "\n";
            return 2;
        }
        archivo = uri.Uri->Ruta;
    }
    const Lugar_Historia lugar = Busca_Historia(archivo, Entorno_Proceso());
    if (ordenes.Que == Ordenes_Programa::Accion::Ayuda) {
        std::cout << Ayuda_Programa(Texto_Busqueda_Historia(), Texto_Lugar_Historia(lugar), idioma_consola);
        return 0;
    }
    if (ordenes.Que == Ordenes_Programa::Accion::Version) {
        std::cout << Version_Programa(TALVEK_VERSION, Texto_Lugar_Historia(lugar));
        return 0;
    }
    // In a class: the server as the trainee's role, and the outbox.
    std::optional<Lugar_Alumno> en_clase;
    if (ordenes.Clase) {
        en_clase = Prepara_Alumno(*ordenes.Clase, *ordenes.Alumno, {}, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (!en_clase->Error.empty()) {
            std::cerr << "talvek" << ": --clase " << en_clase->Error << "\n" << texto(pruebe) << "\n";
            return 2;
        }
    }
    if (!Hay_Pantalla()) {
        std::cerr << "talvek: "
                  << texto(QT_TRANSLATE_NOOP("talvek::main",
                                             "no hay pantalla gráfica (DISPLAY no está definida o no responde); "
                                             "abra TALVEK desde una sesión de escritorio"))
                  << "\n";
        return 1;
    }
    int argc_qt = 1;
    QApplication app(argc_qt, argv);
    // The toolkit switched the C library to the user's locale; numbers for
    // machines never depend on it.
    std::setlocale(LC_NUMERIC, "C");
    // These two name the settings file: ~/.config/talvek/TALVEK.conf.
    QApplication::setOrganizationName(QStringLiteral("talvek"));
    QApplication::setApplicationName(QStringLiteral("TALVEK"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/talvek.svg")));
    // The interface's language: --idioma, else the main menu's choice kept
    // in the settings, else the locale. Qt's own words follow it.
    QSettings ajustes;
    const QVariant elegido = ajustes.value(QString::fromLatin1(Clave_Idioma));
    const Traducciones traducciones(Elige_Idioma(
        ordenes.Idioma, elegido.isValid() ? std::optional<std::string>(elegido.toString().toStdString()) : std::nullopt,
        idioma_entorno));
    if (ordenes.Instructor) return Ejecuta_Estacion(*ordenes.Instructor);

    Generador_Uniforme azar;
    Reloj_Sistema reloj;
    auto estado = std::make_unique<Estado_Programa>(azar, reloj);
    Mensajes_Qt mensajes;
    // The database found (see Busca_Historia). None: the first-run window,
    // which makes one only when asked; otherwise the program ends with 1.
    if (lugar.Origen == Origen_Historia::Ninguno) {
        std::cerr << "talvek: "
                  << texto(QT_TRANSLATE_NOOP("talvek::main", "no se encuentra la base de datos ni se conoce el "
                                                             "directorio del usuario (HOME); use --historia ARCHIVO"))
                  << "\n";
        return 1;
    }
    if (!lugar.Existe) {
        Ventana_Sin_Base sin_base(lugar.Ruta, mensajes);
        if (sin_base.exec() != QDialog::Accepted) return 1;
    }
    // A database failure is shown once by the service that met it; the
    // program then ends with status 1. The store found is the one every
    // service uses; nothing below names its file.
    const std::unique_ptr<Almacen> local = Abre_Almacen(std::string(Esquema_Sqlite) + ":" + lugar.Ruta);
    // In a class the history, the action log and the results are the
    // server's; the access passwords stay this installation's.
    const std::unique_ptr<Almacen_Clase> clase =
        en_clase ? std::make_unique<Almacen_Clase>(en_clase->Uri, en_clase->Buzon) : nullptr;
    Almacen* const almacen = clase ? static_cast<Almacen*>(clase.get()) : local.get();
    const auto termina = [] { QCoreApplication::exit(1); };
    // History rows carry the simulation's clock: the moment the exercise
    // opened plus its simulated time.
    Reloj_Simulacion reloj_historia(reloj);
    const std::unique_ptr<Escritor_Historia> escritor = almacen->Nuevo_Escritor_Historia(reloj_historia);
    Historia_Almacen historia(*escritor, mensajes, termina);
    Visor_Qt visor(*estado, mensajes, *almacen, termina);
    // The open exercise's windows, whoever opens them.
    Ventanas_Ejercicio ventanas;
    Acceso_Qt acceso(local->Acceso(), mensajes, termina, ventanas);
    Dialogos_Qt dialogos(*estado, mensajes, ventanas);
    Escritorio escritorio(*estado, mensajes, Servicios{historia, visor, acceso, dialogos, &reloj_historia}, ventanas);
    // The action log: every window's actions, the access dialog's outcomes,
    // on the history's clock, so its marks and the rows agree.
    const std::unique_ptr<Escritor_Acciones> diario = almacen->Nuevo_Diario(reloj_historia);
    Acciones_Almacen acciones(*diario, mensajes, termina);
    Acciones_Qt registro(*almacen, mensajes, termina);
    escritorio.Pon_Acciones(acciones, registro);
    Resultados_Almacen resultados(almacen->Resultados(), mensajes, termina);
    escritorio.Pon_Resultados(resultados);
    const std::unique_ptr<Escritor_Alarmas> diario_alarmas = almacen->Nuevo_Diario_Alarmas(reloj_historia);
    Alarmas_Almacen alarmas(diario_alarmas.get(), mensajes, termina);
    escritorio.Pon_Alarmas(alarmas);
    Grabaciones_Almacen grabaciones(almacen->Sesiones(), reloj_historia, mensajes, termina);
    escritorio.Pon_Grabaciones(grabaciones);
    acceso.Pon_Anotador(&escritorio.Acciones());
    std::optional<Alumno_Qt> alumno_clase;
    if (clase) alumno_clase.emplace(clase->Enlace());
    Inicio inicio(escritorio);
    if (acceso.Fallo()) return 1;
    Restaura_Posicion(&inicio, ajustes);
    inicio.show();
    const int estado_salida = QApplication::exec();
    Guarda_Posicion(&inicio, ajustes);
    return (historia.Fallo() || acceso.Fallo() || visor.Fallo() || acciones.Fallo() || registro.Fallo() ||
            resultados.Fallo() || alarmas.Fallo() || grabaciones.Fallo())
               ? 1
               : estado_salida;
}
