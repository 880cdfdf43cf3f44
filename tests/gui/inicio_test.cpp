// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu, the cover screen, the help and the real-time graph window.
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "entorno.h"
#include "gui/base/idioma_qt.h"
#include "gui/charts/lienzo_grafico.h"
#include "gui/charts/ventana_grafico.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "gui/shell/ayuda.h"
#include "gui/shell/caratula.h"
#include "gui/screens/instructor.h"
#include "gui/shell/inicio.h"
#include "model/sesion.h"
#include "model/situacion.h"

using namespace talvek;
using namespace talvek::prueba;

class Prueba_Inicio : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    std::unique_ptr<Inicio> inicio;
    int terminado = 0;

    void Activa() {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(inicio.get(), &e);
    }

private slots:
    void init() {
        ent = std::make_unique<Entorno>();
        ent->estado.Ejercicio_Abierto = true;  // the menu's load marks none open
        inicio = std::make_unique<Inicio>(ent->escritorio);
        terminado = 0;
        inicio->Al_Terminar = [this] { ++terminado; };
        inicio->show();
    }
    void cleanup() {
        inicio.reset();
        ent.reset();
    }

    void botones_con_sus_textos() {
        QVERIFY(!ent->estado.Ejercicio_Abierto);
        QCOMPARE(inicio->windowTitle(), QStringLiteral("TALVEK"));
        QCOMPARE(inicio->size(), QSize(688, 439));
        QCOMPARE(inicio->Boton_Ejercicio(1)->text(), QStringLiteral("Ejercicio 1"));
        QCOMPARE(inicio->Boton_Ejercicio(5)->toolTip(), QStringLiteral("Control de un reactor discontínuo"));
        QCOMPARE(inicio->Boton_Salir()->text(), QStringLiteral("Salir"));
    }

    void un_ejercicio_a_la_vez() {
        inicio->Boton_Ejercicio(1)->click();
        QPointer<Pantalla_Ejercicio> p = inicio->Pantalla();
        QVERIFY(p && p->isVisible());
        QVERIFY(ent->estado.Ejercicio_Abierto);
        inicio->Boton_Ejercicio(1)->click();  // one open: nothing, no message
        inicio->Boton_Ejercicio(2)->click();
        QCOMPARE(inicio->Pantalla(), p.data());
        QVERIFY(ent->mensajes.textos.empty());
        ent->mensajes.respuestas = {true};
        p->Boton_Salir()->click();
        Borra_Pendientes();
        QVERIFY(!p);
        QVERIFY(!ent->estado.Ejercicio_Abierto);
        inicio->Boton_Ejercicio(1)->click();  // accepted again
        QVERIFY(inicio->Pantalla() && inicio->Pantalla()->isVisible());
    }

    // A situation of another exercise closes this one as "Salir" would (its
    // question answered No keeps it) and opens that one where it stood.
    void una_situacion_de_otro_ejercicio_abre_ese() {
        QTemporaryDir dir;
        const QString f = dir.filePath(QStringLiteral("seis.json"));
        {
            const auto otra = Sesion::Crea(6);
            otra->Abre();
            for (int k = 0; k < 30; ++k) otra->Ciclo();
            otra->Estado().Comparacion.Perturbacion = 12;
            QVERIFY(!Guarda_Situacion_Archivo(f.toStdString(), otra->Toma()));
        }
        inicio->Boton_Ejercicio(1)->click();
        QPointer<Pantalla_Ejercicio> p = inicio->Pantalla();
        ent->mensajes.respuestas = {false};
        p->Mandos_Instructor().Abre(f);
        QCOMPARE(ent->mensajes.preguntas.size(), std::size_t{1});
        QVERIFY(p && p->isVisible());
        ent->mensajes.respuestas = {true};
        p->Mandos_Instructor().Abre(f);
        QCoreApplication::processEvents();
        Borra_Pendientes();
        QVERIFY(!p);
        Pantalla_Ejercicio* seis = inicio->Pantalla();
        QVERIFY(seis && seis->isVisible());
        QCOMPARE(seis->Modelo().Numero(), std::int16_t(6));
        QCOMPARE(seis->Ciclos_Simulados(), std::int64_t{30});
        QCOMPARE(ent->estado.Comparacion.Perturbacion, 12.0);
    }

    // The cascade and the solids exercises open from the menu, one at a time.
    void cascada_y_solidos_en_el_menu() {
        for (int n : {2, 3}) {
            inicio->Boton_Ejercicio(n)->click();
            QPointer<Pantalla_Ejercicio> p = inicio->Pantalla();
            QVERIFY(p && p->isVisible());
            QCOMPARE(ent->estado.Ejercicio_Activo, std::int16_t(n));
            p->close();
            Borra_Pendientes();
            QVERIFY(!p);
        }
    }

    void intercambiador_reactor_y_comparacion_abren_su_pantalla() {
        for (int n = 4; n <= 6; ++n) {
            inicio->Boton_Ejercicio(n)->click();
            QPointer<Pantalla_Ejercicio> p = inicio->Pantalla();
            QVERIFY(p && p->isVisible());
            QCOMPARE(ent->estado.Ejercicio_Activo, std::int16_t(n));
            ent->mensajes.respuestas = {true};
            p->Boton_Salir()->click();
            Borra_Pendientes();
            QVERIFY(!p);
        }
    }

    void la_activacion_retira_el_acceso() {
        ent->estado.Acceso_Concedido = true;
        Activa();
        QVERIFY(!ent->estado.Acceso_Concedido);
    }

    void salir_termina_aun_con_un_ejercicio_abierto() {
        inicio->Boton_Ejercicio(1)->click();
        inicio->Boton_Salir()->click();
        QCOMPARE(terminado, 1);
        QVERIFY(ent->mensajes.textos.empty());  // no question
        QCOMPARE(ent->historia.cierres, 0);    // nor the exercise's exit handling
        inicio->close();  // the window's own close control ends it the same way
        QCOMPARE(terminado, 2);
    }

    void caratula_y_sus_enlaces() {
        ent->escritorio.Muestra_Caratula();
        Caratula* c = ent->escritorio.Ventana_Caratula();
        QVERIFY(c && c->isVisible());
        QCOMPARE(c->size(), QSize(718, 572));
        QVERIFY(c->Destino(0).startsWith(QStringLiteral("http")));
        QCOMPARE(c->Destino(3), QStringLiteral("mailto:") + Escritorio::Correo());
        QVERIFY(c->Enlace(3)->text().contains(QStringLiteral("email: ")));
        // Labels 0 to 2 show the web address itself.
        for (int i = 0; i < 3; ++i) QVERIFY(c->Enlace(i)->text().contains(QStringLiteral(">") + Escritorio::Web() + "<"));
        c->Boton_Aceptar()->click();
        QVERIFY(!c->isVisible());
        // Enter takes the default button, "Aceptar".
        ent->escritorio.Muestra_Caratula();
        QTest::keyClick(c, Qt::Key_Return);
        QVERIFY(!c->isVisible());
    }

    void f1_abre_la_ayuda_en_su_contenido() {
        inicio->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(inicio.get()));
        QTest::keyClick(inicio.get(), Qt::Key_F1);
        Ventana_Ayuda* a = ent->escritorio.Ayuda();
        QVERIFY(a && a->isVisible());
        QVERIFY(a->Navegador()->toPlainText().contains(QStringLiteral("Contenido")));
        QVERIFY(a->Navegador()->toPlainText().contains(QStringLiteral("regulación de nivel")));
        // Esc closes it, as it closes the other windows.
        a->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a));
        QTest::keyClick(a->Navegador(), Qt::Key_Escape);
        QVERIFY(!a->isVisible());
    }

    // The English catalogue built into the program: while it is installed
    // the windows made speak English, the help opens its English contents
    // and the language reads back as "en"; without it, Spanish again.
    void en_ingles_con_el_catalogo_instalado() {
        {
            const Traducciones ingles("en");
            QCOMPARE(QString::fromLatin1(Idioma_Interfaz().data()), QStringLiteral("en"));
            Inicio menu(ent->escritorio);
            QCOMPARE(menu.Boton_Ejercicio(1)->text(), QStringLiteral("Exercise 1"));
            QCOMPARE(menu.Boton_Salir()->text(), QStringLiteral("Exit"));
            ent->escritorio.Abre_Ayuda();
            QVERIFY(ent->escritorio.Ayuda()->Navegador()->toPlainText().contains(QStringLiteral("TALVEK — Contents")));
        }
        QCOMPARE(QString::fromLatin1(Idioma_Interfaz().data()), QStringLiteral("es"));
        QCOMPARE(Inicio(ent->escritorio).Boton_Salir()->text(), QStringLiteral("Salir"));
    }

    // The main menu's language list keeps the choice in the settings.
    void el_idioma_elegido_queda_en_los_ajustes() {
        QTemporaryDir dir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        inicio->Elige_Idioma(QStringLiteral("en"));
        QCOMPARE(QSettings().value(QString::fromLatin1(Clave_Idioma)).toString(), QStringLiteral("en"));
        // Another language than the one running: it says when it applies.
        QCOMPARE(ent->mensajes.avisos.size(), std::size_t{1});
        inicio->Elige_Idioma(QStringLiteral("es"));
        QCOMPARE(QSettings().value(QString::fromLatin1(Clave_Idioma)).toString(), QStringLiteral("es"));
        QCOMPARE(ent->mensajes.avisos.size(), std::size_t{1});
    }

    void grafico_cambia_su_fondo_tras_la_pregunta() {
        Ventana_Grafico& g = ent->escritorio.Grafico();
        QCOMPARE(g.windowTitle(), QStringLiteral("Gráfico en Tiempo Real"));
        QCOMPARE(g.size(), QSize(676, 369));
        QVERIFY(!(g.windowFlags() & Qt::WindowCloseButtonHint));
        g.Registro({2500, 0, 0, 0}, false);
        ent->mensajes.respuestas = {false};
        g.Boton_Color()->click();
        QCOMPARE(ent->estado.Color_Fondo, std::int16_t(0));
        QCOMPARE(g.Lienzo()->Pixel(669, 174), 0xFFFF0000u);  // kept
        ent->mensajes.respuestas = {true};
        g.Boton_Color()->click();
        QCOMPARE(ent->mensajes.textos.back(), std::string("Los datos actuales se perderán, está Seguro de continuar ?"));
        QCOMPARE(ent->estado.Color_Fondo, std::int16_t(15));
        QCOMPARE(g.Lienzo()->Pixel(669, 174), 0xFFFFFFFFu);  // cleared in white
        g.Boton_Color()->click();
        QCOMPARE(ent->estado.Color_Fondo, std::int16_t(0));
        QCOMPARE(g.Lienzo()->Pixel(669, 174), 0xFF000000u);
    }
};

QTEST_MAIN(Prueba_Inicio)
#include "inicio_test.moc"
