// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/analysis/mapa_sintonia.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "gui/analysis/grafico_lazo.h"

namespace talvek {

// The map itself: cells, contours, outlines and marks; a click chooses a
// cell.
class Lienzo_Mapa : public QWidget {
public:
    // The order matches the "Ver:" combo's items, since its index is cast straight to Figura.
    enum class Figura { IAE, Sobreimpulso, Ms };

    explicit Lienzo_Mapa(QWidget* padre) : QWidget(padre) {
        setMinimumSize(320, 260);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // Called with the clicked cell's (band, reset) index when a click lands on a cell.
    std::function<void(int, int)> Al_Elegir;

    // Only the pointer is kept, so the result it points at must stay alive while the canvas shows
    // it.
    void Pon(const Resultado_Mapa* m, Figura f) {
        m_ = m;
        figura_ = f;
        update();
    }
    void Marca(std::optional<std::pair<int, int>> c) {
        elegida_ = c;
        update();
    }
    // The cell under a point of the widget.
    std::optional<std::pair<int, int>> Celda_En(QPointF p) const {
        if (!m_ || m_->Celdas.empty()) return std::nullopt;
        const QRectF a = Area();
        if (!a.contains(p)) return std::nullopt;
        // Bandas 20 over a 400 px area with a click 130 px in gives 6.5, so i = 6; the clamp sends
        // the right edge to the last cell.
        const int i = std::clamp(static_cast<int>((p.x() - a.left()) / a.width() * m_->Bandas), 0, m_->Bandas - 1);
        // j counts from the bottom, so resets grow upwards.
        const int j = std::clamp(static_cast<int>((a.bottom() - p.y()) / a.height() * m_->Reajustes), 0,
                                 m_->Reajustes - 1);
        return std::pair{i, j};
    }
    QPointF Centro(int i, int j) const { return Punto(i, j); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override {
        if (const auto c = Celda_En(e->position()); c && Al_Elegir) Al_Elegir(c->first, c->second);
    }

private:
    // Fixed margins: 58 px on the left for reset labels, 10 on top, 12 on the right and 38 below
    // for band labels and the axis title.
    QRectF Area() const { return QRectF(58, 10, width() - 70, height() - 48); }
    // The centre of cell (i, j) in fractional cells.
    QPointF Punto(double i, double j) const {
        const QRectF a = Area();
        // Takes fractional cells, so contour crossings fall between centres; it reads m_, which
        // must be set.
        return {a.left() + (i + 0.5) / m_->Bandas * a.width(), a.bottom() - (j + 0.5) / m_->Reajustes * a.height()};
    }
    std::optional<double> Valor(const Celda_Mapa& c) const {
        // Cells not computed or unstable have no value and paint hatched or blank.
        if (!c.Hecha || c.Inestable) return std::nullopt;
        switch (figura_) {
            // IAE is shown as log10 so the colours spread over decades; an IAE of 0 or less has no
            // value.
            case Figura::IAE: return c.IAE > 0 ? std::optional(std::log10(c.IAE)) : std::nullopt;
            case Figura::Sobreimpulso: return c.Sobreimpulso.value_or(0);
            // Ms is capped at 4 so one very poor cell does not squeeze the colours of all the
            // others.
            case Figura::Ms: return c.Ms ? std::optional(std::min(*c.Ms, 4.0)) : std::nullopt;
        }
        return std::nullopt;
    }

    const Resultado_Mapa* m_ = nullptr;
    Figura figura_ = Figura::IAE;
    std::optional<std::pair<int, int>> elegida_;
};

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Blue (low, good) to red (high).
QColor Color_De(double f) {
    f = std::clamp(f, 0.0, 1.0);
    // The hue runs from 0.66 (blue) at f = 0 down to 0 (red) at f = 1.
    return QColor::fromHsvF(static_cast<float>(0.66 * (1 - f)), 0.75f, 0.95f);
}

QString Numero(double v) { return QString::number(v, 'g', 3); }

}  // namespace

void Lienzo_Mapa::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRectF a = Area();
    p.fillRect(a, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(a);
    if (!m_ || m_->Celdas.empty()) {
        p.drawText(a, Qt::AlignCenter | Qt::TextWordWrap, QCoreApplication::translate("talvek::Lienzo_Mapa", "Pulse «Calcular» para ver el mapa."));
        return;
    }
    const int nb = m_->Bandas, nr = m_->Reajustes;
    // The figure's span over the cells that have one.
    double lo = 1e300, hi = -1e300;
    std::vector<std::optional<double>> v(m_->Celdas.size());
    for (std::size_t k = 0; k < v.size(); ++k) {
        v[k] = Valor(m_->Celdas[k]);
        if (v[k]) lo = std::min(lo, *v[k]), hi = std::max(hi, *v[k]);
    }
    if (!(hi > lo)) hi = lo + 1;
    const double w = a.width() / nb, h = a.height() / nr;
    for (int j = 0; j < nr; ++j) {
        for (int i = 0; i < nb; ++i) {
            const Celda_Mapa& c = m_->Celda(i, j);
            // Half a pixel is added each way so neighbouring cells leave no hairline gaps.
            const QRectF r(a.left() + i * w, a.bottom() - (j + 1) * h, w + 0.5, h + 0.5);
            // v follows m_->Celdas, read here as column i of row j at j*nb + i.
            const auto& x = v[static_cast<std::size_t>(j * nb + i)];
            // Cells not computed, as after a cancel, stay white.
            if (!c.Hecha) continue;
            if (c.Inestable || !x) {
                p.fillRect(r, QBrush(QColor(90, 90, 90), Qt::BDiagPattern));
                continue;
            }
            p.fillRect(r, Color_De((*x - lo) / (hi - lo)));
        }
    }
    // Contour lines: marching squares between the cells' centres, at eight
    // levels of the figure.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    for (int n = 1; n <= 8; ++n) {
        // Eight levels strictly inside lo..hi: lo 0 and hi 9 give 1, 2, …, 8.
        const double nivel = lo + (hi - lo) * n / 9;
        for (int j = 0; j + 1 < nr; ++j) {
            for (int i = 0; i + 1 < nb; ++i) {
                const auto val = [&](int di, int dj) { return v[static_cast<std::size_t>((j + dj) * nb + i + di)]; };
                // Corners go round the square from cell (i, j) through (i+1, j) and (i+1, j+1) to
                // (i, j+1); a square with any cell missing gets no contour.
                const std::optional<double> q[4] = {val(0, 0), val(1, 0), val(1, 1), val(0, 1)};
                if (!q[0] || !q[1] || !q[2] || !q[3]) continue;
                const double esq[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                std::vector<QPointF> cortes;
                for (int e = 0; e < 4; ++e) {
                    const double v0 = *q[e], v1 = *q[(e + 1) % 4];
                    // An edge is cut only when its two ends lie on opposite sides of the level.
                    if ((v0 < nivel) == (v1 < nivel)) continue;
                    // v0 = 2, v1 = 6 at level 3 give t = 0.25, a quarter of the way along the
                    // edge.
                    const double t = (nivel - v0) / (v1 - v0);
                    const double* p0 = esq[e];
                    const double* p1 = esq[(e + 1) % 4];
                    cortes.push_back(Punto(i + p0[0] + t * (p1[0] - p0[0]), j + p0[1] + t * (p1[1] - p0[1])));
                }
                // Crossings are joined in pairs: two make one segment, and four (a saddle) make
                // two, paired in edge order.
                for (std::size_t k = 0; k + 1 < cortes.size(); k += 2) p.drawLine(cortes[k], cortes[k + 1]);
            }
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    // Outlines along the cells' edges: the region Ms <= 1.6 (solid) and,
    // with the robustness check, the cells stable in every scaling (dashed).
    const auto contorno = [&](const std::function<bool(const Celda_Mapa&)>& dentro, const QPen& pluma) {
        p.setPen(pluma);
        const auto en = [&](int i, int j) { return i >= 0 && j >= 0 && i < nb && j < nr && dentro(m_->Celda(i, j)); };
        for (int j = 0; j < nr; ++j) {
            for (int i = 0; i < nb; ++i) {
                if (!en(i, j)) continue;
                // y1 is the cell's lower screen edge, since j grows upwards.
                const double x0 = a.left() + i * w, x1 = x0 + w, y1 = a.bottom() - j * h, y0 = y1 - h;
                if (!en(i - 1, j)) p.drawLine(QPointF(x0, y0), QPointF(x0, y1));
                if (!en(i + 1, j)) p.drawLine(QPointF(x1, y0), QPointF(x1, y1));
                // The neighbour j-1 lies below, so its edge is the bottom one at y1; j+1 above
                // gives the top at y0.
                if (!en(i, j - 1)) p.drawLine(QPointF(x0, y1), QPointF(x1, y1));
                if (!en(i, j + 1)) p.drawLine(QPointF(x0, y0), QPointF(x1, y0));
            }
        }
    };
    // Cells with an Ms at or below Ms_Region_Mapa form the solid black region.
    contorno([](const Celda_Mapa& c) { return c.Hecha && c.Ms && *c.Ms <= Ms_Region_Mapa; },
             QPen(Qt::black, 2.5));
    if (m_->Robustez) {
        contorno([](const Celda_Mapa& c) { return c.Hecha && c.Robusta.value_or(false); },
                 QPen(Qt::white, 1.5, Qt::DashLine));
    }
    // The chosen cell, and the marks.
    if (elegida_) {
        p.setPen(QPen(Qt::magenta, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(a.left() + elegida_->first * w, a.bottom() - (elegida_->second + 1) * h, w, h));
    }
    p.setRenderHint(QPainter::Antialiasing);
    QFont chica = font();
    chica.setPointSizeF(chica.pointSizeF() * 0.85);
    p.setFont(chica);
    // Marks sit at fractional cell positions through Punto; those not Dentro are skipped.
    for (std::size_t k = 0; k < m_->Marcas.size(); ++k) {
        const Marca_Mapa& mk = m_->Marcas[k];
        if (!mk.Dentro) continue;
        const QPointF c = Punto(mk.X, mk.Y);
        // The first mark is drawn as a white circle; the others are triangles, hollow when
        // Otro_Avance is set.
        if (k == 0) {
            p.setPen(QPen(Qt::black, 2));
            p.setBrush(Qt::white);
            p.drawEllipse(c, 6, 6);
        } else {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(mk.Otro_Avance ? Qt::NoBrush : QBrush(Qt::black));
            QPolygonF t;
            t << c + QPointF(0, -5) << c + QPointF(5, 4) << c + QPointF(-5, 4);
            p.drawPolygon(t);
        }
        p.setPen(Qt::black);
        p.drawText(c + QPointF(7, -4), Q(mk.Nombre));
    }
    p.setFont(font());
    // Axes: the grid's ends and middle.
    p.setPen(Qt::black);
    // Labels read the grid's own values at an index, shown only at the first, middle and last
    // cell.
    const auto eje_x = [&](int i) {
        const QPointF c = Punto(i, 0);
        p.drawText(QRectF(c.x() - 30, a.bottom() + 2, 60, 16), Qt::AlignCenter, Numero(m_->Banda[static_cast<std::size_t>(i)]));
    };
    const auto eje_y = [&](int j) {
        const QPointF c = Punto(0, j);
        p.drawText(QRectF(0, c.y() - 8, a.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                   Numero(m_->Reajuste[static_cast<std::size_t>(j)]));
    };
    eje_x(0), eje_x(nb / 2), eje_x(nb - 1);
    eje_y(0), eje_y(nr / 2), eje_y(nr - 1);
    p.drawText(QRectF(a.left(), a.bottom() + 18, a.width(), 16), Qt::AlignCenter,
               QCoreApplication::translate("talvek::Lienzo_Mapa", "Banda proporcional (%)"));
    p.save();
    // The reset title is drawn rotated -90° about a point 12 px in, centred on the area's height.
    p.translate(12, a.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-a.height() / 2, -8, a.height(), 16), Qt::AlignCenter, QCoreApplication::translate("talvek::Lienzo_Mapa", "Reajuste (min/rep.)"));
    p.restore();
}

Mapa_Sintonia::Mapa_Sintonia(Fuente_Mapa fuente, QWidget* padre) : QWidget(padre), f_(std::move(fuente)) {
    figura_ = new QComboBox(this);
    figura_->addItems({QStringLiteral("IAE"), tr("Sobreimpulso"), QStringLiteral("Ms")});
    tamano_ = new QComboBox(this);
    // Each grid size is stored as the item's data; index 1 makes 20 × 20 the default.
    for (int n : {10, 20, 40}) tamano_->addItem(QStringLiteral("%1 × %1").arg(n), n);
    tamano_->setCurrentIndex(1);
    robustez_ = new QCheckBox(tr("Robustez (ganancia ±20 %, tiempo muerto +50 %)"), this);
    calcular_ = new QPushButton(tr("Ca&lcular"), this);
    cancelar_ = new QPushButton(tr("Cancelar"), this);
    cancelar_->setEnabled(false);
    progreso_ = new QProgressBar(this);
    estado_ = new QLabel(this);
    estado_->setWordWrap(true);
    lienzo_ = new Lienzo_Mapa(this);
    grafico_ = new Grafico_Lazo(this);
    celda_ = new QLabel(tr("Pulse una celda para ver su respuesta."), this);
    celda_->setWordWrap(true);
    aplicar_ = new QPushButton(tr("Aplicar"), this);
    aplicar_->setEnabled(false);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(tr("Ver:"), this));
    arriba->addWidget(figura_);
    arriba->addWidget(new QLabel(tr("Rejilla:"), this));
    arriba->addWidget(tamano_);
    arriba->addWidget(robustez_);
    arriba->addStretch();
    arriba->addWidget(calcular_);
    arriba->addWidget(cancelar_);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(grafico_, 1);
    derecha->addWidget(celda_);
    derecha->addWidget(aplicar_, 0, Qt::AlignRight);
    auto* medio = new QHBoxLayout;
    medio->addWidget(lienzo_, 3);
    medio->addLayout(derecha, 2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(arriba);
    l->addWidget(progreso_);
    l->addLayout(medio, 1);
    l->addWidget(estado_);
    estado_->setText(tr(
        "Cada celda: escalón de consigna de 10 y, a los 600 s, la perturbación de carga habitual, con el mismo "
        "ruido, en copias de la simulación; Ms sobre el modelo ajustado, a la acción derivada actual. Gris: "
        "inestable sobre el modelo. Contorno negro: Ms ≤ 1,6."));

    connect(figura_, &QComboBox::currentIndexChanged, this,
            [this] { lienzo_->Pon(mapa_ ? &*mapa_ : nullptr, static_cast<Lienzo_Mapa::Figura>(figura_->currentIndex())); });
    connect(calcular_, &QPushButton::clicked, this, &Mapa_Sintonia::Calcula);
    // Only the flag is set; the worker reads it through the pointer given to Calcula_Mapa, stops
    // on its own, and Fin_Calculo still runs.
    connect(cancelar_, &QPushButton::clicked, this, [this] { cancela_ = true; });
    connect(aplicar_, &QPushButton::clicked, this, [this] {
        // Aplica receives the chosen cell's Ajuste, set by Elige_Celda.
        if (elegida_ && f_.Aplica) f_.Aplica(*elegida_);
    });
    lienzo_->Al_Elegir = [this](int i, int j) { Elige_Celda(i, j); };
    // The worker only stores the atomic counters; this timer reads them every 100 ms on the GUI
    // thread to move the bar.
    sondeo_.setInterval(100);
    connect(&sondeo_, &QTimer::timeout, this, [this] {
        // The maximum is kept at 1 or more, since a QProgressBar with range 0..0 shows a busy
        // indicator instead of progress.
        progreso_->setMaximum(std::max(total_.load(), 1));
        progreso_->setValue(std::min(hechas_.load(), std::max(total_.load(), 1)));
    });
    // Without a source of the current situation there is nothing to copy, so "Calcular" stays off.
    if (!f_.Situacion_Actual) calcular_->setEnabled(false);
}

Mapa_Sintonia::~Mapa_Sintonia() {
    // The worker's lambda holds `this`, so it is cancelled and waited for before the widget goes
    // away.
    if (hilo_) {
        cancela_ = true;
        hilo_->wait();
        delete hilo_;
    }
}

void Mapa_Sintonia::Calcula() {
    // hilo_ is non-null while a run is going, so only one runs at a time.
    if (hilo_ || !f_.Situacion_Actual) return;
    // A const snapshot of the situation is shared by all copies; fabrica_ is also kept for
    // Elige_Celda to re-simulate cells later.
    fabrica_ = Fabrica_De_Situacion(std::make_shared<const Situacion>(f_.Situacion_Actual()));
    Ajustes_Mapa a;
    a.Bandas = a.Reajustes = tamano_->currentData().toInt();
    a.Robustez = robustez_->isChecked();
    cancela_ = false;
    hechas_ = 0;
    // The total is set before the start so the first poll already shows the grid's size.
    total_ = a.Bandas * a.Reajustes;
    calculo_ = std::make_shared<Resultado_Mapa>();
    // Each run writes into a fresh result through its own shared_ptr; calculo_ is read only in
    // Fin_Calculo, after the thread has ended.
    auto resultado = calculo_;
    // The factory and tag are captured by value, so the worker does not read those members.
    const Fabrica_Copias fabrica = fabrica_;
    const std::string tag = f_.Tag;
    hilo_ = QThread::create([this, fabrica, tag, a, resultado] {
        *resultado = Calcula_Mapa(fabrica, tag, a, &cancela_, [this](int h, int t) {
            hechas_ = h;
            total_ = t;
        });
    });
    // hilo_ lives in the GUI thread, so finished reaches Fin_Calculo there through a queued call.
    connect(hilo_, &QThread::finished, this, &Mapa_Sintonia::Fin_Calculo);
    calcular_->setEnabled(false);
    cancelar_->setEnabled(true);
    // "Aplicar" stays off during a run, since the chosen cell is about to be replaced.
    aplicar_->setEnabled(false);
    progreso_->setValue(0);
    sondeo_.start();
    hilo_->start();
}

void Mapa_Sintonia::Fin_Calculo() {
    sondeo_.stop();
    // finished can arrive before the thread has fully returned; wait() makes the delete safe.
    hilo_->wait();
    delete hilo_;
    hilo_ = nullptr;
    calcular_->setEnabled(true);
    cancelar_->setEnabled(false);
    progreso_->setValue(progreso_->maximum());
    const Resultado_Mapa& r = *calculo_;
    // A refused run shows its reason and keeps the map shown before.
    if (r.Rechazo) {
        estado_->setText(Q(std::string(r.Rechazo.Texto)));
        return;
    }
    // The result is copied into mapa_, and the canvas is pointed at that copy.
    mapa_ = r;
    // The chosen cell is cleared, since the new grid may have another size or other values.
    elegida_.reset();
    lienzo_->Marca(std::nullopt);
    lienzo_->Pon(&*mapa_, static_cast<Lienzo_Mapa::Figura>(figura_->currentIndex()));
    // A cancelled run still shows the cells computed so far; the others stay white.
    QString texto = r.Cancelado ? tr("Cálculo cancelado: las celdas en blanco no se calcularon. ")
                                : QString();
    texto += tr("Avance fijo en %1 min (el actual). ").arg(Numero(r.Avance));
    texto += r.Modelo ? tr("Contorno negro: Ms ≤ 1,6 sobre el modelo ajustado.")
                      : tr("Sin modelo ajustado: no hay Ms.");
    if (r.Robustez) texto += tr(" Discontinuo blanco: estable con la ganancia ±20 % y el tiempo muerto +50 %.");
    estado_->setText(texto);
}

void Mapa_Sintonia::Elige_Celda(int i, int j) {
    // Clicks before any map, or outside the grid, do nothing.
    if (!mapa_ || i < 0 || j < 0 || i >= mapa_->Bandas || j >= mapa_->Reajustes) return;
    const Celda_Mapa& c = mapa_->Celda(i, j);
    elegida_ = c.Ajuste;
    lienzo_->Marca(std::pair{i, j});
    // The cell's tuning is simulated again with the factory from the last Calcula and the map's
    // response settings, to get its curve.
    const Respuesta_Sintonia r = Simula_Sintonia(fabrica_, f_.Tag, c.Ajuste, mapa_->Respuesta, true);
    std::vector<Serie_Grafico> s{{tr("Medida"), QColor(0, 140, 0), {}, false, Qt::SolidLine},
                                 {tr("Consigna"), QColor(220, 130, 0), {}, false, Qt::DashLine}};
    for (std::size_t k = 0; k < r.Medida.size(); ++k) {
        // Sample k is placed at x = k + 1, so 600 samples span 1..600.
        const double t = static_cast<double>(k + 1);
        s[0].Puntos.emplace_back(t, r.Medida[k]);
    }
    // The set point is a flat line from 0 to the last sample's x.
    s[1].Puntos = {{0, r.Consigna}, {static_cast<double>(r.Medida.size()), r.Consigna}};
    grafico_->Pon_Series(std::move(s), Q(f_.Unidad),
                         tr("Banda %1 %, reajuste %2 min").arg(Numero(c.Ajuste.Banda), Numero(c.Ajuste.Reajuste)));
    QString t = c.Inestable ? tr("Inestable sobre el modelo. ")
                            : tr("IAE %1 (consigna %2, carga %3), sobreimpulso %4 %, Ms %5. ")
                                  .arg(Numero(c.IAE), Numero(c.IAE_Consigna), Numero(c.IAE_Carga),
                                       Numero(c.Sobreimpulso.value_or(0)),
                                       c.Ms ? Numero(*c.Ms) : QStringLiteral("—"));
    // Robusta is set only when the robustness check ran, so otherwise nothing is added.
    if (c.Robusta) t += *c.Robusta ? tr("Robusta.") : tr("No robusta.");
    celda_->setText(t);
    // "Aplicar" is enabled only when there is an Aplica callback to receive the tuning.
    aplicar_->setEnabled(static_cast<bool>(f_.Aplica));
}

}  // namespace talvek
