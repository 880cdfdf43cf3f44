// SPDX-License-Identifier: GPL-3.0-or-later
// The window's shell: its tabs, the scan and refresh it is handed, the
// boxes' reading and the row "Aplicar" leaves on the action log. Each tab
// is built and run in a file of its own (pestana_*.cpp).
#include "gui/analysis/ventana_analisis.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/analysis/comun_analisis.h"
#include "gui/analysis/grafico_lazo.h"
#include "gui/analysis/mapa_sintonia.h"
#include "gui/base/pantalla_qt.h"
#include "gui/faceplates/ventana_frontal.h"
#include "logic/cajas_analisis.h"
#include "logic/texto_numero.h"

namespace talvek {

namespace {

// At most four redraws of the plots a second.
constexpr qint64 Intervalo_Graficos = 250;  // ms

}  // namespace

Ventana_Analisis::Ventana_Analisis(Destino_Analisis destino, Mensajes& mensajes)
    : QWidget(nullptr, Qt::Window), d_(std::move(destino)), mensajes_(mensajes) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Análisis — %1").arg(Q(d_.Titulo)));
    registro_ = std::make_unique<Registro_Escalon>(d_.Lazo.Rango, Ajustes_Prueba{});
    pestanas_ = new QTabWidget(this);
    pestanas_->addTab(Construye_Figuras(), tr("&Figuras"));
    pestanas_->addTab(Construye_Prueba(), tr("&Prueba escalón"));
    pestanas_->addTab(Construye_Rele(), tr("Prueba de &relé"));
    pestanas_->addTab(Construye_Sintonia(), tr("&Sintonía automática"));
    pestanas_->addTab(Construye_Frecuencia(), tr("Fr&ecuencia"));
    pestanas_->addTab(new Mapa_Sintonia({d_.Titulo, d_.Unidad, d_.Situacion_Actual,
                                         [this](const Sintonia& s) {
                                             Aplica_Sintonia(s.Banda, s.Reajuste, s.Avance, std::nullopt,
                                                             "mapa de sintonía");
                                         }}),
                      tr("&Mapa de sintonía"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(pestanas_);
    pendiente_.setSingleShot(true);
    connect(&pendiente_, &QTimer::timeout, this, [this] {
        if (isVisible()) Redibuja();
    });
    sondeo_.setInterval(100);
    connect(&sondeo_, &QTimer::timeout, this, [this] {
        const int t = total_.load();
        progreso_->setMaximum(std::max(t, 1));
        progreso_->setValue(std::min(hechas_.load(), std::max(t, 1)));
    });
    // The size it asks for; where the room below the exercise's controls is
    // smaller (1024 x 768), the placement cuts it, and the spans' small
    // plots give up their height first.
    resize(900, 540);
    Muestra_Figuras();
    Muestra_Tramos();
    Muestra_Estado_Prueba();
    Muestra_Frecuencia();
}

Ventana_Analisis::~Ventana_Analisis() {
    if (hilo_) {
        cancela_ = true;
        hilo_->wait();
        delete hilo_;
    }
    if (hilo_rele_) {
        cancela_rele_ = true;
        hilo_rele_->wait();
        delete hilo_rele_;
    }
}

void Ventana_Analisis::Ciclo(double segundos) {
    segundos_ = segundos;
    analisis_.Ciclo(d_.Lazo, segundos, Nombre_Algoritmo());
    Ciclo_Prueba();
}

void Ventana_Analisis::Refresca() {
    if (!isVisible()) return;
    // The figures follow every refresh; the plots at most four times a
    // second, which is all the eye takes in and keeps "Máxima" fast.
    const qint64 desde = redibujo_.isValid() ? redibujo_.elapsed() : Intervalo_Graficos;
    if (desde >= Intervalo_Graficos) {
        Redibuja();
        return;
    }
    Muestra_Figuras(false);
    Muestra_Estado_Prueba(false);
    // The plots catch up at the end of the interval, even when no refresh
    // comes then (frozen, or stepped once).
    if (!pendiente_.isActive()) pendiente_.start(static_cast<int>(Intervalo_Graficos - desde));
}

void Ventana_Analisis::Redibuja() {
    pendiente_.stop();
    redibujo_.start();
    Muestra_Figuras();
    Muestra_Tramos();
    Muestra_Estado_Prueba();
    Muestra_Frecuencia();
}

void Ventana_Analisis::Al_Restaurar() {
    Reinicia();
    const bool en_curso = Prueba_En_Curso();
    registro_ = std::make_unique<Registro_Escalon>(d_.Lazo.Rango, Ajustes_Prueba{});
    terminada_ = false;
    if (en_curso) {
        prueba_.reset();
        Muestra_Estado_Prueba();
        estado_prueba_->setText(tr("La prueba se anuló: la simulación volvió a una situación anterior."));
    }
}

const char* Ventana_Analisis::Nombre_Algoritmo() const {
    switch (d_.Algoritmo ? d_.Algoritmo() : Algoritmo_Pid::Posicional) {
        case Algoritmo_Pid::Incremental: return QT_TR_NOOP("No Inter. Incremental");
        case Algoritmo_Pid::Interactivo: return QT_TR_NOOP("Inter. Posicional");
        case Algoritmo_Pid::Posicional: break;
    }
    return QT_TR_NOOP("No Inter. Posicional");
}

std::optional<double> Ventana_Analisis::Lee_Caja(QLineEdit* c, const Regla_Caja& regla) {
    const Lectura_Caja l = Lee_Caja_Analisis(S(c->text()), Formato_Local(), regla);
    if (!l.Aceptada()) {
        mensajes_.Aviso(l.Mensaje);
        c->setFocus();
        c->selectAll();
        return std::nullopt;
    }
    return l.Valor ? l.Valor : std::optional<double>(0.0);
}

void Ventana_Analisis::Aplica_Sintonia(double banda, double reajuste, double avance, std::optional<bool> directa,
                                       const std::string& origen) {
    Ventana_Frontal* f = d_.Frontal ? d_.Frontal() : nullptr;
    if (!f) return;
    Anota_Aplicar(origen);
    (void)f->Escribe_Sintonia(Redondea(banda), Redondea(reajuste), Redondea(avance), directa);
}

void Ventana_Analisis::Anota_Aplicar(const std::string& origen) {
    // The row of the button alone; the tuning it writes is recorded by the
    // faceplate's own action, outside any message box.
    if (Anotador_Acciones* a = Anotador()) a->Boton(windowTitle().toStdString(), "Aplicar: " + origen, [] {});
}

// ------------------------------------------------------------------------

void Ventana_Analisis::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Ventana_Analisis::closeEvent(QCloseEvent* e) {
    if (hilo_) cancela_ = true;
    if (hilo_rele_) cancela_rele_ = true;
    e->accept();
}

}  // namespace talvek
