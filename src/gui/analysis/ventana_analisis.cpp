// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/analysis/ventana_analisis.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "gui/analysis/grafico_lazo.h"
#include "gui/analysis/mapa_sintonia.h"
#include "gui/base/pantalla_qt.h"
#include "gui/charts/imagen_leyenda.h"
#include "gui/faceplates/ventana_frontal.h"
#include "logic/cajas.h"
#include "logic/texto_numero.h"
#include "model/entrada_numerica.h"
#include "model/sesion.h"

namespace talvek {

namespace {

// At most four redraws of the plots a second.
constexpr qint64 Intervalo_Graficos = 250;  // ms

const QColor Color_Medida(0, 140, 0), Color_Consigna(220, 130, 0), Color_Salida(40, 90, 210),
    Color_Modelo(200, 0, 0);

// `v` with `cifras` significant digits: what the tables show and "Aplicar"
// writes, so the faceplate's boxes get short numbers.
double Redondea(double v, int cifras = 3) {
    if (!std::isfinite(v) || v == 0) return v;
    if (std::fabs(v) < 1e-3) return 0;
    const double p = std::pow(10.0, cifras - 1 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    return std::round(v * p) / p;
}

QString Cifra(double v, const Formato_Numero& f) { return Q(Texto_General(Redondea(v), f)); }

std::vector<Serie_Grafico> Series_De(const Tramo_Lazo& t) {
    std::vector<Serie_Grafico> s{{QStringLiteral("Medida"), Color_Medida, {}, false, Qt::SolidLine},
                                 {QStringLiteral("Consigna"), Color_Consigna, {}, false, Qt::DashLine},
                                 {QStringLiteral("Salida"), Color_Salida, {}, true, Qt::SolidLine}};
    for (auto& x : s) x.Puntos.reserve(t.Muestras.size());
    for (const Muestra_Lazo& m : t.Muestras) {
        s[0].Puntos.emplace_back(m.T, m.Medida);
        s[1].Puntos.emplace_back(m.T, m.Consigna);
        s[2].Puntos.emplace_back(m.T, m.Salida);
    }
    return s;
}

QLabel* Nota(const QString& t, QWidget* padre) {
    auto* l = new QLabel(t, padre);
    l->setWordWrap(true);
    return l;
}

// Copies of the exercise at the moment `s` was taken: its situation,
// generator state included, put back into a fresh exercise each time.
Fabrica_Copias Fabrica_De(std::shared_ptr<const Situacion> s) {
    return [s]() -> std::unique_ptr<Copia_Simulacion> {
        auto c = Sesion::Crea(s->Ejercicio);
        if (!c) return nullptr;
        c->Abre();
        c->Pon(*s);
        return c;
    };
}

QTableWidgetItem* Celda(const QString& t) {
    auto* i = new QTableWidgetItem(t);
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return i;
}

}  // namespace

Ventana_Analisis::Ventana_Analisis(Destino_Analisis destino, Mensajes& mensajes)
    : QWidget(nullptr, Qt::Window), d_(std::move(destino)), mensajes_(mensajes) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Análisis — %1").arg(Q(d_.Titulo)));
    registro_ = std::make_unique<Registro_Escalon>(d_.Lazo.Rango, Ajustes_Prueba{});
    pestanas_ = new QTabWidget(this);
    pestanas_->addTab(Construye_Figuras(), QStringLiteral("&Figuras"));
    pestanas_->addTab(Construye_Prueba(), QStringLiteral("&Prueba escalón"));
    pestanas_->addTab(Construye_Sintonia(), QStringLiteral("&Sintonía automática"));
    pestanas_->addTab(new Mapa_Sintonia({d_.Titulo, d_.Unidad, d_.Situacion_Actual, [this](const Sintonia& s) {
                          if (Ventana_Frontal* f = d_.Frontal ? d_.Frontal() : nullptr) {
                              Anota_Aplicar("mapa de sintonía");
                              (void)f->Escribe_Sintonia(Redondea(s.Banda), Redondea(s.Reajuste), Redondea(s.Avance),
                                                        std::nullopt);
                          }
                      }}),
                      QStringLiteral("&Mapa de sintonía"));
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
    // Room for a 1024 x 768 screen with the window opened below the menu.
    resize(900, 540);
    Muestra_Figuras();
    Muestra_Tramos();
    Muestra_Estado_Prueba();
}

Ventana_Analisis::~Ventana_Analisis() {
    if (hilo_) {
        cancela_ = true;
        hilo_->wait();
        delete hilo_;
    }
}

// "Figuras" --------------------------------------------------------------

QWidget* Ventana_Analisis::Construye_Figuras() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* arriba = new QHBoxLayout;
    auto* cuadro = new QGroupBox(QStringLiteral("Tramo en curso"), w);
    auto* g = new QGridLayout(cuadro);
    const auto filas = Filas_Figuras(Figuras{}, d_.Unidad, Formato_Local(), analisis_.Banda());
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const int f = static_cast<int>(i);
        auto* nombre = new QLabel(Q(filas[i].Nombre) + QStringLiteral(":"), cuadro);
        nombre->setToolTip(Q(filas[i].Definicion));
        g->addWidget(nombre, f, 0);
        nombres_.push_back(nombre);
        auto* valor = new QLabel(cuadro);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valor->setMinimumWidth(QFontMetrics(valor->font()).horizontalAdvance(QStringLiteral("-00000.000")));
        valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
        g->addWidget(valor, f, 1);
        g->addWidget(new QLabel(Q(filas[i].Unidad), cuadro), f, 2);
        valores_.push_back(valor);
    }
    g->setRowStretch(static_cast<int>(filas.size()), 1);
    arriba->addWidget(cuadro);
    grafico_ = new Grafico_Lazo(w);
    arriba->addWidget(grafico_, 1);
    v->addLayout(arriba, 3);

    auto* botones = new QHBoxLayout;
    reiniciar_ = new QPushButton(QStringLiteral("&Reiniciar"), w);
    reiniciar_->setToolTip(QStringLiteral("Cierra el tramo en curso y empieza otro"));
    auto* copiar = new QPushButton(QStringLiteral("&Copiar figuras"), w);
    copiar->setToolTip(QStringLiteral("Copia las figuras de todos los tramos como texto"));
    auto* guardar = new QPushButton(QStringLiteral("&Guardar imagen..."), w);
    botones->addWidget(reiniciar_);
    botones->addWidget(copiar);
    botones->addWidget(guardar);
    // The settling band the figures are read with, and the definitions.
    botones->addSpacing(12);
    botones->addWidget(new QLabel(QStringLiteral("Banda de establecimiento: ±"), w));
    banda_ = new QLineEdit(Q(Texto_General(100 * analisis_.Banda(), Formato_Local())), w);
    banda_->setMaximumWidth(50);
    banda_->setAlignment(Qt::AlignRight);
    banda_->setToolTip(QStringLiteral("Anchura de la banda alrededor de la consigna, en % del escalón, para el "
                                      "tiempo de establecimiento (de 0,1 a 50 %); se aplica a todos los tramos"));
    botones->addWidget(banda_);
    botones->addWidget(new QLabel(QStringLiteral("%"), w));
    botones->addStretch(1);
    v->addLayout(botones);
    // The definitions on a line of their own, the window's whole width.
    definiciones_ = Nota({}, w);
    QFont pequena = definiciones_->font();
    pequena.setPointSizeF(pequena.pointSizeF() * 0.85);
    definiciones_->setFont(pequena);
    v->addWidget(definiciones_);
    connect(banda_, &QLineEdit::editingFinished, this, &Ventana_Analisis::Cambia_Banda);
    connect(reiniciar_, &QPushButton::clicked, this, &Ventana_Analisis::Reinicia);
    connect(copiar, &QPushButton::clicked, this, &Ventana_Analisis::Copia_Figuras);
    connect(guardar, &QPushButton::clicked, this, [this] {
        Guarda_Imagen(this, mensajes_, grafico_->Imagen(), QStringLiteral("analisis-%1.png").arg(Q(d_.Titulo)));
    });

    auto* anteriores = new QGroupBox(QStringLiteral("Últimos tramos (el más reciente a la izquierda)"), w);
    auto* h = new QHBoxLayout(anteriores);
    for (auto& t : tramos_) {
        t.Marco = new QWidget(anteriores);
        auto* tv = new QVBoxLayout(t.Marco);
        tv->setContentsMargins(0, 0, 0, 0);
        t.Grafico = new Grafico_Lazo(t.Marco, true);
        t.Texto = new QLabel(t.Marco);
        t.Texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
        t.Texto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        t.Texto->setWordWrap(true);
        tv->addWidget(t.Grafico, 1);
        tv->addWidget(t.Texto);
        h->addWidget(t.Marco, 1);
    }
    v->addWidget(anteriores, 2);
    return w;
}

