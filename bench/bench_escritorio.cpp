// SPDX-License-Identifier: GPL-3.0-or-later
// One scan of exercise 1 in the desktop program, on the offscreen platform:
// the scan with the strip chart, the real-time graph (shown), the history
// store appending a committed row every second, the diagram and top panel refresh once a second and the LIC-1001
// faceplate (shown) refreshed every scan, each followed by the repaint the
// event loop does. Reports the median and the 99th percentile of single
// scans, and the mean of the once-a-second scans.
//
// Then the same screen at the speed "Máxima" for a few real seconds (/1: with
// the LIC-1001 analysis window open as well, fed every scan and redrawn on
// each refresh), paced
// by the screen's own timer and event loop: scans per real second, paints
// of the exercise window per real second, and how long an input event
// posted every 20 ms waits before it is handled (the worst and the 99th
// percentile). Offscreen, the repaints are counted as the exercise
// window's update requests. Last, the pacing at x1 with the event loop
// kept busy at random: the scans run against the elapsed time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "gui/analysis/ventana_analisis.h"
#include "gui/base/almacen.h"
#include "gui/charts/ventana_grafico.h"
#include "gui/level/pantalla.h"
#include "gui/screens/control_simulacion.h"
#include "gui/shell/escritorio.h"
#include "store/acceso.h"
#include "store/historia.h"
#include "store/instalacion.h"

namespace talvek {
namespace {

class Reloj_Quieto final : public Reloj {
public:
    Fecha_Hora Ahora() override { return {2026, 1, 1, 10, 0, 0}; }
};

// Answers every question No: the history keeps its rows.
class Mensajes_No final : public Mensajes {
public:
    void Aviso(std::string_view) override {}
    bool Pregunta_Si_No(std::string_view) override { return false; }
    bool Pregunta_Aceptar_Cancelar(std::string_view) override { return false; }
};

void BM_Ciclo_Escritorio_Nivel(benchmark::State& st) {
    Generador_Uniforme azar;
    Reloj_Quieto reloj;
    auto estado = std::make_unique<Estado_Programa>(azar, reloj);
    Mensajes_No mensajes;
    // The real store, on a history file in a temporary directory.
    char plantilla[] = "/tmp/talvek-bench-XXXXXX";
    if (!mkdtemp(plantilla)) {
        st.SkipWithError("no temporary directory");
        return;
    }
    const std::string dir = plantilla;
    const std::string ruta = dir + "/historia.mdb";
    Crea_Tablas(ruta, Cifra_Clave("clave"), Cifra_Clave("Clave"));
    Historia almacen(ruta, reloj);
    Historia_Almacen historia(almacen, mensajes, [] {});
    Visor_Historia_Sink visor;
    Acceso_Sink acceso;
    Dialogos_Sink dialogos;
    Escritorio escritorio(*estado, mensajes, Servicios{historia, visor, acceso, dialogos});
    auto* p = new Pantalla_Nivel(escritorio);
    p->Abre();
    p->Temporizador().stop();
    p->Muestra_LIC();
    escritorio.Grafico().show();
    estado->LIC1001.Automatico = true;
    estado->Nivel.Bomba_Marcha = true;
    estado->Nivel.Velocidad_Bomba = 40;
    estado->Nivel.Ruido_LT1001 = 2;
    QCoreApplication::processEvents();

    std::vector<double> ns;
    std::vector<double> segundos;
    ns.reserve(100000);
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        p->Ciclo();
        QCoreApplication::processEvents();
        const auto t1 = std::chrono::steady_clock::now();
        const double d = std::chrono::duration<double, std::nano>(t1 - t0).count();
        ns.push_back(d);
        if (p->Modelo().Contador_Ciclos == 0) segundos.push_back(d);
        st.SetIterationTime(d * 1e-9);
    }
    std::sort(ns.begin(), ns.end());
    auto percentil = [&ns](double q) { return ns[std::min(ns.size() - 1, static_cast<std::size_t>(q * ns.size()))]; };
    st.counters["median_us"] = percentil(0.5) / 1000;
    st.counters["p99_us"] = percentil(0.99) / 1000;
    st.counters["max_us"] = ns.back() / 1000;
    double suma = 0;
    for (double d : segundos) suma += d;
    st.counters["second_scan_mean_us"] = segundos.empty() ? 0 : suma / static_cast<double>(segundos.size()) / 1000;
    delete p;
    almacen.Cerrar_Historia();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Ciclo_Escritorio_Nivel)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Counts the repaints of the windows it watches: one update request is one
// pass that paints what changed and puts it on the screen.
class Cuenta_Pintadas final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest) ++n;
        return false;
    }
    long n = 0;
};

// An input event as the event loop delivers it: its handler notes the wait.
class Receptor final : public QObject {
public:
    static constexpr QEvent::Type Tipo = QEvent::User;
    bool event(QEvent* e) override {
        if (e->type() != Tipo) return QObject::event(e);
        esperas.push_back(static_cast<double>(reloj.nsecsElapsed() - enviado) / 1e6);
        return true;
    }
    QElapsedTimer reloj;
    qint64 enviado = 0;
    std::vector<double> esperas;
};

