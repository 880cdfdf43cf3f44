// SPDX-License-Identifier: GPL-3.0-or-later
// The windows an exercise opens, on all six screens, with the real
// equipment dialogs and access service: each is a tool window of the
// exercise window, a new one opens clear of the others and of the hot spot
// that opened it, and leaving the exercise destroys every one of them.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "../store/ayudas_historia.h"
#include "entorno.h"
#include "entorno_real.h"
#include "gui/dialogs/ventana_acceso.h"
#include "gui/dialogs/ventana_proceso.h"
#include "gui/dialogs/ventanas_equipos.h"
#include "gui/faceplates/ventana_frontal.h"
#include "gui/screens/dibujo_diagrama.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "gui/shell/pantallas.h"
#include "store/historia.h"

using namespace talvek;
using namespace talvek::prueba;

namespace {

using Entorno_Ventanas = Entorno_Real;

QRect Zona_En_Pantalla(Diagrama_Zonas* d, int z) {
    const QRect m = d->Marco(z);
    return {d->mapToGlobal(m.topLeft()), m.size()};
}

}  // namespace

class Prueba_Ventanas : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno_Ventanas> ent;
    QPointer<Pantalla_Ejercicio> pant;

    void Abre(int n) {
        ent = std::make_unique<Entorno_Ventanas>();
        ent->acceso.Carga_Clave();
        pant = Crea_Pantalla(n, ent->escritorio);
        pant->Abre();
        pant->Temporizador().stop();
    }