void Ventana_Analisis::Ciclo(double segundos) {
    segundos_ = segundos;
    analisis_.Ciclo(d_.Lazo, segundos, Nombre_Algoritmo());
    if (!registro_) return;
    if (!registro_->Tras_Escalon()) {
        registro_->Antes(d_.Lazo.Medida);
    } else if (!terminada_) {
        if (d_.Lazo.Automatico) {
            Termina_Prueba(Registro_Escalon::Estado::Sigue);
            estado_prueba_->setText(estado_prueba_->text() +
                                    QStringLiteral(" El lazo pasó a automático y el registro se detuvo."));
            return;
        }
        const auto e = registro_->Anota(d_.Lazo.Medida);
        if (e != Registro_Escalon::Estado::Sigue) Termina_Prueba(e);
    }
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
}

void Ventana_Analisis::Al_Restaurar() {
    Reinicia();
    const bool en_curso = Prueba_En_Curso();
    registro_ = std::make_unique<Registro_Escalon>(d_.Lazo.Rango, Ajustes_Prueba{});
    terminada_ = false;
    if (en_curso) {
        prueba_.reset();
        Muestra_Estado_Prueba();
        estado_prueba_->setText(QStringLiteral("La prueba se anuló: la simulación volvió a una situación anterior."));
    }
}

const char* Ventana_Analisis::Nombre_Algoritmo() const {
    switch (d_.Algoritmo ? d_.Algoritmo() : Algoritmo_Pid::Posicional) {
        case Algoritmo_Pid::Incremental: return "No Inter. Incremental";
        case Algoritmo_Pid::Interactivo: return "Inter. Posicional";
        case Algoritmo_Pid::Posicional: break;
    }
    return "No Inter. Posicional";
}

void Ventana_Analisis::Cambia_Banda() {
    const Formato_Numero f = Formato_Local();
    const auto v = Lee_Numero(S(banda_->text()), f);
    if (!v || !std::isfinite(*v) || *v < 100 * Medidor_Figuras::Banda_Minima || *v > 50) {
        banda_->setText(Q(Texto_General(100 * analisis_.Banda(), f)));
        mensajes_.Aviso("La banda de establecimiento va de 0,1 a 50 %.");
        return;
    }
    if (*v / 100 == analisis_.Banda()) return;
    analisis_.Pon_Banda(*v / 100);
    const auto filas = Filas_Figuras(Figuras{}, d_.Unidad, f, analisis_.Banda());
    for (std::size_t i = 0; i < filas.size() && i < nombres_.size(); ++i) nombres_[i]->setToolTip(Q(filas[i].Definicion));
    tramos_vistos_ = static_cast<std::size_t>(-1);
    Muestra_Figuras();
    Muestra_Tramos();
}

void Ventana_Analisis::Muestra_Figuras(bool grafico) {
    const QString definiciones = Q(Definiciones_Figuras(analisis_.Banda(), Formato_Local()));
    if (definiciones_->text() != definiciones) definiciones_->setText(definiciones);
    const auto filas = Filas_Figuras(analisis_.Lee(), d_.Unidad, Formato_Local(), analisis_.Banda());
    for (std::size_t i = 0; i < filas.size() && i < valores_.size(); ++i) {
        const QString t = Q(filas[i].Valor);
        if (valores_[i]->text() != t) valores_[i]->setText(t);
    }
    if (grafico) grafico_->Pon_Series(Series_De(analisis_.Actual()), Q(d_.Unidad), QStringLiteral("Tramo en curso"));
}

