// SPDX-License-Identifier: GPL-3.0-or-later
// The instructor's commands on the level screen: a scenario loaded into
// the running exercise with its pending window and cancel, situations
// saved and opened, going back.
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "entorno.h"
#include "gui/level/pantalla.h"
#include "gui/screens/instructor.h"
#include "model/situacion.h"

using namespace talvek;
using namespace talvek::prueba;

class Prueba_Instructor : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    QPointer<Pantalla_Nivel> pant;
    QTemporaryDir dir;

    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) pant->Ciclo();
    }
    QString Archivo(const char* nombre, const std::string& texto = {}) {
        const QString f = dir.filePath(QString::fromUtf8(nombre));
        if (!texto.empty()) std::ofstream(f.toStdString()) << texto;
        return f;
    }
    Instructor& I() { return pant->Mandos_Instructor(); }

private slots:
    void init() { Abre_Pantalla(ent, pant); }
    void cleanup() { Cierra_Pantalla(ent, pant); }

    void el_menu_tiene_los_mandos() {
        QCOMPARE(I().Menu_Guardar()->text(), QStringLiteral("&Guardar situación..."));
        QCOMPARE(I().Menu_Abrir()->text(), QStringLiteral("&Abrir situación..."));
        QCOMPARE(I().Menu_Retroceder()->text(), QStringLiteral("&Retroceder..."));
        QCOMPARE(I().Menu_Escenario()->text(), QStringLiteral("Cargar &escenario..."));
    }

    void una_accion_cancelada_no_llega() {
        Ciclos(50);  // 10 s simulated: the scenario's times count from here
        const double consigna = ent->estado.LIC1001.Consigna;
        I().Carga_Escenario(Archivo("e.txt", "10 LIC1001.Consigna 70\n20 LIC1001.Consigna 80\n"));
        Ventana_Escenario* v = I().Ventana();
        QVERIFY(v && v->isVisible());
        QCOMPARE(v->Lista()->count(), 2);
        QVERIFY(v->Lista()->item(0)->text().startsWith(QStringLiteral("0:00:20")));
        QVERIFY(v->Lista()->item(1)->text().contains(QStringLiteral("LIC1001.Consigna = 80")));
        QVERIFY(!v->Boton_Cancelar()->isEnabled());
        v->Lista()->setCurrentRow(0);
        QTest::mouseClick(v->Boton_Cancelar(), Qt::LeftButton);
        QCOMPARE(v->Lista()->count(), 1);
        Ciclos(60);
        QCOMPARE(ent->estado.LIC1001.Consigna, consigna);
        Ciclos(41);
        QCOMPARE(ent->estado.LIC1001.Consigna, 80.0);
        QCOMPARE(v->Lista()->count(), 0);
    }

    void un_escenario_malo_da_su_mensaje_y_no_programa_nada() {
        const QString f = Archivo("malo.txt", "1 LIC1001.Consigna 70\n2 NoExiste 1\n");
        I().Carga_Escenario(f);
        QCOMPARE(ent->mensajes.avisos, std::vector<std::string>{f.toStdString() + ":2: unknown name 'NoExiste'"});
        QVERIFY(I().Programa().Pendientes().empty());
    }

    void una_situacion_guardada_vuelve_con_su_tiempo() {
        Ciclos(100);
        const QString f = Archivo("s.json");
        I().Guarda(f);
        const double nivel = ent->estado.Nivel.Nivel, consigna = ent->estado.LIC1001.Consigna;
        ent->estado.LIC1001.Consigna = 90;
        Ciclos(50);
        I().Abre(f);
        QCOMPARE(ent->mensajes.avisos, std::vector<std::string>{});
        QCOMPARE(pant->Ciclos_Simulados(), std::int64_t{100});
        QCOMPARE(ent->estado.Nivel.Nivel, nivel);
        QCOMPARE(ent->estado.LIC1001.Consigna, consigna);
    }

    void un_archivo_malo_no_cambia_nada() {
        Ciclos(20);
        const QString f = Archivo("malo.json", "{\"formato\": \"talvek-situacion\", \"version\": 99}");
        I().Abre(f);
        QCOMPARE(ent->mensajes.avisos.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(ent->mensajes.avisos[0]).startsWith(f + QStringLiteral(": hecha por una versión más nueva")));
        QCOMPARE(pant->Ciclos_Simulados(), std::int64_t{20});
    }

    void retroceder_vuelve_a_un_minuto_guardado() {
        Ciclos(650);
        QCOMPARE(I().Retrocesos().Situaciones().size(), std::size_t{2});
        I().Retrocede(0);
        QCOMPARE(pant->Ciclos_Simulados(), std::int64_t{300});
        QCOMPARE(I().Retrocesos().Situaciones().size(), std::size_t{1});
        Ciclos(300);
        QCOMPARE(I().Retrocesos().Situaciones().size(), std::size_t{2});
    }
};

QTEST_MAIN(Prueba_Instructor)
#include "instructor_test.moc"
