// SPDX-License-Identifier: GPL-3.0-or-later
// The faceplate window: typing, Enter, the buttons and the refresh from the
// controller step, through its widgets.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "entorno.h"
#include "gui/base/controles.h"
#include "gui/base/pantalla_qt.h"
#include "gui/faceplates/gestor_frontales.h"

using namespace talvek;
using namespace talvek::prueba;

class Prueba_Frontal : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    Ventana_Frontal* f = nullptr;

    void Teclea(QLineEdit* c, const QString& t) {
        c->selectAll();
        QTest::keyClicks(c, t);
        QTest::keyClick(c, Qt::Key_Return);
    }

private slots:
    void init() {
        ent = std::make_unique<Entorno>();
        Controlador& c = ent->estado.LIC1001;
        c = Controlador{};
        c.Rango = 100;
        c.Medida = 50;
        c.Consigna = 55;
        c.Banda_Proporcional = 400;
        c.Tiempo_Reajuste = 60;
        c.Ganancia_Derivada = 10;
        ent->estado.Ejercicio_Activo = 1;
        f = ent->escritorio.Frontales().Muestra(Tipo_Frontal::LIC, *Configuracion_Para(Tipo_Frontal::LIC, 1));
    }
    void cleanup() { ent.reset(); }

    void activacion_muestra_el_registro() {
        QCOMPARE(f->Caja(Caja_Medida)->text(), QStringLiteral("50.0"));
        QCOMPARE(f->Caja(Caja_Consigna)->text(), QStringLiteral("55.0"));
        QCOMPARE(f->Caja(Caja_Banda)->text(), QStringLiteral("400"));
        QCOMPARE(f->Boton_AM()->text(), QStringLiteral("M"));
        QVERIFY(f->Opcion(1)->isChecked());
        QCOMPARE(f->Barra_Medida()->Valor(), 50.0);
    }

    void teclear_y_enter() {
        Teclea(f->Caja(Caja_Consigna), QStringLiteral("130"));
        QCOMPARE(ent->estado.LIC1001.Consigna, 100.0);
        QCOMPARE(f->Caja(Caja_Consigna)->text(), QStringLiteral("100"));
        Teclea(f->Caja(Caja_Salida), QStringLiteral("150"));
        QCOMPARE(ent->estado.LIC1001.Salida, 100.0);
        QCOMPARE(f->Caja(Caja_Salida)->text(), QStringLiteral("150"));
        f->Boton_Ajust()->click();
        QCOMPARE(f->width(), 5970 / 15);
        Teclea(f->Caja(Caja_Banda), QStringLiteral("5000"));
        QCOMPARE(ent->estado.LIC1001.Banda_Proporcional, 1000.0);
        QCOMPARE(f->Caja(Caja_Banda)->text(), QStringLiteral("5000"));  // f_LIC keeps the text
        QVERIFY(ent->mensajes.textos.empty());
    }

    void texto_no_numerico_da_el_mensaje_y_se_queda() {
        f->Boton_Ajust()->click();
        f->Caja(Caja_Salida)->selectAll();
        QTest::keyClicks(f->Caja(Caja_Salida), QStringLiteral("abc"));
        Teclea(f->Caja(Caja_Reajuste), QStringLiteral("1"));
        QCOMPARE(ent->mensajes.textos, std::vector<std::string>{"Error, debe ser numérico"});
        QCOMPARE(ent->estado.LIC1001.Tiempo_Reajuste, 60.0);
        QCOMPARE(f->Caja(Caja_Salida)->text(), QStringLiteral("abc"));
        QCOMPARE(f->Caja(Caja_Reajuste)->text(), QStringLiteral("1"));
    }

    void manual_automatico_y_mas_menos() {
        f->Caja(Caja_Salida)->selectAll();
        QTest::keyClicks(f->Caja(Caja_Salida), QStringLiteral("99.5"));
        f->Boton_Mas()->click();
        QCOMPARE(ent->estado.LIC1001.Salida, 100.0);
        QCOMPARE(f->Caja(Caja_Salida)->text(), QStringLiteral("100"));
        f->Boton_Menos()->click();
        QCOMPARE(ent->estado.LIC1001.Salida, 99.0);
        f->Boton_AM()->click();
        QVERIFY(ent->estado.LIC1001.Automatico);
        QCOMPARE(f->Boton_AM()->text(), QStringLiteral("A"));
        QVERIFY(!f->Boton_Mas()->isEnabled());
        QVERIFY(!f->Boton_Menos()->isEnabled());
        QVERIFY(f->Caja(Caja_Salida)->isReadOnly());
    }

    void el_paso_del_controlador_refresca_la_ventana() {
        f->Caja(Caja_Consigna)->selectAll();
        QTest::keyClicks(f->Caja(Caja_Consigna), QStringLiteral("70"));  // typed, not entered
        Controlador& c = ent->estado.LIC1001;
        c.Medida = 62.25;
        Pid_Posicional(c, ent->estado.Display_LIC1001);
        ent->escritorio.Frontales().Refresca();
        QCOMPARE(f->Caja(Caja_Medida)->text(), QStringLiteral("62.2"));
        QCOMPARE(f->Caja(Caja_Consigna)->text(), QStringLiteral("70"));
        QCOMPARE(f->Barra_Medida()->Valor(), 62.25);
    }

    void presets_y_opciones() {
        f->Boton_Ajust()->click();
        f->Boton_Set(2)->click();
        QCOMPARE(ent->estado.LIC1001.Banda_Proporcional, 120.0);
        QCOMPARE(f->Caja(Caja_Reajuste)->text(), QStringLiteral("0.45"));
        QCOMPARE(f->Caja(Caja_Avance)->text(), QStringLiteral("0.3"));
        f->Opcion(0)->click();
        QVERIFY(ent->estado.LIC1001.Accion);
        QCOMPARE(f->Boton_Set(1)->toolTip(), QStringLiteral("Configura el controlador con ajustes oscilatorios"));
    }

    void cerrar_destruye_y_el_registro_sobrevive() {
        f->Boton_Ajust()->click();
        f->close();
        Borra_Pendientes();
        QVERIFY(!ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC));
        ent->estado.LIC1001.Consigna = 42;
        Ventana_Frontal* g = ent->escritorio.Frontales().Muestra(Tipo_Frontal::XIC, Configuracion_Frontal{});
        QCOMPARE(g->windowTitle(), QStringLiteral("xic-1001"));  // design state
        QCOMPARE(g->width(), 5835 / 15);
        QVERIFY(g->Boton_Tracking()->isVisible());
        Ventana_Frontal* l = ent->escritorio.Frontales().Muestra(Tipo_Frontal::LIC, *Configuracion_Para(Tipo_Frontal::LIC, 1));
        QCOMPARE(l->Caja(Caja_Consigna)->text(), QStringLiteral("42.0"));
        QCOMPARE(l->width(), 2355 / 15);
    }

    void ventana_de_muestreo_solo_en_wic() {
        Ventana_Frontal* w = ent->escritorio.Frontales().Muestra(Tipo_Frontal::WIC, Configuracion_Frontal{});
        QVERIFY(w->Caja_Muestreo(0)->isVisible());
        QVERIFY(!f->Caja_Muestreo(0)->isVisible());
        Teclea(w->Caja_Muestreo(0), QStringLiteral("12"));
        QCOMPARE(ent->estado.WIC1001.Tiempo_Ciclo, 12.0);
    }

    // Coming back out of one of our message boxes is not an activation (the
    // boxes would reload and lose what was typed); the next one is.
    void vuelta_de_un_mensaje_no_es_activacion() {
        Activacion_Ventana a;
        QEvent fuera(QEvent::WindowDeactivate), dentro(QEvent::WindowActivate);
        QVERIFY(!a.Es_Nueva(&fuera));
        QVERIFY(a.Es_Nueva(&dentro));
        QDialog modal;
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        QVERIFY(QApplication::activeModalWidget());
        QVERIFY(!a.Es_Nueva(&fuera));
        modal.hide();
        QVERIFY(!a.Es_Nueva(&dentro));
        QVERIFY(a.Es_Nueva(&dentro));
    }
};

QTEST_MAIN(Prueba_Frontal)
#include "frontal_test.moc"