void Ventana_Analisis::Muestra_Tramos() {
    const auto& a = analisis_.Anteriores();
    if (analisis_.Cerrados() == tramos_vistos_) return;
    tramos_vistos_ = analisis_.Cerrados();
    const Formato_Numero f = Formato_Local();
    for (std::size_t i = 0; i < tramos_.size(); ++i) {
        Tramo_Widgets& w = tramos_[i];
        if (i >= a.size()) {
            w.Grafico->Pon_Series({}, Q(d_.Unidad), QStringLiteral("Tramo %1").arg(i + 1));
            w.Texto->setText(QStringLiteral("(sin tramo todavía)"));
            continue;
        }
        const Tramo_Lazo& t = a[i];
        w.Grafico->Pon_Series(Series_De(t), Q(d_.Unidad), QStringLiteral("Tramo %1").arg(i + 1));
        QString texto = QStringLiteral("%1: banda %2 %, reajuste %3 min, avance %4 min")
                            .arg(Q(t.Algoritmo), Q(Texto_General(t.Banda, f)), Q(Texto_General(t.Reajuste, f)),
                                 Q(Texto_General(t.Avance, f)));
        if (t.Cambiada) texto += QStringLiteral(" (cambiada durante el tramo)");
        const auto filas = Filas_Figuras(t.F, d_.Unidad, f, analisis_.Banda());
        for (std::size_t k : {0u, 1u, 4u, 7u, 9u}) {
            const Fila_Figura& r = filas[k];
            texto += QStringLiteral("\n%1: %2%3").arg(Q(r.Nombre), Q(r.Valor),
                                                      r.Unidad.empty() || r.Valor == "—" ? QString() : " " + Q(r.Unidad));
        }
        w.Texto->setText(texto);
    }
}

void Ventana_Analisis::Reinicia() {
    analisis_.Reinicia(d_.Lazo, Nombre_Algoritmo());
    Muestra_Figuras();
    Muestra_Tramos();
}

void Ventana_Analisis::Copia_Figuras() {
    const Formato_Numero f = Formato_Local();
    Tramo_Lazo actual = analisis_.Actual();
    actual.F = analisis_.Lee();
    if (actual.Muestras.empty()) {  // no scan yet: what will run it
        actual.Algoritmo = Nombre_Algoritmo();
        actual.Banda = d_.Lazo.Banda_Proporcional;
        actual.Reajuste = d_.Lazo.Tiempo_Reajuste;
        actual.Avance = d_.Lazo.Tiempo_Avance;
    }
    std::string s = Texto_Figuras(d_.Titulo + " — tramo en curso", actual, d_.Unidad, f);
    int n = 1;
    for (const Tramo_Lazo& t : analisis_.Anteriores())
        s += "\n" + Texto_Figuras(d_.Titulo + " — tramo " + std::to_string(n++), t, d_.Unidad, f);
    QApplication::clipboard()->setText(Q(s));
}

// "Prueba escalón" -------------------------------------------------------

QWidget* Ventana_Analisis::Construye_Prueba() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Escalón de la salida:"), w));
    escalon_ = new QLineEdit(Q(Texto_General(10, Formato_Local())), w);
    escalon_->setMaximumWidth(80);
    escalon_->setAlignment(Qt::AlignRight);
    escalon_->setToolTip(QStringLiteral("Cambio de la salida en %, con signo"));
    fila->addWidget(escalon_);
    fila->addWidget(new QLabel(QStringLiteral("%"), w));
    iniciar_ = new QPushButton(QStringLiteral("&Iniciar"), w);
    detener_ = new QPushButton(QStringLiteral("&Detener"), w);
    fila->addWidget(iniciar_);
    fila->addWidget(detener_);
    fila->addStretch(1);
    v->addLayout(fila);
    estado_prueba_ = Nota({}, w);
    v->addWidget(estado_prueba_);
    grafico_prueba_ = new Grafico_Lazo(w);
    v->addWidget(grafico_prueba_, 2);
    modelo_ = Nota({}, w);
    modelo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(modelo_);

    auto* fila_tau = new QHBoxLayout;
    fila_tau->addWidget(new QLabel(QStringLiteral("Constante de tiempo en lazo cerrado τc (SIMC, Lambda, IMC):"), w));
    tau_c_ = new QLineEdit(w);
    tau_c_->setMaximumWidth(80);
    tau_c_->setAlignment(Qt::AlignRight);
    fila_tau->addWidget(tau_c_);
    fila_tau->addWidget(new QLabel(QStringLiteral("s"), w));
    recalcular_ = new QPushButton(QStringLiteral("Re&calcular"), w);
    fila_tau->addWidget(recalcular_);
    fila_tau->addStretch(1);
    v->addLayout(fila_tau);

    tabla_ = new QTableWidget(0, 7, w);
    tabla_->setHorizontalHeaderLabels({QStringLiteral("Regla"), QStringLiteral("Tipo"), QStringLiteral("Banda (%)"),
                                       QStringLiteral("Reajuste (min)"), QStringLiteral("Avance (min)"),
                                       QStringLiteral("Acción"), QStringLiteral("Nota")});
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla_->verticalHeader()->setVisible(false);
    tabla_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tabla_->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(tabla_, 2);
    forma_ = Nota({}, w);
    v->addWidget(forma_);
    auto* fila_aplicar = new QHBoxLayout;
    aplicar_regla_ = new QPushButton(QStringLiteral("&Aplicar"), w);
    aplicar_regla_->setToolTip(QStringLiteral("Escribe la fila elegida en los ajustes del controlador"));
    fila_aplicar->addStretch(1);
    fila_aplicar->addWidget(aplicar_regla_);
    v->addLayout(fila_aplicar);

    connect(iniciar_, &QPushButton::clicked, this, &Ventana_Analisis::Inicia_Prueba);
    connect(escalon_, &QLineEdit::returnPressed, this, &Ventana_Analisis::Inicia_Prueba);
    connect(detener_, &QPushButton::clicked, this, [this] {
        if (Prueba_En_Curso()) Termina_Prueba(Registro_Escalon::Estado::Sigue);
    });
    connect(recalcular_, &QPushButton::clicked, this, &Ventana_Analisis::Recalcula_Tabla);
    connect(tau_c_, &QLineEdit::returnPressed, this, &Ventana_Analisis::Recalcula_Tabla);
    connect(aplicar_regla_, &QPushButton::clicked, this, &Ventana_Analisis::Aplica_Regla);
    connect(tabla_, &QTableWidget::itemSelectionChanged, this, [this] { aplicar_regla_->setEnabled(tabla_->currentRow() >= 0); });
    aplicar_regla_->setEnabled(false);
    recalcular_->setEnabled(false);
    tau_c_->setEnabled(false);
    return w;
}

std::optional<double> Ventana_Analisis::Lee_Caja(QLineEdit* c) {
    // Read, and refused, as every other box of the program.
    const Formato_Numero f = Formato_Local();
    const std::string texto = S(c->text());
    const auto v = Lee_Numero(texto, f);
    if (!v) {
        mensajes_.Aviso(Mensaje_Sin_Numero(Mensaje_No_Numerico, texto, Separador_Decimal(f)));
        c->setFocus();
        c->selectAll();
        return std::nullopt;
    }
    return v;
}

