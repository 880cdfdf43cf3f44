// SPDX-License-Identifier: GPL-3.0-or-later
// The instructor's faults window and the alarm summary on the level
// screen: a fault armed now, at a random moment with its seed, refused,
// shown to the trainee and taken away; the summary's rows, colours,
// acknowledgement and out of service; the alarm journal through the
// desktop's sink.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>

#include "entorno.h"
#include "gui/alarms/resumen_alarmas.h"
#include "gui/faults/ventana_fallas.h"
#include "gui/level/pantalla.h"
#include "model/sesion.h"

using namespace talvek;
using namespace talvek::prueba;

namespace {

struct Acciones_Guardadas final : Acciones_Sink {
    void Anota_Accion(const Accion& a) override { filas.push_back(a); }
    const Accion* Ultima(const std::string& nombre) const {
        for (auto i = filas.rbegin(); i != filas.rend(); ++i)
            if (i->Nombre == nombre) return &*i;
        return nullptr;
    }
    std::vector<Accion> filas;
};

struct Alarmas_Guardadas final : Alarmas_Sink {
    void Anota(int ejercicio, const Transicion_Alarma& t) override {
        filas.push_back(std::to_string(ejercicio) + " " + std::string(t.Alarma) + " " + std::string(Codigo_Isa(t.Estado)));
    }
    std::vector<std::string> filas;
};

}  // namespace

class Prueba_Fallas : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    QPointer<Pantalla_Nivel> pant;
    Acciones_Guardadas log;
    Alarmas_Guardadas diario;

    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) pant->Ciclo();
    }
    template <class V>
    V* Abre(const QString& entrada) {
        for (QAction* a : pant->Menu_Simulacion()->actions())
            if (a->text() == entrada) a->trigger();
        V* v = pant->findChild<V*>();
        if (v) v->Pon_Anotador(&ent->escritorio.Acciones());
        return v;
    }
    Ventana_Fallas* Fallas() { return Abre<Ventana_Fallas>(QStringLiteral("&Fallas...")); }
    static void Elige(Ventana_Fallas* v, const QString& tag, const QString& clase) {
        v->Elemento()->setCurrentText(tag);
        v->Clase()->setCurrentText(clase);
    }

