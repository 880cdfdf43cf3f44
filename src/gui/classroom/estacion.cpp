// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/classroom/estacion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "logic/ritmo.h"
#include "model/archivo.h"
#include "model/sesion.h"
#include "store/pg.h"

namespace talvek {

namespace {

// Samples the mini trend keeps (one a second: two minutes).
constexpr std::size_t Muestras_Tendencia = 120;
constexpr int Columnas_Rejilla = 4;
constexpr int Filas_Detalle = 300;

QString Tiempo(double segundos) {
    return QString::fromStdString(Texto_Tiempo_Simulado(static_cast<std::int64_t>(std::llround(segundos * 5))));
}

// A line through `v` in `r`, scaled to the values' own span.
void Dibuja_Linea(QPainter& p, const QRectF& r, const std::vector<double>& v, double bajo, double alto) {
    if (v.size() < 2) return;
    const double span = alto - bajo > 1e-9 ? alto - bajo : 1;
    QPainterPath camino;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double x = r.left() + r.width() * static_cast<double>(i) / static_cast<double>(v.size() - 1);
        const double y = r.bottom() - r.height() * std::clamp((v[i] - bajo) / span, 0.0, 1.0);
        if (i == 0) camino.moveTo(x, y);
        else camino.lineTo(x, y);
    }
    p.drawPath(camino);
}

}  // namespace

// ---------------------------------------------------------------------------
// The card

Tarjeta_Alumno::Tarjeta_Alumno(const QString& alumno, QWidget* padre)
    : QFrame(padre), alumno_(alumno), marca_(new QCheckBox(this)) {
    setFrameShape(QFrame::StyledPanel);
    setFixedSize(230, 150);
    setCursor(Qt::PointingHandCursor);
    marca_->move(6, 6);
    marca_->setToolTip(tr("Incluir en las órdenes"));
    setToolTip(tr("Pulse para ver el detalle de %1").arg(alumno));
}

bool Tarjeta_Alumno::Marcada() const { return marca_->isChecked(); }

void Tarjeta_Alumno::Pon(const Alumno_Vivo& v, const Datos_Leidos& d) {
    vivo_ = v;
    datos_ = d;
    // A run started again (or put back) starts its trend afresh.
    if (v.Tiempo_Simulado < ultimo_tiempo_) tendencia_.clear();
    if (v.Tiempo_Simulado != ultimo_tiempo_ && !d.Lazos.empty()) {
        tendencia_.push_back(d.Lazos.front().Medida);
        if (tendencia_.size() > Muestras_Tendencia) tendencia_.pop_front();
    }
    ultimo_tiempo_ = v.Tiempo_Simulado;
    update();
}

