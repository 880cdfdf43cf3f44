// SPDX-License-Identifier: GPL-3.0-or-later
// The loop-analysis window on the level screen: opened from the faceplate
// and the menu, the step test through the faceplate's output box, and
// "Aplicar" landing in the faceplate's tuning boxes and the record.
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include "../model/entradas_malas.h"
#include "analysis/frecuencia.h"
#include "entorno.h"
#include "gui/analysis/comun_analisis.h"
#include "gui/analysis/grafico_lazo.h"
#include "gui/analysis/ventana_analisis.h"
#include "gui/faceplates/ventana_frontal.h"
#include "gui/level/pantalla.h"
#include "gui/screens/instructor.h"
#include "model/entrada_numerica.h"
#include "model/situacion.h"
#include "logic/texto_numero.h"
#include <QGroupBox>
#include <QLayout>
#include <QTabWidget>

using namespace talvek;
using namespace talvek::prueba;

class Prueba_Analisis : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno> ent;
    QPointer<Pantalla_Nivel> pant;

    void Ciclos(int n) {
        for (int i = 0; i < n; ++i) pant->Ciclo();
    }
    void Teclea(QLineEdit* c, const QString& t) {
        c->selectAll();
        QTest::keyClicks(c, t);
    }

private slots:
    void init() { Abre_Pantalla(ent, pant); }
    void cleanup() { Cierra_Pantalla(ent, pant); }

    void se_abre_desde_el_frontal_y_desde_el_menu_una_vez() {
        QCOMPARE(pant->Menu_Analisis()->actions().size(), 1);
        QCOMPARE(pant->Menu_Analisis()->actions().front()->text(), QStringLiteral("Lazo LIC-1001..."));
        pant->Menu_Analisis()->actions().front()->trigger();
        Ventana_Analisis* w = pant->Analisis(Tipo_Frontal::LIC);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Análisis — LIC-1001"));
        Ventana_Frontal* f = ent->escritorio.Frontales().Muestra(Tipo_Frontal::LIC, *Configuracion_Para(Tipo_Frontal::LIC, 1));
        QVERIFY(f->Boton_Analisis()->isEnabled());
        QTest::mouseClick(f->Boton_Analisis(), Qt::LeftButton);
        QCOMPARE(pant->Analisis(Tipo_Frontal::LIC), w);  // the same window, raised
        // The figures follow the scans; Esc closes.
        Ciclos(25);
        QVERIFY(w->Analisis().Lee().Duracion > 4.7);
        // "Copiar figuras": every span as text, with "—" for what does not exist.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Copiar figuras")) QTest::mouseClick(b, Qt::LeftButton);
        const QString copia = QApplication::clipboard()->text();
        QVERIFY2(copia.startsWith(QStringLiteral("LIC-1001 — tramo en curso\nDuración: ")), qPrintable(copia));
        QVERIFY(copia.contains(QStringLiteral("Sobreimpulso: —\n")));
        QTest::keyClick(w, Qt::Key_Escape);
        Borra_Pendientes();
        QVERIFY(!pant->Analisis(Tipo_Frontal::LIC));
    }

    void la_prueba_escalon_mueve_la_salida_por_el_frontal() {
        Ventana_Analisis* w = pant->Abre_Analisis(Tipo_Frontal::LIC);
        Controlador& lic = ent->estado.LIC1001;
        QVERIFY(!lic.Automatico);
        Ciclos(50);
        const double u0 = lic.Salida;
        const std::size_t avisos = ent->mensajes.avisos.size();
        // Entries the step refuses: not a number, zero, out of 0..100 %.
        for (const QString& mala : {QStringLiteral("diez"), QStringLiteral("0"), QStringLiteral("150")}) {
            Teclea(w->Caja_Escalon(), mala);
            QTest::mouseClick(w->Boton_Iniciar_Prueba(), Qt::LeftButton);
            QCOMPARE(lic.Salida, u0);
            QVERIFY(!w->Prueba_En_Curso());
        }
        QCOMPARE(ent->mensajes.avisos.size(), avisos + 3);
        // A box without a number is refused as every box of the program refuses it.
        QCOMPARE(ent->mensajes.avisos[avisos], std::string(Mensaje_No_Numerico));
        Teclea(w->Caja_Escalon(), QStringLiteral("10"));
        QTest::mouseClick(w->Boton_Iniciar_Prueba(), Qt::LeftButton);
        QVERIFY(w->Prueba_En_Curso());
        QCOMPARE(lic.Salida, u0 + 10);
        Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC);
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->Caja(Caja_Salida)->text(), QString::number(u0 + 10));
        // Stopped at once: no model, and the reason in words.
        Ciclos(5);
        QTest::mouseClick(w->Boton_Detener_Prueba(), Qt::LeftButton);
        QVERIFY(!w->Prueba_En_Curso());
        QVERIFY(w->Texto_Modelo()->text().startsWith(QStringLiteral("<b>Sin modelo:</b>")));
        QCOMPARE(w->Tabla_Reglas()->rowCount(), 0);
        // In automatic there is no step to make.
        lic.Automatico = true;
        pant->Refresca_Pantalla();
        Ciclos(1);
        QVERIFY(!w->Boton_Iniciar_Prueba()->isEnabled());
    }

    void volver_a_una_situacion_anula_la_prueba() {
        Ventana_Analisis* w = pant->Abre_Analisis(Tipo_Frontal::LIC);
        Ciclos(10);
        const Situacion s = pant->Mandos_Instructor().Situacion_Actual();
        Teclea(w->Caja_Escalon(), QStringLiteral("10"));
        QTest::mouseClick(w->Boton_Iniciar_Prueba(), Qt::LeftButton);
        QVERIFY(w->Prueba_En_Curso());
        Ciclos(10);
        pant->Restaura(s);
        QVERIFY(!w->Prueba_En_Curso());
        QVERIFY(w->Texto_Prueba()->text().contains(QStringLiteral("se anuló")));
        QCOMPARE(w->Analisis().Anteriores().size(), std::size_t{1});
    }

    void la_busqueda_no_toca_la_simulacion_y_su_mejor_se_aplica() {
        Controlador& lic = ent->estado.LIC1001;
        ent->estado.Nivel.Bomba_Marcha = true;
        ent->estado.Nivel.Velocidad_Bomba = 10;
        lic.Automatico = true;
        lic.Banda_Proporcional = 120;
        lic.Tiempo_Reajuste = 0.45;
        Ciclos(1500);
        Ventana_Analisis* w = pant->Abre_Analisis(Tipo_Frontal::LIC);
        const std::string antes = Escribe_Situacion(pant->Mandos_Instructor().Situacion_Actual());
        QVERIFY(!w->Boton_Aplicar_Mejor()->isEnabled());
        QTest::mouseClick(w->Boton_Buscar(), Qt::LeftButton);
        QVERIFY(!w->Boton_Buscar()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(w->Boton_Buscar()->isEnabled(), 120000);
        // The copies ran apart: the live state, generator included, is as it was.
        QCOMPARE(Escribe_Situacion(pant->Mandos_Instructor().Situacion_Actual()), antes);
        QVERIFY(w->Boton_Aplicar_Mejor()->isEnabled());
        const QString banda = w->Tabla_Busqueda()->item(0, 1)->text();
        QTest::mouseClick(w->Boton_Aplicar_Mejor(), Qt::LeftButton);
        Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC);
        QVERIFY(f);
        QCOMPARE(f->Caja(Caja_Banda)->text(), banda);
        QCOMPARE(QString::number(lic.Banda_Proporcional), banda);
        QCOMPARE(QString::number(lic.Tiempo_Reajuste), w->Tabla_Busqueda()->item(1, 1)->text());
    }

    void la_busqueda_pesa_consigna_y_carga_y_dice_lo_que_simula() {
        ent->estado.Nivel.Bomba_Marcha = true;
        ent->estado.Nivel.Velocidad_Bomba = 10;
        Ventana_Analisis* w = pant->Abre_Analisis(Tipo_Frontal::LIC);
        // Both experiments by default, with the loop's usual load step.
        QVERIFY(w->Opcion_Ambos()->isChecked());
        QCOMPARE(w->Lista_Perturbacion()->currentData().toString(), QStringLiteral("Velocidad_Bomba"));
        QCOMPARE(w->Lista_Perturbacion()->currentText(), QStringLiteral("P-1001: velocidad de la bomba (%)"));
        QCOMPARE(w->Caja_Valor_Perturbacion()->text(), QStringLiteral("15"));
        QVERIFY(w->Caja_Sobreimpulso()->isEnabled());
        QVERIFY(w->Lista_Perturbacion()->isEnabled());
        QVERIFY(w->Caja_Peso_Carga()->isEnabled());
        QVERIFY2(w->Texto_Experimento()->text().contains(
                     QStringLiteral("un escalón de consigna de 10 % desde la medida actual y, a los 600 s, "
                                    "«P-1001: velocidad de la bomba (%)» pasa de 10 a 15")),
                 qPrintable(w->Texto_Experimento()->text()));
        QVERIFY(w->Texto_Experimento()->text().contains(QStringLiteral("la carga pesa un 50 %")));
        // Only the load inputs, by their diagram names.
        QCOMPARE(w->Lista_Perturbacion()->count(), 2);
        QCOMPARE(w->Lista_Perturbacion()->findData(QStringLiteral("LIC1001.Consigna")), -1);
        QCOMPARE(w->Lista_Perturbacion()->findData(QStringLiteral("LT1001")), -1);
        // Another input proposes its own usual value.
        w->Lista_Perturbacion()->setCurrentIndex(w->Lista_Perturbacion()->findData(QStringLiteral("Apertura_Bypass")));
        QCOMPARE(w->Caja_Valor_Perturbacion()->text(), QStringLiteral("10"));
        // One experiment alone: the boxes of the other are off.
        w->Opcion_Consigna()->click();
        QVERIFY(w->Caja_Sobreimpulso()->isEnabled());
        QVERIFY(!w->Lista_Perturbacion()->isEnabled());
        QVERIFY(!w->Caja_Peso_Carga()->isEnabled());
        QVERIFY(!w->Texto_Experimento()->text().contains(QStringLiteral("pasa")));
        w->Opcion_Perturbacion()->click();
        QVERIFY(!w->Caja_Sobreimpulso()->isEnabled());
        QVERIFY(w->Lista_Perturbacion()->isEnabled());
        QVERIFY(w->Texto_Experimento()->text().contains(QStringLiteral("con la consigna quieta")));
    }

    // The figures state their definitions, and the settling band is the
    // trainee's to set.
    void la_banda_de_establecimiento_se_elige_y_las_definiciones_se_ven() {
        Ventana_Analisis* w = pant->Abre_Analisis(Tipo_Frontal::LIC);
        QVERIFY(w->Texto_Definiciones()->text().contains(QStringLiteral("del 10 al 90 %")));
        QVERIFY(w->Texto_Definiciones()->text().contains(QStringLiteral("±2 %")));
        QCOMPARE(w->Caja_Banda()->text(), QStringLiteral("2"));
        Teclea(w->Caja_Banda(), QStringLiteral("5"));
        QTest::keyClick(w->Caja_Banda(), Qt::Key_Return);
        QCOMPARE(w->Analisis().Banda(), 0.05);
        QVERIFY(w->Texto_Definiciones()->text().contains(QStringLiteral("±5 %")));
        const std::size_t avisos = ent->mensajes.avisos.size();
        Teclea(w->Caja_Banda(), QStringLiteral("80"));
        QTest::keyClick(w->Caja_Banda(), Qt::Key_Return);
        QCOMPARE(ent->mensajes.avisos.size(), avisos + 1);
        QCOMPARE(w->Analisis().Banda(), 0.05);
        QCOMPARE(w->Caja_Banda()->text(), QStringLiteral("5"));
    }

    void aplicar_llega_al_frontal_y_al_registro() {
        Ventana_Analisis* w = pant->Abre_Analisis(Tipo_Frontal::LIC);
        Resultado_Prueba r;
        r.Datos.Rango = 100;
        r.Datos.Indice_Escalon = 1;
        r.Datos.Medida = {50, 50, 51};
        r.Datos.Salida_Antes = 20;
        r.Datos.Salida_Despues = 30;
        r.Ajuste.Modelo = Modelo_Proceso{Tipo_Modelo::Primer_Orden, 0.8, 30, 4, 0.99, 0.05};
        w->Muestra_Prueba(r);
        QTableWidget* t = w->Tabla_Reglas();
        QVERIFY(t->rowCount() >= 8);
        QVERIFY(!w->Boton_Aplicar_Regla()->isEnabled());
        int fila = -1;
        for (int i = 0; i < t->rowCount(); ++i)
            if (t->item(i, 0)->text() == QStringLiteral("AMIGO") && t->item(i, 1)->text() == QStringLiteral("PID")) fila = i;
        QVERIFY(fila >= 0);
        t->selectRow(fila);
        QVERIFY(w->Boton_Aplicar_Regla()->isEnabled());
        QTest::mouseClick(w->Boton_Aplicar_Regla(), Qt::LeftButton);
        Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC);
        QVERIFY(f);
        const Controlador& lic = ent->estado.LIC1001;
        QCOMPARE(f->Caja(Caja_Banda)->text(), t->item(fila, 2)->text());
        QCOMPARE(f->Caja(Caja_Reajuste)->text(), t->item(fila, 3)->text());
        QCOMPARE(f->Caja(Caja_Avance)->text(), t->item(fila, 4)->text());
        QCOMPARE(QString::number(lic.Banda_Proporcional), t->item(fila, 2)->text());
        QCOMPARE(QString::number(lic.Tiempo_Reajuste), t->item(fila, 3)->text());
        QVERIFY(lic.Tiempo_Avance > 0);
        QVERIFY(!lic.Accion);  // a positive process gain: reverse action
        QVERIFY(f->Opcion(1)->isChecked());
    }

    // Opened below the menu (y = 163) on a 1024 x 768 screen, it fits.
    void cabe_en_una_pantalla_de_1024_por_768() {
        Ventana_Analisis* w = pant->Abre_Analisis(Tipo_Frontal::LIC);
        QVERIFY(w->width() <= 1024);
        QVERIFY2(163 + w->height() + 40 <= 768, qPrintable(QString::number(w->height())));
        QVERIFY(w->minimumSizeHint().height() <= w->height());
        QVERIFY(w->minimumSizeHint().width() <= w->width());
    }

    // At 1024 x 768 the room below exercise 1's controls (at y = 203) is
    // 559 pixels, frame included (a title bar of about 30): cut to it, every
    // tab keeps every label whole, the spans' small plots giving way.
    void cabe_bajo_los_mandos_sin_cortar_una_fila() {
        Ventana_Analisis* w = pant->Abre_Analisis(Tipo_Frontal::LIC);
        const int alto = 768 - 203 - 6 - 30;
        QVERIFY2(w->minimumSizeHint().height() <= alto, qPrintable(QString::number(w->minimumSizeHint().height())));
        w->resize(900, alto);
        for (int i = 0; i < w->Pestanas()->count(); ++i) {
            w->Pestanas()->setCurrentIndex(i);
            QCoreApplication::processEvents();
            w->layout()->activate();
            for (QWidget* c : w->Pestanas()->widget(i)->findChildren<QWidget*>()) {
                // What shows text of its own; plots shrink and tables scroll.
                const bool texto = qobject_cast<QLabel*>(c) || qobject_cast<QLineEdit*>(c) ||
                                   qobject_cast<QAbstractButton*>(c) || qobject_cast<QGroupBox*>(c) ||
                                   qobject_cast<QComboBox*>(c);
                if (!c->isVisibleTo(w) || !texto) continue;
                if (auto* l = qobject_cast<QLabel*>(c); l && l->text().isEmpty()) continue;
                QVERIFY2(c->height() >= c->minimumSizeHint().height(),
                         qPrintable(w->Pestanas()->tabText(i) + ": " + c->metaObject()->className() + " " +
                                    (qobject_cast<QLabel*>(c) ? qobject_cast<QLabel*>(c)->text() : QString()) +
                                    (qobject_cast<QGroupBox*>(c) ? qobject_cast<QGroupBox*>(c)->title() : QString()) +
                                    QStringLiteral(" %1 < %2").arg(c->height()).arg(c->minimumSizeHint().height())));
            }
        }
    }

    // With a fitted model the "Frecuencia" tab shows what frecuencia.h
    // computes for the model under the faceplate's tuning, the same figures
    // stand in "Figuras", and the plots mark the crossovers, -1 and Ms.
    void la_pestana_frecuencia_muestra_las_figuras_del_modelo() {
        Ventana_Analisis* w = pant->Abre_Analisis(Tipo_Frontal::LIC);
        QVERIFY(w->Texto_Frecuencia()->text().contains(QStringLiteral("prueba escalón")));
        QCOMPARE(w->Valores_Margenes()[6]->text(), QStringLiteral("—"));
        Controlador& lic = ent->estado.LIC1001;
        lic.Banda_Proporcional = 150;
        lic.Tiempo_Reajuste = 1.2;
        lic.Tiempo_Avance = 0;
        Resultado_Prueba r;
        r.Datos.Rango = 100;
        r.Datos.Indice_Escalon = 1;
        r.Datos.Medida = {50, 50, 51};
        r.Datos.Salida_Antes = 20;
        r.Datos.Salida_Despues = 30;
        r.Ajuste.Modelo = Modelo_Proceso{Tipo_Modelo::Primer_Orden, 0.8, 30, 4, 0.99, 0.05};
        w->Muestra_Prueba(r);
        Lazo_Lineal l;
        l.Modelo = *r.Ajuste.Modelo;
        l.Rango = lic.Rango;
        l.Banda_Proporcional = 150;
        l.Tiempo_Reajuste = 1.2;
        l.Tiempo_Avance = 0;
        l.Ganancia_Derivada = lic.Ganancia_Derivada;
        l.Accion = lic.Accion;
        const Margenes m = Calcula_Margenes(l);
        QVERIFY(m.Estable && m.Ganancia && m.Fase && m.Wc && m.W180 && m.Retardo);
        const Formato_Numero f = Formato_Local();
        const auto t = [&](double v) { return Q(Texto_General(Redondea(v), f)); };
        const QStringList esperado{QStringLiteral("estable"),
                                   QStringLiteral("%1 (%2 dB)").arg(t(*m.Ganancia), t(20 * std::log10(*m.Ganancia))),
                                   t(*m.Fase) + QStringLiteral(" °"),
                                   t(*m.Wc) + QStringLiteral(" rad/s"),
                                   t(*m.W180) + QStringLiteral(" rad/s"),
                                   t(*m.Retardo) + QStringLiteral(" s"),
                                   t(m.Ms),
                                   t(m.Mt)};
        for (int i = 0; i < esperado.size(); ++i) {
            QCOMPARE(w->Valores_Margenes()[static_cast<std::size_t>(i)]->text(), esperado[i]);
            QCOMPARE(w->Valores_Margenes_Figuras()[static_cast<std::size_t>(i)]->text(), esperado[i]);
        }
        // Bode: the crossovers marked; Nyquist: -1 and the Ms circle.
        const auto& lineas = w->Grafico_Bode_Fase()->Lineas();
        QVERIFY(std::any_of(lineas.begin(), lineas.end(), [&](const Linea_Grafico& x) { return x.Valor == *m.Wc; }));
        QVERIFY(std::any_of(lineas.begin(), lineas.end(), [&](const Linea_Grafico& x) { return x.Valor == *m.W180; }));
        QVERIFY(std::any_of(lineas.begin(), lineas.end(), [](const Linea_Grafico& x) { return x.Valor == -180; }));
        const auto& nyq = w->Grafico_Nyquist()->Series();
        QVERIFY(std::any_of(nyq.begin(), nyq.end(), [](const Serie_Grafico& s) {
            return s.Marcas && s.Puntos.size() == 1 && s.Puntos[0] == QPointF(-1, 0);
        }));
        QVERIFY(std::any_of(nyq.begin(), nyq.end(), [&](const Serie_Grafico& s) {
            return s.Nombre == QStringLiteral("Ms = ") + t(m.Ms) &&
                   std::fabs(std::hypot(s.Puntos[0].x() + 1, s.Puntos[0].y()) - 1 / m.Ms) < 1e-9;
        }));
        // The tuning table's rows carry their Ms.
        QTableWidget* tabla = w->Tabla_Reglas();
        int col_ms = -1;
        for (int c = 0; c < tabla->columnCount(); ++c)
            if (tabla->horizontalHeaderItem(c)->text() == QStringLiteral("Ms")) col_ms = c;
        QVERIFY(col_ms >= 0);
        const std::vector<Margenes> mt = Margenes_Tabla(l.Modelo, l.Rango, l.Algoritmo, Tabla_Sintonia(l.Modelo, 100, l.Algoritmo, 4),
                                                        l.Ganancia_Derivada);
        QCOMPARE(tabla->item(0, col_ms)->text(), t(mt[0].Ms));
        // A change of the tuning redraws the figures.
        lic.Banda_Proporcional = 75;
        w->Refresca();
        QTRY_VERIFY(w->Valores_Margenes()[6]->text() != esperado[6]);
    }

    // The relay test runs on a copy: the live run is untouched; a relay that
    // would take the output past 100 % is refused with its reason, one that
    // fits gives Ku, Pu and the rules, whose "Aplicar" reaches the faceplate.
    void la_prueba_de_rele_sobre_una_copia() {
        Controlador& lic = ent->estado.LIC1001;
        ent->estado.Nivel.Bomba_Marcha = true;
        ent->estado.Nivel.Velocidad_Bomba = 10;
        lic.Automatico = true;
        lic.Banda_Proporcional = 120;
        lic.Tiempo_Reajuste = 0.45;
        Ciclos(1500);
        Ventana_Analisis* w = pant->Abre_Analisis(Tipo_Frontal::LIC);
        const std::string antes = Escribe_Situacion(pant->Mandos_Instructor().Situacion_Actual());
        // Either side of the output by 50 % leaves 0..100 %.
        Teclea(w->Caja_Amplitud_Rele(), QStringLiteral("50"));
        QTest::mouseClick(w->Boton_Iniciar_Rele(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->Rele_En_Curso(), 60000);
        QVERIFY2(w->Texto_Rele()->text().contains(QStringLiteral("Prueba rechazada")), qPrintable(w->Texto_Rele()->text()));
        QCOMPARE(w->Tabla_Reglas_Rele()->rowCount(), 0);
        Teclea(w->Caja_Amplitud_Rele(), QStringLiteral("5"));
        QTest::mouseClick(w->Boton_Iniciar_Rele(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->Rele_En_Curso(), 60000);
        QVERIFY2(w->Texto_Rele()->text().contains(QStringLiteral("Ku = ")), qPrintable(w->Texto_Rele()->text()));
        QCOMPARE(Escribe_Situacion(pant->Mandos_Instructor().Situacion_Actual()), antes);
        QTableWidget* t = w->Tabla_Reglas_Rele();
        QVERIFY(t->rowCount() >= 4);
        t->selectRow(0);
        QTest::mouseClick(w->Boton_Aplicar_Rele(), Qt::LeftButton);
        Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC);
        QVERIFY(f);
        QCOMPARE(f->Caja(Caja_Banda)->text(), t->item(0, 2)->text());
        QCOMPARE(QString::number(lic.Banda_Proporcional), t->item(0, 2)->text());
    }

    // The new boxes, with the corpus of nasty entries: a message or a run,
    // never a crash, a hang or a number that is not finite in the program.
    void las_cajas_nuevas_con_entradas_malas() {
        Ventana_Analisis* w = pant->Abre_Analisis(Tipo_Frontal::LIC);
        w->Opcion_Consigna()->click();
        for (const std::string& e : Entradas_Malas()) {
            const std::size_t avisos = ent->mensajes.avisos.size();
            w->Caja_Amplitud_Rele()->setText(Q(e));
            QTest::mouseClick(w->Boton_Iniciar_Rele(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!w->Rele_En_Curso(), 60000);
            const auto v = Lee_Numero(e, Formato_Local());
            const bool valida = v && *v > 0 && *v <= 50;
            QVERIFY2(ent->mensajes.avisos.size() == avisos + (valida ? 0 : 1), e.c_str());
            w->Caja_Ms_Maxima()->setText(Q(e));
            QTest::mouseClick(w->Boton_Buscar(), Qt::LeftButton);
            if (!w->Boton_Buscar()->isEnabled()) {  // taken: the search runs; stopped at once
                for (QPushButton* b : w->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Ca&ncelar") && b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(w->Boton_Buscar()->isEnabled(), 120000);
            }
            QVERIFY(std::isfinite(ent->estado.LIC1001.Salida) && std::isfinite(ent->estado.LIC1001.Medida));
        }
    }

    void el_cursor_lee_las_curvas() {
        Grafico_Lazo g;
        g.Pon_Series({{QStringLiteral("Medida"), Qt::green, {{0, 10}, {10, 20}}, false, Qt::SolidLine},
                      {QStringLiteral("Salida"), Qt::blue, {{0, 50}, {10, 50}}, true, Qt::SolidLine}},
                     QStringLiteral("°C"));
        QCOMPARE(g.Lectura(5), QStringLiteral("t = 5.0 s\nMedida: 15.00 °C\nSalida: 50.00 %"));
        QVERIFY(g.Lectura(11).isEmpty());
    }
};

QTEST_MAIN(Prueba_Analisis)
#include "analisis_test.moc"
