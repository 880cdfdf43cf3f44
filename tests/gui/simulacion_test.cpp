// SPDX-License-Identifier: GPL-3.0-or-later
// The instructor's controls on an exercise screen (exercise 1, offscreen):
// the menu and toolbar states, freeze and step counts, the speeds, the
// simulated time and the history's clock, reopening.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QtTest>

#include "entorno.h"
#include "gui/faceplates/ventana_frontal.h"
#include "gui/level/pantalla.h"
#include "gui/screens/control_simulacion.h"

using namespace talvek;
using namespace talvek::prueba;

class Prueba_Simulacion : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    QPointer<Pantalla_Nivel> pant;

    Control_Simulacion& C() { return pant->Control(); }
    void Tecla(QKeySequence k) {
        QTest::keyClick(pant.data(), static_cast<Qt::Key>(k[0].key()), k[0].keyboardModifiers());
    }

private slots:
    void init() {
        ent = std::make_unique<Entorno>();
        pant = new Pantalla_Nivel(ent->escritorio);
        pant->Abre();
        QVERIFY(QTest::qWaitForWindowActive(pant.data()));
    }
    void cleanup() { Cierra_Pantalla(ent, pant); }

    void al_abrir_corre_a_x1() {
        QVERIFY(!C().Congelado());
        QCOMPARE(C().Velocidad(), 1);
        QVERIFY(pant->Temporizador().isActive());
        QVERIFY(C().Accion_Velocidad(0)->isChecked());
        QCOMPARE(C().Accion_Congelar()->iconText(), QStringLiteral("Congelar"));
        QVERIFY(!C().Accion_Ciclo()->isEnabled());
        QVERIFY(!C().Accion_Segundo()->isEnabled());
        QCOMPARE(C().Etiqueta_Velocidad()->text(), QStringLiteral("x1"));
        QCOMPARE(C().Etiqueta_Tiempo()->text(), QStringLiteral("0:00:00"));
        QVERIFY(C().Marca_Congelado()->text().isEmpty());
        // The menu: freeze, the two steps, then the six speeds.
        QStringList textos;
        for (QAction* a : pant->Menu_Simulacion()->actions())
            if (!a->isSeparator()) textos << a->text();
        QCOMPARE(textos.mid(0, 9), (QStringList{"&Congelar", "Avanzar un c&iclo", "Avanzar un &segundo", "x1", "x2",
                                                "x5", "x10", "x50", QStringLiteral("Máxima")}));
        // The toolbar sits above the surface, which keeps its size.
        QVERIFY(C().Barra()->isVisible());
        // Nothing of the toolbar goes into its overflow menu: the marks stay in sight.
        for (QWidget* w : {static_cast<QWidget*>(C().Marca_Congelado()), static_cast<QWidget*>(C().Etiqueta_Velocidad()),
                           static_cast<QWidget*>(C().Etiqueta_Tiempo())}) {
            QVERIFY(w->isVisible());
            QVERIFY(C().Barra()->rect().contains(w->geometry()));
        }
        QCOMPARE(pant->Superficie()->size(), QSize(792, 522));
        QVERIFY(C().Barra()->geometry().bottom() < pant->Superficie()->geometry().top());
        QCOMPARE(pant->height(), pant->Superficie()->geometry().bottom() + 1);
    }

    void congelar_avanzar_y_continuar_por_teclado() {
        const std::int64_t n0 = pant->Ciclos_Simulados();
        Tecla(Qt::Key_F5);
        QVERIFY(C().Congelado());
        QVERIFY(!pant->Temporizador().isActive());
        QCOMPARE(C().Accion_Congelar()->iconText(), QStringLiteral("Continuar"));
        QCOMPARE(C().Marca_Congelado()->text(), QStringLiteral("CONGELADO"));
        QVERIFY(C().Accion_Ciclo()->isEnabled() && C().Accion_Segundo()->isEnabled());
        // Frozen, nothing runs however long it stays.
        QTest::qWait(450);
        QCOMPARE(pant->Ciclos_Simulados(), n0);
        Tecla(Qt::Key_F6);
        QCOMPARE(pant->Ciclos_Simulados(), n0 + 1);
        Tecla(QKeySequence(Qt::SHIFT | Qt::Key_F6));
        QCOMPARE(pant->Ciclos_Simulados(), n0 + 6);
        QCOMPARE(C().Etiqueta_Tiempo()->text(), QString::fromStdString(Texto_Tiempo_Simulado(n0 + 6)));
        Tecla(Qt::Key_F5);
        QVERIFY(!C().Congelado());
        QVERIFY(pant->Temporizador().isActive());
        QVERIFY(C().Marca_Congelado()->text().isEmpty());
        QVERIFY(!C().Accion_Ciclo()->isEnabled());
        // Running, a step does nothing.
        const std::int64_t n1 = pant->Ciclos_Simulados();
        C().Avanza_Ciclos(5);
        QCOMPARE(pant->Ciclos_Simulados(), n1);
    }

    // The keys work from the exercise's faceplate, and typing there while
    // frozen is an entry like any other.
    void las_teclas_valen_desde_un_frontal() {
        pant->Muestra_LIC();
        Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC);
        QVERIFY(f);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTest::keyClick(f, Qt::Key_F5);
        QVERIFY(C().Congelado());
        const std::int64_t n = pant->Ciclos_Simulados();
        QLineEdit* consigna = f->Caja(Caja_Consigna);
        consigna->selectAll();
        QTest::keyClicks(consigna, QStringLiteral("80"));
        QTest::keyClick(consigna, Qt::Key_Return);
        QCOMPARE(ent->estado.LIC1001.Consigna, 80.0);
        QCOMPARE(pant->Ciclos_Simulados(), n);
        QTest::keyClick(consigna, Qt::Key_F6);
        QCOMPARE(pant->Ciclos_Simulados(), n + 1);
    }

    void velocidades_por_teclado() {
        const struct {
            QKeySequence tecla;
            int velocidad;
            const char* texto;
        } casos[] = {{QKeySequence(Qt::CTRL | Qt::Key_4), 10, "x10"},
                     {QKeySequence(Qt::CTRL | Qt::Key_6), Velocidad_Maxima, "Máxima"},
                     {QKeySequence(Qt::CTRL | Qt::Key_2), 2, "x2"},
                     {QKeySequence(Qt::CTRL | Qt::Key_1), 1, "x1"}};
        for (const auto& c : casos) {
            Tecla(c.tecla);
            QCOMPARE(C().Velocidad(), c.velocidad);
            QCOMPARE(C().Etiqueta_Velocidad()->text(), QString::fromUtf8(c.texto));
            int marcadas = 0;
            for (std::size_t i = 0; i < Velocidades.size(); ++i) marcadas += C().Accion_Velocidad(i)->isChecked();
            QCOMPARE(marcadas, 1);
            QVERIFY(C().Accion_Velocidad(static_cast<std::size_t>(
                                             std::find(Velocidades.begin(), Velocidades.end(), c.velocidad) -
                                             Velocidades.begin()))
                        ->isChecked());
        }
        // A speed chosen while frozen waits for "Continuar".
        C().Congela();
        Tecla(QKeySequence(Qt::CTRL | Qt::Key_5));
        QCOMPARE(C().Velocidad(), 50);
        QVERIFY(C().Congelado());
        QVERIFY(!pant->Temporizador().isActive());
    }

    // At "Máxima" the scans run on while the event loop turns; frozen, the
    // widgets show the last state, and the charts and history got every
    // simulated second.
    void maxima_corre_y_al_congelar_muestra_lo_ultimo() {
        C().Pon_Velocidad(Velocidad_Maxima);
        QTest::qWait(400);
        C().Congela();
        const std::int64_t n = pant->Ciclos_Simulados();
        QVERIFY2(n > 10, qPrintable(QString::number(n)));
        QCOMPARE(C().Etiqueta_Tiempo()->text(), QString::fromStdString(Texto_Tiempo_Simulado(n)));
        QCOMPARE(static_cast<std::int64_t>(ent->historia.filas.size()), n / 5 - 1);
    }

    void el_reloj_de_la_historia_es_el_de_la_simulacion() {
        C().Congela();
        Reloj_Simulacion& r = ent->escritorio.Reloj_Historia();
        auto segundos = [](const Fecha_Hora& f) {
            return QDateTime(QDate(f.Anio, f.Mes, f.Dia), QTime(f.Hora, f.Minuto, f.Segundo)).toSecsSinceEpoch();
        };
        const std::int64_t n = pant->Ciclos_Simulados();
        // The open moment is now, give or take the scans already run.
        const qint64 ahora = QDateTime::currentDateTime().toSecsSinceEpoch();
        QVERIFY(std::abs(segundos(r.Ahora()) - ahora) <= 1 + n / 5);
        const qint64 t0 = segundos(r.Ahora());
        // Ten simulated minutes later, stamped ten minutes later.
        for (int i = 0; i < 600; ++i) C().Avanza_Ciclos(5);
        QCOMPARE(segundos(r.Ahora()) - t0, 600);
    }

    void al_reabrir_corre_a_x1_sin_congelar() {
        C().Pon_Velocidad(50);
        C().Congela();
        pant->close();
        Borra_Pendientes();
        QVERIFY(!pant);
        pant = new Pantalla_Nivel(ent->escritorio);
        pant->Abre();
        QVERIFY(!C().Congelado());
        QCOMPARE(C().Velocidad(), 1);
        QCOMPARE(pant->Ciclos_Simulados(), 0);
        QCOMPARE(C().Etiqueta_Tiempo()->text(), QStringLiteral("0:00:00"));
    }
};

QTEST_MAIN(Prueba_Simulacion)
#include "simulacion_test.moc"
