// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's adapter to the history store: it asks "Quiere
// iniciar una nueva historia ?" when the table holds rows, and shows a
// database failure once, with the file's path, before ending the program.
#include <QtTest>
#include <filesystem>

#include "../ayudas.h"
#include "../store/ayudas_historia.h"
#include "gui/base/almacen.h"
#include "store/historia.h"

using namespace talvek;
using namespace talvek::prueba;

class Prueba_Almacen : public QObject {
    Q_OBJECT

private slots:
    void la_pregunta_solo_con_filas_y_si_vacia() {
        Directorio_Temporal dir;
        const std::string ruta = dir / "historia.mdb";
        Nueva_Base(ruta);
        Reloj_Fijo reloj;
        Historia h(ruta, reloj);
        Mensajes_Guion m{true};
        int terminadas = 0;
        Historia_Almacen a(h, m, [&] { ++terminadas; });
        a.Abrir_Historia(1);
        QVERIFY(m.preguntas.empty());
        std::int32_t contador = 1;
        a.Anotar_Historia({1, 2, 3, 4}, contador, 1);
        a.Abrir_Historia(1);
        QCOMPARE(m.preguntas, std::vector<std::string>{std::string(Pregunta_Nueva_Historia)});
        QCOMPARE(Cuenta(ruta), 0);
        m.respuesta = false;
        a.Anotar_Historia({5, 6, 7, 8}, contador, 1);
        a.Abrir_Historia(1);
        QCOMPARE(Cuenta(ruta), 1);
        QCOMPARE(terminadas, 0);
    }

    // The rows are the exercise's that opened the history; the capture
    // period is counted here, above the store.
    void las_filas_llevan_el_ejercicio_y_el_periodo() {
        Directorio_Temporal dir;
        const std::string ruta = dir / "historia.mdb";
        Nueva_Base(ruta);
        Reloj_Fijo reloj;
        Historia h(ruta, reloj);
        Mensajes_Guion m{false};
        Historia_Almacen a(h, m, [] {});
        a.Abrir_Historia(4);
        std::int32_t contador = 1;
        for (int s = 0; s < 5; ++s) a.Anotar_Historia({double(s), 0, 0, 0}, contador, 2);
        QCOMPARE(Sql(ruta).Filas("SELECT valor1, ejercicio, alumno FROM datos ORDER BY rowid"),
                 (std::vector<std::string>{"1.0|4|", "3.0|4|"}));
    }

    void un_fallo_se_muestra_una_vez_y_termina() {
        Directorio_Temporal dir;
        const std::string ruta = dir / "falta.mdb";
        Reloj_Fijo reloj;
        Historia h(ruta, reloj, 100);
        Mensajes_Guion m;
        int terminadas = 0;
        Historia_Almacen a(h, m, [&] { ++terminadas; });
        a.Abrir_Historia(1);
        std::int32_t contador = 1;
        a.Anotar_Historia({1, 2, 3, 4}, contador, 1);
        a.Cerrar_Historia();
        QCOMPARE(m.avisos, std::vector<std::string>{ruta + ": unable to open database file"});
        QCOMPARE(terminadas, 1);
        QVERIFY(a.Fallo());
        QVERIFY(!std::filesystem::exists(ruta));
    }

    // The file deleted while the exercise records: the next capture shows
    // the failure once, with the path, and ends the program.
    void un_archivo_borrado_al_grabar_se_muestra_y_termina() {
        Directorio_Temporal dir;
        const std::string ruta = dir / "historia.mdb";
        Nueva_Base(ruta);
        Reloj_Fijo reloj;
        Historia h(ruta, reloj);
        Mensajes_Guion m;
        int terminadas = 0;
        Historia_Almacen a(h, m, [&] { ++terminadas; });
        a.Abrir_Historia(1);
        std::int32_t contador = 1;
        a.Anotar_Historia({1, 2, 3, 4}, contador, 1);
        QVERIFY(m.avisos.empty());
        for (const char* sufijo : {"", "-wal", "-shm"}) std::filesystem::remove(ruta + sufijo);
        a.Anotar_Historia({5, 6, 7, 8}, contador, 1);
        a.Anotar_Historia({9, 9, 9, 9}, contador, 1);
        QCOMPARE(m.avisos, std::vector<std::string>{ruta + ": " + std::string(Mensaje_Archivo_Movido)});
        QCOMPARE(terminadas, 1);
    }
};

QTEST_GUILESS_MAIN(Prueba_Almacen)
#include "almacen_test.moc"
