// SPDX-License-Identifier: GPL-3.0-or-later
// The action log in the desktop program: the real windows recording into a
// real file through the store's adapter, the password dialog leaving its
// outcome only, the window "Registro de acciones", the history viewer's
// marks and exports, and the charts' "Guardar imagen...".
#include <QLineEdit>
#include <QMenu>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../store/ayudas_historia.h"
#include "entorno_real.h"
#include "gui/base/almacen.h"
#include "gui/charts/lienzo_grafico.h"
#include "gui/charts/ventana_grafico.h"
#include "gui/analysis/ventana_analisis.h"
#include "gui/dialogs/ventana_acciones.h"
#include "gui/dialogs/ventana_visor.h"
#include "gui/level/pantalla.h"
#include "logic/exportar.h"
#include "store/acciones.h"

using namespace talvek;
using namespace talvek::prueba;

namespace {

std::string Lee(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// "ventana|nombre|antes|despues|boton|origen" of every row, oldest first.
std::vector<std::string> Filas(const std::string& ruta) {
    return Sql(ruta).Filas("SELECT ventana, nombre, antes, despues, boton, origen FROM acciones ORDER BY id");
}

bool Contiene(const std::vector<std::string>& v, const std::string& t) {
    return std::find(v.begin(), v.end(), t) != v.end();
}

}  // namespace

class Prueba_Acciones : public QObject {
    Q_OBJECT

    std::unique_ptr<Entorno_Real> ent;
    std::unique_ptr<Diario_Acciones> diario;
    std::unique_ptr<Acciones_Almacen> almacen;
    std::unique_ptr<Acciones_Qt> registro;
    QPointer<Pantalla_Nivel> pant;

private slots:
    void init() {
        QLocale::setDefault(QLocale::c());
        ent = std::make_unique<Entorno_Real>();
        diario = std::make_unique<Diario_Acciones>(ent->ruta, ent->prog.reloj);
        almacen = std::make_unique<Acciones_Almacen>(*diario, ent->mensajes, [] {});
        registro = std::make_unique<Acciones_Qt>(ent->almacen, ent->mensajes, [] {});
        ent->escritorio.Pon_Acciones(*almacen, *registro);
        ent->acceso.Pon_Anotador(&ent->escritorio.Acciones());
        ent->acceso.Carga_Clave();
        pant = new Pantalla_Nivel(ent->escritorio);
        pant->Abre();
        pant->Temporizador().stop();
    }
    void cleanup() {
        delete pant.data();
        registro.reset();
        ent.reset();
    }

    // One action of each window kind, clicked as the trainee does.
    void cada_ventana_deja_sus_filas() {
        for (int i = 0; i < 5; ++i) pant->Ciclo();  // one simulated second
        ent->estado.LIC1001.Automatico = true;
        pant->Pulsa_Zona(nivel::Zona::LIC);
        Ventana_Frontal* f = ent->escritorio.Frontales().Ventana(Tipo_Frontal::LIC);
        QVERIFY(f);
        QTest::mouseClick(f->Boton_AM(), Qt::LeftButton);
        f->Caja(Caja_Salida)->selectAll();
        QTest::keyClicks(f->Caja(Caja_Salida), QStringLiteral("37.5"));
        QTest::keyClick(f->Caja(Caja_Salida), Qt::Key_Return);
        ent->estado.Nivel.Bomba_Marcha = true;
        pant->Pulsa_Zona(nivel::Zona::Bomba);
        QTest::mouseClick(ent->dialogos.Ventana_Bomba()->Opcion(1), Qt::LeftButton);
        QTest::mouseClick(pant->Boton_ACK(), Qt::LeftButton);

        const auto filas = Filas(ent->ruta);
        const std::string lic = S(f->windowTitle());
        QVERIFY2(Contiene(filas, lic + "|LIC1001.Automatico|1.0|0.0||alumno"), lic.c_str());
        QVERIFY(std::any_of(filas.begin(), filas.end(), [&](const std::string& t) {
            return t.starts_with(lic + "|LIC1001.Salida|") && t.ends_with("|37.5||alumno");
        }));
        QVERIFY(Contiene(filas, "P-1001|Bomba_Marcha|1.0|0.0||alumno"));
        QVERIFY(Contiene(filas, "Pantalla|ACK|NULL|NULL|ACK|alumno"));
        // Stamped with the exercise and the simulated time.
        QCOMPARE(Sql(ent->ruta).Uno("SELECT DISTINCT ejercicio || ' ' || tiempo_sim FROM acciones"),
                 std::string("1 1.0"));
    }

