// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison screen simulat on the offscreen platform: the boxes with
// their rules, the loop switch and its lines, "Rampa", the algorithm
// options, the C-1001 faceplate and the "&Proceso" message.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "entorno.h"
#include "gui/comparison/pantalla.h"
#include "gui/faceplates/ventana_frontal.h"

using namespace talvek;
using namespace talvek::prueba;

class Prueba_Comparacion : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    QPointer<Pantalla_Comparacion> pant;

    Planta_Comparacion& p() { return ent->estado.Comparacion; }
    void Escribe(QLineEdit* e, const QString& t) {
        e->setText(t);
        QTest::keyClick(e, Qt::Key_Return);
    }

private slots:
    void init() { Abre_Pantalla(ent, pant); }
    void cleanup() { Cierra_Pantalla(ent, pant); }

    void apertura() {
        Diagrama_Comparacion* d = pant->Diagrama();
        QCOMPARE(ent->estado.Ejercicio_Activo, std::int16_t(6));
        QCOMPARE(d->Caja(0)->text(), QStringLiteral("5"));
        QCOMPARE(d->Caja(1)->text(), QStringLiteral("10"));
        QCOMPARE(d->Caja(2)->text(), QStringLiteral("30"));
        QCOMPARE(d->Caja(3)->text(), QStringLiteral("1"));
        QCOMPARE(d->Caja_Tracking()->text(), QStringLiteral("50"));
        QCOMPARE(d->Caja(0)->toolTip(), QStringLiteral("Perturbación al Proceso, pulse ENTER"));
        QVERIFY(d->Opcion(Algoritmo::Inter_Posicional)->isChecked());
        QVERIFY(pant->Etiqueta_Pluma(3)->styleSheet().contains(QStringLiteral("192,192,192")));
        QVERIFY(pant->Boton_Proceso()->isHidden());
        pant->Menu_Proceso()->trigger();
        QCOMPARE(ent->mensajes.avisos.back(), std::string("Los parámetros de Proceso se ajustan en la propia pantalla"));
    }

    void entradas() {
        Diagrama_Comparacion* d = pant->Diagrama();
        const struct {
            int caja;  // 0..3, 7 KD, 8 Tracking
            const char* texto;
            const char* muestra;
        } casos[] = {{0, "150", "100"}, {0, "-150", "-100"}, {1, "0", "0"},   {1, "-1", "0"},
                     {2, "0", "30"},    {2, "12.5", "12.4"}, {3, "2.5", "2.5"}, {7, "4", "4"},
                     {8, "20", "20"}};
        for (const auto& c : casos) {
            QLineEdit* e = c.caja == 7 ? d->Caja_KD() : c.caja == 8 ? d->Caja_Tracking() : d->Caja(c.caja);
            Escribe(e, QString::fromLatin1(c.texto));
            QCOMPARE(e->text(), QString::fromLatin1(c.muestra));
        }
        QCOMPARE(p().Perturbacion, -100.0);
        QCOMPARE(p().Proceso.Muestras_Retardo, std::int16_t(5));
        QCOMPARE(p().Proceso.Muestras_Lag, std::int16_t(62));  // 62.5 to even
        QCOMPARE(p().Ganancia, 2.5);
        QCOMPARE(ent->estado.TIC2001.Ganancia_Derivada, 4.0);
        QCOMPARE(ent->estado.TIC2001.Valor_Tracking, 20.0);
        QVERIFY(ent->mensajes.avisos.empty());
        Escribe(d->Caja_Tracking(), QStringLiteral("abc"));
        QCOMPARE(ent->mensajes.avisos.back(), std::string("Error, el valor debe ser numérico"));
        QCOMPARE(ent->estado.TIC2001.Valor_Tracking, 20.0);
    }

    // A frame leaves the screen as soon as the pointer leaves its spot, over
    // the diagram, over one of its boxes and out of it.
    void los_marcos_se_borran() {
        Diagrama_Comparacion* d = pant->Diagrama();
        Cuenta_Pintadas pintadas(d);
        pintadas.Nuevas();
        for (QPoint spot : {QPoint(309, 263), QPoint(190, 263)}) {
            Mueve(d, spot);
            QVERIFY(d->Marco_Visible(0) || d->Marco_Visible(1));
            QVERIFY(pintadas.Nuevas() > 0);
            Mueve(d, {94, 160});  // blank diagram
            QVERIFY(!d->Marco_Visible(0) && !d->Marco_Visible(1));
            QVERIFY2(pintadas.Nuevas() > 0, "the frame stays painted");
        }
        Mueve(d, {309, 263});
        pintadas.Nuevas();
        Entra(d->Caja(3), {5, 5});  // the gain box, outside both spots
        QVERIFY(!d->Marco_Visible(0));
        QVERIFY(pintadas.Nuevas() > 0);
        Mueve(d, {190, 263});
        QEvent fuera(QEvent::Leave);
        QApplication::sendEvent(d, &fuera);
        QVERIFY(!d->Marco_Visible(1));
    }

    void interruptor_rampa_y_opciones() {
        Diagrama_Comparacion* d = pant->Diagrama();
        // Strict twips bounds: pixel 163 is 2445 twips, 162 is 2430.
        Mueve(d, {163, 241});
        QVERIFY(d->Marco_Visible(1));
        Mueve(d, {283, 238});
        QVERIFY(d->Marco_Visible(0) && !d->Marco_Visible(1));
        Mueve(d, {162, 241});
        QVERIFY(!d->Marco_Visible(0) && !d->Marco_Visible(1));

        ent->estado.TIC2001.Salida = 40;
        Suelta(d, {190, 266});
        QVERIFY(p().Lazo_Abierto && d->Lazo_Abierto());
        pant->Ciclo();
        QCOMPARE(d->Texto_Entrada()->text(), QStringLiteral("0.00"));
        Suelta(d, {190, 266});
        QVERIFY(!p().Lazo_Abierto && !d->Lazo_Abierto());
        pant->Ciclo();
        QCOMPARE(d->Texto_Entrada()->text(), QStringLiteral("40.00"));

        const double y = p().Medida_Proceso;
        QVERIFY(d->Rampa()->isCheckable() && !d->Rampa()->isChecked());
        d->Rampa()->click();
        QVERIFY(d->Rampa()->isChecked());  // it shows the ramp runs
        pant->Ciclo();
        QCOMPARE(p().Medida_Proceso, y + 0.1);
        d->Rampa()->click();
        QVERIFY(!p().Rampa && !d->Rampa()->isChecked());

        d->Opcion(Algoritmo::No_Inter_Incremental)->click();
        QCOMPARE(p().Algoritmo_Control, Algoritmo::No_Inter_Incremental);
        d->Opcion(Algoritmo::No_Inter_Posicional)->click();
        QCOMPARE(p().Algoritmo_Control, Algoritmo::No_Inter_Posicional);

        Suelta(d, {300, 260});
        Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(Tipo_Frontal::XIC);
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->windowTitle(), QStringLiteral("C-1001"));
        QVERIFY(!f->Boton_RL()->isEnabled());
    }
};

QTEST_MAIN(Prueba_Comparacion)
#include "comparacion_test.moc"