void Ventana_Analisis::Muestra_Estado_Prueba(bool grafico) {
    const bool en_curso = Prueba_En_Curso();
    iniciar_->setEnabled(!en_curso && !d_.Lazo.Automatico);
    escalon_->setEnabled(!en_curso);
    detener_->setEnabled(en_curso);
    if (en_curso && grafico) {
        // The record so far, from the step on.
        const Datos_Escalon& d = registro_->Datos();
        Serie_Grafico serie{QStringLiteral("Medida"), Color_Medida, {}, false, Qt::SolidLine};
        for (std::size_t i = 0; i < d.Medida.size(); ++i)
            serie.Puntos.emplace_back((static_cast<double>(i) - static_cast<double>(d.Indice_Escalon) + 1) * d.T, d.Medida[i]);
        grafico_prueba_->Pon_Series({serie}, Q(d_.Unidad), QStringLiteral("Registro en curso"));
    }
    if (en_curso) {
        estado_prueba_->setText(QStringLiteral("Registrando la respuesta: %1 s tras el escalón. La prueba termina "
                                               "cuando la medida se asienta, al pulsar «Detener» o a los %2 s.")
                                    .arg(QString::number(registro_->Segundos(), 'f', 0))
                                    .arg(Ajustes_Prueba{}.Maximo, 0, 'f', 0));
    } else if (!prueba_) {
        estado_prueba_->setText(d_.Lazo.Automatico
                                    ? QStringLiteral("El lazo está en automático: pase el controlador a manual («M» "
                                                     "en el frontal) para hacer la prueba.")
                                    : QStringLiteral("Lazo en manual: elija el escalón de la salida y pulse "
                                                     "«Iniciar». Se registran también los %1 s anteriores.")
                                          .arg(Ajustes_Prueba{}.Antes, 0, 'f', 0));
    }
}

void Ventana_Analisis::Inicia_Prueba() {
    if (Prueba_En_Curso()) return;
    if (d_.Lazo.Automatico) {
        mensajes_.Aviso("La prueba escalón se hace con el lazo en manual: pase el controlador a manual primero.");
        return;
    }
    const auto paso = Lee_Caja(escalon_);
    if (!paso) return;
    if (*paso == 0) {
        mensajes_.Aviso("El escalón no puede ser 0.");
        return;
    }
    const double u0 = d_.Lazo.Salida, u1 = u0 + *paso;
    if (u1 < 0 || u1 > 100) {
        mensajes_.Aviso("Con ese escalón la salida quedaría fuera de 0 a 100 %: elija uno menor.");
        return;
    }
    Ventana_Frontal* f = d_.Frontal ? d_.Frontal() : nullptr;
    if (!f) return;
    // The box's text reads back to within a rounding of u1.
    if (f->Escribe_Salida(u1) || std::fabs(d_.Lazo.Salida - u1) > 1e-9 * std::max(1.0, std::fabs(u1))) return;
    registro_->Escalon(u0, d_.Lazo.Salida);
    terminada_ = false;
    prueba_.reset();
    grafico_prueba_->Pon_Series({}, Q(d_.Unidad));
    modelo_->clear();
    tabla_->setRowCount(0);
    Muestra_Estado_Prueba();
}

void Ventana_Analisis::Termina_Prueba(Registro_Escalon::Estado e) {
    terminada_ = true;
    Muestra_Prueba(registro_->Termina(d_.Algoritmo ? d_.Algoritmo() : Algoritmo_Pid::Posicional, 0));
    QString por;
    switch (e) {
        case Registro_Escalon::Estado::Asentada: por = QStringLiteral("la medida se asentó"); break;
        case Registro_Escalon::Estado::Al_Limite: por = QStringLiteral("la medida llegó cerca de un extremo del rango"); break;
        case Registro_Escalon::Estado::Tiempo_Agotado: por = QStringLiteral("se agotó el tiempo"); break;
        case Registro_Escalon::Estado::Sigue: por = QStringLiteral("detenida"); break;
    }
    estado_prueba_->setText(QStringLiteral("Prueba terminada (%1) a los %2 s del escalón.")
                                .arg(por, QString::number(registro_->Segundos(), 'f', 0)));
    // A new record starts gathering the samples before the next step.
    registro_ = std::make_unique<Registro_Escalon>(d_.Lazo.Rango, Ajustes_Prueba{});
    terminada_ = false;
    Muestra_Estado_Prueba();
}

