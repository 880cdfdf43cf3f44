// SPDX-License-Identifier: GPL-3.0-or-later
// The history viewer window on the offscreen platform, on a real history
// file: paging at the page boundaries, the cursor clicks, the background
// switch, and rows appended by the exercise showing after "Iniciar".
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

#include "../store/ayudas_historia.h"
#include "entorno.h"
#include "gui/base/pantalla_qt.h"
#include "gui/charts/lienzo_grafico.h"
#include "gui/dialogs/ventana_visor.h"
#include "logic/registro.h"
#include "store/historia.h"

using namespace talvek;
using namespace talvek::prueba;

namespace {

// Row i (1..n) is stamped i seconds after midnight and holds i in each pen.
void Llena(const std::string& ruta, int n) {
    if (n == 0) return;
    Sql(ruta).Ejecuta(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + std::to_string(n) +
        ") INSERT INTO datos (fecha, valor1, valor2, valor3, valor4) SELECT printf('2026-01-01 %02d:%02d:%02d', i / 3600, i / 60 % 60, i % 60), i, i, i, i "
        "FROM c");
}

QString Hora(int i) { return QString::asprintf("%02d:%02d:%02d", i / 3600, i / 60 % 60, i % 60); }

}  // namespace

class Prueba_Visor : public QObject {
    Q_OBJECT

    std::unique_ptr<Directorio_Temporal> dir;
    std::string ruta;
    std::unique_ptr<Almacen_Sqlite> almacen;
    std::unique_ptr<Programa> prog;
    Mensajes_Guion mensajes;
    QPointer<Ventana_Visor> v;

    void Abre(int filas) {
        Llena(ruta, filas);
        v = new Ventana_Visor(prog->estado, mensajes, *almacen);
        v->Pon_Plumas({"LT1001", "LIC1001.Consigna", "LIC1001.Salida", "FT1002"}, {2000, 4000, 8000, 0});
        v->show();  // the first activation draws the newest page
        v->Termina_Dibujo();
    }
    QString Lectura(int k) const { return v->Lectura(k)->text(); }

private slots:
    void init() {
        QLocale::setDefault(QLocale::c());
        dir = std::make_unique<Directorio_Temporal>();
        ruta = *dir / "historia.mdb";
        Nueva_Base(ruta);
        almacen = std::make_unique<Almacen_Sqlite>(ruta);
        prog = std::make_unique<Programa>();
    }
    void cleanup() {
        delete v.data();
        prog.reset();
        almacen.reset();
        dir.reset();
    }

