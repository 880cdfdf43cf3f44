// SPDX-License-Identifier: GPL-3.0-or-later
// The screens follow the state whoever writes it: a scenario's step on an
// input reaches the diagram's boxes and slider and the faceplate's boxes,
// marked for a moment; a box being typed in keeps the typing until Enter
// or Esc; a faceplate opened while frozen is right at once.
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "entorno.h"
#include "gui/base/seguidor_entradas.h"
#include "gui/faceplates/ventana_frontal.h"
#include "gui/heat_exchanger/pantalla.h"
#include "gui/reactor/pantalla.h"
#include "gui/screens/control_simulacion.h"
#include "gui/screens/instructor.h"
#include "gui/solids/pantalla.h"
#include "gui/base/controles.h"

using namespace talvek;
using namespace talvek::prueba;

class Prueba_Seguimiento : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    template <class P>
    void Escenario(P& pant, const std::string& texto) {
        const QString f = dir.filePath(QStringLiteral("e.txt"));
        std::ofstream(f.toStdString()) << texto;
        pant.Mandos_Instructor().Carga_Escenario(f);
    }
    template <class P>
    static void Ciclos(P& pant, int n) {
        for (int i = 0; i < n; ++i) pant.Ciclo();
    }

private slots:
    void un_escenario_mueve_las_cajas_del_diagrama_y_las_marca() {
        std::unique_ptr<Entorno> ent;
        QPointer<Pantalla_Intercambiador> pant;
        Abre_Pantalla(ent, pant);
        QLineEdit* tt = pant->Diagrama()->Caja(4);
        QLineEdit* ft = pant->Diagrama()->Caja(2);
        Escenario(*pant, "2 TT1002 40\n2 FT1002 80\n");
        Ciclos(*pant, 12);
        QCOMPARE(tt->text(), QStringLiteral("40"));
        QCOMPARE(ft->text(), QStringLiteral("80"));
        QCOMPARE(pant->Diagrama()->Caja(3)->text(), QStringLiteral("80"));
        QVERIFY(Marca_Cambio::Marcado(tt) && Marca_Cambio::Marcado(ft));
        // The trainee's own entry is no outside change.
        QTest::qWait(Marca_Cambio::Duracion_ms + 200);
        QVERIFY(!Marca_Cambio::Marcado(tt));
        tt->setText(QStringLiteral("35"));
        QTest::keyClick(tt, Qt::Key_Return);
        Ciclos(*pant, 5);
        QCOMPARE(ent->estado.Intercambiador.TT1002, 35.0);
        QVERIFY(!Marca_Cambio::Marcado(tt));
        Cierra_Pantalla(ent, pant);
    }

    void una_caja_a_medio_escribir_espera_a_enter_o_esc() {
        std::unique_ptr<Entorno> ent;
        QPointer<Pantalla_Intercambiador> pant;
        Abre_Pantalla(ent, pant);
        QLineEdit* tt = pant->Diagrama()->Caja(4);
        tt->selectAll();
        QTest::keyClicks(tt, QStringLiteral("55"));
        Escenario(*pant, "1 TT1002 30\n");
        Ciclos(*pant, 10);
        QCOMPARE(ent->estado.Intercambiador.TT1002, 30.0);
        QCOMPARE(tt->text(), QStringLiteral("55"));
        // Esc drops the typing: the state's value shows.
        QTest::keyClick(tt, Qt::Key_Escape);
        QCOMPARE(tt->text(), QStringLiteral("30"));
        Cierra_Pantalla(ent, pant);
    }

    void el_deslizador_sigue_al_alimentador() {
        std::unique_ptr<Entorno> ent;
        QPointer<Pantalla_Solidos> pant;
        Abre_Pantalla(ent, pant);
        Escenario(*pant, "1 Slider1 20\n");
        Ciclos(*pant, 6);
        QCOMPARE(pant->Diagrama()->Deslizador()->value(), 20);
        QVERIFY(Marca_Cambio::Marcado(pant->Diagrama()->Deslizador()));
        Cierra_Pantalla(ent, pant);
    }

    void el_frontal_sigue_consigna_y_sintonia_puestas_fuera() {
        std::unique_ptr<Entorno> ent;
        QPointer<Pantalla_Intercambiador> pant;
        Abre_Pantalla(ent, pant);
        pant->Pulsa_Zona(intercambiador::Zona::TIC2001);
        Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(Tipo_Frontal::XIC);
        QVERIFY(f);
        Escenario(*pant,
                  "1 TIC2001.Consigna 42\n1 TIC2001.Banda_Proporcional 250\n1 TIC2001.Tiempo_Reajuste 3\n");
        Ciclos(*pant, 6);
        QVERIFY2(f->Caja(Caja_Consigna)->text().startsWith(QStringLiteral("42")),
                 qPrintable(f->Caja(Caja_Consigna)->text()));
        QCOMPARE(f->Caja(Caja_Banda)->text(), QStringLiteral("250"));
        QCOMPARE(f->Caja(Caja_Reajuste)->text(), QStringLiteral("3"));
        QVERIFY(Marca_Cambio::Marcado(f->Caja(Caja_Consigna)) && Marca_Cambio::Marcado(f->Caja(Caja_Banda)));
        // The faceplate's own entry is not marked, and its typed text stays.
        f->Caja(Caja_Avance)->setText(QStringLiteral("0.5"));
        QTest::keyClick(f->Caja(Caja_Avance), Qt::Key_Return);
        Ciclos(*pant, 5);
        QVERIFY(!Marca_Cambio::Marcado(f->Caja(Caja_Avance)));
        Cierra_Pantalla(ent, pant);
    }

    void un_frontal_abierto_congelado_muestra_las_barras_a_escala() {
        std::unique_ptr<Entorno> ent;
        QPointer<Pantalla_Reactor> pant;
        Abre_Pantalla(ent, pant);
        Ciclos(*pant, 10);
        pant->Control().Congela();
        pant->Muestra_TIC();
        Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(Tipo_Frontal::XIC);
        QVERIFY(f);
        const Controlador& c = ent->estado.TIC2001;
        QVERIFY(c.Rango > 100);
        QCOMPARE(f->Barra_Consigna()->Valor(), std::clamp(c.Consigna * 100 / c.Rango, 0.0, 100.0));
        QCOMPARE(f->Barra_Medida()->Valor(), std::clamp(c.Medida * 100 / c.Rango, 0.0, 100.0));
        Cierra_Pantalla(ent, pant);
    }
};

QTEST_MAIN(Prueba_Seguimiento)
#include "seguimiento_test.moc"
