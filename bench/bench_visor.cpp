// SPDX-License-Identifier: GPL-3.0-or-later
// The history viewer drawing full pages of a table of 10^6 rows while
// exercise 1 runs on its 200 ms timer and appends its history, all on the
// offscreen platform. Reports the time of each page and the worst delay of
// a scan against its 200 ms pace over the whole run.
// Usage: talvek_bench_visor [pages]
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/base/almacen.h"
#include "gui/dialogs/ventana_visor.h"
#include "gui/level/pantalla.h"
#include "gui/shell/escritorio.h"
#include "store/acceso.h"
#include "store/almacen_sqlite.h"
#include "store/historia.h"
#include "store/instalacion.h"

namespace {

using namespace talvek;

class Mensajes_No final : public Mensajes {
public:
    void Aviso(std::string_view t) override { std::fprintf(stderr, "message: %.*s\n", int(t.size()), t.data()); }
    bool Pregunta_Si_No(std::string_view) override { return false; }
    bool Pregunta_Aceptar_Cancelar(std::string_view) override { return false; }
};

bool Llena(const std::string& ruta, int filas) {
    sqlite3* db = nullptr;
    if (sqlite3_open(ruta.c_str(), &db) != SQLITE_OK) return false;
    const std::string sql =
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + std::to_string(filas) +
        ") INSERT INTO datos (fecha, valor1, valor2, valor3, valor4) SELECT printf('2026-01-01 %02d:%02d:%02d', i / 3600 % 24, i / 60 % 60, i % 60), "
        "i % 100, (i * 7) % 100, (i * 13) % 100, (i * 3) % 200 FROM c";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int paginas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    constexpr int Filas = 1000000;

    Generador_Uniforme azar;
    Reloj_Sistema reloj;
    auto estado = std::make_unique<Estado_Programa>(azar, reloj);
    Mensajes_No mensajes;
    char plantilla[] = "/tmp/talvek-bench-visor-XXXXXX";
    if (!mkdtemp(plantilla)) return 1;
    const std::string dir = plantilla, ruta = dir + "/historia.mdb";
    Crea_Tablas(ruta, Cifra_Clave("clave"), Cifra_Clave("Clave"));
    if (!Llena(ruta, Filas)) return 1;

    Historia almacen(ruta, reloj);
    Historia_Almacen historia(almacen, mensajes, [] {});
    Visor_Historia_Sink visor_nulo;
    Acceso_Sink acceso;
    Dialogos_Sink dialogos;
    Escritorio escritorio(*estado, mensajes, Servicios{historia, visor_nulo, acceso, dialogos});
    auto* p = new Pantalla_Nivel(escritorio);
    p->Abre();  // keeps the rows (No), starts the 200 ms scan
    p->show();
    estado->LIC1001.Automatico = true;
    estado->Nivel.Bomba_Marcha = true;
    estado->Nivel.Velocidad_Bomba = 40;

    // Each scan's start, taken after the screen's own handler.
    std::vector<std::chrono::steady_clock::time_point> ticks;
    QObject::connect(&p->Temporizador(), &QTimer::timeout, [&] { ticks.push_back(std::chrono::steady_clock::now()); });
    auto espera = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    espera(1500);

    Almacen_Sqlite base(ruta);
    auto* v = new Ventana_Visor(*estado, mensajes, base);
    v->Pon_Plumas({"LT1001", "LIC1001.Consigna", "LIC1001.Salida", "FT1002"}, {100, 100, 100, 200});
    std::vector<double> ms;
    for (int i = 0; i < paginas; ++i) {
        QElapsedTimer t;
        t.start();
        if (i == 0) v->show();                     // activation: the newest page
        else if (i % 2) v->Boton_Anterior()->click();  // the page before: full as well
        else v->Boton_Iniciar()->click();
        while (v->Logica().Dibujando()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        espera(300);
    }
    espera(500);
    const bool completa = v->Marco_Visible();
    delete v;
    delete p;
    almacen.Cerrar_Historia();
    std::filesystem::remove_all(dir);

    double peor = 0;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        const double d = std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count() - 200;
        peor = std::max(peor, d);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("table: %d rows; %zu pages of 1001 rows drawn (last page full: %s)\n", Filas, ms.size(),
                completa ? "yes" : "no");
    std::printf("page time: median %.1f ms, worst %.1f ms\n", ms[ms.size() / 2], ms.back());
    std::printf("scans: %zu, worst delay against the 200 ms pace: %.1f ms\n", ticks.size(), peor);
    return 0;
}