    // A refused password, the master password, a change: three fixed texts,
    // and no password anywhere in the file.
    // "Aplicar" of the analysis window: its own row names the rule, then the
    // faceplate's rows carry the tuning it wrote.
    void aplicar_del_analisis_nombra_la_regla() {
        Ventana_Analisis* w = pant->Abre_Analisis(Tipo_Frontal::LIC);
        QVERIFY(w);
        Resultado_Prueba r;
        r.Datos.Rango = 100;
        r.Datos.Indice_Escalon = 1;
        r.Datos.Medida = {50, 50, 51};
        r.Ajuste.Modelo = Modelo_Proceso{Tipo_Modelo::Primer_Orden, 0.8, 30, 4, 0.99, 0.05};
        w->Muestra_Prueba(r);
        QTableWidget* t = w->Tabla_Reglas();
        int fila = -1;
        for (int i = 0; i < t->rowCount(); ++i)
            if (t->item(i, 0)->text() == QStringLiteral("SIMC")) fila = i;
        QVERIFY(fila >= 0);
        t->selectRow(fila);
        QTest::mouseClick(w->Boton_Aplicar_Regla(), Qt::LeftButton);
        const auto filas = Filas(ent->ruta);
        const std::string v = S(w->windowTitle());
        QVERIFY2(Contiene(filas, v + "|Aplicar: SIMC PI|NULL|NULL|Aplicar: SIMC PI|alumno"), v.c_str());
        QVERIFY(std::any_of(filas.begin(), filas.end(),
                            [](const std::string& x) { return x.find("|LIC1001.Banda_Proporcional|") != std::string::npos; }));
    }

    void ninguna_clave_llega_al_registro() {
        Ventana_Acceso* d = nullptr;
        QTimer::singleShot(0, [&] {
            d = ent->acceso.Dialogo();
            d->Caja_Clave()->setText(QStringLiteral("Secre7o"));
            QTest::mouseClick(d->Boton_Aceptar(), Qt::LeftButton);
            d->Caja_Clave()->setText(QString(Maestra_Prueba));
            d->Caja_Nueva()->setText(QStringLiteral("Nuev4x"));
            d->Caja_Confirmacion()->setText(QStringLiteral("Nuev4x"));
            QTest::mouseClick(d->Boton_Aceptar(), Qt::LeftButton);
        });
        ent->acceso.Pide_Acceso(ent->estado);
        QVERIFY(ent->estado.Acceso_Concedido);
        QCOMPARE(Filas(ent->ruta), (std::vector<std::string>{"Acceso|Acceso|NULL|NULL|acceso denegado|alumno",
                                                             "Acceso|Acceso|NULL|NULL|acceso concedido|alumno",
                                                             "Acceso|Acceso|NULL|NULL|contraseña cambiada|alumno"}));
        diario->Cerrar();
        for (const char* sufijo : {"", "-wal"}) {
            const std::string bytes = Lee(ent->ruta + sufijo);
            for (const char* clave : {"Secre7o", "Nuev4x", Maestra_Prueba})
                QVERIFY2(bytes.find(clave) == std::string::npos, (std::string(clave) + " in " + sufijo).c_str());
        }
    }

