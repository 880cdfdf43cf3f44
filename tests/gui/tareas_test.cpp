// SPDX-License-Identifier: GPL-3.0-or-later
// Guided tasks on the level screen: a task started from its file puts its
// start in place and follows its criteria in the task window; its time
// limit ends it with the result stored and shown; a bad file is refused
// with its message and nothing changes; the PDF report is written.
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>

#include "entorno.h"
#include "gui/level/pantalla.h"
#include "gui/screens/control_simulacion.h"
#include "gui/screens/instructor.h"
#include "gui/tasks/elegir_tarea.h"
#include "gui/tasks/informe.h"
#include "gui/tasks/mandos_tareas.h"

using namespace talvek;
using namespace talvek::prueba;

namespace {
// Keeps what is saved, lists it back.
struct Resultados_Guardados final : Resultados_Sink {
    std::vector<Registro_Tarea> v;
    bool Disponible() const override { return true; }
    void Guarda(const Registro_Tarea& r) override { v.insert(v.begin(), r); }
    std::vector<Registro_Tarea> Lista(int) override { return v; }
};
}  // namespace

class Prueba_Tareas : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    QPointer<Pantalla_Nivel> pant;
    QTemporaryDir dir;
    Resultados_Guardados guardados;

    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) pant->Ciclo();
    }
    QString Archivo(const char* nombre, const std::string& texto) {
        const QString f = dir.filePath(QString::fromUtf8(nombre));
        std::ofstream(f.toStdString()) << texto;
        return f;
    }
    Mandos_Tareas& T() { return pant->Tareas(); }

