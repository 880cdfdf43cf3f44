// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's "Figuras" tab: the span in progress, live, its plot
// and the last spans side by side.
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "gui/alarms/resumen_alarmas.h"
#include "gui/analysis/comun_analisis.h"
#include "gui/analysis/grafico_lazo.h"
#include "gui/analysis/ventana_analisis.h"
#include "gui/base/pantalla_qt.h"
#include "gui/charts/imagen_leyenda.h"
#include "logic/texto_numero.h"

namespace talvek {

// Builds the "Figuras" tab and keeps the labels that Muestra_Figuras and Muestra_Tramos fill
// later: nombres_ and valores_ take one entry per figure row, in the same order as Filas_Figuras,
// so they can be indexed alike. The frames of the past spans come from tramos_, one per entry.
QWidget* Ventana_Analisis::Construye_Figuras() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* arriba = new QHBoxLayout;
    auto* cuadro = new QGroupBox(tr("Tramo en curso"), w);
    auto* g = new QGridLayout(cuadro);
    // Rows close together: all of them stay readable in a short window.
    g->setVerticalSpacing(2);
    // An empty Figuras{} is enough here, because only the names, definitions and units are needed
    // now; Muestra_Figuras later fills the values by the same row index.
    const auto filas = Filas_Figuras(Figuras{}, d_.Unidad, Formato_Local(), analisis_.Banda());
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const int f = static_cast<int>(i);
        auto* nombre = new QLabel(Q(filas[i].Nombre) + QStringLiteral(":"), cuadro);
        nombre->setToolTip(Q(filas[i].Definicion));
        g->addWidget(nombre, f, 0);
        nombres_.push_back(nombre);
        auto* valor = new QLabel(cuadro);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Reserving room for a wide number such as "-00000.000" keeps the value column from
        // jumping sideways as the figures change width.
        valor->setMinimumWidth(QFontMetrics(valor->font()).horizontalAdvance(QStringLiteral("-00000.000")));
        valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
        g->addWidget(valor, f, 1);
        g->addWidget(new QLabel(Q(filas[i].Unidad), cuadro), f, 2);
        valores_.push_back(valor);
    }
    // The stretch goes on the row after the last figure, so the rows stay packed at the top when
    // the group is taller than they need.
    g->setRowStretch(static_cast<int>(filas.size()), 1);
    arriba->addWidget(cuadro);
    // Every row whole: the group keeps its height, the spans below give way.
    cuadro->setMinimumHeight(cuadro->minimumSizeHint().height());
    // Construye_Margenes appends its labels to margenes_figuras_, which Muestra_Frecuencia fills
    // with the same figures it shows in the "Frecuencia" tab.
    auto* robustez = Construye_Margenes(w, tr("Robustez (modelo ajustado)"), margenes_figuras_);
    robustez->setToolTip(tr("Figuras de la pestaña «Frecuencia»: el modelo de la prueba escalón con la "
                                        "sintonía actual"));
    arriba->addWidget(robustez);
    grafico_ = new Grafico_Lazo(w);
    arriba->addWidget(grafico_, 1);
    v->addLayout(arriba, 3);

    auto* botones = new QHBoxLayout;
    reiniciar_ = new QPushButton(tr("&Reiniciar"), w);
    reiniciar_->setToolTip(tr("Cierra el tramo en curso y empieza otro"));
    auto* copiar = new QPushButton(tr("&Copiar figuras"), w);
    copiar->setToolTip(tr("Copia las figuras de todos los tramos como texto"));
    auto* guardar = new QPushButton(tr("&Guardar imagen..."), w);
    botones->addWidget(reiniciar_);
    botones->addWidget(copiar);
    botones->addWidget(guardar);
    // The settling band the figures are read with, and the definitions.
    botones->addSpacing(12);
    botones->addWidget(new QLabel(tr("Banda de establecimiento: ±"), w));
    // The band is kept as a fraction and edited as a percentage, so a band of 0.05 shows as "5".
    banda_ = new QLineEdit(Q(Texto_General(100 * analisis_.Banda(), Formato_Local())), w);
    banda_->setMaximumWidth(50);
    banda_->setAlignment(Qt::AlignRight);
    banda_->setToolTip(tr("Anchura de la banda alrededor de la consigna, en % del escalón, para el "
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
    carga_ = new QLabel(w);
    carga_->setToolTip(tr("EEMUA 191: una alarma cada 10 minutos es llevadera; 10 o más en 10 minutos son una "
                          "avalancha"));
    // The alarm load line only appears when the window supplies a Carga function.
    carga_->setVisible(static_cast<bool>(d_.Carga));
    v->addWidget(carga_);
    connect(banda_, &QLineEdit::editingFinished, this, &Ventana_Analisis::Cambia_Banda);
    connect(reiniciar_, &QPushButton::clicked, this, &Ventana_Analisis::Reinicia);
    connect(copiar, &QPushButton::clicked, this, &Ventana_Analisis::Copia_Figuras);
    connect(guardar, &QPushButton::clicked, this, [this] {
        Guarda_Imagen(this, mensajes_, grafico_->Imagen(), QStringLiteral("analisis-%1.png").arg(Q(d_.Titulo)));
    });

    auto* anteriores = new QGroupBox(tr("Últimos tramos (el más reciente a la izquierda)"), w);
    auto* h = new QHBoxLayout(anteriores);
    // The number of columns is fixed by tramos_, not by how many spans have closed; Muestra_Tramos
    // gives the empty ones a placeholder.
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

// Reads the band from its field in the local number format and, if it changed, reapplies it to the
// analysis and redraws both the live figures and every past span.
void Ventana_Analisis::Cambia_Banda() {
    const Formato_Numero f = Formato_Local();
    const auto v = Lee_Numero(S(banda_->text()), f);
    // Bad input puts back the band in force and warns: unreadable text, a non-finite value, or a
    // value outside 100 × Banda_Minima to 50 %. For example, "60" reverts the field to the current
    // band.
    if (!v || !std::isfinite(*v) || *v < 100 * Medidor_Figuras::Banda_Minima || *v > 50) {
        banda_->setText(Q(Texto_General(100 * analisis_.Banda(), f)));
        mensajes_.Aviso(S(tr("La banda de establecimiento va de 0,1 a 50 %.")));
        return;
    }
    // Entering the same band again changes nothing, so it skips the redraw.
    if (*v / 100 == analisis_.Banda()) return;
    analisis_.Pon_Banda(*v / 100);
    const auto filas = Filas_Figuras(Figuras{}, d_.Unidad, f, analisis_.Banda());
    // Only the tooltips depend on the band, since their definitions quote it; the names themselves
    // stay as they are.
    for (std::size_t i = 0; i < filas.size() && i < nombres_.size(); ++i) nombres_[i]->setToolTip(Q(filas[i].Definicion));
    // Muestra_Tramos only redraws when Cerrados() differs from tramos_vistos_. Setting it to the
    // largest size_t forces that redraw, so the past spans are read again with the new band.
    tramos_vistos_ = static_cast<std::size_t>(-1);
    Muestra_Figuras();
    Muestra_Tramos();
}

// Text is set only where it differs, so a label that has not changed is not touched on each
// refresh. Callers can leave the live plot alone by passing grafico as false.
void Ventana_Analisis::Muestra_Figuras(bool grafico) {
    const QString definiciones = Q(Definiciones_Figuras(analisis_.Banda(), Formato_Local()));
    if (definiciones_->text() != definiciones) definiciones_->setText(definiciones);
    const auto filas = Filas_Figuras(analisis_.Lee(), d_.Unidad, Formato_Local(), analisis_.Banda());
    for (std::size_t i = 0; i < filas.size() && i < valores_.size(); ++i) {
        const QString t = Q(filas[i].Valor);
        if (valores_[i]->text() != t) valores_[i]->setText(t);
    }
    if (grafico) grafico_->Pon_Series(Series_De(analisis_.Actual()), Q(d_.Unidad), tr("Tramo en curso"));
    // When there is no Carga function, or it returns nothing, the load label keeps the text it
    // had.
    if (const auto c = d_.Carga ? d_.Carga() : std::nullopt) {
        const QString t = Texto_Carga_Alarmas(*c);
        if (carga_->text() != t) carga_->setText(t);
    }
}

// Redraws the past spans only when the count of closed spans has moved since the last drawing.
void Ventana_Analisis::Muestra_Tramos() {
    const auto& a = analisis_.Anteriores();
    if (analisis_.Cerrados() == tramos_vistos_) return;
    tramos_vistos_ = analisis_.Cerrados();
    const Formato_Numero f = Formato_Local();
    for (std::size_t i = 0; i < tramos_.size(); ++i) {
        Tramo_Widgets& w = tramos_[i];
        // A slot with no span yet gets an empty plot and a placeholder, so a slot whose span is
        // gone is also cleared.
        if (i >= a.size()) {
            w.Grafico->Pon_Series({}, Q(d_.Unidad), tr("Tramo %1").arg(i + 1));
            w.Texto->setText(tr("(sin tramo todavía)"));
            continue;
        }
        const Tramo_Lazo& t = a[i];
        w.Grafico->Pon_Series(Series_De(t), Q(d_.Unidad), tr("Tramo %1").arg(i + 1));
        QString texto = tr("%1: banda %2 %, reajuste %3 min, avance %4 min")
                            .arg(Q(t.Algoritmo), Q(Texto_General(t.Banda, f)), Q(Texto_General(t.Reajuste, f)),
                                 Q(Texto_General(t.Avance, f)));
        if (t.Cambiada) texto += tr(" (cambiada durante el tramo)");
        const auto filas = Filas_Figuras(t.F, d_.Unidad, f, analisis_.Banda());
        // Only five rows go into each summary: indices 0, 1, 4, 7 and 9. They index filas
        // directly, so Filas_Figuras must return at least ten rows.
        for (std::size_t k : {0u, 1u, 4u, 7u, 9u}) {
            const Fila_Figura& r = filas[k];
            // The unit is left off when it is empty or when the value is the "—" that stands for
            // no figure.
            texto += QStringLiteral("\n%1: %2%3").arg(Q(r.Nombre), Q(r.Valor),
                                                      r.Unidad.empty() || r.Valor == "—" ? QString() : " " + Q(r.Unidad));
        }
        w.Texto->setText(texto);
    }
}

// Closes the span in progress and opens another under the loop's present tuning and algorithm.
// Because the closed count changes, the Muestra_Tramos that follows redraws the spans.
void Ventana_Analisis::Reinicia() {
    analisis_.Reinicia(d_.Lazo, Nombre_Algoritmo());
    Muestra_Figuras();
    Muestra_Tramos();
}

void Ventana_Analisis::Copia_Figuras() {
    const Formato_Numero f = Formato_Local();
    // The span is a copy with its figures replaced by Lee(), so the copied text carries the
    // figures measured so far.
    Tramo_Lazo actual = analisis_.Actual();
    actual.F = analisis_.Lee();
    if (actual.Muestras.empty()) {  // no scan yet: what will run it
        actual.Algoritmo = Nombre_Algoritmo();
        actual.Banda = d_.Lazo.Banda_Proporcional;
        actual.Reajuste = d_.Lazo.Tiempo_Reajuste;
        actual.Avance = d_.Lazo.Tiempo_Avance;
    }
    std::string s = Texto_Figuras(d_.Titulo + S(tr(" — tramo en curso")), actual, d_.Unidad, f);
    int n = 1;
    // The past spans are numbered from 1 in the order of Anteriores(), the same order and
    // numbering as the "Tramo %1" plots.
    for (const Tramo_Lazo& t : analisis_.Anteriores())
        s += "\n" + Texto_Figuras(d_.Titulo + S(tr(" — tramo %1").arg(n++)), t, d_.Unidad, f);
    QApplication::clipboard()->setText(Q(s));
}

}  // namespace talvek