    void esc_cierra_el_visor() {
        Abre(10);
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.data()));
        QTest::keyClick(v.data(), Qt::Key_Escape);
        QVERIFY(!v || !v->isVisible());
    }

    void pagina_completa_y_anteriores() {
        Abre(1002);
        QCOMPARE(v->windowTitle(), QStringLiteral("Gráficos Históricos"));
        QCOMPARE(v->Nombre(2)->text(), QStringLiteral("LIC1001.Salida"));
        // Rows 2..1002 drawn; row 1 precedes the oldest.
        QCOMPARE(v->Hora_Derecha()->text(), Hora(1002));
        QCOMPARE(v->Hora_Izquierda()->text(), Hora(1));
        QVERIFY(v->Marco_Visible() && v->Linea_Cursor()->isVisible());
        QCOMPARE(v->Linea_Cursor()->x(), v->Pixeles({2500, 0}).x());
        QCOMPARE(Lectura(0), QStringLiteral("247.00"));  // position 755
        QCOMPARE(v->Etiqueta_Cursor()->text(), Hora(247));
        QVERIFY(v->cursor().shape() != Qt::WaitCursor);
        // Pen 1 (1002 of 2000) at the right edge, half way up; pen 4 has a
        // full scale of 0 and runs on the bottom edge.
        const Rect_Pixeles a = v->Lienzo()->Registro().Pixeles().Area;
        const QPoint medio = v->Pixeles({10050 - 10, 5100 - 2505});
        bool rojo = false;
        for (int dy = -2; dy <= 2; ++dy) rojo |= v->Lienzo()->Pixel(medio.x(), medio.y() + dy) == Color_Rojo_Claro;
        QVERIFY(rojo);
        QCOMPARE(v->Lienzo()->Pixel(a.X + a.Ancho / 2, a.Y + a.Alto - 1), Color_Cyan_Claro);

        // Older: only row 1 is left, and the drawing stops at the first row.
        v->Boton_Anterior()->click();
        v->Termina_Dibujo();
        QCOMPARE(v->Hora_Derecha()->text(), Hora(1));
        QVERIFY(!v->Marco_Visible() && !v->Linea_Cursor()->isVisible());
        QCOMPARE(v->Hora_Izquierda()->text(), Hora(1));
        // Older past the first row: restarted, emptied, nothing drawn.
        v->Boton_Anterior()->click();
        v->Termina_Dibujo();
        QCOMPARE(v->Hora_Derecha()->text(), QString());
        QVERIFY(v->Lienzo()->Pixel(medio.x(), medio.y()) != Color_Rojo_Claro);
        // Newer from there, and newer on the newest page: the newest page.
        v->Boton_Siguiente()->click();
        v->Termina_Dibujo();
        QCOMPARE(v->Hora_Derecha()->text(), Hora(1002));
        v->Boton_Siguiente()->click();
        v->Termina_Dibujo();
        QCOMPARE(v->Hora_Derecha()->text(), Hora(1002));
        QCOMPARE(v->Hora_Izquierda()->text(), Hora(1));
    }

    void pagina_de_1001_filas() {
        Abre(1001);
        QCOMPARE(v->Hora_Derecha()->text(), Hora(1001));
        // All 1001 rows drawn, ending at the first row: the left label keeps
        // its text, and the frame, line and label stay hidden until a click.
        QCOMPARE(v->Hora_Izquierda()->text(), QStringLiteral("00:00:00"));
        QVERIFY(!v->Marco_Visible() && !v->Linea_Cursor()->isVisible());
        v->Suelta(10050 - 10 * 1000, 3000);
        QCOMPARE(Lectura(3), QStringLiteral("1.00"));
        QVERIFY(v->Linea_Cursor()->isVisible());
    }

    void cursor() {
        Abre(1500);
        v->Suelta(10050 - 10 * 100 - 5, 3000);  // position 100, row 1400
        QCOMPARE(Lectura(1), QStringLiteral("1400.00"));
        QCOMPARE(v->Etiqueta_Cursor()->text(), Hora(1400));
        // x >= 10050: readouts and text stay; the line and label still move.
        v->Suelta(10065, 3000);
        QCOMPARE(Lectura(1), QStringLiteral("1400.00"));
        QCOMPARE(v->Etiqueta_Cursor()->text(), Hora(1400));
        QCOMPARE(v->Linea_Cursor()->x(), v->Pixeles({10065, 0}).x());
        QCOMPARE(v->Etiqueta_Cursor()->x(), v->Pixeles({10065 - 400, 0}).x());
        // y >= 5100: the line and readouts stay, the label reads the row under x.
        v->Suelta(10050 - 10 * 200, 5100);
        QCOMPARE(Lectura(1), QStringLiteral("1400.00"));
        QCOMPARE(v->Linea_Cursor()->x(), v->Pixeles({10065, 0}).x());
        QCOMPARE(v->Etiqueta_Cursor()->text(), Hora(1300));
        // 10040 < x < 10050 is position 0, never filled: all empty.
        v->Suelta(10045, 3000);
        QCOMPARE(Lectura(0), QString());
        QCOMPARE(v->Etiqueta_Cursor()->text(), QString());
        // A click through the mouse, in pixels, in the contrasting colour.
        const QPoint p = v->Pixeles({10050 - 10 * 300, 2000});
        Suelta(v, p);
        QCOMPARE(Lectura(2), QString::number(1500 - (10050 - v->Twips(p).x()) / 10) + QStringLiteral(".00"));
        QCOMPARE(prog->estado.Color_Fondo, std::int16_t(0));
        // The background switch redraws the newest page on white.
        v->Boton_Fondo()->click();
        v->Termina_Dibujo();
        QCOMPARE(prog->estado.Color_Fondo, std::int16_t(15));
        const Rect_Pixeles a = v->Lienzo()->Registro().Pixeles().Area;
        QCOMPARE(v->Lienzo()->Pixel(a.X + 3, a.Y + 3), Color_Blanco);
    }

    void fila_nueva_tras_iniciar() {
        Abre(10);
        QCOMPARE(v->Hora_Derecha()->text(), Hora(10));
        // The exercise appends through its own connection.
        Historia h(ruta, prog->reloj);
        mensajes.respuesta = false;  // keep the rows
        h.Abrir_Historia();
        std::int32_t contador = 1;
        QVERIFY(prueba::Anotar_Historia(h, contador, 1, {1, 2, 3, 4}));
        const QString nueva = Q(Texto_Hora(prog->reloj.Ahora()));
        QCOMPARE(v->Hora_Derecha()->text(), Hora(10));
        v->Boton_Iniciar()->click();
        v->Termina_Dibujo();
        QCOMPARE(v->Hora_Derecha()->text(), nueva);
        h.Cerrar_Historia();
    }

    void tabla_vacia_y_salir() {
        Abre(0);
        QCOMPARE(v->Hora_Derecha()->text(), QStringLiteral("00:00:00"));
        QVERIFY(!v->Logica().Dibujando());
        v->Boton_Salir()->click();
        Borra_Pendientes();
        QVERIFY(v.isNull());  // unloaded with its connection
    }

    // The page is drawn from the event loop, row by row.
    void dibujo_por_el_bucle() {
        Llena(ruta, 1200);
        v = new Ventana_Visor(prog->estado, mensajes, *almacen);
        v->show();
        QVERIFY(v->Logica().Dibujando());
        QCOMPARE(v->cursor().shape(), Qt::WaitCursor);
        QTRY_VERIFY_WITH_TIMEOUT(!v->Logica().Dibujando(), 10000);
        QCOMPARE(v->Hora_Derecha()->text(), Hora(1200));
        QVERIFY(v->cursor().shape() != Qt::WaitCursor);
    }
};

QTEST_MAIN(Prueba_Visor)
#include "visor_test.moc"
