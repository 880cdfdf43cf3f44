// SPDX-License-Identifier: GPL-3.0-or-later
// The exercises' dialogs follow the state as the diagram does: a value
// written from outside shows in the dialog's box at the next refresh of the
// screen, marked; a box being typed in keeps the typing.
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>
#include <functional>

#include "entorno.h"
#include "gui/base/seguidor_entradas.h"
#include "gui/cascade/pantalla.h"
#include "gui/dialogs/ventana_llag.h"
#include "gui/dialogs/ventana_proceso.h"
#include "gui/dialogs/ventana_proceso3.h"
#include "gui/dialogs/ventana_proceso5.h"
#include "gui/dialogs/ventana_retardos.h"
#include "gui/dialogs/ventanas_equipos.h"
#include "gui/heat_exchanger/pantalla.h"
#include "gui/level/pantalla.h"
#include "gui/reactor/pantalla.h"
#include "gui/solids/pantalla.h"

using namespace talvek;
using namespace talvek::prueba;

namespace {

struct Dialogo_Abierto {
    QWidget* Ventana;
    QLineEdit* Caja;
};

struct Caso {
    const char* Nombre;
    // Opens the exercise's screen.
    std::function<Pantalla_Ejercicio*(Entorno&)> Pantalla;
    // Makes the dialog and says which box shows the value.
    std::function<Dialogo_Abierto(Entorno&)> Dialogo;
    // Writes the value from outside.
    std::function<void(Estado_Programa&, double)> Pon;
    double Valor;
};

template <class P>
Pantalla_Ejercicio* Abre(Entorno& ent) {
    auto* p = new P(ent.escritorio);
    p->Abre();
    p->Temporizador().stop();
    return p;
}

Dialogo_Abierto Escala(Entorno& ent, Ventana_Escala::Equipo e) {
    auto* d = new Ventana_Escala(ent.estado, ent.mensajes, e);
    return {d, d->Caja()};
}

const std::vector<Caso>& Casos() {
    static const std::vector<Caso> casos{
        {"bomba", Abre<Pantalla_Nivel>, [](Entorno& e) { return Escala(e, Ventana_Escala::Equipo::Bomba); },
         [](Estado_Programa& s, double v) { s.Nivel.Velocidad_Bomba = v; }, 37},
        {"bypass", Abre<Pantalla_Nivel>, [](Entorno& e) { return Escala(e, Ventana_Escala::Equipo::Bypass); },
         [](Estado_Programa& s, double v) { s.Nivel.Apertura_Bypass = v; }, 42},
        {"ruido", Abre<Pantalla_Nivel>,
         [](Entorno& e) {
             auto* d = new Ventana_Ruido(e.estado, e.mensajes);
             return Dialogo_Abierto{d, d->Caja()};
         },
         [](Estado_Programa& s, double v) { s.Nivel.Ruido_LT1001 = v; }, 3},
        {"datos de proceso", Abre<Pantalla_Nivel>,
         [](Entorno& e) {
             auto* d = new Ventana_Proceso(e.estado, e.mensajes);
             return Dialogo_Abierto{d, d->Caja(0)};
         },
         [](Estado_Programa& s, double v) { s.Nivel.Diametro = v; }, 4.5},
        {"datos de proceso, cascada", Abre<Pantalla_Cascada>,
         [](Entorno& e) {
             auto* d = new Ventana_Proceso(e.estado, e.mensajes);
             return Dialogo_Abierto{d, d->Caja(1)};
         },
         [](Estado_Programa& s, double v) { s.Nivel.Altura_Util = v; }, 7},
        {"parametros de proceso, solidos", Abre<Pantalla_Solidos>,
         [](Entorno& e) {
             auto* d = new Ventana_Proceso3(e.estado, e.mensajes);
             d->Abre();
             return Dialogo_Abierto{d, d->Caja()};
         },
         [](Estado_Programa& s, double v) { s.Solidos.Tiempo_Transporte = static_cast<std::int16_t>(v); }, 40},
        {"llag", Abre<Pantalla_Intercambiador>,
         [](Entorno& e) {
             auto* d = new Ventana_Llag(e.estado, e.mensajes);
             d->Activa();
             return Dialogo_Abierto{d, d->Caja(2)};
         },
         [](Estado_Programa& s, double v) { s.Intercambiador.Factor_Feedforward = v; }, 1.5},
        {"retardos", Abre<Pantalla_Intercambiador>,
         [](Entorno& e) {
             auto* d = new Ventana_Retardos(e.estado, e.mensajes);
             return Dialogo_Abierto{d, d->Caja(0)};
         },
         // A dead time typed elsewhere: its box shows the seconds again.
         [](Estado_Programa& s, double v) {
             Textos_Retardos t;
             const Datos_Retardos d = Carga_Retardos(s);
             for (std::size_t i = 0; i < t.size(); ++i) t[i] = std::to_string(d.Caja[i].Valor);
             t[0] = std::to_string(v);
             Guarda_Valores_Retardos(s, t, '.');
         },
         10},
        {"parametros de proceso, reactor", Abre<Pantalla_Reactor>,
         [](Entorno& e) {
             auto* d = new Ventana_Proceso5(e.estado, e.mensajes);
             d->Muestra();
             return Dialogo_Abierto{d, d->Caja(3)};
         },
         [](Estado_Programa& s, double v) { s.Reactor.Temperatura_Vapor = v; }, 250},
    };
    return casos;
}

}  // namespace

