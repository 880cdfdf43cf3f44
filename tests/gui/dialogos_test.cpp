// SPDX-License-Identifier: GPL-3.0-or-later
// The level exercise's dialogs on the offscreen platform: the pump, bypass
// and noise dialogs opened by their hot spots, the process data dialog, the
// access dialog and its gate, and the corpus of bad entries through every
// box with Enter and with "Aceptar".
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <cmath>

#include "../model/entradas_malas.h"
#include "../store/ayudas_historia.h"
#include "entorno.h"
#include "entorno_real.h"
#include "gui/base/pantalla_qt.h"
#include "gui/dialogs/ventana_acceso.h"
#include "gui/dialogs/ventana_proceso.h"
#include "gui/dialogs/ventanas_equipos.h"
#include "gui/level/pantalla.h"
#include "model/nombres.h"
#include "store/acceso.h"
#include "store/historia.h"

using namespace talvek;
using namespace talvek::prueba;

namespace {

using Entorno_Dialogos = Entorno_Real;

void Escribe(QLineEdit* c, const QString& t) {
    c->setText(t);
    QTest::keyClick(c, Qt::Key_Return);
}

}  // namespace

class Prueba_Dialogos : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno_Dialogos> ent;
    QPointer<Pantalla_Nivel> pant;

    // No value the exercise names is NaN or infinite.
    bool Finito() {
        Tabla_Nombres t;
        pant->Modelo().Nombres(t);
        for (const Entrada_Nombre& n : t.Todas())
            if (n.Lee && !std::isfinite(n.Lee())) return false;
        return true;
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale::c());
        ent = std::make_unique<Entorno_Dialogos>();
        ent->acceso.Carga_Clave();
        pant = new Pantalla_Nivel(ent->escritorio);
        pant->Abre();
        pant->Temporizador().stop();
    }
    void cleanup() {
        delete pant.data();
        ent.reset();
        QLocale::setDefault(QLocale::c());
    }

    void bomba_por_su_zona() {
        pant->Pulsa_Zona(nivel::Zona::Bomba);
        Ventana_Escala* b = ent->dialogos.Ventana_Bomba();
        QVERIFY(b && b->isVisible());
        QCOMPARE(b->windowTitle(), QStringLiteral("P-1001"));
        QVERIFY(b->Opcion(1)->isChecked());
        Planta_Nivel& p = ent->estado.Nivel;
        QTest::mouseClick(b->Opcion(0), Qt::LeftButton);
        QVERIFY(p.Bomba_Marcha);
        const struct {
            const char* texto;
            double velocidad;
        } casos[] = {{"45.5", 46}, {"44.5", 44}, {"101", 44}, {"-1", 44}, {"100", 100}};
        for (const auto& c : casos) {
            Escribe(b->Caja(), QString::fromLatin1(c.texto));
            QCOMPARE(p.Velocidad_Bomba, c.velocidad);
            QCOMPARE(b->Escala()->value(), static_cast<int>(c.velocidad));
        }
        QVERIFY(ent->mensajes.avisos.empty());
        // The scroll bar acts at once; "Cancelar" only hides, and the same
        // window shows again with the values of the moment.
        b->Escala()->setValue(30);
        QCOMPARE(p.Velocidad_Bomba, 30.0);
        QCOMPARE(b->Caja()->text(), QStringLiteral("30"));
        QTest::mouseClick(b->Boton_Cancelar(), Qt::LeftButton);
        QVERIFY(!b->isVisible());
        QCOMPARE(p.Velocidad_Bomba, 30.0);
        p.Velocidad_Bomba = 12.5;
        pant->Pulsa_Zona(nivel::Zona::Bomba);
        QCOMPARE(ent->dialogos.Ventana_Bomba(), b);
        QCOMPARE(b->Escala()->value(), 12);
        QCOMPARE(p.Velocidad_Bomba, 12.0);
        // Running: the outlet flow rises.
        const double antes = p.FT1002;
        for (int i = 0; i < 50; ++i) pant->Ciclo();
        QVERIFY(p.FT1002 > antes + 0.1);
    }

    void bypass_y_ruido() {
        pant->Pulsa_Zona(nivel::Zona::Bypass);
        Ventana_Escala* b = ent->dialogos.Ventana_Bypass();
        QVERIFY(b && b->isVisible());
        QCOMPARE(b->windowTitle(), QStringLiteral("Ajuste Bypass"));
        Escribe(b->Caja(), QStringLiteral("12.5"));
        QCOMPARE(ent->estado.Nivel.Apertura_Bypass, 12.0);
        b->Caja()->setText(QStringLiteral("abc"));
        QTest::mouseClick(b->Boton_Aceptar(), Qt::LeftButton);
        QCOMPARE(ent->mensajes.avisos.back(), std::string(Mensaje_No_Numerico));
        QVERIFY(!b->isVisible());
        QCOMPARE(ent->estado.Nivel.Apertura_Bypass, 12.0);

        ent->estado.Nivel.Ruido_LT1001 = 2.5;
        pant->Pulsa_Zona(nivel::Zona::Barra);
        Ventana_Ruido* r = ent->dialogos.Ventana_De_Ruido();
        QVERIFY(r && r->isVisible());
        QCOMPARE(r->Etiqueta()->text(), QStringLiteral("LT1001"));
        QCOMPARE(r->Caja()->text(), QStringLiteral("2.5"));
        Escribe(r->Caja(), QStringLiteral("10.5"));
        QCOMPARE(ent->mensajes.avisos.back(), std::string(Mensaje_Ruido_Maximo));
        QCOMPARE(ent->estado.Nivel.Ruido_LT1001, 2.5);
        Escribe(r->Caja(), QStringLiteral("-3"));
        QCOMPARE(ent->estado.Nivel.Ruido_LT1001, -3.0);
    }

    void coma_decimal_del_usuario() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        ent->dialogos.Bomba();  // first built here, with the user's conventions
        Ventana_Escala* b = ent->dialogos.Ventana_Bomba();
        Escribe(b->Caja(), QStringLiteral("45,5"));
        QCOMPARE(ent->estado.Nivel.Velocidad_Bomba, 46.0);
        auto* v = new Ventana_Proceso(ent->estado, ent->mensajes);
        v->Pestanas()->setCurrentIndex(Pestana_Salida);
        QCOMPARE(v->Caja(Caja_Q_Maxima_Valvula)->text(), QStringLiteral("96,38"));
        v->close();
        Borra_Pendientes();
    }

    void datos_de_proceso() {
        auto* v = new Ventana_Proceso(ent->estado, ent->mensajes);
        QPointer<Ventana_Proceso> vp(v);
        QCOMPARE(v->Pestanas()->currentIndex(), Pestana_Entrada);
        QCOMPARE(v->Caja(Caja_Q_Maxima_Valvula)->text(), QStringLiteral("0"));
        QCOMPARE(v->Rotulo_Valvula()->text(), QStringLiteral("Válvula LV1001 :"));
        v->Pestanas()->setCurrentIndex(Pestana_Salida);
        QCOMPARE(v->Caja(Caja_Q_Maxima_Valvula)->text(), QStringLiteral("96.38"));
        // Delays: 0.5 s dead time -> count 4; a lag of 0 is ignored.
        Planta_Nivel& p = ent->estado.Nivel;
        const std::int16_t lag = p.Retardo_Entrada.Muestras_Lag;
        v->Caja(15)->setText(QStringLiteral("0"));
        Escribe(v->Caja(19), QStringLiteral("0.5"));
        QCOMPARE(p.Retardo_Entrada.Muestras_Retardo, std::int16_t(4));
        QCOMPARE(p.Retardo_Entrada.Muestras_Lag, lag);
        // A letter in the diameter blocks the whole store.
        const double diametro = p.Diametro;
        v->Caja(0)->setText(QStringLiteral("x"));
        Escribe(v->Caja(19), QStringLiteral("2"));
        QCOMPARE(ent->mensajes.avisos.back(), std::string(Mensaje_Debe_Ser_Numerico));
        QCOMPARE(p.Retardo_Entrada.Muestras_Retardo, std::int16_t(4));
        QCOMPARE(p.Diametro, diametro);
        // 100 s: 501, cut to 299 by the next step; the dialog then shows 59.6.
        v->Caja(0)->setText(QStringLiteral("3"));
        v->Caja(19)->setText(QStringLiteral("100"));
        QTest::mouseClick(v->Boton_Aceptar(), Qt::LeftButton);
        QCOMPARE(p.Retardo_Entrada.Muestras_Retardo, std::int16_t(501));
        QCOMPARE(p.Diametro, 3.0);
        Borra_Pendientes();
        QVERIFY(vp.isNull());  // closing destroys it
        pant->Ciclo();
        QCOMPARE(p.Retardo_Entrada.Muestras_Retardo, std::int16_t(299));
        v = new Ventana_Proceso(ent->estado, ent->mensajes);
        QCOMPARE(v->Caja(19)->text(), QStringLiteral("59.6"));
        // The characteristic is applied when chosen and outlives "Cancelar".
        QCOMPARE(v->Combo()->currentText(), QStringLiteral("LIN"));
        v->Combo()->setCurrentIndex(1);
        emit v->Combo()->activated(1);
        QTest::mouseClick(v->Boton_Cancelar(), Qt::LeftButton);
        QVERIFY(p.Caracteristica_Iso);
        Borra_Pendientes();
    }

    void clave_de_acceso_data() {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("nueva");
        QTest::addColumn<QString>("confirmacion");
        QTest::addColumn<bool>("concedido");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<bool>("cambia");
        const QString no_valida = Q(Texto_Clave_No_Valida);
        QTest::newRow("maestra") << QString(Maestra_Prueba) << "" << "" << true << "" << false;
        QTest::newRow("en vigor") << QString(Clave_Prueba) << "" << "" << true << "" << false;
        QTest::newRow("mayusculas") << "CLAVE1" << "" << "" << false << no_valida << false;
        QTest::newRow("vacia") << "" << "" << "" << false << no_valida << false;
        QTest::newRow("3 caracteres") << QString(Clave_Prueba) << "abc" << "abc" << true << "" << false;
        QTest::newRow("9 caracteres") << QString(Clave_Prueba) << "abcdefghi" << "abcdefghi" << true << "" << false;
        QTest::newRow("distintas") << QString(Clave_Prueba) << "nueva1" << "nueva2" << true
                                   << Q(Texto_Confirmacion_Distinta) << false;
        QTest::newRow("cambio") << QString(Maestra_Prueba) << "nueva1" << "nueva1" << true << "" << true;
    }
    void clave_de_acceso() {
        QFETCH(QString, clave);
        QFETCH(QString, nueva);
        QFETCH(QString, confirmacion);
        QFETCH(bool, concedido);
        QFETCH(QString, aviso);
        QFETCH(bool, cambia);
        Ventana_Acceso d(ent->estado, ent->acceso.Hashes(), ent->almacen.Acceso(), ent->mensajes);
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Acceso a Parámetros de Proceso"));
        QCOMPARE(d.Caja_Clave()->echoMode(), QLineEdit::Password);
        QVERIFY(d.Boton_Aceptar()->isDefault());
        d.Caja_Clave()->setText(clave);
        d.Caja_Nueva()->setText(nueva);
        d.Caja_Confirmacion()->setText(confirmacion);
        const std::string antes = ent->acceso.Hashes().Actual;
        QTest::mouseClick(d.Boton_Aceptar(), Qt::LeftButton);
        QCOMPARE(ent->estado.Acceso_Concedido, concedido);
        QCOMPARE(d.isVisible(), !concedido);
        QCOMPARE(aviso.isEmpty() ? QString() : Q(ent->mensajes.avisos.back()), aviso);
        if (!concedido) {
            // Retry: the whole password selected, in its box.
            QCOMPARE(ent->mensajes.titulos.back(), std::string(Titulo_Clave_No_Valida));
            QCOMPARE(d.Caja_Clave()->selectedText(), clave);
        }
        QCOMPARE(ent->acceso.Hashes().Actual != antes, cambia);
        if (cambia) {
            // Stored at once: the next start accepts only the new password.
            const Claves otras = Carga_Claves(ent->ruta);
            QVERIFY(Clave_Coincide(otras.Actual, "nueva1"));
            QVERIFY(!Clave_Coincide(otras.Actual, Clave_Prueba));
            QVERIFY(Clave_Coincide(otras.Maestra, Maestra_Prueba));
        }
        // Each showing starts empty; Esc cancels and withdraws.
        d.hide();
        d.show();
        QVERIFY(d.Caja_Clave()->text().isEmpty() && d.Caja_Nueva()->text().isEmpty());
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!ent->estado.Acceso_Concedido);
    }

    // The check runs off this thread: events (the scan's timer among them)
    // go on while it runs; here a timer due at once fires before Acepta
    // returns, with the buttons off.
    void la_clave_se_comprueba_fuera_del_hilo() {
        ent->acceso.Hashes().Actual = Cifra_Clave("lenta1");  // the program's own costs
        Ventana_Acceso d(ent->estado, ent->acceso.Hashes(), ent->almacen.Acceso(), ent->mensajes);
        d.show();
        d.Caja_Clave()->setText(QStringLiteral("lenta1"));
        bool corrio = false, botones = true;
        QTimer::singleShot(0, [&] {
            corrio = true;
            botones = d.Boton_Aceptar()->isEnabled() || d.Boton_Cancelar()->isEnabled();
        });
        d.Acepta();
        QVERIFY(corrio);
        QVERIFY(!botones);
        QVERIFY(ent->estado.Acceso_Concedido);
        QVERIFY(d.Boton_Aceptar()->isEnabled() && d.Boton_Cancelar()->isEnabled());
    }

    // A stored password that is not a hash the program makes is refused at
    // once, saying so; the master password still opens.
    void una_clave_guardada_danada_se_rechaza_y_vale_la_maestra() {
        ent->acceso.Hashes().Actual = Clave_Prueba;  // plain text
        Ventana_Acceso d(ent->estado, ent->acceso.Hashes(), ent->almacen.Acceso(), ent->mensajes);
        d.show();
        d.Caja_Clave()->setText(QString(Clave_Prueba));
        QTest::mouseClick(d.Boton_Aceptar(), Qt::LeftButton);
        QVERIFY(!ent->estado.Acceso_Concedido);
        QCOMPARE(ent->mensajes.avisos.back(), std::string(Texto_Clave_Danada));
        d.Caja_Clave()->setText(QString(Maestra_Prueba));
        QTest::mouseClick(d.Boton_Aceptar(), Qt::LeftButton);
        QVERIFY(ent->estado.Acceso_Concedido);
    }

    // The gate of the top-panel button and the menu.
    void puerta_del_boton_y_el_menu() {
        int dialogos = 0;
        auto entra = [&](const char* clave) {
            QTimer::singleShot(0, [&, clave] {
                Ventana_Acceso* d = ent->acceso.Dialogo();
                ++dialogos;
                d->Caja_Clave()->setText(QString::fromLatin1(clave));
                QTest::mouseClick(d->Boton_Aceptar(), Qt::LeftButton);
                if (d->isVisible()) d->reject();
            });
        };
        QVERIFY(pant->Boton_Proceso()->isEnabled());
        entra("mal");
        pant->Boton_Proceso()->click();
        QCOMPARE(dialogos, 1);
        QVERIFY(!ent->estado.Acceso_Concedido);
        QVERIFY(!ent->acceso.Proceso());
        entra(Maestra_Prueba);
        pant->Menu_Proceso()->trigger();
        QCOMPARE(dialogos, 2);
        QVERIFY(ent->acceso.Proceso() && ent->acceso.Proceso()->isVisible());
        ent->acceso.Proceso()->close();
        Borra_Pendientes();
        // Granted: straight to the dialog.
        pant->Boton_Proceso()->click();
        QCOMPARE(dialogos, 2);
        QVERIFY(ent->acceso.Proceso());
        ent->acceso.Proceso()->close();
        Borra_Pendientes();
        // Leaving through the menu keeps the access; the button withdraws it.
        pant->Salir(false);
        QVERIFY(ent->estado.Acceso_Concedido);
        pant = new Pantalla_Nivel(ent->escritorio);
        pant->Abre();
        pant->Temporizador().stop();
        pant->Salir(true);
        QVERIFY(!ent->estado.Acceso_Concedido);
        Borra_Pendientes();
    }

    // Every box of these dialogs, with Enter and with "Aceptar": a message
    // or the number meant, never a crash or a value that is not finite.
    void entradas_malas() {
        ent->dialogos.Bomba();
        ent->dialogos.Bypass();
        ent->dialogos.Ruido("LT1001", 0);
        std::vector<Dialogo_Equipo*> equipos{ent->dialogos.Ventana_Bomba(), ent->dialogos.Ventana_Bypass(),
                                             ent->dialogos.Ventana_De_Ruido()};
        const auto entradas = Entradas_Malas();
        for (const std::string& t : entradas) {
            const QString q = Q(t);
            for (Dialogo_Equipo* d : equipos) {
                Escribe(d->Caja(), q);
                d->Caja()->setText(q);
                QTest::mouseClick(d->Boton_Aceptar(), Qt::LeftButton);
                QVERIFY2(Finito(), t.c_str());
            }
        }
        for (int caja = 0; caja < Cajas_Proceso; ++caja) {
            if (caja == Caja_Q_Maxima_Valvula) continue;
            for (const std::string& t : entradas) {
                auto* v = new Ventana_Proceso(ent->estado, ent->mensajes);
                Escribe(v->Caja(caja), Q(t));
                v->Caja(caja)->setText(Q(t));
                QTest::mouseClick(v->Boton_Aceptar(), Qt::LeftButton);
                for (int i = 0; i < 3; ++i) pant->Ciclo();
                QVERIFY2(Finito(), (t + " in box " + std::to_string(caja)).c_str());
                Borra_Pendientes();
            }
        }
    }
};

QTEST_MAIN(Prueba_Dialogos)
#include "dialogos_test.moc"