void Tarjeta_Alumno::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool conectado = vivo_.Conectado && datos_.Conectado;
    p.setBrush(conectado ? QColor(40, 170, 60) : QColor(150, 150, 150));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(width() - 18, 9, 10, 10));
    p.setPen(palette().color(QPalette::WindowText));
    QFont negrita = font();
    negrita.setBold(true);
    p.setFont(negrita);
    p.drawText(QRect(28, 4, width() - 50, 20), Qt::AlignVCenter | Qt::AlignLeft, alumno_);
    p.setFont(font());
    QString linea = tr("Ejercicio %1  %2").arg(vivo_.Ejercicio).arg(Tiempo(vivo_.Tiempo_Simulado));
    if (datos_.Congelado) linea += tr("  congelado");
    else if (datos_.Velocidad != 1 && datos_.Velocidad > 0) linea += QStringLiteral("  x%1").arg(datos_.Velocidad);
    p.drawText(QRect(8, 24, width() - 16, 18), Qt::AlignVCenter | Qt::AlignLeft, linea);
    if (!conectado) {
        p.drawText(QRect(8, 42, width() - 16, 18), Qt::AlignVCenter | Qt::AlignLeft,
                   vivo_.Conectado ? tr("sin servidor (%n filas esperan)", nullptr, static_cast<int>(datos_.Pendientes))
                                   : tr("desconectado"));
    }
    // The main loop's measurement, set point dashed.
    const QRectF r(8, 62, width() - 16, 44);
    p.setPen(QColor(210, 210, 210));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    if (!datos_.Lazos.empty()) {
        const std::vector<double> v(tendencia_.begin(), tendencia_.end());
        double bajo = datos_.Lazos.front().Consigna, alto = bajo;
        for (double x : v) {
            bajo = std::min(bajo, x);
            alto = std::max(alto, x);
        }
        const double margen = std::max(1.0, (alto - bajo) * 0.1);
        bajo -= margen;
        alto += margen;
        const double sp = datos_.Lazos.front().Consigna;
        p.setPen(QPen(QColor(200, 60, 60), 1, Qt::DashLine));
        const double y = r.bottom() - r.height() * (sp - bajo) / (alto - bajo);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(QPen(QColor(30, 90, 200), 1.5));
        Dibuja_Linea(p, r, v, bajo, alto);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(r.left() + 3, r.top(), r.width(), 14), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(datos_.Lazos.front().Tag));
    }
    p.setPen(datos_.Alarmas > 0 ? QColor(200, 40, 40) : palette().color(QPalette::WindowText));
    p.drawText(QRect(8, 108, width() - 16, 18), Qt::AlignVCenter | Qt::AlignLeft,
               tr("Alarmas: %1").arg(datos_.Alarmas));
    p.setPen(palette().color(QPalette::WindowText));
    if (!datos_.Tarea.empty()) {
        const QRectF barra(8, 128, width() - 16, 14);
        p.drawRect(barra);
        p.fillRect(QRectF(barra.left(), barra.top(), barra.width() * datos_.Progreso, barra.height()),
                   QColor(120, 180, 240));
        p.drawText(barra, Qt::AlignCenter,
                   QFontMetrics(font()).elidedText(QString::fromStdString(datos_.Tarea), Qt::ElideRight,
                                                   static_cast<int>(barra.width()) - 6));
    } else {
        p.drawText(QRect(8, 126, width() - 16, 18), Qt::AlignVCenter | Qt::AlignLeft, tr("Sin tarea"));
    }
}

void Tarjeta_Alumno::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Abre(alumno_);
    QFrame::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------------------
// The detail

class Grafico_Detalle final : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<Fila_Historia> Filas;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        const QRectF r = QRectF(rect()).adjusted(6, 6, -6, -6);
        p.setPen(QColor(60, 60, 60));
        for (int k = 1; k < 4; ++k) p.drawLine(QPointF(r.left(), r.top() + r.height() * k / 4), QPointF(r.right(), r.top() + r.height() * k / 4));
        static const QColor colores[4] = {QColor(60, 220, 60), QColor(230, 60, 60), QColor(240, 230, 60), QColor(80, 200, 240)};
        for (std::size_t k = 0; k < 4; ++k) {
            std::vector<double> v;
            v.reserve(Filas.size());
            for (const auto& f : Filas) v.push_back(f.Valor[k]);
            if (v.empty()) continue;
            const auto [a, b] = std::minmax_element(v.begin(), v.end());
            const double margen = std::max(1.0, (*b - *a) * 0.1);
            p.setPen(QPen(colores[k], 1.2));
            Dibuja_Linea(p, r, v, *a - margen, *b + margen);
        }
    }
};

Detalle_Alumno::Detalle_Alumno(const QString& alumno, QWidget* padre)
    : QDialog(padre), alumno_(alumno), grafico_(new Grafico_Detalle(this)), lazos_(new QTableWidget(this)),
      acciones_(new QListWidget(this)) {
    setWindowTitle(tr("Alumno %1").arg(alumno));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* capa = new QVBoxLayout(this);
    grafico_->setMinimumSize(560, 200);
    capa->addWidget(grafico_, 3);
    lazos_->setColumnCount(5);
    lazos_->setHorizontalHeaderLabels({tr("Lazo"), tr("Medida"), tr("Consigna"), tr("Salida"), tr("Modo")});
    lazos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lazos_->verticalHeader()->hide();
    lazos_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    capa->addWidget(lazos_, 1);
    capa->addWidget(new QLabel(tr("Acciones recientes"), this));
    capa->addWidget(acciones_, 2);
    resize(640, 560);
}