void Ventana_Analisis::Muestra_Prueba(const Resultado_Prueba& r) {
    prueba_ = r;
    const Datos_Escalon& d = r.Datos;
    const Formato_Numero f = Formato_Local();
    // The data, and the model over the pre-step line (least squares: through
    // the mean point with the fitted slope).
    Serie_Grafico datos{QStringLiteral("Medida"), Color_Medida, {}, false, Qt::SolidLine};
    Serie_Grafico modelo{QStringLiteral("Modelo"), Color_Modelo, {}, false, Qt::DashLine};
    double ym = 0, tm = 0;
    const std::size_t antes = std::min(d.Indice_Escalon, d.Medida.size());
    const auto t_de = [&](std::size_t i) { return (static_cast<double>(i) - static_cast<double>(d.Indice_Escalon) + 1) * d.T; };
    for (std::size_t i = 0; i < antes; ++i) {
        ym += d.Medida[i];
        tm += t_de(i);
    }
    if (antes > 0) {
        ym /= static_cast<double>(antes);
        tm /= static_cast<double>(antes);
    } else if (!d.Medida.empty()) {
        ym = d.Medida.front();
    }
    const double du = d.Salida_Despues - d.Salida_Antes;
    for (std::size_t i = 0; i < d.Medida.size(); ++i) {
        const double t = t_de(i);
        datos.Puntos.emplace_back(t, d.Medida[i]);
        if (r.Ajuste.Modelo)
            modelo.Puntos.emplace_back(t, ym + r.Ajuste.Tendencia * (t - tm) +
                                              (t > 0 ? Respuesta_Modelo(*r.Ajuste.Modelo, t, du) : 0));
    }
    std::vector<Serie_Grafico> series{datos};
    if (r.Ajuste.Modelo) series.push_back(modelo);
    grafico_prueba_->Pon_Series(series, Q(d_.Unidad), QStringLiteral("Respuesta al escalón de %1 %").arg(Cifra(du, f)));

    tabla_->setRowCount(0);
    if (!r.Ajuste.Modelo) {
        modelo_->setText(QStringLiteral("<b>Sin modelo:</b> %1").arg(Q(r.Rechazo.Texto).toHtmlEscaped()));
        modelo_->setStyleSheet(QStringLiteral("color: #a00000;"));
        tau_c_->clear();
        tau_c_->setEnabled(false);
        recalcular_->setEnabled(false);
        aplicar_regla_->setEnabled(false);
        return;
    }
    modelo_->setStyleSheet({});
    const Modelo_Proceso& m = *r.Ajuste.Modelo;
    const QString u = Q(d_.Unidad);
    QString texto = m.Tipo == Tipo_Modelo::Primer_Orden
                        ? QStringLiteral("<b>Primer orden con tiempo muerto:</b> K = %1 %2/%, τ = %3 s, θ = %4 s")
                              .arg(Cifra(m.Ganancia, f), u, Cifra(m.Constante_Tiempo, f), Cifra(m.Tiempo_Muerto, f))
                        : QStringLiteral("<b>Integrador con tiempo muerto:</b> Kv = %1 %2/s/%, θ = %3 s")
                              .arg(Cifra(m.Ganancia, f), u, Cifra(m.Tiempo_Muerto, f));
    texto += QStringLiteral("<br>Calidad del ajuste: R² = %1, residuo (RMS) = %2 %3")
                 .arg(Q(Texto_Fijo(m.R2, 3, f)), Cifra(m.Residuo, f), u);
    modelo_->setText(texto);
    tau_c_->setText(Cifra(std::max(m.Tiempo_Muerto, 0.1), f));
    tau_c_->setEnabled(true);
    recalcular_->setEnabled(true);
    const double tau_c = std::max(m.Tiempo_Muerto, 0.1);
    const std::vector<Fila_Sintonia> filas =
        r.Tabla.empty() ? Tabla_Sintonia(m, d.Rango, r.Algoritmo, tau_c, d.T) : r.Tabla;
    tabla_->setRowCount(static_cast<int>(filas.size()));
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const Fila_Sintonia& s = filas[i];
        const int row = static_cast<int>(i);
        tabla_->setItem(row, 0, Celda(Q(s.Regla.Regla)));
        tabla_->setItem(row, 1, Celda(Q(s.Regla.Tipo)));
        tabla_->setItem(row, 2, Celda(Cifra(s.Campos.Banda_Proporcional, f)));
        tabla_->setItem(row, 3, Celda(Cifra(s.Campos.Tiempo_Reajuste, f)));
        tabla_->setItem(row, 4, Celda(Cifra(s.Campos.Tiempo_Avance, f)));
        tabla_->setItem(row, 5, Celda(s.Campos.Accion ? QStringLiteral("directa") : QStringLiteral("inversa")));
        tabla_->setItem(row, 6, Celda(Q(s.Campos.Nota)));
        for (int c = 0; c < 7; ++c) tabla_->item(row, c)->setData(Qt::UserRole, row);
    }
    prueba_->Tabla = filas;
    forma_->setText(Q(Forma_Algoritmo(r.Algoritmo)));
    aplicar_regla_->setEnabled(false);
}

void Ventana_Analisis::Recalcula_Tabla() {
    if (!prueba_ || !prueba_->Ajuste.Modelo) return;
    const auto tau_c = Lee_Caja(tau_c_);
    if (!tau_c) return;
    if (*tau_c <= 0) {
        mensajes_.Aviso("La constante de tiempo τc debe ser mayor que 0.");
        return;
    }
    Resultado_Prueba r = *prueba_;
    r.Tabla = Tabla_Sintonia(*r.Ajuste.Modelo, r.Datos.Rango, r.Algoritmo, *tau_c, r.Datos.T);
    const QString texto = tau_c_->text();
    Muestra_Prueba(r);
    tau_c_->setText(texto);
}

void Ventana_Analisis::Aplica_Regla() {
    const int fila = tabla_->currentRow();
    if (!prueba_ || fila < 0 || fila >= static_cast<int>(prueba_->Tabla.size())) {
        mensajes_.Aviso("Elija una fila de la tabla.");
        return;
    }
    const Fila_Sintonia& elegida = prueba_->Tabla[static_cast<std::size_t>(fila)];
    const Campos_Sintonia& c = elegida.Campos;
    Ventana_Frontal* f = d_.Frontal ? d_.Frontal() : nullptr;
    if (!f) return;
    Anota_Aplicar(elegida.Regla.Regla + " " + elegida.Regla.Tipo);
    (void)f->Escribe_Sintonia(Redondea(c.Banda_Proporcional), Redondea(c.Tiempo_Reajuste), Redondea(c.Tiempo_Avance),
                              c.Accion);
}

// "Sintonía automática" --------------------------------------------------