private slots:
    void init() {
        Abre_Pantalla(ent, pant);
        ent->escritorio.Pon_Resultados(guardados);
        guardados.v.clear();
    }
    void cleanup() { Cierra_Pantalla(ent, pant); }

    void una_tarea_se_sigue_y_termina_al_acabar_su_tiempo() {
        Ciclos(100);
        ent->estado.LIC1001.Consigna = 80;
        const QString f = Archivo("t.txt",
                                  "titulo: Corta\nejercicio: 1\nlimite: 10\n"
                                  "instrucciones: Nada que hacer.\n"
                                  "poner LIC1001.Consigna 42\n"
                                  "perturbacion: 5 Bomba_Marcha 1\n"
                                  "criterio: LIC1001.Consigna == 42 siempre\n"
                                  "criterio: Bomba_Marcha == 1 al final\n"
                                  "criterio: LIC1001.Automatico == 1 alguna vez\n");
        QVERIFY(T().Empieza(f, QStringLiteral("Ana")));
        // The exercise's initial state, then the task's own values.
        QCOMPARE(pant->Ciclos_Simulados(), std::int64_t{0});
        QCOMPARE(ent->estado.LIC1001.Consigna, 42.0);
        Ventana_Tarea* v = T().Ventana();
        QVERIFY(v && v->isVisible());
        QCOMPARE(v->Criterios()->topLevelItemCount(), 3);
        QVERIFY(v->Tiempo()->text().contains(QStringLiteral("0:00:10")));
        Ciclos(25);
        QCOMPARE(v->Criterios()->topLevelItem(0)->text(1), QStringLiteral("cumplido"));
        QCOMPARE(v->Criterios()->topLevelItem(1)->text(1), QStringLiteral("pendiente"));
        QVERIFY(v->Tiempo()->text().contains(QStringLiteral("0:00:05")));
        QVERIFY(guardados.v.empty());
        Ciclos(25);  // the limit: 50 scans
        QVERIFY(!T().En_Curso());
        QVERIFY(pant->Control().Congelado());
        QCOMPARE(ent->estado.Nivel.Bomba_Marcha, true);
        QCOMPARE(guardados.v.size(), std::size_t{1});
        const Registro_Tarea& r = guardados.v[0];
        QCOMPARE(r.Alumno, std::string("Ana"));
        QCOMPARE(r.Titulo, std::string("Corta"));
        QCOMPARE(r.Segundos, 10.0);
        QCOMPARE(r.Puntuacion, 100.0 * 2 / 3);
        QVERIFY(r.Informe.find("\"traza\"") != std::string::npos);
        Ventana_Resultado_Tarea* res = T().Resultado();
        QVERIFY(res && res->isVisible());
        QVERIFY(res->Puntuacion()->text().contains(QStringLiteral("66.7 %")));
        QCOMPARE(res->Criterios()->topLevelItem(2)->text(1), QStringLiteral("no cumplido"));
        // The report, one page.
        const QString pdf = dir.filePath(QStringLiteral("informe.pdf"));
        QVERIFY(!Escribe_Informe_Pdf(pdf, r));
        QFile leido(pdf);
        QVERIFY(leido.open(QIODevice::ReadOnly));
        const QByteArray datos = leido.readAll();
        QVERIFY(datos.startsWith("%PDF"));
        QVERIFY(datos.contains("/Count 1"));
        // The page as an image, to look at (TALVEK_INFORME_PNG=file).
        if (const QByteArray png = qgetenv("TALVEK_INFORME_PNG"); !png.isEmpty()) {
            QImage pagina(1240, 1754, QImage::Format_RGB32);
            pagina.setDotsPerMeterX(5906);
            pagina.setDotsPerMeterY(5906);
            pagina.fill(Qt::white);
            QPainter p(&pagina);
            Pinta_Informe(p, QRect(85, 85, 1070, 1584), r);
            p.end();
            pagina.save(QString::fromLocal8Bit(png));
        }
        // A report that cannot be written says so and leaves nothing.
        QVERIFY(Escribe_Informe_Pdf(dir.filePath(QStringLiteral("no/existe/informe.pdf")), r).has_value());
    }

    void terminar_antes_de_tiempo_da_el_resultado() {
        const QString f = Archivo("t.txt", "titulo: T\nejercicio: 1\nlimite: 600\ncriterio: Nivel > 100 siempre\n");
        QVERIFY(T().Empieza(f, QStringLiteral("Luis")));
        Ciclos(10);
        QTest::mouseClick(T().Ventana()->Boton_Terminar(), Qt::LeftButton);
        QVERIFY(!T().En_Curso());
        QCOMPARE(guardados.v.size(), std::size_t{1});
        QCOMPARE(guardados.v[0].Segundos, 2.0);
        QCOMPARE(guardados.v[0].Puntuacion, 0.0);
    }

    void una_tarea_mala_o_de_otro_ejercicio_no_empieza() {
        Ciclos(20);
        const QString mala = Archivo("mala.txt", "titulo: X\nejercicio: 1\nlimite: 60\ncriterio: Nivel entre 3 y 1 siempre\n");
        QVERIFY(!T().Empieza(mala, QStringLiteral("Ana")));
        const QString otra = Archivo("otra.txt", "titulo: X\nejercicio: 3\nlimite: 60\ncriterio: WT1001 > 1 siempre\n");
        QVERIFY(!T().Empieza(otra, QStringLiteral("Ana")));
        QCOMPARE(ent->mensajes.avisos.size(), std::size_t{2});
        QVERIFY(QString::fromStdString(ent->mensajes.avisos[0]).startsWith(mala + QStringLiteral(":4: criterio imposible")));
        QCOMPARE(ent->mensajes.avisos[1], std::string("La tarea es del ejercicio 3: ábrala desde la pantalla de ese ejercicio."));
        QCOMPARE(pant->Ciclos_Simulados(), std::int64_t{20});
        QVERIFY(!T().En_Curso());
    }

    void la_eleccion_lista_las_tareas_del_ejercicio() {
        qputenv("TALVEK_TAREAS", QByteArray(TALVEK_TAREAS_FUENTE));
        Ventana_Elegir_Tarea d(1, pant);
        QCOMPARE(d.Lista()->count(), 3);
        QVERIFY(!d.Archivo().isEmpty());
        QVERIFY(d.Alumno().isEmpty());
        qunsetenv("TALVEK_TAREAS");
    }
};

QTEST_MAIN(Prueba_Tareas)
#include "tareas_test.moc"