private slots:
    void cleanup() {
        delete pant.data();
        Borra_Pendientes();
        ent.reset();
    }

    void salir_cierra_todas_sus_ventanas_data() {
        QTest::addColumn<int>("ejercicio");
        QTest::addColumn<int>("ventanas");  // at least
        QTest::newRow("nivel") << 1 << 5;
        QTest::newRow("cascada") << 2 << 6;
        QTest::newRow("solidos") << 3 << 3;
        QTest::newRow("intercambiador") << 4 << 5;
        QTest::newRow("reactor") << 5 << 2;
        QTest::newRow("comparacion") << 6 << 1;
    }
    void salir_cierra_todas_sus_ventanas() {
        QFETCH(int, ejercicio);
        QFETCH(int, ventanas);
        Abre(ejercicio);
        // Every hot spot, then the process parameters.
        // Access granted first: the motor of exercise 3 asks for it too.
        ent->estado.Acceso_Concedido = true;
        Diagrama_Zonas* d = pant->Diagrama_De_Zonas();
        for (int z = 0; z < d->Numero_Zonas(); ++z) emit d->pulsada(z);
        pant->Boton_Proceso()->click();
        std::vector<QPointer<QWidget>> abiertas;
        for (QWidget* w : ent->ventanas.Abiertas()) {
            QVERIFY(w->isVisible());
            QCOMPARE(w->parentWidget(), static_cast<QWidget*>(pant.data()));
            QCOMPARE(w->windowType(), Qt::Tool);
            abiertas.emplace_back(w);
        }
        QVERIFY2(static_cast<int>(abiertas.size()) >= ventanas, QByteArray::number(int(abiertas.size())));

        // "Salir", confirmed: not one of them is left.
        pant->Salir(true);
        for (const auto& w : abiertas) QVERIFY(w.isNull());
        QVERIFY(ent->ventanas.Abiertas().empty());
        for (Tipo_Frontal t : {Tipo_Frontal::LIC, Tipo_Frontal::FIC, Tipo_Frontal::XIC, Tipo_Frontal::X2IC,
                               Tipo_Frontal::WIC})
            QVERIFY(!ent->escritorio.Frontales().Ventana(t));
        QVERIFY(!ent->dialogos.Ventana_Bomba() && !ent->dialogos.Ventana_Bypass() && !ent->dialogos.Ventana_De_Ruido());
        QVERIFY(!ent->acceso.Proceso());
    }

    // Esc cancels every parameter and equipment dialog of every exercise,
    // wherever its focus is.
    void esc_cancela_cada_dialogo_data() { salir_cierra_todas_sus_ventanas_data(); }
    void esc_cancela_cada_dialogo() {
        QFETCH(int, ejercicio);
        Abre(ejercicio);
        // Access granted first: the motor of exercise 3 asks for it too.
        ent->estado.Acceso_Concedido = true;
        Diagrama_Zonas* d = pant->Diagrama_De_Zonas();
        for (int z = 0; z < d->Numero_Zonas(); ++z) emit d->pulsada(z);
        pant->Boton_Proceso()->click();
        int dialogos = 0;
        for (QWidget* w : ent->ventanas.Abiertas()) {
            if (qobject_cast<Ventana_Frontal*>(w) || !w->isVisible()) continue;
            ++dialogos;
            QPointer<QWidget> v = w;
            const QString titulo = w->windowTitle();
            QLineEdit* caja = w->findChild<QLineEdit*>();
            if (caja) caja->setFocus();
            QTest::keyClick(caja ? static_cast<QWidget*>(caja) : w, Qt::Key_Escape);
            Borra_Pendientes();
            QVERIFY2(!v || !v->isVisible(), qPrintable(titulo));
        }
        QVERIFY(dialogos > 0 || ejercicio == 6);
        QVERIFY(ent->mensajes.avisos.empty() || ejercicio == 6);
    }

    // The process data of exercise 1 cannot outlive it: exercise 2 gets a
    // dialog of its own, with its own labels.
    void el_dialogo_de_proceso_es_del_ejercicio() {
        Abre(1);
        ent->estado.Acceso_Concedido = true;
        pant->Boton_Proceso()->click();
        QPointer<QWidget> primero = ent->acceso.Proceso();
        QVERIFY(primero && primero->isVisible());
        pant->Salir(true);
        QVERIFY(primero.isNull());
        Borra_Pendientes();

        pant = Crea_Pantalla(2, ent->escritorio);
        pant->Abre();
        pant->Temporizador().stop();
        ent->estado.Acceso_Concedido = true;
        pant->Boton_Proceso()->click();
        QWidget* segundo = ent->acceso.Proceso();
        QVERIFY(segundo && segundo->isVisible());
        QCOMPARE(segundo->parentWidget(), static_cast<QWidget*>(pant.data()));
        bool valvula_fv = false;
        for (QLabel* l : segundo->findChildren<QLabel*>()) valvula_fv = valvula_fv || l->text().contains("FV1001");
        QVERIFY(valvula_fv);
    }

    void las_caratulas_no_se_tapan_data() {
        QTest::addColumn<int>("ejercicio");
        QTest::newRow("cascada") << 2;
        QTest::newRow("intercambiador") << 4;
    }
    void las_caratulas_no_se_tapan() {
        QFETCH(int, ejercicio);
        Abre(ejercicio);
        Diagrama_Zonas* d = pant->Diagrama_De_Zonas();
        // The faceplate spots: LIC and FIC (2), TIC-1001, FIC and TIC-2001 (4).
        const std::vector<int> zonas = ejercicio == 2 ? std::vector<int>{0, 1} : std::vector<int>{0, 1, 2};
        std::vector<QRect> sitios;
        for (int z : zonas) {
            emit d->pulsada(z);
            QWidget* w = ent->ventanas.Abiertas().back();
            QVERIFY(qobject_cast<Ventana_Frontal*>(w));
            const QRect r = w->frameGeometry();
            QVERIFY2(!r.intersects(Zona_En_Pantalla(d, z)), qPrintable(QString("zona %1").arg(z)));
            for (const QRect& o : sitios) QVERIFY(r.topLeft() != o.topLeft());
            sitios.push_back(r);
            // It opens ready for a new set point.
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(qobject_cast<Ventana_Frontal*>(w)->Caja(Caja_Consigna)));
        }
    }
};

QTEST_MAIN(Prueba_Ventanas)
#include "ventanas_test.moc"