private slots:
    void init() {
        Abre_Pantalla(ent, pant);
        log.filas.clear();
        diario.filas.clear();
        ent->escritorio.Acciones().Pon_Sink(log);
        ent->escritorio.Pon_Alarmas(diario);
    }
    void cleanup() { Cierra_Pantalla(ent, pant); }

    void una_falla_armada_ahora_actua_y_se_quita() {
        Ciclos(10);
        Ventana_Fallas* v = Fallas();
        QVERIFY(v && v->isVisible());
        Elige(v, QStringLiteral("LT1001"), QStringLiteral("Congelada"));
        QVERIFY(!v->Valor()->isEnabled());
        v->Mostrar()->setChecked(true);
        v->Arma();
        QCOMPARE(v->Lista()->count(), 1);
        QVERIFY(v->Lista()->item(0)->text().contains(QStringLiteral("armada")));
        QVERIFY(v->Aviso_Alumno()->isHidden());
        Ciclos(1);
        v->Refresca();
        QCOMPARE(ent->escritorio.Sesion_Ejercicio(1)->Nombres().Busca("Falla.LT1001.Congelada")->Lee(), 1.0);
        QVERIFY(v->Lista()->item(0)->text().contains(QStringLiteral("activa")));
        QVERIFY(!v->Aviso_Alumno()->isHidden());
        QVERIFY(v->Aviso_Alumno()->text().contains(QStringLiteral("LT1001 Congelada")));
        // On the log: the arming, then the fault when it acted, both the instructor's.
        const Accion* armada = log.Ultima("Falla armada");
        QVERIFY(armada && armada->Origen == Origen_Accion::Instructor);
        const Accion* actua = log.Ultima("Falla.LT1001.Congelada");
        QVERIFY(actua && actua->Origen == Origen_Accion::Instructor && actua->Despues == 1.0);
        // Unticked, the trainee sees nothing.
        v->Mostrar()->setChecked(false);
        QVERIFY(v->Aviso_Alumno()->isHidden());
        v->Lista()->setCurrentRow(0);
        v->Quita();
        Ciclos(1);
        v->Refresca();
        QCOMPARE(v->Lista()->count(), 0);
        QVERIFY(log.Ultima("Falla.LT1001.Congelada")->Despues == 0.0);
    }

    void la_misma_semilla_da_el_mismo_momento() {
        Ventana_Fallas* v = Fallas();
        Elige(v, QStringLiteral("LT1001"), QStringLiteral("Sesgo"));
        v->Valor()->setText(QStringLiteral("5"));
        v->Al_Azar()->click();
        QVERIFY(v->Semilla()->isEnabled() && !v->Tiempo()->isEnabled());
        v->Desde()->setText(QStringLiteral("100"));
        v->Hasta()->setText(QStringLiteral("400"));
        v->Semilla()->setText(QStringLiteral("20261216"));
        v->Arma();
        v->Arma();
        const auto& p = pant->Sesion_Activa().Programa().Pendientes();
        QCOMPARE(p.size(), std::size_t{2});
        QCOMPARE(p[0].Que.Ciclo, p[1].Que.Ciclo);
        QVERIFY(p[0].Que.Ciclo >= 501 && p[0].Que.Ciclo <= 2001);
        QVERIFY(log.Ultima("Falla armada")->Boton.find("semilla 20261216") != std::string::npos);
    }

    void lo_que_no_se_puede_armar_da_su_mensaje() {
        Ventana_Fallas* v = Fallas();
        Elige(v, QStringLiteral("LT1001"), QStringLiteral("Sesgo"));
        v->Valor()->setText(QStringLiteral("5,5"));
        v->Arma();
        v->Valor()->setText(QStringLiteral("5"));
        v->En_Tiempo()->click();
        v->Tiempo()->setText(QStringLiteral("abc"));
        v->Arma();
        v->Al_Azar()->click();
        v->Desde()->setText(QStringLiteral("10"));
        v->Hasta()->setText(QStringLiteral("20"));
        v->Semilla()->setText(QStringLiteral("-1"));
        v->Arma();
        QCOMPARE(ent->mensajes.avisos.size(), std::size_t{3});
        QVERIFY(ent->mensajes.avisos[2].find("semilla '-1'") != std::string::npos);
        QVERIFY(pant->Sesion_Activa().Programa().Pendientes().empty());
    }

    void el_resumen_muestra_reconoce_y_saca_de_servicio() {
        // LIC-1001 in manual at 0 %: the valve's closed alarm comes in at once.
        Ciclos(25);
        auto* v = Abre<Ventana_Resumen_Alarmas>(QStringLiteral("Resumen de a&larmas..."));
        QVERIFY(v && v->isVisible());
        v->Refresca();
        QVERIFY(!v->Filas().empty());
        const Fila_Resumen f = v->Filas().front();
        QCOMPARE(f.Estado, Estado_Isa::UNACK);
        QVERIFY(f.Parpadea);
        QVERIFY(!diario.filas.empty());
        QVERIFY(std::find(diario.filas.begin(), diario.filas.end(), "1 " + f.Alarma + " UNACK") != diario.filas.end());
        // Blinking: the fill comes and goes with the phase.
        const bool lleno = v->Tabla()->item(0, 0)->background().style() != Qt::NoBrush;
        v->Refresca();
        QCOMPARE(v->Tabla()->item(0, 0)->background().style() != Qt::NoBrush, lleno);
        v->Tabla()->selectRow(0);
        v->Reconoce();
        QCOMPARE(v->Filas().front().Estado, Estado_Isa::ACKED);
        QCOMPARE(QString::fromStdString(v->Filas().front().Reconocida_Por), QStringLiteral("operador"));
        QVERIFY(log.Ultima("ACK." + f.Alarma));
        QVERIFY(v->Tabla()->item(0, 0)->background().style() != Qt::NoBrush);
        // Out of service needs the instructor: without access nothing changes.
        v->Tabla()->selectRow(0);
        v->Fuera_De_Servicio();
        QCOMPARE(v->Filas().front().Estado, Estado_Isa::ACKED);
        ent->estado.Acceso_Concedido = true;
        v->Fuera_De_Servicio();
        QCOMPARE(v->Filas().front().Estado, Estado_Isa::OOSRV);
        QVERIFY(v->Tabla()->item(0, 0)->background().style() == Qt::NoBrush);
        QVERIFY(log.Ultima("OOS." + f.Alarma) && log.Ultima("OOS." + f.Alarma)->Despues == 1.0);
        QCOMPARE(diario.filas.back(), "1 " + f.Alarma + " OOSRV");
    }
};

QTEST_MAIN(Prueba_Fallas)
#include "fallas_test.moc"