QWidget* Ventana_Analisis::Construye_Sintonia() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(Nota(QStringLiteral("Simula sobre copias del ejercicio tal como está ahora (la simulación sigue sin "
                                     "cambios) la respuesta con muchas sintonías, empezando por SIMC, y busca la de "
                                     "menor coste dentro de los topes."),
                      w));
    auto* g = new QGridLayout;
    const Formato_Numero f = Formato_Local();
    auto caja = [&](int fila, const QString& etiqueta, double valor, const QString& unidad, const QString& ayuda) {
        g->addWidget(new QLabel(etiqueta, w), fila, 0);
        auto* c = new QLineEdit(Q(Texto_General(valor, f)), w);
        c->setMaximumWidth(80);
        c->setAlignment(Qt::AlignRight);
        c->setToolTip(ayuda);
        g->addWidget(c, fila, 1);
        g->addWidget(new QLabel(unidad, w), fila, 2);
        return c;
    };
    opcion_ambos_ = new QRadioButton(QStringLiteral("Consigna y carga"), w);
    opcion_ambos_->setToolTip(QStringLiteral("Un escalón de consigna y, tras su respuesta, una perturbación de carga: "
                                             "una sintonía que deja un error permanente ante la carga no sale la mejor"));
    opcion_consigna_ = new QRadioButton(QStringLiteral("Sólo consigna"), w);
    opcion_perturbacion_ = new QRadioButton(QStringLiteral("Sólo carga"), w);
    opcion_ambos_->setChecked(true);
    auto* grupo = new QButtonGroup(w);
    grupo->addButton(opcion_ambos_);
    grupo->addButton(opcion_consigna_);
    grupo->addButton(opcion_perturbacion_);
    auto* opciones = new QHBoxLayout;
    opciones->addWidget(opcion_ambos_);
    opciones->addWidget(opcion_consigna_);
    opciones->addWidget(opcion_perturbacion_);
    opciones->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Experimento:"), w), 0, 0);
    g->addLayout(opciones, 0, 1, 1, 3);
    const double rango = d_.Lazo.Rango > 0 ? d_.Lazo.Rango : 100;
    escalon_consigna_ = caja(1, QStringLiteral("Escalón de la consigna:"), Redondea(rango / 10, 2), Q(d_.Unidad),
                             QStringLiteral("Cambio de la consigna en las unidades de la medida, con signo"));
    g->addWidget(new QLabel(QStringLiteral("Perturbación:"), w), 2, 0);
    auto* fila_perturbacion = new QHBoxLayout;
    perturbacion_ = new QComboBox(w);
    perturbacion_->setToolTip(QStringLiteral("Entrada de carga que cambia en el momento de la perturbación; la "
                                             "consigna no se mueve"));
    valor_perturbacion_ = new QLineEdit(w);
    valor_perturbacion_->setMaximumWidth(80);
    valor_perturbacion_->setAlignment(Qt::AlignRight);
    valor_perturbacion_->setToolTip(QStringLiteral("Valor nuevo de la perturbación"));
    peso_ = new QLineEdit(Q(Texto_General(100 * Ajustes_Autosintonia{}.Peso_Carga, f)), w);
    peso_->setMaximumWidth(50);
    peso_->setAlignment(Qt::AlignRight);
    peso_->setToolTip(QStringLiteral("Parte del coste que corresponde a la respuesta a la carga; el resto es la del "
                                     "escalón de consigna. Cada IAE se divide por el de la sintonía SIMC."));
    fila_perturbacion->addWidget(perturbacion_);
    fila_perturbacion->addWidget(new QLabel(QStringLiteral("pasa a"), w));
    fila_perturbacion->addWidget(valor_perturbacion_);
    fila_perturbacion->addWidget(new QLabel(QStringLiteral("  peso"), w));
    fila_perturbacion->addWidget(peso_);
    fila_perturbacion->addWidget(new QLabel(QStringLiteral("%"), w));
    fila_perturbacion->addStretch(1);
    g->addLayout(fila_perturbacion, 2, 1, 1, 3);
    sobreimpulso_ = caja(3, QStringLiteral("Sobreimpulso máximo:"), 10, QStringLiteral("% (en el escalón de consigna)"),
                         {});
    recorrido_ = caja(4, QStringLiteral("Recorrido máximo de la salida:"), 0, QStringLiteral("% (0: el doble del de SIMC)"),
                      QStringLiteral("Suma de los movimientos de la salida durante la respuesta"));
    // The names a disturbance may set, from a copy of the exercise as it is;
    // the loop's usual load step first chosen. A loop that has none (nothing
    // loads it) starts with the set-point step alone.
    bool con_habitual = false;
    if (const auto c = Copia_Actual()) {
        ejercicio_ = c->Numero();
        const std::vector<std::string> nombres = Nombres_Perturbacion(c->Nombres(), ejercicio_, d_.Titulo);
        const auto habitual = Perturbacion_Habitual(c->Nombres(), ejercicio_, d_.Titulo);
        con_habitual = habitual.has_value();
        for (std::size_t i = 0; i < nombres.size(); ++i) {
            perturbacion_->addItem(Q(std::string(Diagrama_Perturbacion(ejercicio_, nombres[i]))), Q(nombres[i]));
            if (habitual && nombres[i] == habitual->Nombre) perturbacion_->setCurrentIndex(static_cast<int>(i));
        }
    }
    Propone_Valor_Perturbacion();
    opcion_ambos_->setEnabled(perturbacion_->count() > 0);
    opcion_perturbacion_->setEnabled(perturbacion_->count() > 0);
    if (!con_habitual) opcion_consigna_->setChecked(true);
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    experimento_ = Nota({}, w);
    v->addWidget(experimento_);
    auto* fila = new QHBoxLayout;
    buscar_ = new QPushButton(QStringLiteral("&Buscar"), w);
    cancelar_ = new QPushButton(QStringLiteral("Ca&ncelar"), w);
    cancelar_->setEnabled(false);
    progreso_ = new QProgressBar(w);
    progreso_->setFormat(QStringLiteral("%p %"));
    progreso_->setValue(0);
    fila->addWidget(buscar_);
    fila->addWidget(cancelar_);
    fila->addWidget(progreso_, 1);
    v->addLayout(fila);
    estado_busqueda_ = Nota({}, w);
    v->addWidget(estado_busqueda_);
    auto* h = new QHBoxLayout;
    grafico_busqueda_ = new Grafico_Lazo(w);
    h->addWidget(grafico_busqueda_, 2);
    comparacion_ = new QTableWidget(10, 2, w);
    comparacion_->setHorizontalHeaderLabels({QStringLiteral("Actual"), QStringLiteral("Mejor")});
    comparacion_->setVerticalHeaderLabels({QStringLiteral("Banda (%)"), QStringLiteral("Reajuste (min)"),
                                           QStringLiteral("Avance (min)"), QStringLiteral("IAE consigna"),
                                           QStringLiteral("Sobreimpulso (%)"), QStringLiteral("T. establecimiento (s)"),
                                           QStringLiteral("IAE carga"), QStringLiteral("Error final carga"),
                                           QStringLiteral("Recorrido (%)"), QStringLiteral("Dentro de los topes")});
    comparacion_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    comparacion_->verticalHeader()->setDefaultSectionSize(comparacion_->fontMetrics().height() + 6);
    comparacion_->setMinimumWidth(330);
    comparacion_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    comparacion_->setFocusPolicy(Qt::NoFocus);
    h->addWidget(comparacion_, 1);
    v->addLayout(h, 1);
    auto* fila_aplicar = new QHBoxLayout;
    aplicar_mejor_ = new QPushButton(QStringLiteral("&Aplicar"), w);
    aplicar_mejor_->setToolTip(QStringLiteral("Escribe la mejor sintonía en los ajustes del controlador"));
    aplicar_mejor_->setEnabled(false);
    fila_aplicar->addStretch(1);
    fila_aplicar->addWidget(aplicar_mejor_);
    v->addLayout(fila_aplicar);
    connect(buscar_, &QPushButton::clicked, this, &Ventana_Analisis::Inicia_Busqueda);
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        cancela_ = true;
        estado_busqueda_->setText(QStringLiteral("Cancelando..."));
    });
    connect(aplicar_mejor_, &QPushButton::clicked, this, &Ventana_Analisis::Aplica_Mejor);
    connect(grupo, &QButtonGroup::buttonToggled, this, &Ventana_Analisis::Muestra_Experimento);
    connect(perturbacion_, &QComboBox::currentIndexChanged, this, [this] {
        Propone_Valor_Perturbacion();
        Muestra_Experimento();
    });
    for (QLineEdit* c : {escalon_consigna_, valor_perturbacion_, peso_})
        connect(c, &QLineEdit::textChanged, this, &Ventana_Analisis::Muestra_Experimento);
    Muestra_Experimento();
    if (!d_.Situacion_Actual) {
        buscar_->setEnabled(false);
        estado_busqueda_->setText(QStringLiteral("No hay un ejercicio abierto del que copiar el estado."));
    }
    return w;
}

