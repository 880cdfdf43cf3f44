// One scan of exercise 1 in the desktop program, on the offscreen platform:
// the scan with the strip chart, the real-time graph (shown), the history
// store appending a committed row every second, the diagram and top panel refresh once a second and the LIC-1001
// faceplate (shown) refreshed every scan, each followed by the repaint the
// event loop does. Reports the median and the 99th percentile of single
// scans, and the mean of the once-a-second scans.
//
// Then the same screen at the speed "Máxima" for a few real seconds, paced
// by the screen's own timer and event loop: scans per real second, paints
// of the exercise window per real second, and how long an input event
// posted every 20 ms waits before it is handled (the worst and the 99th
// percentile). Offscreen, the repaints are counted as the exercise
// window's update requests.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

void BM_Maxima_Escritorio_Nivel(benchmark::State& st) {
    Generador_Uniforme azar;
    Reloj_Quieto reloj;
    auto estado = std::make_unique<Estado_Programa>(azar, reloj);
    Mensajes_No mensajes;
    char plantilla[] = "/tmp/talvek-bench-XXXXXX";
    if (!mkdtemp(plantilla)) {
        st.SkipWithError("no temporary directory");
        return;
    }
    const std::string dir = plantilla;
    const std::string ruta = dir + "/historia.mdb";
    Crea_Tablas(ruta, Cifra_Clave("clave"), Cifra_Clave("Clave"));
    Reloj_Simulacion reloj_historia(reloj);
    Historia almacen(ruta, reloj_historia);
    Historia_Almacen historia(almacen, mensajes, [] {});
    Visor_Historia_Sink visor;
    Acceso_Sink acceso;
    Dialogos_Sink dialogos;
    Escritorio escritorio(*estado, mensajes, Servicios{historia, visor, acceso, dialogos, &reloj_historia});
    auto* p = new Pantalla_Nivel(escritorio);
    p->Abre();
    p->Muestra_LIC();
    escritorio.Grafico().show();
    estado->LIC1001.Automatico = true;
    estado->Nivel.Bomba_Marcha = true;
    estado->Nivel.Velocidad_Bomba = 40;
    estado->Nivel.Ruido_LT1001 = 2;
    QCoreApplication::processEvents();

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
        while (t.elapsed() < segundos * 1000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        p->Control().Congela();
        entrada.stop();
        ciclos = p->Ciclos_Simulados() - n0;
        st.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    std::vector<double>& e = receptor.esperas;
    std::sort(e.begin(), e.end());
    st.counters["scans_per_s"] = static_cast<double>(ciclos) / segundos;
    st.counters["window_repaints_per_s"] = static_cast<double>(pintadas.n) / segundos;
    st.counters["input_wait_p99_ms"] = e.empty() ? 0 : e[std::min(e.size() - 1, e.size() * 99 / 100)];
    st.counters["input_wait_max_ms"] = e.empty() ? 0 : e.back();
    delete p;
    almacen.Cerrar_Historia();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Maxima_Escritorio_Nivel)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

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