// Exercise 1 on the real store in a temporary directory, its strip chart,
// the graph and the LIC-1001 faceplate shown, the loop in automatic with
// the pump running and a noisy level, its pacing left to the screen.
struct Ejercicio_1_Paced {
    Generador_Uniforme azar;
    Reloj_Quieto reloj;
    std::unique_ptr<Estado_Programa> estado = std::make_unique<Estado_Programa>(azar, reloj);
    Mensajes_No mensajes;
    std::string dir;
    Reloj_Simulacion reloj_historia{reloj};
    std::unique_ptr<Historia> almacen;
    std::unique_ptr<Historia_Almacen> historia;
    Visor_Historia_Sink visor;
    Acceso_Sink acceso;
    Dialogos_Sink dialogos;
    std::unique_ptr<Escritorio> escritorio;
    Pantalla_Nivel* p = nullptr;

    bool Abre() {
        char plantilla[] = "/tmp/talvek-bench-XXXXXX";
        if (!mkdtemp(plantilla)) return false;
        dir = plantilla;
        const std::string ruta = dir + "/historia.mdb";
        Crea_Tablas(ruta, Cifra_Clave("clave"), Cifra_Clave("Clave"));
        almacen = std::make_unique<Historia>(ruta, reloj_historia);
        historia = std::make_unique<Historia_Almacen>(*almacen, mensajes, [] {});
        escritorio = std::make_unique<Escritorio>(*estado, mensajes,
                                                  Servicios{*historia, visor, acceso, dialogos, &reloj_historia});
        p = new Pantalla_Nivel(*escritorio);
        p->Abre();
        p->Muestra_LIC();
        escritorio->Grafico().show();
        estado->LIC1001.Automatico = true;
        estado->Nivel.Bomba_Marcha = true;
        estado->Nivel.Velocidad_Bomba = 40;
        estado->Nivel.Ruido_LT1001 = 2;
        QCoreApplication::processEvents();
        return true;
    }
    ~Ejercicio_1_Paced() {
        delete p;
        if (almacen) almacen->Cerrar_Historia();
        escritorio.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

void Corre_Bucle(double segundos) {
    QElapsedTimer t;
    t.start();
    while (static_cast<double>(t.elapsed()) < segundos * 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void BM_Maxima_Escritorio_Nivel(benchmark::State& st) {
    Ejercicio_1_Paced e;
    if (!e.Abre()) {
        st.SkipWithError("no temporary directory");
        return;
    }
    Pantalla_Nivel* p = e.p;
    if (st.range(0)) p->Abre_Analisis(Tipo_Frontal::LIC);
    Cuenta_Pintadas pintadas;
    p->installEventFilter(&pintadas);
    Receptor receptor;
    receptor.reloj.start();
    QTimer entrada;
    entrada.setTimerType(Qt::PreciseTimer);
    QObject::connect(&entrada, &QTimer::timeout, [&receptor] {
        receptor.enviado = receptor.reloj.nsecsElapsed();
        QCoreApplication::postEvent(&receptor, new QEvent(Receptor::Tipo));
    });

    const double segundos = 5;
    std::int64_t ciclos = 0;
    for (auto _ : st) {
        const std::int64_t n0 = p->Ciclos_Simulados();
        pintadas.n = 0;
        p->Control().Pon_Velocidad(Velocidad_Maxima);
        entrada.start(20);
        QElapsedTimer t;
        t.start();
        Corre_Bucle(segundos);
        p->Control().Congela();
        entrada.stop();
        ciclos = p->Ciclos_Simulados() - n0;
        st.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    std::vector<double>& w = receptor.esperas;
    std::sort(w.begin(), w.end());
    st.counters["scans_per_s"] = static_cast<double>(ciclos) / segundos;
    st.counters["window_repaints_per_s"] = static_cast<double>(pintadas.n) / segundos;
    st.counters["input_wait_p99_ms"] = w.empty() ? 0 : w[std::min(w.size() - 1, w.size() * 99 / 100)];
    st.counters["input_wait_max_ms"] = w.empty() ? 0 : w.back();
}
BENCHMARK(BM_Maxima_Escritorio_Nivel)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The pacing at x1 on a loaded machine: every 50 ms the event loop is kept
// busy for 0 to 150 ms. Over TALVEK_BENCH_RITMO_S seconds (60 unless set;
// 3600 for the hour) the scans run must be the elapsed time over 0.2 s,
// give or take one.
void BM_Ritmo_X1_Cargado(benchmark::State& st) {
    const char* v = std::getenv("TALVEK_BENCH_RITMO_S");
    const double segundos = v ? std::atof(v) : 60;
    Ejercicio_1_Paced e;
    if (!e.Abre() || !(segundos > 0)) {
        st.SkipWithError("no temporary directory, or a bad TALVEK_BENCH_RITMO_S");
        return;
    }
    std::mt19937 azar(1);
    std::uniform_int_distribution<int> carga_ms(0, 150);
    QTimer carga;
    QObject::connect(&carga, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        const int ms = carga_ms(azar);
        while (t.elapsed() < ms) {
        }
    });
    std::int64_t ciclos = 0;
    double esperados = 0;
    for (auto _ : st) {
        e.p->Control().Congela();
        const std::int64_t n0 = e.p->Ciclos_Simulados();
        QElapsedTimer t;
        t.start();
        e.p->Control().Continua();  // the first scan is due 0.2 s from now
        carga.start(50);
        Corre_Bucle(segundos);
        e.p->Control().Congela();
        esperados = std::floor(static_cast<double>(t.nsecsElapsed()) / 2e8);
        carga.stop();
        ciclos = e.p->Ciclos_Simulados() - n0;
        st.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    st.counters["scans"] = static_cast<double>(ciclos);
    st.counters["expected"] = esperados;
    st.counters["difference"] = static_cast<double>(ciclos) - esperados;
}
BENCHMARK(BM_Ritmo_X1_Cargado)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace talvek

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
