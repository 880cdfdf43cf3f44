// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/screens/pantalla_ejercicio.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QDateTime>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

#include "gui/analysis/ventana_analisis.h"
#include "gui/base/arte.h"
#include "gui/base/controles.h"
#include "gui/base/mensajes_qt.h"
#include "gui/base/pantalla_qt.h"
#include "gui/base/seguidor_entradas.h"
#include "gui/charts/imagen_leyenda.h"
#include "gui/charts/lienzo_grafico.h"
#include "gui/charts/ventana_grafico.h"
#include "gui/dialogs/ventana_acciones.h"
#include "gui/faceplates/ventana_frontal.h"
#include "gui/faults/ventana_fallas.h"
#include "gui/screens/control_simulacion.h"
#include "gui/screens/dibujo_diagrama.h"
#include "logic/analisis_lazo.h"
#include "gui/screens/instructor.h"
#include "gui/shell/escritorio.h"
#include "gui/tasks/mandos_tareas.h"
#include "logic/pantalla.h"
#include "model/comun/alarmas.h"
#include "model/sesion.h"
#include "model/situacion.h"

namespace talvek {

// What the screen takes from its session's scans: the once-a-second sample
// (the strip chart, the graph, the history), the scheduled actions (the
// action log), the end of each scan and a situation put back.
class Pantalla_Ejercicio::Observador final : public Observador_Sesion {
public:
    explicit Observador(Pantalla_Ejercicio& p) : p_(p) {}
    void Registro_Tendencia(const std::array<std::int16_t, 4>& v, bool redib) override {
        p_.tira_->Registra(v, redib, Color_Negro);
    }
    void Registro(const std::array<std::int16_t, 4>& v, bool redib) override {
        p_.escritorio_.Grafico().Registro(v, redib);
    }
    void Anotar_Historia(const std::array<double, 4>& v, std::int32_t& contador, std::int16_t periodo) override {
        p_.escritorio_.Historia().Anotar_Historia(v, contador, periodo);
    }
    void Abrir_Historia() override {
        p_.escritorio_.Historia().Abrir_Historia(p_.escritorio_.Estado().Ejercicio_Activo);
    }
    bool Con_Graficos() const override { return true; }
    void Accion_Aplicada(const Accion_Escenario& a, std::optional<double> antes,
                         std::optional<double> despues) override {
        p_.instructor_->Accion_Aplicada(a, antes, despues);
    }
    void Tras_Ciclo() override { p_.Tras_Ciclo(); }
    void Restaurada() override { p_.Muestra_Restaurada(); }

private:
    Pantalla_Ejercicio& p_;
};

namespace {

// The top panel's background.
class Panel_Superior : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomLeft());
        g.setColorAt(0, QColor(232, 236, 242));
        g.setColorAt(1, QColor(204, 212, 224));
        p.fillRect(rect(), g);
        p.setPen(QColor(150, 160, 176));
        p.drawLine(rect().bottomLeft(), rect().bottomRight());
        QFrame::paintEvent(e);
    }
};

// Rectangles given in pixels at 96 dpi (15 twips each), on the display of
// scale e.
struct Rejilla {
    const Escala_Twips& e;
    QRect operator()(int x, int y, int w, int h) const { return e.Rect(x * 15, y * 15, w * 15, h * 15); }
};

Sesion& Sesion_De(Escritorio& e, int n) {
    Sesion* s = e.Sesion_Ejercicio(n);
    if (!s) throw std::logic_error("exercise without a model");
    return *s;
}

}  // namespace