void Detalle_Alumno::Pon(const Datos_Leidos& d, std::vector<Fila_Historia> historia,
                         const std::vector<Accion_Vista>& acciones) {
    grafico_->Filas = std::move(historia);
    grafico_->update();
    lazos_->setRowCount(static_cast<int>(d.Lazos.size()));
    for (std::size_t i = 0; i < d.Lazos.size(); ++i) {
        const Lazo_Vivo& l = d.Lazos[i];
        const int f = static_cast<int>(i);
        lazos_->setItem(f, 0, new QTableWidgetItem(QString::fromStdString(l.Tag)));
        lazos_->setItem(f, 1, new QTableWidgetItem(QString::number(l.Medida, 'f', 2)));
        lazos_->setItem(f, 2, new QTableWidgetItem(QString::number(l.Consigna, 'f', 2)));
        lazos_->setItem(f, 3, new QTableWidgetItem(QString::number(l.Salida, 'f', 2)));
        lazos_->setItem(f, 4, new QTableWidgetItem(l.Automatico ? tr("Automático") : tr("Manual")));
    }
    acciones_->clear();
    for (const Accion_Vista& a : acciones) {
        QString t = QString::fromStdString(a.Fecha) + QStringLiteral("  ") + Tiempo(a.Datos.Tiempo_Simulado) +
                    QStringLiteral("  ") + QString::fromStdString(a.Datos.Nombre);
        if (a.Datos.Antes || a.Datos.Despues) {
            t += QStringLiteral(": %1 → %2")
                     .arg(a.Datos.Antes ? QString::number(*a.Datos.Antes) : QStringLiteral("-"),
                          a.Datos.Despues ? QString::number(*a.Datos.Despues) : QStringLiteral("-"));
        }
        if (!a.Datos.Boton.empty()) t += QStringLiteral(" ") + QString::fromStdString(a.Datos.Boton);
        t += QStringLiteral("  (") + QString::fromUtf8(Texto_Origen(a.Datos.Origen).data(),
                                                                   static_cast<qsizetype>(Texto_Origen(a.Datos.Origen).size())) + QStringLiteral(")");
        acciones_->addItem(t);
    }
}

// ---------------------------------------------------------------------------
// The station

