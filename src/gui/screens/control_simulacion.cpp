// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/screens/control_simulacion.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "gui/base/pantalla_qt.h"
#include "gui/screens/pantalla_ejercicio.h"

namespace talvek {

namespace {

QLabel* Etiqueta_Barra(QToolBar* barra, const QString& ayuda) {
    auto* l = new QLabel(barra);
    l->setAlignment(Qt::AlignCenter);
    l->setToolTip(ayuda);
    l->setContentsMargins(6, 0, 6, 0);
    barra->addWidget(l);
    return l;
}

}  // namespace

Control_Simulacion::Control_Simulacion(Pantalla_Ejercicio& pantalla, QMenu* menu, QTimer& temporizador,
                                       Reloj_Monotono* reloj)
    : QObject(&pantalla),
      pantalla_(pantalla),
      temporizador_(temporizador),
      reloj_(reloj ? *reloj : reloj_sistema_),
      ritmo_(reloj_) {
    temporizador_.setSingleShot(true);
    temporizador_.setTimerType(Qt::PreciseTimer);
    connect(&temporizador_, &QTimer::timeout, this, &Control_Simulacion::Avanza);

    // The keys work from the exercise's faceplates and dialogs as well
    // (one exercise is open at a time); a modal dialog holds them back.
    QStyle* estilo = pantalla.style();
    congelar_ = menu->addAction(tr("&Congelar"));
    congelar_->setShortcut(Qt::Key_F5);
    congelar_->setShortcutContext(Qt::ApplicationShortcut);
    connect(congelar_, &QAction::triggered, this, [this] { Congelado() ? Continua() : Congela(); });
    ciclo_ = menu->addAction(estilo->standardIcon(QStyle::SP_MediaSkipForward), tr("Avanzar un c&iclo"));
    ciclo_->setIconText(tr("1 ciclo"));
    ciclo_->setToolTip(tr("Avanzar un ciclo (F6)"));
    ciclo_->setShortcut(Qt::Key_F6);
    ciclo_->setShortcutContext(Qt::ApplicationShortcut);
    connect(ciclo_, &QAction::triggered, this, [this] { Avanza_Ciclos(1); });
    segundo_ = menu->addAction(estilo->standardIcon(QStyle::SP_MediaSeekForward), tr("Avanzar un &segundo"));
    segundo_->setIconText(QStringLiteral("1 s"));
    segundo_->setToolTip(tr("Avanzar un segundo (Mayús+F6)"));
    segundo_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    segundo_->setShortcutContext(Qt::ApplicationShortcut);
    connect(segundo_, &QAction::triggered, this, [this] { Avanza_Ciclos(5); });
    menu->addSeparator();
    auto* grupo = new QActionGroup(this);
    for (std::size_t i = 0; i < Velocidades.size(); ++i) {
        const int v = Velocidades[i];
        QAction* a = menu->addAction(Q(Texto_Velocidad(v)));
        a->setCheckable(true);
        a->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(i))));
        a->setToolTip(tr("Velocidad %1 (%2)")
                          .arg(Q(Texto_Velocidad(v)), a->shortcut().toString(QKeySequence::NativeText)));
        a->setShortcutContext(Qt::ApplicationShortcut);
        grupo->addAction(a);
        connect(a, &QAction::triggered, this, [this, v] { Pon_Velocidad(v); });
        velocidades_[i] = a;
    }

    barra_ = new QToolBar(tr("Simulación"), &pantalla);
    barra_->setObjectName(QStringLiteral("barra_simulacion"));
    barra_->setMovable(false);
    barra_->setFloatable(false);
    barra_->toggleViewAction()->setVisible(false);
    barra_->setContextMenuPolicy(Qt::PreventContextMenu);
    barra_->setIconSize(QSize(16, 16));
    barra_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra_->addAction(congelar_);
    barra_->addAction(ciclo_);
    barra_->addAction(segundo_);
    barra_->addSeparator();
    for (QAction* a : velocidades_) barra_->addAction(a);
    auto* relleno = new QWidget(barra_);
    relleno->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barra_->addWidget(relleno);
    congelado_ = Etiqueta_Barra(barra_, tr("La simulación está congelada"));
    congelado_->setMinimumWidth(congelado_->fontMetrics().horizontalAdvance(tr("CONGELADO")) + 20);
    velocidad_ = Etiqueta_Barra(barra_, tr("Velocidad de la simulación"));
    velocidad_->setMinimumWidth(velocidad_->fontMetrics().horizontalAdvance(tr("Máxima")) + 14);
    tiempo_ = Etiqueta_Barra(barra_, tr("Tiempo simulado desde que se abrió el ejercicio"));
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setBold(true);
    tiempo_->setFont(mono);
    tiempo_->setFrameShape(QFrame::Panel);
    tiempo_->setFrameShadow(QFrame::Sunken);
    tiempo_->setMinimumWidth(QFontMetrics(mono).horizontalAdvance(QStringLiteral("00:00:00")) + 16);
    tiempo_->setStyleSheet(QStringLiteral("background: #ffffff;"));
    pantalla.addToolBar(Qt::TopToolBarArea, barra_);
    Actualiza();
    tiempo_->setText(Q(Texto_Tiempo_Simulado(0)));
}