Pantalla_Ejercicio::Pantalla_Ejercicio(Escritorio& escritorio, int numero, const QString& titulo)
    : QMainWindow(nullptr), escritorio_(escritorio), sesion_(Sesion_De(escritorio, numero)),
      observador_(std::make_unique<Observador>(*this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    entradas_ = new Seguidor_Entradas(this);
    setWindowTitle(Titulo_Programa);
    Construye(titulo);
    // "Simulación": the pacing, the situations and scenarios, the tasks,
    // then the log.
    instructor_ = std::make_unique<Instructor>(*this, escritorio_);
    tareas_ = std::make_unique<Mandos_Tareas>(*this, escritorio_);
    Agrega_Menu_Fallas(*this, escritorio_);
    menu_simulacion_->addSeparator();
    Agrega_Menu_Acciones(*this, escritorio_);
}

Pantalla_Ejercicio::~Pantalla_Ejercicio() {
    if (!cerrada_) Suelta_Sesion();
}

void Pantalla_Ejercicio::Suelta_Sesion() {
    escritorio_.Frontales().Pide_Analisis = nullptr;
    control_->Para();
    sesion_.Deja(*observador_);
    if (grabacion_) grabacion_->Termina();
    escritorio_.Acciones().Pon_Enlace(nullptr);
    grabacion_.reset();
    sesion_.Cierra();
    // Every faceplate and dialog the exercise opened goes with it.
    escritorio_.Ventanas().Cierra(this);
    escritorio_.Acciones().Cierra_Ejercicio();
}

void Pantalla_Ejercicio::Construye(const QString& titulo) {
    const Escala_Twips e = Escala_Twips::Principal();

    superficie_ = new QWidget(this);
    superficie_->setMouseTracking(true);
    superficie_->installEventFilter(this);
    superficie_->setMinimumSize(e.Tamano(Ancho_Twips, Alto_Twips));
    setCentralWidget(superficie_);

    // In this order: the widgets' order on the surface follows it.
    Construye_Menus();
    Construye_Panel_Superior(e, titulo);
    Construye_Pista(e);
    Construye_Panel_Derecho(e);
    Construye_Tira(e);
    Construye_Historia(e);

    resize(e.Px_X(Ancho_Twips),
           e.Px_Y(Alto_Twips) + menuBar()->sizeHint().height() + control_->Barra()->sizeHint().height());
}

// The menu bar: "Salir", "Proceso", "Simulación" (with the toolbar),
// "Análisis", "Ventanas", "Ayuda".
void Pantalla_Ejercicio::Construye_Menus() {
    menu_salir_ = menuBar()->addAction(tr("&Salir"));
    menu_proceso_ = menuBar()->addAction(tr("&Proceso"));
    menu_simulacion_ = menuBar()->addMenu(tr("Si&mulación"));
    control_ = new Control_Simulacion(*this, menu_simulacion_, temporizador_);
    control_->Pon_Anotador(&escritorio_.Acciones());
    // "Análisis": one entry for each controller of the exercise.
    menu_analisis_ = menuBar()->addMenu(tr("A&nálisis"));
    for (Tipo_Frontal t : Todos_Los_Frontales) {
        const auto cfg = Configuracion_Para(t, Modelo().Numero());
        if (!cfg) continue;
        const QString tag = Q(cfg->Titulo.value_or(std::string(Rasgos(t).Titulo_Diseno)));
        QAction* a = menu_analisis_->addAction(tr("Lazo %1...").arg(tag));
        connect(a, &QAction::triggered, this, [this, t] { Abre_Analisis(t); });
    }
    // "Ventanas": the exercise's tool windows put in order beside the diagram.
    QMenu* ventanas = menuBar()->addMenu(tr("&Ventanas"));
    menu_ordenar_ = ventanas->addAction(tr("&Ordenar"));
    menu_ordenar_->setToolTip(tr("Coloca las ventanas abiertas junto al diagrama, sin tapar los mandos"));
    connect(menu_ordenar_, &QAction::triggered, this, [this] { escritorio_.Ventanas().Ordena(); });
    QMenu* ayuda = menuBar()->addMenu(tr("&Ayuda"));
    menu_acerca_ = ayuda->addAction(tr("Acerca &de"));
    ayuda->addSeparator();
    menu_ayuda_ = ayuda->addAction(tr("&Ayuda"));
    connect(menu_salir_, &QAction::triggered, this, [this] { Salir(false); });
    connect(menu_proceso_, &QAction::triggered, this,
            [this] { Abre_Parametros(); });
    connect(menu_acerca_, &QAction::triggered, this, [this] { escritorio_.Muestra_Caratula(); });
    // The help key's target, reached from the menu as well.
    connect(menu_ayuda_, &QAction::triggered, this, [this] { escritorio_.Abre_Ayuda(); });
}

// The top panel: title, alarm lamp, "ACK", process parameters, "Salir" and
// the clock.
void Pantalla_Ejercicio::Construye_Panel_Superior(const Escala_Twips& e, const QString& titulo) {
    const Rejilla R{e};
    auto* panel = new Panel_Superior(superficie_);
    panel->setGeometry(0, 0, e.Px_X(Ancho_Twips), R(0, 0, 0, 36).height());
    panel_ = panel;
    auto* rotulo = new QLabel(titulo, panel);
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPointSize(12);
    serif.setBold(true);
    serif.setItalic(true);
    rotulo->setGeometry(R(10, 4, 420, 28));
    // A long title takes a smaller size rather than running under the lamp.
    while (serif.pointSizeF() > 8 && QFontMetrics(serif).horizontalAdvance(titulo) > rotulo->width() - 4)
        serif.setPointSizeF(serif.pointSizeF() - 0.5);
    rotulo->setFont(serif);
    rotulo->setStyleSheet(QStringLiteral("color: #12345f;"));

    lampara_ = new Lampara(QColor(255, 220, 0), Lampara::Forma::Circulo, panel);
    lampara_->setGeometry(R(438, 7, 22, 22));
    lampara_->setToolTip(tr("Alarmas"));
    ack_ = new QPushButton(QStringLiteral("ACK"), panel);
    ack_->setGeometry(R(466, 6, 46, 24));
    connect(ack_, &QPushButton::clicked, this, [this] {
        escritorio_.Acciones().Boton("Pantalla", "ACK", [this] { Reconoce_Alarmas(escritorio_.Estado()); });
    });
    proceso_ = new QPushButton(panel);
    proceso_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    proceso_->setGeometry(R(518, 6, 32, 24));
    proceso_->setToolTip(tr("Parámetros de Proceso"));
    connect(proceso_, &QPushButton::clicked, this,
            [this] { Abre_Parametros(); });
    // The commands lead somewhere only when an access service can show the
    // access and process dialogs (a screen tested alone has none).
    proceso_->setEnabled(escritorio_.Acceso().Disponible());
    menu_proceso_->setEnabled(escritorio_.Acceso().Disponible());
    salir_ = new QPushButton(tr("Salir"), panel);
    salir_->setGeometry(R(556, 6, 70, 24));
    salir_->setToolTip(tr("Terminar"));
    connect(salir_, &QPushButton::clicked, this, [this] { Salir(true); });
    reloj_ = new QLabel(panel);
    reloj_->setGeometry(R(660, 7, 124, 22));
    reloj_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    reloj_->setFrameShape(QFrame::Panel);
    reloj_->setFrameShadow(QFrame::Sunken);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPointSize(11);
    mono.setBold(true);
    reloj_->setFont(mono);
    reloj_->setStyleSheet(QStringLiteral("background: #ffffff; padding-right: 6px;"));
}

// The hint under the diagram.
void Pantalla_Ejercicio::Construye_Pista(const Escala_Twips& e) {
    const Rejilla R{e};
    auto* pista = new QLabel(tr("Click sobre el registro para zoom"), superficie_);
    pista->setGeometry(R(10, 366, 400, 16));
    QFont chica = pista->font();
    chica.setPointSizeF(8);
    chica.setItalic(true);
    pista->setFont(chica);
    pista->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The right panel: the alarm list and the logo.
void Pantalla_Ejercicio::Construye_Panel_Derecho(const Escala_Twips& e) {
    const Rejilla R{e};
    auto* titulo_alarmas = new QLabel(tr("Alarmas"), superficie_);
    titulo_alarmas->setGeometry(R(632, 40, 154, 16));
    QFont negrita = titulo_alarmas->font();
    negrita.setBold(true);
    titulo_alarmas->setFont(negrita);
    lista_ = new QListWidget(superficie_);
    lista_->setGeometry(R(632, 57, 154, 195));
    lista_->setFocusPolicy(Qt::NoFocus);
    lista_->setStyleSheet(QStringLiteral("QListWidget { color: #b00000; }"));
    auto* logo = new Imagen_Pulsable(Imagen_Pulsable::Arte::Logo, superficie_);
    logo->setGeometry(R(632, 258, 154, 106));
    logo->setToolTip(tr("Acerca de TALVEK"));
    connect(logo, &Imagen_Pulsable::pulsada, this, [this] { escritorio_.Muestra_Caratula(); });
    logo_ = logo;
}

// Bottom: the strip chart and its pen labels.
void Pantalla_Ejercicio::Construye_Tira(const Escala_Twips& e) {
    const Rejilla R{e};
    tira_ = new Lienzo_Grafico(Geometria_Tira, superficie_);
    tira_->setCursor(Qt::PointingHandCursor);
    tira_->Habilita_Guardar(escritorio_.Avisos(), [this] { return Leyenda_De(Modelo().Nombres_Plumas(), Color_Negro); });
    estilos_plumas_ = {QStringLiteral("background: rgb(255,0,0); color: white;"),
                       QStringLiteral("background: rgb(255,255,0); color: black;"),
                       QStringLiteral("background: rgb(0,0,255); color: white;"),
                       QStringLiteral("background: rgb(0,255,255); color: black;")};
    for (std::size_t i = 0; i < 4; ++i) {
        auto* t = new QLineEdit(superficie_);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setGeometry(R(606, 385 + static_cast<int>(i) * 20, 180, 18));
        t->setStyleSheet(QStringLiteral("QLineEdit { %1 border: 1px solid #404040; font-weight: bold; }")
                             .arg(estilos_plumas_[i]));
        plumas_[i] = t;
    }
}

// Bottom right: "Tiempo Historia" and "Ver Historia".
void Pantalla_Ejercicio::Construye_Historia(const Escala_Twips& e) {
    const Rejilla R{e};
    // The label takes the width its text needs; the selector the rest.
    auto* tiempo = new QLabel(tr("Tiempo Historia"), superficie_);
    const int ancho_tiempo = std::max(R(0, 0, 92, 0).width(), tiempo->sizeHint().width() + 2);
    const QRect fila = R(606, 468, 180, 22);
    tiempo->setGeometry(fila.x(), fila.y(), ancho_tiempo, fila.height());
    combo_ = new QComboBox(superficie_);
    combo_->setGeometry(fila.x() + ancho_tiempo + 2, fila.y(), fila.width() - ancho_tiempo - 2, fila.height());
    combo_->setToolTip(tr("Período de captura histórica"));
    for (const Periodo& p : Periodos_Captura) combo_->addItem(Q(p.Texto), static_cast<int>(p.Segundos));
    connect(combo_, &QComboBox::activated, this, [this](int i) {
        escritorio_.Estado().Periodo_Captura = static_cast<std::int16_t>(combo_->itemData(i).toInt());
    });
    ver_historia_ = new QPushButton(tr("Ver Historia"), superficie_);
    ver_historia_->setGeometry(R(606, 494, 180, 24));
    ver_historia_->setToolTip(tr("Ver gráfico histórico"));
    // Enabled when a history viewer is plugged in (a screen tested alone
    // has none).
    ver_historia_->setEnabled(escritorio_.Visor().Disponible());
    connect(ver_historia_, &QPushButton::clicked, this, &Pantalla_Ejercicio::Ver_Historia);
}

Ejercicio& Pantalla_Ejercicio::Modelo() { return sesion_.Modelo(); }
const Ejercicio& Pantalla_Ejercicio::Modelo() const { return sesion_.Modelo(); }
std::int64_t Pantalla_Ejercicio::Ciclos_Simulados() const { return sesion_.Ciclos(); }

void Pantalla_Ejercicio::Coloca_Diagrama(Diagrama_Zonas* diagrama) {
    diagrama_ = diagrama;
    diagrama->setParent(superficie_);
    diagrama->setGeometry(Diagrama_X, Diagrama_Y, 620, 325);
    diagrama->lower();
    // A window a hot spot opens keeps off the spot (this runs before the
    // exercise's own handler opens it).
    connect(diagrama, &Diagrama_Zonas::pulsada, this, [this, diagrama](int zona) {
        const QRect m = diagrama->Marco(zona);
        escritorio_.Ventanas().Pon_Origen(QRect(diagrama->mapToGlobal(m.topLeft()), m.size()));
    });
}

void Pantalla_Ejercicio::Abre() {
    escritorio_.Grafico();  // the graph is loaded, hidden, the first time an exercise opens
    const QDateTime ahora = QDateTime::currentDateTime();
    sesion_.Observa(*observador_);
    sesion_.Abre({ahora.date().year(), ahora.date().month(), ahora.date().day(), ahora.time().hour(),
                  ahora.time().minute(), ahora.time().second()},
                 ahora.time().msec());
    instructor_->Al_Abrir();
    escritorio_.Acciones().Abre_Ejercicio(Modelo(), [this] { return 0.2 * static_cast<double>(Ciclos_Simulados()); });
    grabacion_ = std::make_unique<Grabacion_En_Curso>(escritorio_.Grabaciones(), sesion_, std::string());
    escritorio_.Acciones().Pon_Enlace([g = grabacion_.get()](Accion& a) { g->Enlaza(a); });
    escritorio_.Grafico().Pon_Nombres_Plumas(Modelo().Nombres_Plumas());
    escritorio_.Frontales().Pide_Analisis = [this](Tipo_Frontal t) { Abre_Analisis(t); };
    segundo_pendiente_ = pantalla_pendiente_ = false;
    Carga_combos();
    Al_Abrir();
    entradas_->Pone_Todo();
    std::vector<QRect> zonas;
    if (diagrama_)
        for (int i = 0; i < diagrama_->Numero_Zonas(); ++i) zonas.push_back(diagrama_->Marco(i));
    escritorio_.Ventanas().Abre(this, diagrama_, std::move(zonas));
    control_->Arranca();
    Centra(this);
    show();
}

void Pantalla_Ejercicio::Carga_combos() {
    const auto nombres = Modelo().Nombres_Plumas();
    // A pen the exercise does not use keeps its box, empty and grey.
    for (std::size_t i = 0; i < 4; ++i) {
        plumas_[i]->setText(Q(nombres[i]));
        plumas_[i]->setStyleSheet(
            QStringLiteral("QLineEdit { %1 border: 1px solid #404040; font-weight: bold; }")
                .arg(nombres[i].empty() ? QStringLiteral("background: rgb(192,192,192);") : estilos_plumas_[i]));
    }
    combo_->setCurrentIndex(0);
    escritorio_.Estado().Periodo_Captura = Periodos_Captura[0].Segundos;
}

void Pantalla_Ejercicio::Ciclo() {
    sesion_.Ciclo();
    // The once-a-second work ran in this scan when the counter went back to 0.
    if (Modelo().Contador_Ciclos == 0) segundo_pendiente_ = true;
    pantalla_pendiente_ = true;
    if (!control_->Difiere_Pantalla()) Refresca_Pantalla();
}

void Pantalla_Ejercicio::Tras_Ciclo() {
    instructor_->Tras_Ciclo();
    for (auto& a : analisis_)
        if (a) a->Ciclo(0.2 * static_cast<double>(sesion_.Ciclos()));
    tareas_->Tras_Ciclo();
}

void Pantalla_Ejercicio::Refresca_Pantalla() {
    if (!pantalla_pendiente_) return;
    pantalla_pendiente_ = false;
    if (segundo_pendiente_) {
        segundo_pendiente_ = false;
        Muestra_Segundo();
    }
    Muestra_Ciclo();
    // Inputs changed by a scenario, a task or another window.
    entradas_->Sigue();
    Seguidor_Entradas::Sigue_Ventanas(escritorio_.Ventanas().Abiertas());
    escritorio_.Frontales().Refresca();
    for (auto& a : analisis_)
        if (a) a->Refresca();
    control_->Pantalla_Refrescada(sesion_.Ciclos());
}

std::int32_t Pantalla_Ejercicio::Contador_Captura() const { return sesion_.Contador_Captura(); }

void Pantalla_Ejercicio::Restaura(const Situacion& s) { sesion_.Pon(s); }

void Pantalla_Ejercicio::Muestra_Restaurada() {
    const int periodo = combo_->findData(static_cast<int>(escritorio_.Estado().Periodo_Captura));
    if (periodo >= 0) combo_->setCurrentIndex(periodo);
    Al_Abrir();
    Muestra_Segundo();
    Muestra_Ciclo();
    entradas_->Sigue();
    Seguidor_Entradas::Sigue_Ventanas(escritorio_.Ventanas().Abiertas());
    escritorio_.Frontales().Refresca();
    for (auto& a : analisis_)
        if (a) a->Al_Restaurar();
    // Whatever a run of scans held back is superseded; the toolbar's time
    // is the situation's, frozen or not.
    segundo_pendiente_ = pantalla_pendiente_ = false;
    control_->Muestra_Tiempo(sesion_.Ciclos());
}

void Pantalla_Ejercicio::Cierra_Sin_Preguntar() {
    escritorio_.Historia().Cerrar_Historia();
    hide();
    close();
}

void Pantalla_Ejercicio::Salir(bool por_boton) {
    if (!Confirma_Salida(escritorio_.Estado(), escritorio_.Avisos(), escritorio_.Historia(), escritorio_.Acceso(),
                         por_boton))
        return;
    hide();
    close();
}

void Pantalla_Ejercicio::closeEvent(QCloseEvent* e) {
    // The unload, whichever way the window closes.
    if (!cerrada_) {
        cerrada_ = true;
        Suelta_Sesion();
    }
    e->accept();
}

bool Pantalla_Ejercicio::eventFilter(QObject* o, QEvent* e) {
    if (o == superficie_) {
        if (e->type() == QEvent::Resize) {
            // The layout does not adapt, but the top panel's background
            // runs the window's whole width.
            if (panel_) panel_->resize(superficie_->width(), panel_->height());
        } else if (e->type() == QEvent::MouseButtonRelease) {
            const auto* m = static_cast<QMouseEvent*>(e);
            const QPoint t = Escala_Twips::De(this).Twips(m->position().toPoint());
            if (En_Zona_Tira(t.x(), t.y())) {
                Ventana_Grafico& g = escritorio_.Grafico();
                g.show();
                g.raise();
                g.activateWindow();
            }
        } else if (e->type() == QEvent::MouseMove && diagrama_) {
            diagrama_->Oculta_Marcos();
        }
    }
    return QMainWindow::eventFilter(o, e);
}

void Pantalla_Ejercicio::Pon_Alarmas(const std::vector<std::string>& lineas) {
    lista_->clear();
    for (const std::string& l : lineas) lista_->addItem(Q(Texto_Linea_Alarma(l)));
}

void Pantalla_Ejercicio::Pon_Lampara_Alarma(bool encendida) { lampara_->Enciende(encendida); }

void Pantalla_Ejercicio::Pon_Hora(const std::string& hora) { reloj_->setText(Q(hora)); }

void Pantalla_Ejercicio::Muestra_Frontal(Tipo_Frontal t) {
    const auto cfg = Configuracion_Para(t, Modelo().Numero());
    escritorio_.Frontales().Muestra(t, cfg.value_or(Configuracion_Frontal{}));
}

Ventana_Analisis* Pantalla_Ejercicio::Analisis(Tipo_Frontal t) const {
    return analisis_[static_cast<std::size_t>(t)].data();
}

Ventana_Analisis* Pantalla_Ejercicio::Abre_Analisis(Tipo_Frontal t) {
    auto& w = analisis_[static_cast<std::size_t>(t)];
    if (!w) {
        const auto cfg = Configuracion_Para(t, Modelo().Numero());
        if (!cfg) return nullptr;
        const std::string tag = cfg->Titulo.value_or(std::string(Rasgos(t).Titulo_Diseno));
        Destino_Analisis d{
            Controlador_De(escritorio_.Estado(), t), tag, Unidad_Medida(tag),
            [this, t] {
                // The faceplate as it is, or opened as its hot spot opens it.
                if (Ventana_Frontal* f = escritorio_.Frontales().Ventana(t)) return f;
                Muestra_Frontal(t);
                return escritorio_.Frontales().Ventana(t);
            },
            [this, tag] {
                Tabla_Nombres n;
                Modelo().Nombres(n);
                const auto l = Lazo::Busca(n, tag);
                return l ? l->Algoritmo : Algoritmo_Pid::Posicional;
            },
            [this] { return sesion_.Toma(); },
            [this] { return Carga_Alarmas_Pantalla(*this); }};
        w = new Ventana_Analisis(std::move(d), escritorio_.Avisos());
    }
    escritorio_.Ventanas().Presenta(w);
    // It is larger than the dialogs the placement is made for.
    Dentro_De_Pantalla(w);
    return w;
}

void Pantalla_Ejercicio::Ver_Historia() {
    if (!escritorio_.Visor().Disponible()) return;
    std::array<std::string, 4> nombres;
    const auto n = Modelo().Nombres_Plumas();
    for (std::size_t i = 0; i < 4; ++i) nombres[i] = std::string(n[i]);
    escritorio_.Visor().Ver_Historia(nombres, Escalas_Historia());
}

void Pantalla_Ejercicio::Abre_Parametros() { Parametros_Proceso(escritorio_.Estado(), escritorio_.Acceso()); }

}  // namespace talvek
