// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ventana_tareas.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPushButton>
#include <QBuffer>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <variant>

#include "gui/base/exportacion_qt.h"
#include "gui/base/pantalla_qt.h"
#include "gui/screens/control_simulacion.h"
#include "gui/screens/instructor.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "gui/shell/escritorio.h"
#include "logic/analisis_lazo.h"
#include "logic/exportar.h"
#include "logic/ritmo.h"
#include "model/archivo.h"
#include "model/sesion.h"
#include "model/situacion.h"

namespace talvek {
namespace {

const QColor Verde(0, 128, 0), Rojo(192, 0, 0), Gris(96, 96, 96);

QString Texto_Estado(Estado_Criterio e) {
    switch (e) {
        case Estado_Criterio::Cumplido: return QStringLiteral("cumplido");
        case Estado_Criterio::No_Cumplido: return QStringLiteral("no cumplido");
        case Estado_Criterio::Pendiente: break;
    }
    return QStringLiteral("pendiente");
}

QColor Color_Estado(Estado_Criterio e) {
    switch (e) {
        case Estado_Criterio::Cumplido: return Verde;
        case Estado_Criterio::No_Cumplido: return Rojo;
        case Estado_Criterio::Pendiente: break;
    }
    return Gris;
}

QString Texto_Fecha_Hora(const Fecha_Hora& f) {
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(f.Anio, 4, 10, QChar('0'))
        .arg(f.Mes, 2, 10, QChar('0'))
        .arg(f.Dia, 2, 10, QChar('0'))
        .arg(f.Hora, 2, 10, QChar('0'))
        .arg(f.Minuto, 2, 10, QChar('0'))
        .arg(f.Segundo, 2, 10, QChar('0'));
}

// One decimal with the locale's decimal mark, as the rest of the program
// writes numbers ("480,0").
QString Un_Decimal(double v) { return Q(Texto_Fijo(v, 1, Formato_Local())); }

QString Texto_Puntuacion(double p) { return QStringLiteral("%1 %").arg(Un_Decimal(p)); }

QTreeWidget* Arbol_Criterios(QWidget* padre, const QStringList& cabeceras) {
    auto* t = new QTreeWidget(padre);
    t->setRootIsDecorated(false);
    t->setHeaderLabels(cabeceras);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setWordWrap(true);
    t->header()->setStretchLastSection(true);
    return t;
}

// As tall as its rows (up to a dozen), no taller.
void Ajusta_Alto(QTreeWidget* t) {
    t->setColumnWidth(0, 250);
    t->setColumnWidth(1, 85);
    const int filas = std::min(t->topLevelItemCount(), 12);
    const int fila = t->topLevelItemCount() > 0 ? t->sizeHintForRow(0) : 20;
    t->setFixedHeight(t->header()->sizeHint().height() + filas * std::max(fila, 18) + 2 * t->frameWidth() + 4);
}

}  // namespace

QString Carpeta_Tareas() {
    const QByteArray entorno = qgetenv("TALVEK_TAREAS");
    if (!entorno.isEmpty()) return QString::fromLocal8Bit(entorno);
    const QString instalada = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/talvek/tareas"));
    if (QFileInfo(instalada).isDir()) return QDir::cleanPath(instalada);
    return QStringLiteral(TALVEK_TAREAS_FUENTE);
}

// ---------------------------------------------------------------------------
// The report

void Pinta_Informe(QPainter& p, const QRect& pagina, const Registro_Tarea& r) {
    const Informe_Tarea inf = Lee_Informe(r.Informe);
    // Sizes in points, whatever the device's resolution.
    const double u = p.device()->logicalDpiY() / 72.0;
    const int ancho = pagina.width();
    int y = pagina.top();
    auto linea = [&](const QString& t, int puntos, bool negrita, const QColor& color = Qt::black) {
        QFont fuente(QStringLiteral("Sans"));
        fuente.setPixelSize(static_cast<int>(puntos * u));
        fuente.setBold(negrita);
        p.setFont(fuente);
        p.setPen(color);
        const QRect caja(pagina.left(), y, ancho, pagina.bottom() - y);
        const QRect usado = p.boundingRect(caja, Qt::TextWordWrap, t);
        p.drawText(caja, Qt::TextWordWrap, t);
        y += usado.height() + static_cast<int>(puntos * u * 0.4);
    };
    linea(QStringLiteral("TALVEK — Informe de tarea"), 16, true);
    linea(Q(r.Titulo), 13, true);
    linea(QStringLiteral("Alumno: %1").arg(Q(r.Alumno)), 11, false);
    linea(QStringLiteral("Ejercicio %1 · %2 · inicio %3 · fin %4 · %5 s simulados")
              .arg(r.Ejercicio)
              .arg(QFileInfo(Q(r.Archivo)).fileName(), Texto_Fecha_Hora(r.Inicio), Texto_Fecha_Hora(r.Fin),
                   Un_Decimal(r.Segundos)),
          9, false);
    y += static_cast<int>(6 * u);
    linea(QStringLiteral("Puntuación: %1").arg(Texto_Puntuacion(r.Puntuacion)), 14, true,
          r.Puntuacion >= 100 ? Verde : Rojo);
    for (const auto& c : inf.Criterios) {
        linea(QStringLiteral("%1  %2 — %3")
                  .arg(c.Cumplido ? QStringLiteral("✔ cumplido") : QStringLiteral("✘ no cumplido"), Q(c.Criterio),
                       Q(c.Detalle)),
              9, false, c.Cumplido ? Verde : Rojo);
    }
    // The response: the traced name against the simulated time.
    const auto& v = inf.Traza.Valores;
    if (v.size() < 2) return;
    y += static_cast<int>(10 * u);
    linea(QStringLiteral("Respuesta: %1").arg(Q(inf.Traza.Nombre)), 10, true);
    const int izq = static_cast<int>(50 * u);
    const int alto = std::min(static_cast<int>(260 * u), pagina.bottom() - y - static_cast<int>(24 * u));
    if (alto < static_cast<int>(60 * u)) return;
    // The loop: measurement and set point on the left axis, the output
    // (0..100 %) on the right one.
    const auto& cs = inf.Traza.Consigna;
    const auto& sa = inf.Traza.Salida;
    const bool lazo = cs.size() == v.size() && sa.size() == v.size();
    const QRect marco(pagina.left() + izq, y, ancho - (lazo ? 2 * izq : izq + static_cast<int>(4 * u)), alto);
    auto [mn, mx] = std::minmax_element(v.begin(), v.end());
    double bajo = *mn, arriba = *mx;
    if (lazo) {
        const auto [cmn, cmx] = std::minmax_element(cs.begin(), cs.end());
        bajo = std::min(bajo, *cmn);
        arriba = std::max(arriba, *cmx);
    }
    if (arriba - bajo < 1e-9) {
        bajo -= 1;
        arriba += 1;
    }
    p.setPen(QPen(Qt::black, 0.6 * u));
    p.drawRect(marco);
    QFont fuente(QStringLiteral("Sans"));
    fuente.setPixelSize(static_cast<int>(7 * u));
    p.setFont(fuente);
    const int alto_texto = static_cast<int>(10 * u);
    const Formato_Numero formato = Formato_Local();
    const auto cifra = [&formato](double x) {  // four significant digits
        char b[32];
        std::snprintf(b, sizeof b, "%.4g", x);
        return Q(Texto_General(std::strtod(b, nullptr), formato));
    };
    // Five ticks on each axis, labelled: the value (left) and the simulated
    // time (below), with the axes' names and units.
    const double duracion = static_cast<double>(v.size() - 1);
    const int marca = static_cast<int>(3 * u);
    for (int k = 0; k <= 4; ++k) {
        const double fy = k / 4.0;
        const int py = marco.bottom() - static_cast<int>(std::lround(fy * marco.height()));
        p.drawLine(marco.left() - marca, py, marco.left(), py);
        p.drawText(QRect(pagina.left(), py - alto_texto / 2, izq - static_cast<int>(5 * u), alto_texto),
                   Qt::AlignRight | Qt::AlignVCenter, cifra(bajo + fy * (arriba - bajo)));
        const int px = marco.left() + static_cast<int>(std::lround(fy * marco.width()));
        p.drawLine(px, marco.bottom(), px, marco.bottom() + marca);
        p.drawText(QRect(px - izq, marco.bottom() + marca, 2 * izq, alto_texto), Qt::AlignHCenter | Qt::AlignTop,
                   cifra(fy * duracion));
    }
    p.drawText(QRect(marco.left(), marco.bottom() + marca + alto_texto, marco.width(), alto_texto), Qt::AlignHCenter,
               QStringLiteral("tiempo (s)"));
    // The left axis' name with the measurement's unit, along the axis.
    const std::string tag_eje = inf.Traza.Nombre.substr(0, inf.Traza.Nombre.find('.'));
    const QString eje = lazo ? QStringLiteral("medida y consigna (%1)").arg(Q(Unidad_Medida(tag_eje)))
                             : Q(inf.Traza.Nombre);
    p.save();
    p.translate(pagina.left() + alto_texto / 2, marco.center().y());
    p.rotate(-90);
    p.drawText(QRect(-marco.height() / 2, -alto_texto / 2, marco.height(), alto_texto), Qt::AlignCenter, eje);
    p.restore();
    const auto traza = [&](const std::vector<double>& w, double b, double a, QPen pluma) {
        QPainterPath camino;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const double px = marco.left() + static_cast<double>(i) * marco.width() / static_cast<double>(w.size() - 1);
            const double py = marco.bottom() - (std::clamp(w[i], b, a) - b) / (a - b) * marco.height();
            if (i == 0) camino.moveTo(px, py);
            else camino.lineTo(px, py);
        }
        p.setPen(pluma);
        p.drawPath(camino);
    };
    const QColor azul(0, 0, 200), verde(0, 140, 0), rojo(190, 0, 0);
    QString leyenda = QStringLiteral("— %1").arg(Q(inf.Traza.Nombre));
    if (lazo) {
        p.setPen(QPen(Qt::black, 0.6 * u));
        for (int k = 0; k <= 4; ++k) {
            const int py = marco.bottom() - static_cast<int>(std::lround(k / 4.0 * marco.height()));
            p.drawLine(marco.right(), py, marco.right() + marca, py);
            p.drawText(QRect(marco.right() + marca + static_cast<int>(2 * u), py - alto_texto / 2, izq, alto_texto),
                       Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1 %").arg(cifra(25.0 * k)));
        }
        traza(sa, 0, 100, QPen(rojo, 1.0 * u));
        QPen discontinua(verde, 1.0 * u);
        discontinua.setStyle(Qt::DashLine);
        traza(cs, bajo, arriba, discontinua);
        const std::string tag = inf.Traza.Nombre.substr(0, inf.Traza.Nombre.find('.'));
        leyenda = QStringLiteral("— medida   - - consigna   — salida (%, eje derecho) de %1").arg(Q(tag));
    }
    traza(v, bajo, arriba, QPen(azul, 1.2 * u));
    p.setPen(Qt::black);
    p.drawText(QRect(marco.left(), marco.bottom() + marca + 2 * alto_texto, marco.width(), alto_texto),
               Qt::AlignHCenter, leyenda);
}

std::optional<QString> Escribe_Informe_Pdf(const QString& archivo, const Registro_Tarea& r) {
    QByteArray datos;
    QBuffer f(&datos);
    if (!f.open(QIODevice::WriteOnly)) return archivo + QStringLiteral(": ") + f.errorString();
    {
        QPdfWriter pdf(&f);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Informe de tarea"));
        pdf.setCreator(QStringLiteral("TALVEK"));
        QPainter p(&pdf);
        Pinta_Informe(p, QRect(0, 0, pdf.width(), pdf.height()), r);
        p.end();
    }
    if (auto e = Escribe_Archivo_Atomico(S(archivo),
                                         std::string_view(datos.constData(), static_cast<std::size_t>(datos.size())))) {
        return QString::fromStdString(*e);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Choosing a task

Ventana_Elegir_Tarea::Ventana_Elegir_Tarea(int ejercicio, QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Tareas"));
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(new QLabel(QStringLiteral("Tareas del ejercicio:"), this));
    lista_ = new QListWidget(this);
    lista_->setMinimumSize(460, 160);
    capa->addWidget(lista_);
    instrucciones_ = new QLabel(this);
    instrucciones_->setWordWrap(true);
    instrucciones_->setMinimumHeight(90);
    instrucciones_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    instrucciones_->setFrameShape(QFrame::StyledPanel);
    capa->addWidget(instrucciones_);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Alumno:"), this));
    alumno_ = new QLineEdit(this);
    alumno_->setMaxLength(100);
    fila->addWidget(alumno_);
    capa->addLayout(fila);
    auto* botones = new QHBoxLayout;
    auto* abrir = new QPushButton(QStringLiteral("Abrir archivo..."), this);
    empezar_ = new QPushButton(QStringLiteral("Empezar"), this);
    empezar_->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botones->addWidget(abrir);
    botones->addStretch();
    botones->addWidget(empezar_);
    botones->addWidget(cancelar);
    capa->addLayout(botones);

    // The shipped tasks of this exercise, by title; a file that does not
    // read is left out here (opened by hand, it says why).
    const QDir dir(Carpeta_Tareas());
    for (const QString& n : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const QString ruta = dir.filePath(n);
        const Tarea_Leida l = Lee_Tarea(ruta.toStdString());
        if (l.Que && l.Que->Ejercicio == ejercicio) Agrega(ruta, *l.Que);
    }
    if (lista_->count() > 0) lista_->setCurrentRow(0);

    connect(lista_, &QListWidget::currentRowChanged, this, &Ventana_Elegir_Tarea::Elegida);
    connect(abrir, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir tarea"), Carpeta_Tareas(),
                                                       QStringLiteral("Tareas (*.txt);;Todos los archivos (*)"));
        if (f.isEmpty()) return;
        const Tarea_Leida l = Lee_Tarea(f.toStdString());
        if (!l.Que) {
            instrucciones_->setText(Q(l.Error));
            return;
        }
        Agrega(f, *l.Que);
        lista_->setCurrentRow(lista_->count() - 1);
    });
    connect(empezar_, &QPushButton::clicked, this, [this] {
        if (!lista_->currentItem()) {
            instrucciones_->setText(QStringLiteral("Elija una tarea."));
        } else if (Alumno().isEmpty()) {
            instrucciones_->setText(QStringLiteral("Escriba el nombre del alumno."));
            alumno_->setFocus();
        } else {
            accept();
        }
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    Elegida();
    alumno_->setFocus();
}

void Ventana_Elegir_Tarea::Agrega(const QString& archivo, const Tarea& t) {
    auto* item = new QListWidgetItem(Q(t.Titulo), lista_);
    item->setData(Qt::UserRole, archivo);
    item->setData(Qt::UserRole + 1, Q(t.Instrucciones) + QStringLiteral("\n\nTiempo: %1 s").arg(t.Limite));
    item->setToolTip(archivo);
}

void Ventana_Elegir_Tarea::Elegida() {
    const QListWidgetItem* item = lista_->currentItem();
    instrucciones_->setText(item ? item->data(Qt::UserRole + 1).toString()
                                 : QStringLiteral("No hay tareas de este ejercicio: abra un archivo."));
}

QString Ventana_Elegir_Tarea::Archivo() const {
    const QListWidgetItem* item = lista_->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QString Ventana_Elegir_Tarea::Alumno() const { return alumno_->text().trimmed(); }

// ---------------------------------------------------------------------------
// The running task

Ventana_Tarea::Ventana_Tarea(const Tarea& t, const QString& alumno, QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Tarea: %1").arg(Q(t.Titulo)));
    auto* capa = new QVBoxLayout(this);
    auto* titulo = new QLabel(Q(t.Titulo), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titulo->setFont(f);
    capa->addWidget(titulo);
    capa->addWidget(new QLabel(QStringLiteral("Alumno: %1").arg(alumno), this));
    auto* instrucciones = new QLabel(Q(t.Instrucciones), this);
    instrucciones->setWordWrap(true);
    instrucciones->setFrameShape(QFrame::StyledPanel);
    instrucciones->setMargin(6);
    capa->addWidget(instrucciones);
    tiempo_ = new QLabel(this);
    QFont ft = tiempo_->font();
    ft.setBold(true);
    tiempo_->setFont(ft);
    capa->addWidget(tiempo_);
    criterios_ = Arbol_Criterios(this, {QStringLiteral("Criterio"), QStringLiteral("Estado"), QStringLiteral("Detalle")});
    for (const auto& c : t.Criterios) {
        auto* item = new QTreeWidgetItem(criterios_, {Q(c.Texto), QString(), QString()});
        item->setToolTip(0, Q(c.Texto));
    }
    Ajusta_Alto(criterios_);
    capa->addWidget(criterios_);
    capa->addStretch();
    auto* botones = new QHBoxLayout;
    terminar_ = new QPushButton(QStringLiteral("Terminar"), this);
    botones->addStretch();
    botones->addWidget(terminar_);
    capa->addLayout(botones);
    connect(terminar_, &QPushButton::clicked, this, &Ventana_Tarea::terminar);
    resize(540, sizeHint().height());
}

void Ventana_Tarea::Refresca(const std::vector<Resultado_Criterio>& estados, std::int64_t ciclos_restantes) {
    tiempo_->setText(QStringLiteral("Tiempo restante: %1").arg(Q(Texto_Tiempo_Simulado(std::max<std::int64_t>(ciclos_restantes, 0)))));
    for (int i = 0; i < criterios_->topLevelItemCount() && i < static_cast<int>(estados.size()); ++i) {
        QTreeWidgetItem* item = criterios_->topLevelItem(i);
        const auto& e = estados[static_cast<std::size_t>(i)];
        item->setText(1, Texto_Estado(e.Estado));
        item->setForeground(1, Color_Estado(e.Estado));
        item->setText(2, Q(e.Detalle));
        item->setToolTip(2, Q(e.Detalle));
    }
}

// ---------------------------------------------------------------------------
// A result

Ventana_Resultado_Tarea::Ventana_Resultado_Tarea(Registro_Tarea r, Mensajes& mensajes, QWidget* padre)
    : QDialog(padre), r_(std::move(r)) {
    setWindowTitle(QStringLiteral("Resultado de la tarea"));
    auto* capa = new QVBoxLayout(this);
    auto* titulo = new QLabel(Q(r_.Titulo), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titulo->setFont(f);
    capa->addWidget(titulo);
    capa->addWidget(new QLabel(QStringLiteral("Alumno: %1     Tiempo simulado: %2 s")
                                   .arg(Q(r_.Alumno))
                                   .arg(Un_Decimal(r_.Segundos)),
                               this));
    puntuacion_ = new QLabel(QStringLiteral("Puntuación: %1").arg(Texto_Puntuacion(r_.Puntuacion)), this);
    QFont fp = puntuacion_->font();
    fp.setBold(true);
    fp.setPointSize(fp.pointSize() + 4);
    puntuacion_->setFont(fp);
    puntuacion_->setStyleSheet(r_.Puntuacion >= 100 ? QStringLiteral("color: rgb(0,128,0);")
                                                    : QStringLiteral("color: rgb(192,0,0);"));
    capa->addWidget(puntuacion_);
    criterios_ = Arbol_Criterios(this, {QStringLiteral("Criterio"), QStringLiteral("Resultado"), QStringLiteral("Detalle")});
    const Informe_Tarea inf = Lee_Informe(r_.Informe);
    for (const auto& c : inf.Criterios) {
        auto* item = new QTreeWidgetItem(criterios_, {Q(c.Criterio), c.Cumplido ? QStringLiteral("cumplido")
                                                                                  : QStringLiteral("no cumplido"),
                                                      Q(c.Detalle)});
        item->setForeground(1, c.Cumplido ? Verde : Rojo);
        item->setToolTip(0, Q(c.Criterio));
        item->setToolTip(2, Q(c.Detalle));
    }
    Ajusta_Alto(criterios_);
    capa->addWidget(criterios_);
    capa->addStretch();
    auto* botones = new QHBoxLayout;
    auto* pdf = new QPushButton(QStringLiteral("Informe PDF..."), this);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    botones->addWidget(pdf);
    botones->addStretch();
    botones->addWidget(cerrar);
    capa->addLayout(botones);
    connect(pdf, &QPushButton::clicked, this, [this, &mensajes] {
        QString destino = QFileDialog::getSaveFileName(this, QStringLiteral("Informe PDF"),
                                                       QStringLiteral("informe.pdf"), QStringLiteral("PDF (*.pdf)"));
        if (destino.isEmpty()) return;
        if (QFileInfo(destino).suffix().isEmpty()) destino += QStringLiteral(".pdf");
        if (auto e = Escribe_Informe_Pdf(destino, r_)) mensajes.Aviso(S(*e));
    });
    connect(cerrar, &QPushButton::clicked, this, &QDialog::close);
    resize(560, sizeHint().height());
}

// ---------------------------------------------------------------------------
// The stored results

Ventana_Resultados::Ventana_Resultados(Escritorio& escritorio, QWidget* padre)
    : QDialog(padre), escritorio_(escritorio) {
    setWindowTitle(QStringLiteral("Resultados de tareas"));
    auto* capa = new QVBoxLayout(this);
    tabla_ = new QTableWidget(0, 6, this);
    tabla_->setHorizontalHeaderLabels({QStringLiteral("Inicio"), QStringLiteral("Alumno"), QStringLiteral("Ejercicio"),
                                       QStringLiteral("Tarea"), QStringLiteral("Segundos"),
                                       QStringLiteral("Puntuación")});
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla_->verticalHeader()->hide();
    tabla_->horizontalHeader()->setStretchLastSection(true);
    capa->addWidget(tabla_);
    auto* botones = new QHBoxLayout;
    auto* csv = new QPushButton(QStringLiteral("Exportar CSV..."), this);
    auto* pdf = new QPushButton(QStringLiteral("Informe PDF..."), this);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    botones->addWidget(csv);
    botones->addWidget(pdf);
    botones->addStretch();
    botones->addWidget(cerrar);
    capa->addLayout(botones);
    connect(csv, &QPushButton::clicked, this, &Ventana_Resultados::Exporta);
    connect(pdf, &QPushButton::clicked, this, &Ventana_Resultados::Informe);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::close);
    resize(820, 380);
    Carga();
}

void Ventana_Resultados::Carga() {
    filas_ = escritorio_.Resultados().Lista(1000);
    tabla_->setRowCount(static_cast<int>(filas_.size()));
    for (int i = 0; i < static_cast<int>(filas_.size()); ++i) {
        const Registro_Tarea& r = filas_[static_cast<std::size_t>(i)];
        const QStringList celdas = {Texto_Fecha_Hora(r.Inicio), Q(r.Alumno), QString::number(r.Ejercicio), Q(r.Titulo),
                                    Un_Decimal(r.Segundos), Texto_Puntuacion(r.Puntuacion)};
        for (int c = 0; c < celdas.size(); ++c) tabla_->setItem(i, c, new QTableWidgetItem(celdas[c]));
    }
    tabla_->resizeColumnsToContents();
    if (!filas_.empty()) tabla_->selectRow(0);
}

void Ventana_Resultados::Exporta() {
    const QString destino = Pide_Archivo_Csv(this, QStringLiteral("Exportar resultados"), QStringLiteral("resultados.csv"));
    if (destino.isEmpty()) return;
    Exporta_Con_Progreso(this, escritorio_.Avisos(), destino, QStringLiteral("Exportando los resultados..."),
                         [this](Salida_Texto& salida, const Progreso_Exportacion& progreso) {
                             std::string t = Cabecera_Resultados();
                             for (const auto& r : filas_) Linea_Resultado(t, r);
                             salida.Escribe(t);
                             progreso(static_cast<std::int64_t>(filas_.size()), static_cast<std::int64_t>(filas_.size()));
                             return Fin_Exportacion::Hecha;
                         });
}

void Ventana_Resultados::Informe() {
    const int fila = tabla_->currentRow();
    if (fila < 0 || fila >= static_cast<int>(filas_.size())) {
        escritorio_.Avisos().Aviso("Elija un resultado.");
        return;
    }
    QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Informe PDF"), QStringLiteral("informe.pdf"),
                                             QStringLiteral("PDF (*.pdf)"));
    if (f.isEmpty()) return;
    if (QFileInfo(f).suffix().isEmpty()) f += QStringLiteral(".pdf");
    if (auto e = Escribe_Informe_Pdf(f, filas_[static_cast<std::size_t>(fila)])) escritorio_.Avisos().Aviso(S(*e));
}

// ---------------------------------------------------------------------------
// The screen's commands

Mandos_Tareas::Mandos_Tareas(Pantalla_Ejercicio& pantalla, Escritorio& escritorio)
    : pantalla_(pantalla), escritorio_(escritorio), sesion_(pantalla.Sesion_Activa()) {
    QMenu* m = pantalla_.Menu_Simulacion();
    m->addSeparator();
    tareas_ = m->addAction(QStringLiteral("&Tareas..."));
    menu_resultados_ = m->addAction(QStringLiteral("Res&ultados de tareas..."));
    menu_resultados_->setEnabled(escritorio_.Resultados().Disponible());
    connect(tareas_, &QAction::triggered, this, &Mandos_Tareas::Elige);
    connect(menu_resultados_, &QAction::triggered, this, &Mandos_Tareas::Muestra_Resultados);
}

Mandos_Tareas::~Mandos_Tareas() = default;

bool Mandos_Tareas::En_Curso() const { return sesion_.Tarea_En_Curso() != nullptr; }

void Mandos_Tareas::Elige() {
    if (En_Curso()) {
        escritorio_.Avisos().Aviso("Ya hay una tarea en curso: termínela antes de empezar otra.");
        if (ventana_) escritorio_.Ventanas().Presenta(ventana_.data());
        return;
    }
    Ventana_Elegir_Tarea d(pantalla_.Modelo().Numero(), &pantalla_);
    if (d.exec() != QDialog::Accepted) return;
    Empieza(d.Archivo(), d.Alumno());
}

bool Mandos_Tareas::Empieza(const QString& archivo, const QString& alumno) {
    if (En_Curso()) return false;
    Tarea_Leida l = Lee_Tarea(archivo.toStdString());
    if (!l.Que) {
        escritorio_.Avisos().Aviso(l.Error);
        return false;
    }
    const int numero = pantalla_.Modelo().Numero();
    if (l.Que->Ejercicio != numero) {
        escritorio_.Avisos().Aviso("La tarea es del ejercicio " + std::to_string(l.Que->Ejercicio) +
                                   ": ábrala desde la pantalla de ese ejercicio.");
        return false;
    }
    // The start, checked whole before anything changes.
    Situacion inicio;
    if (l.Que->Inicio) {
        auto s = Lee_Situacion_Archivo(*l.Que->Inicio);
        if (const auto* e = std::get_if<std::string>(&s)) {
            escritorio_.Avisos().Aviso(*e);
            return false;
        }
        inicio = std::get<Situacion>(s);
    } else {
        inicio = Situacion_Inicial(numero, &escritorio_.Estado().Hora);
    }
    if (const auto e = sesion_.Revisa_Tarea(*l.Que)) {
        escritorio_.Avisos().Aviso(*e);
        return false;
    }
    alumno_ = alumno;
    inicio_ = escritorio_.Estado().Hora.Ahora();
    // The session drops the pending actions, and the screen shows the start.
    (void)sesion_.Empieza_Tarea(std::move(*l.Que), &inicio);
    const Tarea& tarea = *sesion_.Tarea_En_Curso();
    const Tabla_Nombres& tabla = sesion_.Nombres();
    escritorio_.Acciones().Evento_Instructor("Tarea iniciada", tarea.Titulo + " (" + alumno_.toStdString() + ")");
    const std::string traza = Nombre_Traza(tarea, tabla);
    const Entrada_Nombre* e = tabla.Busca(traza);
    nombre_traza_ = e && e->Tipo != Tipo_Nombre::Boton ? e : nullptr;
    consigna_traza_ = salida_traza_ = nullptr;
    if (traza.ends_with(".Medida")) {
        const std::string tag = traza.substr(0, traza.size() - 7);
        consigna_traza_ = tabla.Busca(tag + ".Consigna");
        salida_traza_ = tabla.Busca(tag + ".Salida");
    }
    traza_ = {traza, {}, {}, {}};
    if (ventana_) ventana_->close();
    ventana_ = new Ventana_Tarea(tarea, alumno_, &pantalla_);
    ventana_->setAttribute(Qt::WA_DeleteOnClose);
    connect(ventana_.data(), &Ventana_Tarea::terminar, this, &Mandos_Tareas::Termina);
    ventana_->Refresca(sesion_.Evaluador()->Estados(), tarea.Ciclos);
    escritorio_.Ventanas().Presenta(ventana_.data());
    if (pantalla_.Control().Congelado()) pantalla_.Control().Continua();
    return true;
}

void Mandos_Tareas::Tras_Ciclo() {
    // The session's assessor has seen the scan.
    const Evaluador_Tarea* evaluador = sesion_.Evaluador();
    if (!evaluador) return;
    const std::int64_t limite = sesion_.Tarea_En_Curso()->Ciclos;
    const std::int64_t k = evaluador->Ciclos();
    if (k % 5 == 0 && nombre_traza_) {
        traza_.Valores.push_back(nombre_traza_->Lee());
        if (consigna_traza_ && salida_traza_) {
            traza_.Consigna.push_back(consigna_traza_->Lee());
            traza_.Salida.push_back(salida_traza_->Lee());
        }
    }
    if (k >= limite) {
        Termina();
        return;
    }
    // The window follows once a simulated second.
    if (ventana_ && k % 5 == 0) ventana_->Refresca(evaluador->Estados(), limite - k);
}

void Mandos_Tareas::Termina() {
    if (!En_Curso()) return;
    pantalla_.Control().Congela();
    const auto fin = sesion_.Termina_Tarea();
    const Resultado_Tarea& r = fin->Resultado;
    Registro_Tarea reg;
    reg.Alumno = alumno_.toStdString();
    reg.Ejercicio = fin->Que.Ejercicio;
    reg.Titulo = fin->Que.Titulo;
    reg.Archivo = fin->Que.Archivo;
    reg.Inicio = inicio_;
    reg.Fin = escritorio_.Estado().Hora.Ahora();
    reg.Segundos = r.Segundos;
    reg.Puntuacion = r.Puntuacion;
    reg.Informe = Json_Resultado(fin->Que, r, &traza_);
    escritorio_.Resultados().Guarda(reg);
    char puntos[32];
    std::snprintf(puntos, sizeof puntos, "%.1f %%", r.Puntuacion);
    escritorio_.Acciones().Evento_Instructor("Tarea terminada", reg.Titulo + ": " + puntos);
    if (ventana_) ventana_->close();
    if (resultado_) resultado_->close();
    resultado_ = new Ventana_Resultado_Tarea(reg, escritorio_.Avisos(), &pantalla_);
    resultado_->setAttribute(Qt::WA_DeleteOnClose);
    escritorio_.Ventanas().Presenta(resultado_.data());
    if (resultados_) resultados_->Carga();
}

void Mandos_Tareas::Muestra_Resultados() {
    if (!resultados_) {
        resultados_ = new Ventana_Resultados(escritorio_, &pantalla_);
        resultados_->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        resultados_->Carga();
    }
    escritorio_.Ventanas().Presenta(resultados_.data());
}

}  // namespace talvek