std::unique_ptr<Copia_Simulacion> Ventana_Analisis::Copia_Actual() const {
    if (!d_.Situacion_Actual) return nullptr;
    return Fabrica_De(std::make_shared<const Situacion>(d_.Situacion_Actual()))();
}

Experimento_Sintonia Ventana_Analisis::Experimento() const {
    if (opcion_consigna_->isChecked()) return Experimento_Sintonia::Escalon_Consigna;
    if (opcion_perturbacion_->isChecked()) return Experimento_Sintonia::Perturbacion_Carga;
    return Experimento_Sintonia::Consigna_Y_Carga;
}

// The boxes each experiment uses, and what it will run, in words.
void Ventana_Analisis::Muestra_Experimento() {
    const Experimento_Sintonia e = Experimento();
    const bool consigna = e != Experimento_Sintonia::Perturbacion_Carga;
    const bool carga = e != Experimento_Sintonia::Escalon_Consigna;
    escalon_consigna_->setEnabled(consigna);
    sobreimpulso_->setEnabled(consigna);
    perturbacion_->setEnabled(carga);
    valor_perturbacion_->setEnabled(carga);
    peso_->setEnabled(e == Experimento_Sintonia::Consigna_Y_Carga);
    const QString duracion = QString::number(Ajustes_Autosintonia{}.Duracion, 'f', 0);
    const QString paso = QStringLiteral("un escalón de consigna de %1 %2 desde la medida actual")
                             .arg(escalon_consigna_->text(), Q(d_.Unidad));
    const QString desde = valor_actual_ ? QStringLiteral(" de %1").arg(Q(Texto_General(Redondea(*valor_actual_),
                                                                                          Formato_Local())))
                                        : QString();
    const QString mueve = QStringLiteral("«%1» pasa%2 a %3").arg(perturbacion_->currentText(), desde,
                                                                  valor_perturbacion_->text());
    QString t;
    switch (e) {
        case Experimento_Sintonia::Consigna_Y_Carga:
            t = QStringLiteral("Se simula %1 y, a los %2 s, %3, con %2 s más de respuesta. Coste: IAE de cada respuesta "
                               "dividido por el de SIMC; la carga pesa un %4 %.")
                    .arg(paso, duracion, mueve, peso_->text());
            break;
        case Experimento_Sintonia::Escalon_Consigna:
            t = QStringLiteral("Se simula %1, %2 s de respuesta. Coste: su IAE.").arg(paso, duracion);
            break;
        case Experimento_Sintonia::Perturbacion_Carga:
            t = QStringLiteral("Se simula que %1 con la consigna quieta, %2 s de respuesta. Coste: su IAE.")
                    .arg(mueve, duracion);
            break;
    }
    experimento_->setText(t);
}

// The chosen input's usual new value from its value now.
void Ventana_Analisis::Propone_Valor_Perturbacion() {
    const auto c = perturbacion_->count() > 0 ? Copia_Actual() : nullptr;
    const std::string nombre = S(perturbacion_->currentData().toString());
    const Entrada_Nombre* e = c ? c->Nombres().Busca(nombre) : nullptr;
    valor_actual_.reset();
    if (!e || !e->Lee) {
        valor_perturbacion_->clear();
        return;
    }
    valor_actual_ = e->Lee();
    const double nuevo = Valor_Perturbacion_Habitual(ejercicio_, nombre, *valor_actual_);
    valor_perturbacion_->setText(Q(Texto_General(Redondea(nuevo), Formato_Local())));
}

void Ventana_Analisis::Inicia_Busqueda() {
    if (hilo_ || !d_.Situacion_Actual) return;
    Ajustes_Autosintonia a;
    a.Experimento = Experimento();
    const Formato_Numero f = Formato_Local();
    QString consigna, carga;
    if (a.Experimento != Experimento_Sintonia::Perturbacion_Carga) {
        const auto escalon = Lee_Caja(escalon_consigna_);
        if (!escalon) return;
        const auto sobre = Lee_Caja(sobreimpulso_);
        if (!sobre) return;
        if (*escalon == 0 || std::fabs(*escalon) > d_.Lazo.Rango) {
            mensajes_.Aviso("El escalón de la consigna debe ser distinto de 0 y no mayor que el rango de la medida.");
            return;
        }
        if (*sobre < 0 || *sobre > 100) {
            mensajes_.Aviso("El sobreimpulso máximo va de 0 a 100 %.");
            return;
        }
        a.Escalon = *escalon;
        a.Sobreimpulso_Maximo = *sobre;
        consigna = QStringLiteral("escalón de consigna de %1 %2").arg(Q(Texto_General(*escalon, f)), Q(d_.Unidad));
    }
    if (a.Experimento != Experimento_Sintonia::Escalon_Consigna) {
        const auto valor = Lee_Caja(valor_perturbacion_);
        if (!valor) return;
        a.Perturbacion = S(perturbacion_->currentData().toString());
        a.Valor_Perturbacion = *valor;
        carga = QStringLiteral("%1 pasa a %2").arg(perturbacion_->currentText(), Q(Texto_General(*valor, f)));
    }
    if (a.Experimento == Experimento_Sintonia::Consigna_Y_Carga) {
        const auto peso = Lee_Caja(peso_);
        if (!peso) return;
        if (*peso < 0 || *peso > 100) {
            mensajes_.Aviso("El peso de la carga va de 0 a 100 %.");
            return;
        }
        a.Peso_Carga = *peso / 100;
    }
    titulo_busqueda_ = QStringLiteral("Respuesta prevista: ") +
                       (consigna.isEmpty() ? carga
                        : carga.isEmpty()  ? consigna
                                           : QStringLiteral("%1; a los %2 s, %3")
                                                 .arg(consigna, QString::number(a.Duracion, 'f', 0), carga));
    const auto recorrido = Lee_Caja(recorrido_);
    if (!recorrido) return;
    if (*recorrido < 0 || *recorrido > 10000) {
        mensajes_.Aviso("El recorrido máximo va de 0 a 10000 %.");
        return;
    }
    a.Recorrido_Maximo = *recorrido;
    // The copies start from this moment of the live run.
    const Fabrica_Copias fabrica = Fabrica_De(std::make_shared<const Situacion>(d_.Situacion_Actual()));
    cancela_ = false;
    hechas_ = 0;
    total_ = 0;
    busqueda_ = std::make_shared<Resultado_Autosintonia>();
    auto resultado = busqueda_;
    const std::string tag = d_.Titulo;
    hilo_ = QThread::create([this, fabrica, tag, a, resultado] {
        *resultado = Autosintonia(fabrica, tag, a, &cancela_, [this](int h, int t) {
            hechas_ = h;
            total_ = t;
        });
    });
    connect(hilo_, &QThread::finished, this, &Ventana_Analisis::Fin_Busqueda);
    buscar_->setEnabled(false);
    cancelar_->setEnabled(true);
    aplicar_mejor_->setEnabled(false);
    progreso_->setValue(0);
    estado_busqueda_->setText(QStringLiteral("Buscando... (la simulación en curso no se altera)"));
    sondeo_.start();
    hilo_->start();
}

