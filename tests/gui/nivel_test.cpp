// SPDX-License-Identifier: GPL-3.0-or-later
// The level screen ej1 on the offscreen platform: hot spots and frames, the
// alarm lamp with "ACK", values in the user's locale, the strip chart and
// the graph, the exit flows.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include "entorno.h"
#include "gui/base/controles.h"
#include "gui/base/pantalla_qt.h"
#include "gui/charts/lienzo_grafico.h"
#include "gui/charts/ventana_grafico.h"
#include "gui/level/pantalla.h"
#include "gui/screens/control_simulacion.h"
#include "gui/shell/ayuda.h"
#include "gui/shell/caratula.h"

using namespace talvek;
using namespace talvek::prueba;

class Prueba_Nivel : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    QPointer<Pantalla_Nivel> pant;

    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) pant->Ciclo();
    }

private slots:
    void init() { Abre_Pantalla(ent, pant); }
    void cleanup() { Cierra_Pantalla(ent, pant); }

    void apertura() {
        QVERIFY(ent->estado.Ejercicio_Abierto);
        QCOMPARE(ent->estado.Ejercicio_Activo, std::int16_t(1));
        QCOMPARE(ent->historia.aperturas, 1);
        QCOMPARE(pant->windowTitle(), QStringLiteral("TALVEK"));
        QCOMPARE(pant->Etiqueta_Pluma(0)->text(), QStringLiteral("LT1001"));
        QCOMPARE(pant->Etiqueta_Pluma(3)->text(), QStringLiteral("FT1002"));
        QCOMPARE(pant->Combo_Periodo()->currentText(), QStringLiteral("1 s."));
        QCOMPARE(pant->Combo_Periodo()->count(), 5);
        QCOMPARE(ent->estado.Periodo_Captura, std::int16_t(1));
        QCOMPARE(pant->Superficie()->size(), QSize(792, 522));
        QCOMPARE(pant->Diagrama()->geometry(), QRect(6, 40, 620, 325));
        // Entorno stopped the scan timer; the screen runs at x1, not frozen.
        QCOMPARE(pant->Control().Velocidad(), 1);
        QVERIFY(!pant->Control().Congelado());
    }

    void marcos_y_zonas() {
        Diagrama_Nivel* d = pant->Diagrama();
        const struct {
            QPoint p;
            int marco;  // -1: none
        } casos[] = {{{190, 40}, 0}, {{300, 40}, -1}, {{250, 200}, 1}, {{320, 280}, 2}, {{60, 200}, 3}};
        for (const auto& c : casos) {
            Mueve(d, c.p);
            for (int z = 0; z < 4; ++z)
                QCOMPARE(d->Marco_Visible(static_cast<nivel::Zona>(z)), z == c.marco);
            Mueve(d, {600, 10});  // nowhere: all hidden
        }
        // Showing one frame does not hide another; leaving the diagram does.
        Mueve(d, {190, 40});
        Mueve(d, {60, 200});
        QVERIFY(d->Marco_Visible(nivel::Zona::LIC) && d->Marco_Visible(nivel::Zona::Barra));
        Mueve(pant->Superficie(), {700, 450});
        QVERIFY(!d->Marco_Visible(nivel::Zona::LIC) && !d->Marco_Visible(nivel::Zona::Barra));
    }

    void click_en_la_linea_de_senal_abre_el_frontal() {
        Diagrama_Nivel* d = pant->Diagrama();
        Suelta(d, {321, 40});
        QVERIFY(!ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC));
        Suelta(d, {300, 40}, Qt::RightButton);  // any button
        Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC);
        QVERIFY(f);
        QVERIFY(f->isVisible());
        QCOMPARE(f->windowTitle(), QStringLiteral("LIC-1001"));
        QCOMPARE(f->width(), 2355 / 15);  // compact
        QVERIFY(!f->Boton_Tracking()->isVisible());
        QVERIFY(!f->Boton_RL()->isEnabled());
        QVERIFY(!f->Check()->isVisible());
        // The other spots open nothing yet.
        for (QPoint p : {QPoint(250, 200), QPoint(320, 280), QPoint(60, 200)}) Suelta(d, p);
        const auto ventanas = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(ventanas.begin(), ventanas.end(),
                               [](QWidget* w) { return w->isVisible() && qobject_cast<Ventana_Frontal*>(w); }),
                 1);
    }

    void lampara_de_alarma_y_ack() {
        // At start the output is 0: "LV-1001 0%" from the first second, the
        // lamp blinking until acknowledged.
        Ciclos(4);
        QCOMPARE(pant->Lista_Alarmas()->count(), 0);
        Ciclos(1);
        QCOMPARE(pant->Lista_Alarmas()->count(), 1);
        QCOMPARE(pant->Lista_Alarmas()->item(0)->text(), QStringLiteral("09:05:07 LV-1001 0%"));
        QCOMPARE(ent->estado.Estado_Alarma, std::int16_t(2));
        const bool antes = pant->Lampara_Alarma()->Encendida();
        Ciclos(5);
        QCOMPARE(pant->Lampara_Alarma()->Encendida(), !antes);  // blinking
        pant->Boton_ACK()->click();
        QCOMPARE(ent->estado.Estado_Alarma, std::int16_t(1));
        for (int i = 0; i < 3; ++i) {
            Ciclos(5);
            QVERIFY(pant->Lampara_Alarma()->Encendida());  // steady
        }
        // Open the valve: the condition goes and the lamp with it.
        ent->estado.LIC1001.Salida = 5;
        Ciclos(30);
        QCOMPARE(pant->Lista_Alarmas()->count(), 0);
        QCOMPARE(ent->estado.Estado_Alarma, std::int16_t(0));
        QVERIFY(!pant->Lampara_Alarma()->Encendida());
    }

    void nivel_alto_enciende_su_lampara() {
        ent->estado.LIC1001.Salida = 100;
        Ciclos(5 * 25);
        QVERIFY(ent->estado.Nivel.LT1001 >= 90);
        QVERIFY(pant->Diagrama()->Lampara_Alto()->Encendida());
        QVERIFY(!pant->Diagrama()->Lampara_Bajo()->Encendida());
        QVERIFY(pant->Lista_Alarmas()->item(0)->text().endsWith(QStringLiteral(" Nivel Alto")));
    }

    void valores_con_el_separador_del_usuario() {
        Ciclos(5);
        QCOMPARE(pant->Diagrama()->Texto_Nivel()->text(), QStringLiteral("50.0 %"));
        QCOMPARE(pant->Reloj()->text(), QStringLiteral("09:05:07"));
        Display_Nivel d;
        d.Texto_FT1001 = 96.38;
        d.Texto_Nivel = 50;
        pant->Diagrama()->Pon_Valores(d, Formato_Numero::De(",", "."));
        QCOMPARE(pant->Diagrama()->Texto_FT1001()->text(), QStringLiteral("96,4 M3/H"));
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        QCOMPARE(Formato_Local().Decimal, std::string(","));
        QLocale::setDefault(QLocale::c());
    }

    void tira_y_grafico_registran_cada_segundo() {
        Lienzo_Grafico* tira = pant->Tira();
        QCOMPARE(tira->geometry(), QRect(10, 383, 533, 133));
        Ventana_Grafico& g = ent->escritorio.Grafico();
        QVERIFY(!g.isVisible());  // created hidden
        Ciclos(5);
        // Level 50 % at mid-height of the strip chart (grid row 450: inverted).
        QCOMPARE(tira->Pixel(542, 450), 0xFF00FFFFu);
        // The hidden graph recorded the same second: 50 % is 2500 -> row 173.
        QCOMPARE(g.Lienzo()->Pixel(669, 174), 0xFFFF0000u);
    }

    void click_en_la_tira_muestra_el_grafico() {
        Ventana_Grafico& g = ent->escritorio.Grafico();
        Suelta(pant->Superficie(), {600, 450});  // x = 9000 twips: bound is strict
        QVERIFY(!g.isVisible());
        Suelta(pant->Tira(), {290, 67});  // through the chart to the surface
        QVERIFY(g.isVisible());
        g.Boton_Cerrar()->click();
        QVERIFY(!g.isVisible());
    }

    void salir_por_boton_retira_el_acceso() {
        ent->estado.Acceso_Concedido = true;
        ent->mensajes.respuestas = {false};
        pant->Boton_Salir()->click();
        QVERIFY(pant);
        QVERIFY(ent->estado.Ejercicio_Abierto);
        QVERIFY(ent->estado.Acceso_Concedido);
        QCOMPARE(ent->historia.cierres, 0);

        Suelta(pant->Diagrama(), {190, 40});  // a faceplate that closes with the screen
        QVERIFY(ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC));
        ent->mensajes.respuestas = {true};
        pant->Boton_Salir()->click();
        QCOMPARE(ent->mensajes.textos.back(), std::string("Esta Ud. Seguro de Salir ? "));
        QVERIFY(!ent->estado.Ejercicio_Abierto);
        QVERIFY(!ent->estado.Acceso_Concedido);
        QCOMPARE(ent->historia.cierres, 1);
        QVERIFY(!ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC));
        Borra_Pendientes();
        QVERIFY(!pant);
        QVERIFY(ent->escritorio.Hay_Grafico());  // the graph stays loaded
    }

    void salir_por_menu_conserva_el_acceso() {
        ent->estado.Acceso_Concedido = true;
        ent->mensajes.respuestas = {true};
        pant->Menu_Salir()->trigger();
        QVERIFY(!ent->estado.Ejercicio_Abierto);
        QVERIFY(ent->estado.Acceso_Concedido);
        QCOMPARE(ent->historia.cierres, 1);
    }

    void cerrar_la_ventana_no_cierra_la_historia() {
        pant->close();
        QVERIFY(!ent->estado.Ejercicio_Abierto);
        QCOMPARE(ent->historia.cierres, 0);
        QVERIFY(ent->mensajes.textos.empty());
    }

    void menus_de_ayuda_y_proceso() {
        pant->Menu_Ayuda()->trigger();
        QVERIFY(ent->escritorio.Ayuda() && ent->escritorio.Ayuda()->isVisible());
        // Every page of the help loads from the program itself.
        QTextBrowser* n = ent->escritorio.Ayuda()->Navegador();
        for (const char* pagina : {"inicio", "pantalla", "frontal", "tendencias", "nivel", "ejercicios", "pid"}) {
            n->setSource(QUrl(QStringLiteral("qrc:/ayuda/%1.html").arg(QLatin1String(pagina))));
            QVERIFY2(n->toPlainText().size() > 200, pagina);
        }
        pant->Menu_Acerca()->trigger();
        QVERIFY(ent->escritorio.Ventana_Caratula() && ent->escritorio.Ventana_Caratula()->isVisible());
        // Without an access service (a screen alone), the process commands wait.
        QVERIFY(!pant->Boton_Proceso()->isEnabled());
        QVERIFY(!pant->Menu_Proceso()->isEnabled());
        QCOMPARE(pant->Boton_Proceso()->toolTip(), QStringLiteral("Parámetros de Proceso"));
        QCOMPARE(pant->Boton_Ver_Historia()->toolTip(), QStringLiteral("Ver gráfico histórico"));
    }

    void historia_cada_periodo() {
        Ciclos(5 * 3);
        QCOMPARE(ent->historia.filas.size(), std::size_t(2));  // seconds 2 and 3
        QCOMPARE(ent->historia.filas[0][0], 50.0);
        pant->Combo_Periodo()->setCurrentIndex(2);
        emit pant->Combo_Periodo()->activated(2);
        QCOMPARE(ent->estado.Periodo_Captura, std::int16_t(5));
    }
};

QTEST_MAIN(Prueba_Nivel)
#include "nivel_test.moc"
