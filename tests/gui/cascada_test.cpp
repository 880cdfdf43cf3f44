// SPDX-License-Identifier: GPL-3.0-or-later
// The cascade screen ej2 on the offscreen platform: the six hot spots and
// their frames, the faceplates each bubble opens and how they are set up,
// the noise dialog's targets, the values, alarms and pens.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "entorno_dialogos.h"
#include "gui/base/controles.h"
#include "gui/cascade/pantalla.h"

using namespace talvek;
using namespace talvek::prueba;
using cascada::Zona;

class Prueba_Cascada : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno_Dialogos> ent;
    QPointer<Pantalla_Cascada> pant;

    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) pant->Ciclo();
    }
    int Ventanas_Frontales() const {
        const auto v = QApplication::topLevelWidgets();
        return static_cast<int>(
            std::count_if(v.begin(), v.end(), [](QWidget* w) { return w->isVisible() && qobject_cast<Ventana_Frontal*>(w); }));
    }

private slots:
    void init() { Abre_Pantalla(ent, pant); }
    void cleanup() { Cierra_Pantalla(ent, pant); }

    void apertura() {
        QCOMPARE(ent->estado.Ejercicio_Activo, std::int16_t(2));
        QVERIFY(ent->estado.Ejercicio_Abierto);
        QCOMPARE(pant->windowTitle(), QStringLiteral("TALVEK"));
        const char* plumas[] = {"LT1001", "FT1001", "FIC1001.Salida", "FT1002"};
        for (int i = 0; i < 4; ++i) QCOMPARE(pant->Etiqueta_Pluma(i)->text(), QString::fromLatin1(plumas[i]));
        QCOMPARE(pant->Diagrama()->geometry(), QRect(6, 40, 620, 325));
    }

    // Each spot at its corners shows its own frame and no other; one pixel
    // outside shows none.
    void marcos_en_los_bordes() {
        Diagrama_Cascada* d = pant->Diagrama();
        for (int z = 0; z < cascada::Num_Zonas; ++z) {
            const Zona_Pixeles& r = cascada::Zonas[static_cast<std::size_t>(z)];
            for (QPoint p : {QPoint(r.X0, r.Y0), QPoint(r.X1, r.Y1), QPoint(r.X0, r.Y1), QPoint(r.X1, r.Y0)}) {
                Mueve(d, p);
                for (int o = 0; o < cascada::Num_Zonas; ++o)
                    QVERIFY2(d->Marco_Visible(static_cast<Zona>(o)) == (o == z),
                             qPrintable(QStringLiteral("zone %1 at %2,%3").arg(z).arg(p.x()).arg(p.y())));
                Mueve(d, {600, 10});
                for (int o = 0; o < cascada::Num_Zonas; ++o) QVERIFY(!d->Marco_Visible(static_cast<Zona>(o)));
            }
            for (QPoint p : {QPoint(r.X0 - 1, r.Y0), QPoint(r.X1 + 1, r.Y1), QPoint(r.X0, r.Y0 - 1), QPoint(r.X1, r.Y1 + 1)})
                QCOMPARE(cascada::Zona_En(p.x(), p.y()).has_value(), false);
        }
        // Frames add up; leaving the diagram for the window hides them all.
        Mueve(d, {190, 40});
        Mueve(d, {430, 45});
        QVERIFY(d->Marco_Visible(Zona::LIC) && d->Marco_Visible(Zona::FIC));
        Mueve(pant->Superficie(), {700, 450});
        QVERIFY(!d->Marco_Visible(Zona::LIC) && !d->Marco_Visible(Zona::FIC));
    }

    // LIC-1001 (Prepara_Lic): remote/local disabled, tracking and bias
    // hidden, the set-point tracking box kept, the compact width. FIC-1001
    // (Prepara_Fic): the remote/local button is the cascade switch, the
    // check box goes.
    void bubbles_abren_sus_frontales() {
        Diagrama_Cascada* d = pant->Diagrama();
        Suelta(d, {320, 70}, Qt::RightButton);  // the far corner of the LIC spot, any button
        QCOMPARE(d->Ultimo_Click(), QPoint(320, 70));
        Ventana_Frontal* lic = ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC);
        QVERIFY(lic && lic->isVisible());
        QCOMPARE(lic->windowTitle(), QStringLiteral("LIC-1001"));
        QCOMPARE(lic->width(), 2355 / 15);
        QVERIFY(!lic->Boton_RL()->isEnabled());
        QVERIFY(!lic->Boton_Tracking()->isVisible());
        QVERIFY(!lic->Caja(Caja_Precarga)->isVisible());
        QVERIFY(lic->Check()->isVisible());

        Suelta(d, {405, 21});
        Ventana_Frontal* fic = ent->escritorio.Frontales().Ventana(Tipo_Frontal::FIC);
        QVERIFY(fic && fic->isVisible());
        QCOMPARE(fic->windowTitle(), QStringLiteral("FIC-1001"));
        QCOMPARE(fic->width(), 2355 / 15);
        QVERIFY(fic->Boton_RL()->isEnabled());
        QVERIFY(!fic->Boton_Tracking()->isVisible());
        QVERIFY(!fic->Caja(Caja_Precarga)->isVisible());
        QVERIFY(!fic->Check()->isVisible());
        QCOMPARE(Ventanas_Frontales(), 2);

        // The cascade switch: in remote, FIC-1001 follows the master's output.
        fic->Boton_RL()->click();
        QVERIFY(ent->estado.FIC1001.Remoto);
        ent->estado.LIC1001.Salida = 40;
        Ciclos(1);
        QCOMPARE(ent->estado.FIC1001.Consigna, 40.0);

        // Both close with the screen.
        pant->close();
        QVERIFY(!ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC));
        QVERIFY(!ent->escritorio.Frontales().Ventana(Tipo_Frontal::FIC));
    }

    // The noise dialog's target is set before the dialog opens, with the
    // transmitter's tag and its current amplitude.
    void ruido_por_transmisor() {
        ent->estado.Nivel.Ruido_LT1001 = 3;
        ent->estado.Cascada.Ruido_FT1001 = 7.5;
        const struct {
            QPoint p;
            const char* etiqueta;
            double valor;
            std::int16_t objetivo;
        } casos[] = {{{432, 110}, "FT1001", 7.5, 2}, {{68, 200}, "LT1001", 3, 1}, {{465, 141}, "FT1001", 7.5, 2},
                     {{56, 104}, "LT1001", 3, 1}};
        for (const auto& c : casos) {
            ent->estado.Objetivo_Ruido = 0;
            ent->dialogos.abiertos.clear();
            Suelta(pant->Diagrama(), c.p);
            QCOMPARE(ent->dialogos.abiertos, std::vector<std::string>{"Ruido"});
            QCOMPARE(ent->dialogos.ruido_etiqueta, std::string(c.etiqueta));
            QCOMPARE(ent->dialogos.ruido_valor, c.valor);
            QCOMPARE(ent->estado.Objetivo_Ruido, c.objetivo);
        }
    }

    void bypass_y_bomba() {
        Suelta(pant->Diagrama(), {326, 170});
        Suelta(pant->Diagrama(), {386, 268});
        Suelta(pant->Diagrama(), {360, 100});  // on no spot
        QCOMPARE(ent->dialogos.abiertos, (std::vector<std::string>{"Bypass", "Bomba"}));
        QCOMPARE(Ventanas_Frontales(), 0);
    }

    void valores_y_alarmas() {
        Ciclos(5);
        Diagrama_Cascada* d = pant->Diagrama();
        QCOMPARE(d->Texto_Nivel()->text(), QStringLiteral("83.3"));
        QCOMPARE(d->Texto_FT1001()->text(), QStringLiteral("0.00 M3/H"));
        QCOMPARE(d->Barra_Nivel()->Valor(), 83.3);
        QCOMPARE(pant->Lista_Alarmas()->count(), 1);
        QCOMPARE(pant->Lista_Alarmas()->item(0)->text(), QStringLiteral("09:05:07 FV-1001 0%"));
        QCOMPARE(ent->estado.Estado_Alarma, std::int16_t(2));
        QVERIFY(!d->Lampara_Bomba()->Encendida());
        Display_Cascada v;
        v.Texto_FT1001 = 96.384;
        v.Texto_Nivel = 95.25;
        d->Pon_Valores(v, Formato_Numero::De(",", "."));
        QCOMPARE(d->Texto_FT1001()->text(), QStringLiteral("96,38 M3/H"));
        QCOMPARE(d->Texto_Nivel()->text(), QStringLiteral("95,2"));
    }

    void nivel_alto_enciende_su_lampara() {
        ent->estado.FIC1001.Salida = 100;
        Ciclos(5 * 20);
        QVERIFY(ent->estado.Nivel.LT1001 >= 90);
        QVERIFY(pant->Diagrama()->Lampara_Alto()->Encendida());
        QVERIFY(!pant->Diagrama()->Lampara_Bajo()->Encendida());
        QVERIFY(pant->Lista_Alarmas()->item(0)->text().endsWith(QStringLiteral(" Nivel Alto")));
    }
};

QTEST_MAIN(Prueba_Cascada)
#include "cascada_test.moc"
