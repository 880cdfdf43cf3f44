// SPDX-License-Identifier: GPL-3.0-or-later
// The heat-exchanger screen ej4 on the offscreen platform: its hot spots
// and faceplates, the flow and inlet-temperature boxes, the lead-lag dialog
// and the delays dialog behind the gate.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "entorno.h"
#include "gui/dialogs/ventana_llag.h"
#include "gui/dialogs/ventana_retardos.h"
#include "gui/faceplates/ventana_frontal.h"
#include "gui/heat_exchanger/pantalla.h"

using namespace talvek;
using namespace talvek::prueba;

class Prueba_Intercambiador : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    QPointer<Pantalla_Intercambiador> pant;

    void Escribe(QLineEdit* e, const QString& t) {
        e->setText(t);
        QTest::keyClick(e, Qt::Key_Return);
    }
    Ventana_Retardos* Abre_Retardos() {
        ent->estado.Acceso_Concedido = true;
        pant->Abre_Parametros();
        return pant->Retardos();
    }

private slots:
    void init() { Abre_Pantalla(ent, pant); }
    void cleanup() { Cierra_Pantalla(ent, pant); }

    void apertura() {
        QCOMPARE(ent->estado.Ejercicio_Activo, std::int16_t(4));
        QCOMPARE(pant->Etiqueta_Pluma(0)->text(), QStringLiteral("TT1001"));
        QCOMPARE(pant->Etiqueta_Pluma(3)->text(), QStringLiteral("FT1002"));
        QCOMPARE(pant->Diagrama()->Caja(2)->text(), QStringLiteral("60"));
        QCOMPARE(pant->Diagrama()->Caja(3)->text(), QStringLiteral("60"));
        QCOMPARE(pant->Diagrama()->Caja(4)->text(), QStringLiteral("20"));
        for (int i = 0; i < 5; ++i) pant->Ciclo();
        QCOMPARE(pant->Diagrama()->Caja(0)->text(), QStringLiteral("20"));
        QCOMPARE(pant->Diagrama()->Caja(1)->text(), QStringLiteral("20"));
        QVERIFY(pant->Diagrama()->Caja(0)->isReadOnly() && !pant->Diagrama()->Caja(2)->isReadOnly());
    }

    void marcos_y_zonas() {
        Diagrama_Intercambiador* d = pant->Diagrama();
        const struct {
            QPoint p;
            int marco;
        } casos[] = {{{18, 30}, 0}, {{283, 82}, 1}, {{525, 56}, 2}, {{142, 184}, 3}, {{152, 30}, 4},
                     {{17, 30}, -1}, {{208, 56}, -1}, {{143, 150}, -1}};
        for (const auto& c : casos) {
            Mueve(d, c.p);
            for (int z = 0; z < 5; ++z) QCOMPARE(d->Marco_Visible(z), z == c.marco);
            Mueve(d, {600, 300});
        }
    }

    void zonas_abren_frontales_y_llag() {
        Diagrama_Intercambiador* d = pant->Diagrama();
        const struct {
            QPoint p;
            Tipo_Frontal t;
            const char* titulo;
        } casos[] = {{{40, 50}, Tipo_Frontal::X2IC, "TIC-1001"},
                     {{250, 50}, Tipo_Frontal::FIC, "FIC-1001"},
                     {{550, 50}, Tipo_Frontal::XIC, "TIC-2001"}};
        for (const auto& c : casos) {
            Suelta(d, c.p);
            QCOMPARE(d->Ultimo_Click(), c.p);  // kept before the spot acts
            Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(c.t);
            QVERIFY(f && f->isVisible());
            QCOMPARE(f->windowTitle(), QString::fromLatin1(c.titulo));
            QVERIFY(!f->Boton_Tracking()->isVisible());
            // Only FIC-1001 keeps its remote/local switch: feedforward or local.
            QCOMPARE(f->Boton_RL()->isEnabled(), c.t == Tipo_Frontal::FIC);
        }
        for (QPoint p : {QPoint(110, 160), QPoint(180, 56)}) {
            Suelta(d, p);
            Ventana_Llag& l = pant->Llag();
            QVERIFY(l.isVisible());
            QCOMPARE(l.Caja(0)->text(), QStringLiteral("6"));
            QCOMPARE(l.Caja(2)->text(), QStringLiteral("0.0054"));
            l.Cancelar()->click();
            QVERIFY(!l.isVisible());
        }
        // The lead-lag dialog stores T1, T2 and the factor.
        Ventana_Llag& l = pant->Llag();
        l.Activa();
        l.Caja(0)->setText(QStringLiteral("30"));
        l.Caja(2)->setText(QStringLiteral("0.01"));
        l.Aceptar()->click();
        QCOMPARE(ent->estado.Intercambiador.Llag_Caudal.T1, 20.0);
        QCOMPARE(ent->estado.Intercambiador.Factor_Feedforward, 0.01);
        // Leaving closes every faceplate of the exercise.
        pant->close();
        for (Tipo_Frontal t : {Tipo_Frontal::X2IC, Tipo_Frontal::FIC, Tipo_Frontal::XIC}) {
            Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(t);
            QVERIFY(!f || !f->isVisible());
        }
    }

    void entradas_de_caudal_y_temperatura() {
        Diagrama_Intercambiador* d = pant->Diagrama();
        const struct {
            int caja;
            const char* texto;
            double caudal, temperatura;
            const char* caja_caudal;
            const char* caja_temperatura;
        } casos[] = {{2, "0", 0.1, 20, "0.1", "20"},      {3, "250", 100, 20, "100", "20"},
                     {2, "45.5", 45.5, 20, "45.5", "20"}, {4, "-5", 60, 0, "60", "0"},
                     {4, "120", 60, 100, "60", "100"}};
        for (const auto& c : casos) {
            ent->estado.Intercambiador.FT1002 = 60;
            ent->estado.Intercambiador.TT1002 = 20;
            d->Caja(2)->setText(QStringLiteral("60"));
            d->Caja(3)->setText(QStringLiteral("60"));
            d->Caja(4)->setText(QStringLiteral("20"));
            Escribe(d->Caja(c.caja), QString::fromLatin1(c.texto));
            QCOMPARE(ent->estado.Intercambiador.FT1002, c.caudal);
            QCOMPARE(ent->estado.Intercambiador.TT1002, c.temperatura);
            QCOMPARE(d->Caja(2)->text(), QString::fromLatin1(c.caja_caudal));
            QCOMPARE(d->Caja(3)->text(), QString::fromLatin1(c.caja_caudal));
            QCOMPARE(d->Caja(4)->text(), QString::fromLatin1(c.caja_temperatura));
        }
        QVERIFY(ent->mensajes.avisos.empty());
        for (const char* malo : {"abc", "", "1e999", "nan"}) {
            Escribe(d->Caja(3), QString::fromLatin1(malo));
            QCOMPARE(ent->mensajes.avisos.back(), std::string("Error, el valor debe ser numérico"));
        }
        QCOMPARE(ent->estado.Intercambiador.FT1002, 60.0);
    }

    void retardos_tras_el_acceso() {
        // The gate stays shut without access.
        pant->Abre_Parametros();
        QVERIFY(!pant->Retardos());
        Ventana_Retardos* r = Abre_Retardos();
        QVERIFY(r && r->isVisible());
        QCOMPARE(r->windowTitle(), QStringLiteral("Retardos"));
        QCOMPARE(r->Rotulo(0)->text(), QStringLiteral("Válvula :"));
        const char* esperado[8] = {"2", "8", "10", "10", "2", "18", "9", "18"};
        for (int i = 0; i < 8; ++i) QCOMPARE(r->Caja(i)->text(), QString::fromLatin1(esperado[i]));

        // 4 s in the valve row goes to both valve lines.
        Escribe(r->Caja(0), QStringLiteral("4"));
        const Planta_Intercambiador& p = ent->estado.Intercambiador;
        QCOMPARE(p.Linea_FV1001.Muestras_Retardo, std::int16_t(21));
        QCOMPARE(p.Linea_TV2001.Muestras_Retardo, std::int16_t(21));
        QVERIFY(r->isVisible());  // Enter keeps it open

        // 70 s is stored as 351; the line's next step cuts it to 299.
        Escribe(r->Caja(1), QStringLiteral("70"));
        QCOMPARE(p.Linea_Vapor_1.Muestras_Retardo, std::int16_t(351));
        pant->Ciclo();
        QCOMPARE(p.Linea_Vapor_1.Muestras_Retardo, std::int16_t(299));
        r->Cancelar()->click();
        Borra_Pendientes();
        QVERIFY(!pant->Retardos());
        r = Abre_Retardos();
        QCOMPARE(r->Caja(1)->text(), QStringLiteral("59.6"));

        // One box without a number stores nothing; "Aceptar" still closes.
        r->Caja(2)->setText(QStringLiteral("20"));
        r->Caja(7)->setText(QStringLiteral("x"));
        r->Aceptar()->click();
        QCOMPARE(ent->mensajes.avisos.back(), std::string("Error, debe ser numérico"));
        QCOMPARE(p.Linea_Caudal.Muestras_Retardo, std::int16_t(51));
        Borra_Pendientes();
        QVERIFY(!pant->Retardos());
    }
};

QTEST_MAIN(Prueba_Intercambiador)
#include "intercambiador_test.moc"