void Ventana_Analisis::Fin_Busqueda() {
    sondeo_.stop();
    hilo_->wait();
    delete hilo_;
    hilo_ = nullptr;
    buscar_->setEnabled(static_cast<bool>(d_.Situacion_Actual));
    cancelar_->setEnabled(false);
    const Resultado_Autosintonia r = *busqueda_;
    busqueda_.reset();
    if (r.Rechazo) {
        estado_busqueda_->setText(QStringLiteral("<span style='color:#a00000'>%1</span>").arg(Q(r.Rechazo.Texto).toHtmlEscaped()));
        return;
    }
    progreso_->setValue(progreso_->maximum());
    mejor_ = r;
    estado_busqueda_->setText((r.Cancelada ? QStringLiteral("Búsqueda cancelada: se muestra lo mejor hallado hasta "
                                                            "entonces (%1 simulaciones).")
                                           : QStringLiteral("Búsqueda terminada: %1 simulaciones."))
                                  .arg(r.Evaluaciones) +
                              (r.Mejor.Cumple ? QString()
                                              : QStringLiteral(" Ninguna sintonía probada queda dentro de los topes: "
                                                               "se muestra la que menos los pasa.")) +
                              (r.Aviso_Limite.empty()
                                   ? QString()
                                   : QStringLiteral("<br><span style='color:#a00000'><b>Atención:</b> %1</span>")
                                         .arg(Q(r.Aviso_Limite).toHtmlEscaped())));
    if (!r.Mejor.Medida.empty() && r.Experimento == Experimento_Sintonia::Escalon_Consigna)
        titulo_busqueda_ = QStringLiteral("Respuesta prevista: escalón de consigna de %1 a %2 %3")
                               .arg(Cifra(r.Mejor.Consigna_Inicial, Formato_Local()),
                                    Cifra(r.Mejor.Consigna, Formato_Local()), Q(d_.Unidad));
    const Formato_Numero f = Formato_Local();
    const auto curva = [](const Respuesta_Sintonia& x, const QString& n, QColor c, Qt::PenStyle e) {
        Serie_Grafico s{n, c, {}, false, e};
        for (std::size_t i = 0; i < x.Medida.size(); ++i) s.Puntos.emplace_back(static_cast<double>(i + 1), x.Medida[i]);
        return s;
    };
    std::vector<Serie_Grafico> series{curva(r.Actual, QStringLiteral("Actual"), QColor(120, 120, 120), Qt::DashLine),
                                      curva(r.Mejor, QStringLiteral("Mejor"), Color_Medida, Qt::SolidLine)};
    if (!r.Mejor.Medida.empty()) {
        Serie_Grafico c{QStringLiteral("Consigna"), Color_Consigna, {}, false, Qt::DotLine};
        c.Puntos = {{1, r.Mejor.Consigna}, {static_cast<double>(r.Mejor.Medida.size()), r.Mejor.Consigna}};
        series.push_back(c);
    }
    grafico_busqueda_->Pon_Series(series, Q(d_.Unidad), titulo_busqueda_);
    const auto columna = [&](int col, const Respuesta_Sintonia& x) {
        const auto o = [&](const std::optional<double>& v) { return v ? Cifra(*v, f) : QStringLiteral("—"); };
        const QString nada = QStringLiteral("—");
        // The set-point step's figures, and the load's (F itself for a load alone).
        const bool con_consigna = r.Experimento != Experimento_Sintonia::Perturbacion_Carga;
        const Figuras* carga = x.Con_Carga ? &x.F_Carga : con_consigna ? nullptr : &x.F;
        const QString v[] = {Cifra(x.Ajuste.Banda, f),
                             Cifra(x.Ajuste.Reajuste, f),
                             Cifra(x.Ajuste.Avance, f),
                             con_consigna ? Cifra(x.F.IAE, f) : nada,
                             con_consigna ? o(x.F.Sobreimpulso) : nada,
                             con_consigna ? o(x.F.Tiempo_Establecimiento) : nada,
                             carga ? Cifra(carga->IAE, f) : nada,
                             carga ? o(carga->Error_Remanente) : nada,
                             Cifra(x.F.Recorrido + (x.Con_Carga ? x.F_Carga.Recorrido : 0), f),
                             x.Cumple ? QStringLiteral("sí") : QStringLiteral("no")};
        for (int i = 0; i < 10; ++i) comparacion_->setItem(i, col, Celda(v[i]));
    };
    columna(0, r.Actual);
    columna(1, r.Mejor);
    aplicar_mejor_->setEnabled(true);
}

void Ventana_Analisis::Aplica_Mejor() {
    if (!mejor_) return;
    Ventana_Frontal* f = d_.Frontal ? d_.Frontal() : nullptr;
    if (!f) return;
    const Sintonia& s = mejor_->Mejor.Ajuste;
    QString experimento = titulo_busqueda_;
    experimento.remove(QStringLiteral("Respuesta prevista: "));
    Anota_Aplicar("sintonía automática, " + experimento.toStdString());
    (void)f->Escribe_Sintonia(Redondea(s.Banda), Redondea(s.Reajuste), Redondea(s.Avance), std::nullopt);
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
    e->accept();
}

}  // namespace talvek