Estacion_Instructor::Estacion_Instructor(std::string uri, QWidget* padre) : QMainWindow(padre), uri_(std::move(uri)) {
    setWindowTitle(tr("TALVEK - Estación del instructor"));
    Construye_Barra();
    auto* pestanas = new QTabWidget(this);
    auto* arriba = new QSplitter(Qt::Vertical, this);
    auto* desplaza = new QScrollArea(arriba);
    rejilla_widget_ = new QWidget(desplaza);
    rejilla_ = new QGridLayout(rejilla_widget_);
    rejilla_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    desplaza->setWidget(rejilla_widget_);
    desplaza->setWidgetResizable(true);
    auto* caja_ordenes = new QWidget(arriba);
    auto* capa_ordenes = new QVBoxLayout(caja_ordenes);
    capa_ordenes->setContentsMargins(0, 0, 0, 0);
    capa_ordenes->addWidget(new QLabel(tr("Órdenes dadas"), caja_ordenes));
    ordenes_ = new QListWidget(caja_ordenes);
    capa_ordenes->addWidget(ordenes_);
    arriba->addWidget(desplaza);
    arriba->addWidget(caja_ordenes);
    arriba->setStretchFactor(0, 4);
    arriba->setStretchFactor(1, 1);
    pestanas->addTab(arriba, tr("Clase"));

    auto* caja_resultados = new QWidget(this);
    auto* capa_resultados = new QVBoxLayout(caja_resultados);
    resultados_ = new QTableWidget(caja_resultados);
    resultados_->setColumnCount(5);
    resultados_->setHorizontalHeaderLabels({tr("Alumno"), tr("Tarea"), tr("Intentos"), tr("Mejor"), tr("Última")});
    resultados_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultados_->verticalHeader()->hide();
    resultados_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    capa_resultados->addWidget(resultados_);
    auto* botones = new QHBoxLayout();
    auto* actualizar = new QPushButton(tr("Actualizar"), caja_resultados);
    auto* exportar = new QPushButton(tr("Exportar CSV..."), caja_resultados);
    botones->addStretch();
    botones->addWidget(actualizar);
    botones->addWidget(exportar);
    capa_resultados->addLayout(botones);
    connect(actualizar, &QPushButton::clicked, this, &Estacion_Instructor::Refresca_Resultados);
    connect(exportar, &QPushButton::clicked, this, &Estacion_Instructor::Exporta_Resultados);
    pestanas->addTab(caja_resultados, tr("Resultados"));
    connect(pestanas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) Refresca_Resultados();
    });
    setCentralWidget(pestanas);
    estado_ = new QLabel(this);
    statusBar()->addWidget(estado_);
    resize(1000, 700);
    connect(&temporizador_, &QTimer::timeout, this, &Estacion_Instructor::Refresca);
    temporizador_.start(1000);
    QTimer::singleShot(0, this, &Estacion_Instructor::Refresca);
}

Estacion_Instructor::~Estacion_Instructor() = default;

void Estacion_Instructor::Construye_Barra() {
    QToolBar* barra = addToolBar(tr("Órdenes"));
    barra->setMovable(false);
    todos_ = new QCheckBox(tr("Todos"), barra);
    todos_->setToolTip(tr("Las órdenes van a todos los alumnos; sin marcar, a los marcados en sus tarjetas"));
    barra->addWidget(todos_);
    barra->addSeparator();
    barra->addAction(tr("Congelar"), this, [this] { Ordena("congelar"); });
    barra->addAction(tr("Continuar"), this, [this] { Ordena("continuar"); });
    velocidad_ = new QComboBox(barra);
    for (int v : Velocidades) {
        if (v != Velocidad_Maxima) velocidad_->addItem(QStringLiteral("x%1").arg(v), v);
    }
    barra->addWidget(velocidad_);
    barra->addAction(tr("Velocidad"), this, [this] {
        Ordena("velocidad " + std::to_string(velocidad_->currentData().toInt()));
    });
    barra->addSeparator();
    fallas_ = new QComboBox(barra);
    fallas_->setMinimumContentsLength(22);
    fallas_->setToolTip(tr("Fallas del ejercicio del primer alumno elegido"));
    barra->addWidget(fallas_);
    valor_falla_ = new QLineEdit(QStringLiteral("1"), barra);
    valor_falla_->setMaximumWidth(60);
    barra->addWidget(valor_falla_);
    barra->addAction(tr("Armar falla"), this, [this] {
        if (fallas_->currentText().isEmpty()) return;
        Ordena(fallas_->currentText().toStdString() + " " + valor_falla_->text().trimmed().toStdString());
    });
    barra->addSeparator();
    barra->addAction(tr("Mensaje..."), this, [this] {
        bool ok = false;
        const QString t = QInputDialog::getText(this, tr("Mensaje"), tr("Mensaje para los alumnos:"), QLineEdit::Normal,
                                                {}, &ok);
        if (ok && !t.trimmed().isEmpty()) Ordena("mensaje " + t.simplified().toStdString());
    });
    barra->addSeparator();
    barra->addWidget(new QLabel(tr("Orden:"), barra));
    orden_ = new QLineEdit(barra);
    orden_->setPlaceholderText(tr("NOMBRE VALOR"));
    orden_->setMinimumWidth(160);
    barra->addWidget(orden_);
    const auto envia = [this] {
        if (orden_->text().trimmed().isEmpty()) return;
        if (Ordena(orden_->text().simplified().toStdString()) > 0) orden_->clear();
    };
    connect(orden_, &QLineEdit::returnPressed, this, envia);
    barra->addAction(tr("Enviar"), this, envia);
}