class Prueba_Seguimiento_Dialogos : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    QPointer<Pantalla_Ejercicio> pant;
    QPointer<QWidget> dlg;

    Dialogo_Abierto Abre_Caso(const Caso& c) {
        ent = std::make_unique<Entorno>();
        pant = c.Pantalla(*ent);
        const Dialogo_Abierto d = c.Dialogo(*ent);
        dlg = d.Ventana;
        ent->escritorio.Ventanas().Presenta(d.Ventana);
        return d;
    }

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() {
        delete dlg.data();
        delete pant.data();
        Borra_Pendientes();
        ent.reset();
    }

    void tabla_data() {
        QTest::addColumn<int>("caso");
        for (std::size_t i = 0; i < Casos().size(); ++i) QTest::newRow(Casos()[i].Nombre) << static_cast<int>(i);
    }

    // A value written from outside shows at the next refresh, marked.
    void tabla() {
        QFETCH(int, caso);
        const Caso& c = Casos()[static_cast<std::size_t>(caso)];
        const Dialogo_Abierto d = Abre_Caso(c);
        QVERIFY(d.Caja->text().toDouble() != c.Valor);
        c.Pon(ent->estado, c.Valor);
        pant->Ciclo();
        QCOMPARE(d.Caja->text().toDouble(), c.Valor);
        QVERIFY(Marca_Cambio::Marcado(d.Caja));
    }

    void tecleando_data() { tabla_data(); }

    // A box being typed in keeps the typing; Esc shows the state's value.
    void tecleando() {
        QFETCH(int, caso);
        const Caso& c = Casos()[static_cast<std::size_t>(caso)];
        const Dialogo_Abierto d = Abre_Caso(c);
        d.Caja->setFocus();
        d.Caja->selectAll();
        QTest::keyClicks(d.Caja, QStringLiteral("8"));
        c.Pon(ent->estado, c.Valor);
        pant->Ciclo();
        QCOMPARE(d.Caja->text(), QStringLiteral("8"));
        QTest::keyClick(d.Caja, Qt::Key_Escape);
        QCOMPARE(d.Caja->text().toDouble(), c.Valor);
    }

    // The pump's scroll bar and option follow too.
    void bomba_escala_y_marcha() {
        const Dialogo_Abierto d = Abre_Caso(Casos()[0]);
        auto* b = static_cast<Ventana_Escala*>(d.Ventana);
        ent->estado.Nivel.Velocidad_Bomba = 63;
        ent->estado.Nivel.Bomba_Marcha = !ent->estado.Nivel.Bomba_Marcha;
        const bool marcha = ent->estado.Nivel.Bomba_Marcha;
        pant->Ciclo();
        QCOMPARE(b->Escala()->value(), 63);
        QCOMPARE(b->Opcion(marcha ? 0 : 1)->isChecked(), true);
        QCOMPARE(ent->estado.Nivel.Velocidad_Bomba, 63.0);
    }
};

QTEST_MAIN(Prueba_Seguimiento_Dialogos)
#include "seguimiento_dialogos_test.moc"
