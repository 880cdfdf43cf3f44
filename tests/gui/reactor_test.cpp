// SPDX-License-Identifier: GPL-3.0-or-later
// The reactor screen ej5 on the offscreen platform: the TIC hot spot, the
// grey fourth pen, the sequence buttons through a whole batch with a short
// reaction time, and the reactor-parameters dialog behind the gate.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "entorno.h"
#include "gui/dialogs/ventana_proceso5.h"
#include "gui/faceplates/ventana_frontal.h"
#include "gui/reactor/pantalla.h"

using namespace talvek;
using namespace talvek::prueba;

class Prueba_Reactor : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    QPointer<Pantalla_Reactor> pant;

    Planta_Reactor& p() { return ent->estado.Reactor; }
    // Runs the scan until the sequence reaches `paso`; false after `tope` ticks.
    bool Hasta_Paso(std::int16_t paso, int tope) {
        for (int n = 0; n < tope && p().Paso_Actual != paso; ++n) pant->Ciclo();
        return p().Paso_Actual == paso;
    }
    void Botones(bool iniciar, bool catalizador) {
        Diagrama_Reactor* d = pant->Diagrama();
        QCOMPARE(d->Iniciar()->isEnabled(), iniciar);
        QCOMPARE(d->Catalizador()->isEnabled(), catalizador);
        QVERIFY(d->Situacion_Inicial()->isEnabled());
    }

private slots:
    void init() { Abre_Pantalla(ent, pant); }
    void cleanup() { Cierra_Pantalla(ent, pant); }

    void apertura() {
        QCOMPARE(ent->estado.Ejercicio_Activo, std::int16_t(5));
        QCOMPARE(pant->Etiqueta_Pluma(2)->text(), QStringLiteral("TIC1001.Salida"));
        QVERIFY(pant->Etiqueta_Pluma(3)->text().isEmpty());
        QVERIFY(pant->Etiqueta_Pluma(3)->styleSheet().contains(QStringLiteral("192,192,192")));
        Diagrama_Reactor* d = pant->Diagrama();
        QCOMPARE(d->Texto_Paso()->text(), QStringLiteral("Sistema parado"));
        Botones(true, false);
        for (int i = 0; i < 5; ++i) pant->Ciclo();
        // Automatic at 100 %: the steam valve full open, the water valve shut.
        QCOMPARE(d->Texto_TICV_A()->text(), QStringLiteral("100 %"));
        QCOMPARE(d->Texto_TICV_B()->text(), QStringLiteral("0 %"));
        QCOMPARE(d->Texto_Temperatura()->text(), QStringLiteral("25.0 ºC"));
    }

    void zona_tic() {
        Diagrama_Reactor* d = pant->Diagrama();
        Mueve(d, {273, 12});
        QVERIFY(d->Marco_Visible(0));
        Mueve(d, {329, 64});
        QVERIFY(!d->Marco_Visible(0));
        Suelta(d, {272, 40});
        QVERIFY(!ent->escritorio.Frontales().Ventana(Tipo_Frontal::XIC));
        Suelta(d, {328, 64});
        Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(Tipo_Frontal::XIC);
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->windowTitle(), QStringLiteral("TIC-1001"));
        QVERIFY(!f->Boton_RL()->isEnabled());
        QVERIFY(!f->Boton_Tracking()->isVisible());
    }

    // "Iniciar proceso" sits beside the TIC spot's way: going onto it (and
    // clicking it) takes the frame away.
    void el_marco_se_va_en_los_botones() {
        Diagrama_Reactor* d = pant->Diagrama();
        Cuenta_Pintadas pintadas(d);
        Mueve(d, {300, 40});
        QVERIFY(d->Marco_Visible(0));
        pintadas.Nuevas();
        Entra(d->Iniciar(), {10, 10});
        QVERIFY(!d->Marco_Visible(0));
        QVERIFY(pintadas.Nuevas() > 0);
        QTest::mouseClick(d->Iniciar(), Qt::LeftButton);
        QVERIFY(!d->Iniciar()->isEnabled());  // the sequence has started
        QVERIFY(!d->Marco_Visible(0));
    }

    void una_carga_entera() {
        p().Tiempo_Reaccion = 25;  // 5 s of reaction
        Diagrama_Reactor* d = pant->Diagrama();
        d->Iniciar()->click();
        QCOMPARE(p().Paso_Actual, std::int16_t(1));
        QCOMPARE(d->Texto_Paso()->text(), QStringLiteral("Llenando producto inicial"));
        Botones(false, false);
        // The liquid rises while filling.
        QVERIFY(Hasta_Paso(2, 200));
        QVERIFY(d->Mostrado().Cima_Liquido < 250);
        QVERIFY(Hasta_Paso(6, 2000));
        QVERIFY(d->Mostrado().Camisa_Solida);
        for (int n = 0; n < 20000 && !d->Catalizador()->isEnabled(); ++n) pant->Ciclo();
        Botones(false, true);
        d->Catalizador()->click();
        QCOMPARE(p().Paso_Actual, std::int16_t(7));
        Botones(false, false);
        QVERIFY(Hasta_Paso(9, 20000));
        // Cooling: the water valve forced open, the override line and box.
        for (int i = 0; i < 5; ++i) pant->Ciclo();
        QCOMPARE(d->Texto_TICV_B()->text(), QStringLiteral("100 %"));
        QVERIFY(d->Mostrado().Linea_Forzado_Agua && !d->Mostrado().Linea_Salida_Agua);
        QCOMPARE(d->Mostrado().Fondo_Forzado, Color_Reactor::Verde);
        QVERIFY(Hasta_Paso(0, 40000));
        QCOMPARE(d->Texto_Paso()->text(), QStringLiteral("Sistema parado"));
        Botones(true, false);
        // "Situación inicial" stops a batch midway.
        d->Iniciar()->click();
        pant->Ciclo();
        d->Situacion_Inicial()->click();
        QCOMPARE(p().Paso_Actual, std::int16_t(0));
        QCOMPARE(d->Progreso()->value(), 0);
        Botones(true, false);
    }

    void parametros_tras_el_acceso() {
        pant->Abre_Parametros();
        QVERIFY(!pant->Proceso5());
        ent->estado.Acceso_Concedido = true;
        pant->Abre_Parametros();
        Ventana_Proceso5* v = pant->Proceso5();
        QVERIFY(v && v->isVisible());
        QCOMPARE(v->windowTitle(), QStringLiteral("Parámetros de proceso"));
        QCOMPARE(v->Caja(3)->text(), QString::number(p().Temperatura_Vapor));
        QCOMPARE(v->Caja(5)->text(), QStringLiteral("1100"));
        // A steam temperature beyond its row is brought to the limit and shown.
        v->Caja(3)->setText(QStringLiteral("900"));
        QTest::keyClick(v->Caja(3), Qt::Key_Return);
        QCOMPARE(p().Temperatura_Vapor, 300.0);
        QCOMPARE(v->Caja(3)->text(), QStringLiteral("300"));
        QVERIFY(v->isVisible());
        v->Caja(0)->setText(QStringLiteral("x"));
        v->Aceptar()->click();
        QCOMPARE(ent->mensajes.avisos.back(), std::string("Error, debe ser numérico"));
        QVERIFY(!v->isVisible());
    }
};

QTEST_MAIN(Prueba_Reactor)
#include "reactor_test.moc"