pg::Conexion& Estacion_Instructor::Conexion() {
    if (c_ && c_->Viva()) return *c_;
    c_.reset();
    c_ = std::make_unique<pg::Conexion>(uri_);
    return *c_;
}

void Estacion_Instructor::Falla_Del_Servidor(const std::exception& e) {
    c_.reset();
    estado_->setText(tr("Sin servidor: %1").arg(QString::fromUtf8(e.what())));
}

QString Estacion_Instructor::Texto_Estado() const { return estado_->text(); }

void Estacion_Instructor::Refresca() {
    try {
        const std::vector<Alumno_Vivo> v = Lee_Vivos(Conexion());
        Pon_Vivos(v);
        Pon_Ordenes();
        Refresca_Detalle();
        int conectados = 0;
        for (const auto& a : v) conectados += a.Conectado ? 1 : 0;
        estado_->setText(tr("%1 alumnos, %2 conectados").arg(v.size()).arg(conectados));
    } catch (const Fallo_Base_Datos& e) {
        Falla_Del_Servidor(e);
    }
}

void Estacion_Instructor::Pon_Vivos(const std::vector<Alumno_Vivo>& v) {
    for (const Alumno_Vivo& a : v) {
        const QString nombre = QString::fromStdString(a.Alumno);
        Tarjeta_Alumno*& t = tarjetas_[nombre];
        if (!t) {
            t = new Tarjeta_Alumno(nombre, rejilla_widget_);
            connect(t, &Tarjeta_Alumno::Abre, this, &Estacion_Instructor::Abre_Detalle);
            const int k = static_cast<int>(tarjetas_.size()) - 1;
            rejilla_->addWidget(t, k / Columnas_Rejilla, k % Columnas_Rejilla);
        }
        t->Pon(a, Lee_Datos_Vivo(a.Datos));
        ejercicios_[nombre] = a.Ejercicio;
    }
    Llena_Fallas();
}

void Estacion_Instructor::Llena_Fallas() {
    // The exercise of the first ticked trainee (else the first trainee).
    int ejercicio = 0;
    for (const auto& [nombre, t] : tarjetas_) {
        if (t->Marcada()) {
            ejercicio = ejercicios_[nombre];
            break;
        }
    }
    if (ejercicio == 0 && !ejercicios_.empty()) ejercicio = ejercicios_.begin()->second;
    if (ejercicio == ejercicio_fallas_) return;
    ejercicio_fallas_ = ejercicio;
    fallas_->clear();
    const auto s = Sesion::Crea(ejercicio);
    if (!s) return;
    for (const Entrada_Nombre& n : s->Nombres().Todas()) {
        if (n.Nombre.starts_with("Falla.")) fallas_->addItem(QString::fromStdString(n.Nombre));
    }
}

void Estacion_Instructor::Pon_Ordenes() {
    const std::vector<Orden_Dada> v = Lee_Ordenes(Conexion(), 50);
    ordenes_->clear();
    for (const Orden_Dada& o : v) {
        const QString estado = o.Hecha ? QString::fromStdString(o.Resultado) : tr("pendiente");
        ordenes_->addItem(QStringLiteral("%1  %2: %3  — %4")
                              .arg(o.Id)
                              .arg(QString::fromStdString(o.Alumno), QString::fromStdString(o.Linea), estado));
    }
}

