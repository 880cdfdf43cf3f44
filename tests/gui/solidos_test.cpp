// SPDX-License-Identifier: GPL-3.0-or-later
// The solids screen ej3 on the offscreen platform: the three hot spots and
// their frames, the WIC-1001 faceplate and its set-up, the hopper noise,
// the transport-time window behind the gate, the belt drawing, the
// sampling lamp, the slider and the pens.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "entorno_dialogos.h"
#include "gui/base/controles.h"
#include "gui/solids/pantalla.h"

using namespace talvek;
using namespace talvek::prueba;
using solidos::Zona;

class Prueba_Solidos : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno_Dialogos> ent;
    QPointer<Pantalla_Solidos> pant;

    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) pant->Ciclo();
    }

private slots:
    void init() { Abre_Pantalla(ent, pant); }
    void cleanup() { Cierra_Pantalla(ent, pant); }

    // The fourth pen is unused: its box stays, empty and grey.
    void apertura_y_plumas() {
        QCOMPARE(ent->estado.Ejercicio_Activo, std::int16_t(3));
        QCOMPARE(pant->Etiqueta_Pluma(0)->text(), QStringLiteral("WT1001"));
        QCOMPARE(pant->Etiqueta_Pluma(2)->text(), QStringLiteral("WIC1001.Salida"));
        QLineEdit* cuarta = pant->Etiqueta_Pluma(3);
        QVERIFY(cuarta->isVisible());
        QVERIFY(cuarta->text().isEmpty());
        QVERIFY(cuarta->styleSheet().contains(QStringLiteral("rgb(192,192,192)")));
        QVERIFY(pant->Etiqueta_Pluma(0)->styleSheet().contains(QStringLiteral("rgb(255,0,0)")));
    }

    void marcos_en_los_bordes() {
        Diagrama_Solidos* d = pant->Diagrama();
        for (int z = 0; z < solidos::Num_Zonas; ++z) {
            const Zona_Pixeles& r = solidos::Zonas[static_cast<std::size_t>(z)];
            for (QPoint p : {QPoint(r.X0, r.Y0), QPoint(r.X1, r.Y1)}) {
                Mueve(d, p);
                for (int o = 0; o < solidos::Num_Zonas; ++o) QCOMPARE(d->Marco_Visible(static_cast<Zona>(o)), o == z);
                QCOMPARE(d->Posicion(), QStringLiteral("%1,%2").arg(p.x()).arg(p.y()));
                Mueve(d, {300, 300});
                for (int o = 0; o < solidos::Num_Zonas; ++o) QVERIFY(!d->Marco_Visible(static_cast<Zona>(o)));
            }
            for (QPoint p : {QPoint(r.X0 - 1, r.Y0), QPoint(r.X1 + 1, r.Y1), QPoint(r.X0, r.Y0 - 1), QPoint(r.X1, r.Y1 + 1)})
                QVERIFY(!solidos::Zona_En(p.x(), p.y()));
        }
        Mueve(d, {375, 65});
        Mueve(pant->Superficie(), {700, 450});
        QVERIFY(!d->Marco_Visible(Zona::WIC));
    }

    // Prepara_Wic: remote/local disabled, tracking and bias hidden, the
    // set-point tracking box kept, compact; the sampling boxes are there.
    void wic_con_sus_cajas_de_muestreo() {
        Suelta(pant->Diagrama(), {348, 39});
        Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(Tipo_Frontal::WIC);
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->windowTitle(), QStringLiteral("WIC-1001"));
        QCOMPARE(f->width(), 2355 / 15);
        QVERIFY(!f->Boton_RL()->isEnabled());
        QVERIFY(!f->Boton_Tracking()->isVisible());
        QVERIFY(!f->Caja(Caja_Precarga)->isVisible());
        QVERIFY(f->Check()->isVisible());
        QVERIFY(f->Caja_Muestreo(0) && f->Caja_Muestreo(1));
        QCOMPARE(f->Caja_Muestreo(0)->text(), QStringLiteral("20"));
        QCOMPARE(f->Caja_Muestreo(1)->text(), QStringLiteral("100"));
        pant->close();
        QVERIFY(!ent->escritorio.Frontales().Ventana(Tipo_Frontal::WIC));
    }

    // The hopper spot and the feeder gauge both open the noise dialog "Tolva".
    void ruido_de_la_tolva() {
        ent->estado.Solidos.Ruido_Tolva = 4.5;
        const Barra* g = pant->Diagrama()->Gauge_Tolva();
        for (QPoint p : {QPoint(105, 105), QPoint(202, 157), g->geometry().center()}) {
            ent->dialogos.abiertos.clear();
            Suelta(pant->Diagrama(), p);
            QCOMPARE(ent->dialogos.abiertos, std::vector<std::string>{"Ruido"});
            QCOMPARE(ent->dialogos.ruido_etiqueta, std::string("Tolva"));
            QCOMPARE(ent->dialogos.ruido_valor, 4.5);
        }
    }

    // The motor and the process commands: the gate first, then Proceso3.
    void tiempo_de_transporte_tras_la_clave() {
        Suelta(pant->Diagrama(), {50, 220});
        QCOMPARE(ent->acceso.peticiones, 1);
        QVERIFY(!pant->Proceso3());  // refused: nothing opens
        ent->acceso.concede = true;
        QVERIFY(pant->Boton_Proceso()->isEnabled());
        pant->Boton_Proceso()->click();
        QCOMPARE(ent->acceso.parametros, 0);  // its own window, not the process data dialog
        Ventana_Proceso3* v = pant->Proceso3();
        QVERIFY(v && v->isVisible());
        QCOMPARE(v->windowTitle(), QStringLiteral("Parámetros de Proceso"));
        QCOMPARE(v->Titulo()->text(), QStringLiteral("Velocidad de la Cinta"));
        QCOMPARE(v->Indicacion()->text(),
                 QStringLiteral("Entrar el tiempo en segundos que tarda la cinta en realizar el transporte"));
        QCOMPARE(v->Caja()->text(), QStringLiteral("30"));

        // Enter stores and stays; the box keeps what was typed.
        const struct {
            const char* texto;
            std::int16_t guardado;
        } casos[] = {{"0", 1}, {"250", 100}, {"30.5", 30}, {"-7", 1}, {"12", 12}};
        for (const auto& c : casos) {
            v->Caja()->setText(QString::fromLatin1(c.texto));
            QTest::keyClick(v->Caja(), Qt::Key_Return);
            QCOMPARE(ent->estado.Solidos.Tiempo_Transporte, c.guardado);
            QVERIFY(v->isVisible());
            QCOMPARE(v->Caja()->text(), QString::fromLatin1(c.texto));
        }
        // A pasted entry too long for any box is refused whole, as the other
        // boxes refuse it, not cut to what fits and stored.
        v->Caja()->clear();
        v->Caja()->insert(QString(1200, QLatin1Char('1')));
        QTest::keyClick(v->Caja(), Qt::Key_Return);
        QVERIFY(!ent->mensajes.avisos.empty());
        QCOMPARE(ent->mensajes.avisos.back(), std::string("Error, el valor debe ser numérico"));
        QCOMPARE(ent->estado.Solidos.Tiempo_Transporte, std::int16_t(12));
        // Cancelar hides without storing; Aceptar with no number warns,
        // stores nothing and hides.
        v->Caja()->setText(QStringLiteral("50"));
        v->Boton_Cancelar()->click();
        QVERIFY(!v->isVisible());
        QCOMPARE(ent->estado.Solidos.Tiempo_Transporte, std::int16_t(12));
        pant->Menu_Proceso()->trigger();  // access granted now: no second request
        QCOMPARE(ent->acceso.peticiones, 2);
        QVERIFY(v->isVisible());
        QCOMPARE(v->Caja()->text(), QStringLiteral("12"));
        v->Caja()->setText(QStringLiteral("nan"));
        v->Boton_Aceptar()->click();
        QCOMPARE(ent->mensajes.avisos.back(), std::string("Error, el valor debe ser numérico"));
        QVERIFY(!v->isVisible());
        QCOMPARE(ent->estado.Solidos.Tiempo_Transporte, std::int16_t(12));
    }

    // The segments' grey heights are the model's values at every tick; the
    // discharge shows once loaded material reaches the end.
    void la_cinta_se_mueve_con_el_modelo() {
        ent->estado.Solidos.Tiempo_Transporte = 5;  // an advance every tick
        Diagrama_Solidos* d = pant->Diagrama();
        QVERIFY(!d->Descarga_Visible());
        for (int t = 0; t < 30; ++t) {
            Ciclos(1);
            for (int k = 0; k < 25; ++k)
                QCOMPARE(d->Altura_Segmento(k), ent->estado.Solidos.Segmento[static_cast<std::size_t>(k)]);
        }
        QCOMPARE(d->Altura_Segmento(0), 37.25);  // 30 % feeder alone: 25.5 % load
        QVERIFY(d->Descarga_Visible());
        QVERIFY(d->Texto_WT1001()->text() == QStringLiteral("25.5"));
        QCOMPARE(d->Gauge_Tolva()->Valor(), 30.0);
        // The slider is the second feeder.
        d->Deslizador()->setValue(100);
        QCOMPARE(ent->estado.Solidos.Slider1, std::int16_t(100));
    }

    void lampara_de_muestreo() {
        QVERIFY(pant->Diagrama()->Muestreo_Verde());
        ent->estado.WIC1001.Tiempo_On = 10;  // c = 100: computes for 90 <= n <= 100
        Ciclos(5);
        QVERIFY(!pant->Diagrama()->Muestreo_Verde());
        Ciclos(85);
        QVERIFY(pant->Diagrama()->Muestreo_Verde());
    }

    // The conditions come with the first belt advance (tick 7 at 30 s).
    void alarmas_al_arrancar() {
        Ciclos(5);
        QCOMPARE(pant->Lista_Alarmas()->count(), 0);
        Ciclos(5);
        QCOMPARE(pant->Lista_Alarmas()->count(), 1);
        QCOMPARE(pant->Lista_Alarmas()->item(0)->text(), QStringLiteral("09:05:07 Bajo Caudal"));
        QCOMPARE(ent->estado.Estado_Alarma, std::int16_t(2));
    }

    void salir_oculta_el_tiempo_de_transporte() {
        ent->estado.Acceso_Concedido = true;
        pant->Boton_Proceso()->click();
        QPointer<Ventana_Proceso3> v = pant->Proceso3();
        QVERIFY(v && v->isVisible());
        ent->mensajes.respuestas = {true};
        pant->Menu_Salir()->trigger();
        QVERIFY(!ent->estado.Ejercicio_Abierto);
        QVERIFY(ent->estado.Acceso_Concedido);
        QVERIFY(!v || !v->isVisible());
        Borra_Pendientes();
        QVERIFY(!pant);
        QVERIFY(!v);
    }
};

QTEST_MAIN(Prueba_Solidos)
#include "solidos_test.moc"