void Control_Simulacion::Arranca() {
    ritmo_.Arranca();
    ultimo_pintado_ = reloj_.Nanosegundos();
    segundo_mostrado_ = pantalla_.Ciclos_Simulados() / 5;
    tiempo_->setText(Q(Texto_Tiempo_Simulado(pantalla_.Ciclos_Simulados())));
    Actualiza();
    Programa();
}

void Control_Simulacion::Para() {
    temporizador_.stop();
    ritmo_.Congela();
}

void Control_Simulacion::Congela() {
    if (anotador_ && !Congelado()) anotador_->Instructor("Congelar", 0, 1);
    ritmo_.Congela();
    pantalla_.Refresca_Pantalla();
    Programa();
    Actualiza();
}

void Control_Simulacion::Continua() {
    if (anotador_ && Congelado()) anotador_->Instructor("Congelar", 1, 0);
    ritmo_.Continua();
    Programa();
    Actualiza();
}

void Control_Simulacion::Avanza_Ciclos(int n) {
    if (!Congelado()) return;
    if (anotador_) anotador_->Evento_Instructor("Avanzar", n == 1 ? "1 ciclo" : std::to_string(n) + " ciclos");
    for (int i = 0; i < n; ++i) pantalla_.Ciclo();
}

void Control_Simulacion::Pon_Velocidad(int velocidad) {
    const int antes = ritmo_.Velocidad();
    ritmo_.Pon_Velocidad(velocidad);
    // By their names: "Máxima" is no stop.
    if (anotador_ && ritmo_.Velocidad() != antes)
        anotador_->Evento_Instructor(
            "Velocidad", std::string(Texto_Velocidad(antes)) + " → " + std::string(Texto_Velocidad(ritmo_.Velocidad())));
    pantalla_.Refresca_Pantalla();
    Programa();
    Actualiza();
}

bool Control_Simulacion::Difiere_Pantalla() const {
    return en_lote_ && reloj_.Nanosegundos() - ultimo_pintado_ < Intervalo_Pintado_ns;
}

void Control_Simulacion::Pantalla_Refrescada(std::int64_t ciclos) {
    ultimo_pintado_ = reloj_.Nanosegundos();
    // The text changes once a simulated second.
    if (ciclos / 5 != segundo_mostrado_) {
        segundo_mostrado_ = ciclos / 5;
        tiempo_->setText(Q(Texto_Tiempo_Simulado(ciclos)));
    }
}

void Control_Simulacion::Muestra_Tiempo(std::int64_t ciclos) {
    segundo_mostrado_ = ciclos / 5;
    tiempo_->setText(Q(Texto_Tiempo_Simulado(ciclos)));
}

void Control_Simulacion::Avanza() {
    const std::int64_t inicio = reloj_.Nanosegundos();
    std::int64_t debidos = ritmo_.Debidos();
    en_lote_ = ritmo_.Velocidad() != 1;
    while (debidos > 0 && !ritmo_.Congelado()) {
        pantalla_.Ciclo();
        ritmo_.Hecho();
        --debidos;
        if (debidos > 0 && reloj_.Nanosegundos() - inicio >= Rebanada_ns) break;
    }
    en_lote_ = false;
    // The last state reaches the widgets when the interval is up, or when
    // the next scan is too far away to do it.
    const std::int64_t espera = ritmo_.Espera();
    if (reloj_.Nanosegundos() - ultimo_pintado_ >= Intervalo_Pintado_ns || espera < 0 || espera >= Intervalo_Pintado_ns)
        pantalla_.Refresca_Pantalla();
    Programa();
}

void Control_Simulacion::Programa() {
    const std::int64_t espera = ritmo_.Espera();
    if (espera < 0) {
        temporizador_.stop();
        return;
    }
    temporizador_.start(static_cast<int>((espera + 999'999) / 1'000'000));
}

void Control_Simulacion::Actualiza() {
    const bool congelado = Congelado();
    congelar_->setText(congelado ? tr("&Continuar") : tr("&Congelar"));
    congelar_->setIconText(congelado ? tr("Continuar") : tr("Congelar"));
    congelar_->setIcon(pantalla_.style()->standardIcon(congelado ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
    congelar_->setToolTip(congelado ? tr("Continuar la simulación (F5)")
                                    : tr("Congelar la simulación (F5)"));
    ciclo_->setEnabled(congelado);
    segundo_->setEnabled(congelado);
    for (std::size_t i = 0; i < Velocidades.size(); ++i) velocidades_[i]->setChecked(Velocidades[i] == Velocidad());
    velocidad_->setText(Q(Texto_Velocidad(Velocidad())));
    congelado_->setText(congelado ? tr("CONGELADO") : QString());
    congelado_->setStyleSheet(congelado ? QStringLiteral("background: #c00000; color: white; font-weight: bold;")
                                        : QString());
}

}  // namespace talvek
