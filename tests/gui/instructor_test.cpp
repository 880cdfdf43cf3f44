// SPDX-License-Identifier: GPL-3.0-or-later
// The instructor's commands on the level screen: a scenario loaded into
// the running exercise with its pending window and cancel, situations
// saved and opened, going back.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "entorno.h"
#include "gui/level/pantalla.h"
#include "gui/screens/control_simulacion.h"
#include "gui/screens/instructor.h"
#include "model/sesion.h"
#include "model/situacion.h"

using namespace talvek;
using namespace talvek::prueba;

namespace {

// The action log's rows as the store would get them.
struct Acciones_Guardadas final : Acciones_Sink {
    void Anota_Accion(const Accion& a) override { filas.push_back(a); }
    // "nombre|boton" of the instructor's rows, and their simulated times.
    std::vector<std::string> Eventos() const {
        std::vector<std::string> v;
        for (const Accion& a : filas)
            if (a.Origen == Origen_Accion::Instructor) v.push_back(a.Nombre + "|" + a.Boton);
        return v;
    }
    const Accion* Ultima(const std::string& nombre) const {
        for (auto i = filas.rbegin(); i != filas.rend(); ++i)
            if (i->Nombre == nombre) return &*i;
        return nullptr;
    }
    std::vector<Accion> filas;
};

}  // namespace

class Prueba_Instructor : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    QPointer<Pantalla_Nivel> pant;
    QTemporaryDir dir;
    Acciones_Guardadas log;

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
    void init() {
        Abre_Pantalla(ent, pant);
        log.filas.clear();
        ent->escritorio.Acciones().Pon_Sink(log);
    }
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
        QCOMPARE(ent->mensajes.avisos, std::vector<std::string>{f.toStdString() + ":2: el nombre 'NoExiste' no existe en este ejercicio: "
                                                                         "talvek-sim --exercise N --list da los nombres del ejercicio N"});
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

    void retroceder_rearma_las_acciones_del_escenario_y_queda_congelado() {
        I().Carga_Escenario(Archivo("e.txt", "90 LIC1001.Consigna 30\n600 LIC1001.Consigna 70\n"));
        Ciclos(650);  // 130 s: the first action ran, kept situations at 60 s and 120 s
        QCOMPARE(ent->estado.LIC1001.Consigna, 30.0);
        QCOMPARE(I().Programa().Pendientes().size(), std::size_t{1});
        const double antes = I().Retrocesos().Situaciones()[0].LIC1001.Consigna;
        I().Retrocede(0);
        QCOMPARE(pant->Ciclos_Simulados(), std::int64_t{300});
        QCOMPARE(ent->estado.LIC1001.Consigna, antes);
        // Both actions wait again, in their order, and the run replays.
        QCOMPARE(I().Programa().Pendientes().size(), std::size_t{2});
        QCOMPARE(I().Ventana()->Lista()->count(), 2);
        QVERIFY(I().Ventana()->Lista()->item(0)->text().startsWith(QStringLiteral("0:01:30")));
        QVERIFY(pant->Control().Congelado());
        QCOMPARE(pant->Control().Etiqueta_Tiempo()->text(), QStringLiteral("0:01:00"));
        // On the log where the run went back to.
        const Accion* r = log.Ultima("Retroceso");
        QVERIFY(r);
        QCOMPARE(r->Tiempo_Simulado, 60.0);
        QCOMPARE(r->Boton, std::string("de 0:02:10 a 0:01:00"));
        Ciclos(151);
        QCOMPARE(ent->estado.LIC1001.Consigna, 30.0);
        // Unticked, going back leaves it running.
        pant->Control().Continua();
        I().Menu_Congelar_Al_Restaurar()->setChecked(false);
        I().Retrocede(0);
        QVERIFY(!pant->Control().Congelado());
    }

    void abrir_una_situacion_pregunta_por_las_acciones_pendientes() {
        Ciclos(20);
        const QString f = Archivo("s.json");
        I().Guarda(f);
        I().Carga_Escenario(Archivo("e.txt", "100 LIC1001.Consigna 70\n"));
        ent->mensajes.respuestas = {true};
        I().Abre(f);
        QCOMPARE(ent->mensajes.preguntas.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(ent->mensajes.preguntas[0]).startsWith(QStringLiteral("Hay acciones del escenario pendientes")));
        QCOMPARE(I().Programa().Pendientes().size(), std::size_t{1});
        ent->mensajes.respuestas = {false};
        I().Abre(f);
        QVERIFY(I().Programa().Pendientes().empty());
        QVERIFY(pant->Control().Congelado());
        const Accion* c = log.Ultima("Situación cargada");
        QVERIFY(c);
        QCOMPARE(c->Tiempo_Simulado, 4.0);
    }

    void la_situacion_de_otro_ejercicio_pregunta_en_espanol_y_cancelar_no_anota_nada() {
        Situacion s = Situacion_Inicial(2);
        const QString f = Archivo("otro.json");
        QVERIFY(!Guarda_Situacion_Archivo(f.toStdString(), s));
        ent->mensajes.respuestas = {false};
        I().Abre(f);
        QCOMPARE(ent->mensajes.preguntas,
                 std::vector<std::string>{"¿Desea salir del ejercicio 1 y abrir la situación del ejercicio 2?"});
        QVERIFY(ent->estado.Ejercicio_Abierto);
        QVERIFY(!log.Ultima("Situación cargada"));
    }

    void cancelar_una_accion_pendiente_queda_anotado() {
        I().Carga_Escenario(Archivo("e.txt", "10 LIC1001.Consigna 70\n"));
        Ventana_Escenario* v = I().Ventana();
        v->Lista()->setCurrentRow(0);
        QTest::mouseClick(v->Boton_Cancelar(), Qt::LeftButton);
        const Accion* a = log.Ultima("Acción cancelada");
        QVERIFY(a);
        QCOMPARE(a->Boton, std::string("0:00:10   LIC1001.Consigna = 70"));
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