    void la_ventana_del_registro_pagina_y_exporta() {
        for (int i = 0; i < 60; ++i) {
            ent->prog.reloj.hora.Segundo = i;
            pant->Pulsa_Zona(nivel::Zona::Bomba);
            QTest::mouseClick(ent->dialogos.Ventana_Bomba()->Opcion(i % 2), Qt::LeftButton);
        }
        QAction* menu = nullptr;
        for (QAction* a : pant->Menu_Simulacion()->actions())
            if (a->text().contains(QStringLiteral("Registro de acciones"))) menu = a;
        QVERIFY(menu && menu->isEnabled());
        menu->trigger();
        Ventana_Acciones* v = registro->Ventana();
        QVERIFY(v && v->isVisible());
        QCOMPARE(v->windowTitle(), QStringLiteral("Registro de acciones"));
        QCOMPARE(v->Tabla()->rowCount(), Filas_Pagina_Acciones);
        // Newest first: the last click (OFF) at second 59.
        QCOMPARE(v->Tabla()->item(0, 0)->text(), QStringLiteral("15/12/2026 09:05:59"));
        QCOMPARE(v->Tabla()->item(0, 6)->text(), QStringLiteral("0"));
        QVERIFY(!v->Boton_Mas_Recientes()->isEnabled());
        QTest::mouseClick(v->Boton_Mas_Antiguas(), Qt::LeftButton);
        QCOMPARE(v->Tabla()->rowCount(), 60 - Filas_Pagina_Acciones);
        QVERIFY(v->Boton_Mas_Recientes()->isEnabled());

        Directorio_Temporal salida;
        QVERIFY(v->Exporta_Csv(Q(salida / "acciones.csv")));
        const std::string csv = Lee(salida / "acciones.csv");
        QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), 61);
        QVERIFY(csv.starts_with(Cabecera_Acciones() + "2026-12-15T09:05:00,0,1,P-1001,Bomba_Marcha,0,1,,alumno\r\n"));
    }

    // Actions marked on the viewer's time axis; a click on a mark shows it.
    void el_visor_marca_las_acciones_y_exporta() {
        // A row older than the page with the same time as its oldest row.
        Sql(ent->ruta).Ejecuta(
            "INSERT INTO datos (fecha, valor1, valor2, valor3, valor4) VALUES ('2026-12-15 10:01:40', -1, -1, -1, -1)");
        Sql(ent->ruta).Ejecuta(
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1100) "
            "INSERT INTO datos (fecha, valor1, valor2, valor3, valor4) "
            "SELECT printf('2026-12-15 10:%02d:%02d', i / 60 % 60, i % 60), i, 2 * i, 50, 0 FROM c");
        ent->prog.reloj.hora = {2026, 12, 15, 10, 15, 0};  // row 900, position 200 on the page
        diario->Anota({0, 1, "Pantalla", "ACK", {}, {}, "ACK", Origen_Accion::Alumno, {}, 0, 0, 0, {}});
        ent->prog.reloj.hora = {2026, 12, 15, 9, 0, 0};  // before the page
        diario->Anota({0, 1, "Pantalla", "ACK", {}, {}, "ACK", Origen_Accion::Alumno, {}, 0, 0, 0, {}});

        Ventana_Visor v(ent->estado, ent->mensajes, ent->almacen);
        v.Pon_Plumas({"LT1001", "SP", "Salida", ""}, {2000, 4000, 100, 1});
        v.show();
        v.Termina_Dibujo();
        QCOMPARE(v.Marcas().size(), std::size_t{1});
        QCOMPARE(v.Marcas()[0].X, Geometria_Visor::Derecha - Geometria_Visor::Paso_X * 200);
        const std::size_t avisos = ent->mensajes.avisos.size();
        v.Suelta(v.Marcas()[0].X + 20, Geometria_Visor::Fondo + 100);
        QCOMPARE(ent->mensajes.avisos.size(), avisos + 1);
        QVERIFY(ent->mensajes.avisos.back().find("15/12/2026 10:15:00") != std::string::npos);
        QVERIFY(ent->mensajes.avisos.back().find("ACK") != std::string::npos);

        Directorio_Temporal salida;
        QVERIFY(v.Exporta(Alcance_Exportacion::Toda, Q(salida / "toda.csv")));
        const std::string toda = Lee(salida / "toda.csv");
        QCOMPARE(std::count(toda.begin(), toda.end(), '\n'), 1102);
        QVERIFY(toda.starts_with("fecha,LT1001,SP,Salida,valor4\r\n2026-12-15T10:01:40,-1,-1,-1,-1\r\n"));
        QVERIFY(v.Exporta(Alcance_Exportacion::Pagina_Csv, Q(salida / "pagina.csv")));
        const std::string pagina = Lee(salida / "pagina.csv");
        // Exactly the rows drawn: 100..1100.
        QCOMPARE(std::count(pagina.begin(), pagina.end(), '\n'), 1 + 1001);
        QVERIFY(pagina.starts_with("fecha,LT1001,SP,Salida,valor4\r\n2026-12-15T10:01:40,100,200,50,0\r\n"));
        QVERIFY(pagina.ends_with("2026-12-15T10:18:20,1100,2200,50,0\r\n"));
        QVERIFY(v.Exporta(Alcance_Exportacion::Intervalo, Q(salida / "intervalo.csv"), Fecha_Hora{2026, 12, 15, 10, 0, 1},
                          Fecha_Hora{2026, 12, 15, 10, 0, 3}));
        QCOMPARE(Lee(salida / "intervalo.csv"),
                 std::string("fecha,LT1001,SP,Salida,valor4\r\n2026-12-15T10:00:01,1,2,50,0\r\n"
                             "2026-12-15T10:00:02,2,4,50,0\r\n2026-12-15T10:00:03,3,6,50,0\r\n"));
        QVERIFY(v.Exporta(Alcance_Exportacion::Pagina_Png, Q(salida / "pagina.png")));
        QImage png(Q(salida / "pagina.png"));
        QVERIFY(!png.isNull());
        QCOMPARE(png.width(), v.Lienzo()->Imagen().width());
        QVERIFY(png.height() > v.Lienzo()->Imagen().height() + 3 * 14);  // three named pens below

        // A destination that cannot be written: said so, nothing left.
        QVERIFY(!v.Exporta(Alcance_Exportacion::Toda, Q(salida / "no/hay.csv")));
        QVERIFY(ent->mensajes.avisos.back().find("no/hay.csv") != std::string::npos);
    }

    void las_graficas_guardan_imagen_con_leyenda() {
        for (int i = 0; i < 10; ++i) pant->Ciclo();
        const QImage tira = pant->Tira()->Imagen_Para_Guardar();
        QVERIFY(tira.height() > pant->Tira()->Imagen().height());
        // The first pen's swatch, in the strip chart's first pen colour.
        bool rojo = false;
        for (int y = pant->Tira()->Imagen().height(); y < tira.height() && !rojo; ++y)
            rojo = tira.pixel(12, y) == Color_Pluma(0, Color_Negro);
        QVERIFY(rojo);
        const QImage grafico = ent->escritorio.Grafico().Lienzo()->Imagen_Para_Guardar();
        QVERIFY(grafico.height() > ent->escritorio.Grafico().Lienzo()->Imagen().height());
        Directorio_Temporal salida;
        QVERIFY(Escribe_Png(grafico, Q(salida / "grafico.png"), ent->mensajes));
        QCOMPARE(QImage(Q(salida / "grafico.png")).size(), grafico.size());
    }
};

QTEST_MAIN(Prueba_Acciones)
#include "acciones_test.moc"