int Estacion_Instructor::Ordena(const std::string& linea) {
    std::vector<std::string> a_quien;
    if (!todos_->isChecked()) {
        for (const auto& [nombre, t] : tarjetas_) {
            if (t->Marcada()) a_quien.push_back(nombre.toStdString());
        }
    }
    if (a_quien.empty()) a_quien.push_back("todos");
    int dadas = 0;
    try {
        for (const std::string& alumno : a_quien) dadas += static_cast<int>(Da_Orden(Conexion(), alumno, linea).size());
        Pon_Ordenes();
    } catch (const Fallo_Base_Datos& e) {
        QMessageBox::warning(this, tr("Orden"), QString::fromUtf8(e.what()));
    }
    return dadas;
}

Tarjeta_Alumno* Estacion_Instructor::Tarjeta(const QString& alumno) const {
    const auto p = tarjetas_.find(alumno);
    return p == tarjetas_.end() ? nullptr : p->second;
}

void Estacion_Instructor::Abre_Detalle(const QString& alumno) {
    if (detalle_ && detalle_->Alumno() != alumno) detalle_->close();
    if (!detalle_) detalle_ = new Detalle_Alumno(alumno, this);
    detalle_->show();
    detalle_->raise();
    try {
        Refresca_Detalle();
    } catch (const Fallo_Base_Datos& e) {
        Falla_Del_Servidor(e);
    }
}

void Estacion_Instructor::Refresca_Detalle() {
    if (!detalle_ || !detalle_->isVisible()) return;
    const std::string alumno = detalle_->Alumno().toStdString();
    pg::Conexion& c = Conexion();
    Datos_Leidos d;
    for (const Alumno_Vivo& a : Lee_Vivos(c)) {
        if (a.Alumno == alumno) d = Lee_Datos_Vivo(a.Datos);
    }
    detalle_->Pon(d, Ultima_Historia_De(c, alumno, Filas_Detalle), Acciones_De(c, alumno, 30));
}

void Estacion_Instructor::Refresca_Resultados() {
    try {
        resumen_ = Resume_Resultados(Todos_Resultados(Conexion()));
    } catch (const Fallo_Base_Datos& e) {
        Falla_Del_Servidor(e);
        return;
    }
    resultados_->setRowCount(static_cast<int>(resumen_.size()));
    for (std::size_t i = 0; i < resumen_.size(); ++i) {
        const Resumen_Tarea& r = resumen_[i];
        const int f = static_cast<int>(i);
        resultados_->setItem(f, 0, new QTableWidgetItem(QString::fromStdString(r.Alumno)));
        resultados_->setItem(f, 1, new QTableWidgetItem(QString::fromStdString(r.Tarea)));
        resultados_->setItem(f, 2, new QTableWidgetItem(QString::number(r.Intentos)));
        resultados_->setItem(f, 3, new QTableWidgetItem(QString::number(r.Mejor, 'f', 1)));
        resultados_->setItem(f, 4, new QTableWidgetItem(QString::number(r.Ultima, 'f', 1)));
    }
}

void Estacion_Instructor::Exporta_Resultados() {
    const QString ruta = QFileDialog::getSaveFileName(this, tr("Exportar resultados"), QStringLiteral("resultados.csv"),
                                                      tr("CSV (*.csv)"));
    if (ruta.isEmpty()) return;
    try {
        Archivo_Atomico a(ruta.toStdString());
        a.Escribe(Csv_Resumen(resumen_));
        a.Confirma();
    } catch (const Fallo_Archivo& e) {
        QMessageBox::warning(this, tr("Exportar resultados"), QString::fromUtf8(e.what()));
    }
}

int Ejecuta_Estacion(const std::string& url) {
    if (const std::string p = pg::Problema_Uri(url); !p.empty()) {
        std::cerr << "talvek" << ": --instructor " << pg::Nombre_Seguro(url) << ": " << p << "\n";
        return 2;
    }
    Estacion_Instructor estacion(url);
    estacion.show();
    return QApplication::exec();
}

}  // namespace talvek
