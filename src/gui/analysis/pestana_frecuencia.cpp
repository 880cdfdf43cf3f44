// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's "Frecuencia" tab: the open loop L(jw) of the
// fitted model under the controller's tuning now (frecuencia.h), as Bode
// (magnitude in dB, phase in degrees, over log frequency, the crossovers
// and the margins marked) and Nyquist (with -1 and the circle of radius
// 1 / Ms about it, which the curve touches), with its figures beside; the
// same figures stand in the "Figuras" tab.
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "gui/analysis/comun_analisis.h"
#include "gui/analysis/grafico_lazo.h"
#include "gui/analysis/ventana_analisis.h"
#include "gui/base/pantalla_qt.h"
#include "logic/texto_numero.h"

namespace talvek {

namespace {

// The rows of the figures: name, and its definition for the tooltip.
struct Fila_Margen {
    const char* Nombre;
    const char* Definicion;
};
// The order of these rows fixes the order of the texts from Textos_Margenes and of the labels from
// Construye_Margenes. The marked texts are translated when used through tr(); "ωc", "ω180", "Ms"
// and "Mt" stay as they are.
constexpr Fila_Margen Filas_Margenes[] = {
    {QT_TRANSLATE_NOOP("talvek::Ventana_Analisis", "Lazo cerrado"),
     QT_TRANSLATE_NOOP("talvek::Ventana_Analisis", "Estable o no, por el criterio de Nyquist")},
    {QT_TRANSLATE_NOOP("talvek::Ventana_Analisis", "Margen de ganancia"),
     QT_TRANSLATE_NOOP("talvek::Ventana_Analisis",
                       "Factor de la ganancia del lazo que lo lleva al límite de estabilidad, 1/|L| en ω180")},
    {QT_TRANSLATE_NOOP("talvek::Ventana_Analisis", "Margen de fase"),
     QT_TRANSLATE_NOOP("talvek::Ventana_Analisis", "180° + arg L en ωc: el retraso de fase que falta para el límite")},
    {"ωc", QT_TRANSLATE_NOOP("talvek::Ventana_Analisis", "Frecuencia de cruce de ganancia: |L| = 1")},
    {"ω180", QT_TRANSLATE_NOOP("talvek::Ventana_Analisis", "Frecuencia de cruce de fase: arg L = −180°")},
    {QT_TRANSLATE_NOOP("talvek::Ventana_Analisis", "Margen de retardo"),
     QT_TRANSLATE_NOOP("talvek::Ventana_Analisis",
                       "Tiempo muerto añadido que lleva el lazo al límite: margen de fase / ωc")},
    {"Ms", QT_TRANSLATE_NOOP("talvek::Ventana_Analisis",
                             "Sensibilidad máxima, max |1/(1+L)|: la inversa de la distancia mínima de L a −1")},
    {"Mt", QT_TRANSLATE_NOOP("talvek::Ventana_Analisis", "Máximo de la sensibilidad complementaria, max |L/(1+L)|")},
};

// The texts of those rows for `m` (all "—" without one).
std::vector<QString> Textos_Margenes(const std::optional<Margenes>& m, const Formato_Numero& f) {
    const QString nada = QStringLiteral("—");
    // Without margins, each row gets "—", one per entry of Filas_Margenes.
    if (!m) return std::vector<QString>(std::size(Filas_Margenes), nada);
    // A figure shows with its unit only when it is present and finite; otherwise it shows "—".
    const auto o = [&](const std::optional<double>& v, const QString& unidad) {
        return v && std::isfinite(*v) ? Cifra(*v, f) + unidad : nada;
    };
    // The gain margin shows as a factor and in dB, so 2 becomes "2 (6.02 dB)". It is only shown
    // when it is positive, because the logarithm needs that.
    const QString gm = m->Ganancia && *m->Ganancia > 0
                           ? QStringLiteral("%1 (%2 dB)").arg(Cifra(*m->Ganancia, f), Cifra(20 * std::log10(*m->Ganancia), f))
                           : nada;
    // The entries follow Filas_Margenes row by row. An unbounded Ms or Mt shows as "∞".
    return {m->Estable ? QCoreApplication::translate("talvek::pestana_frecuencia", "estable")
                       : QCoreApplication::translate("talvek::pestana_frecuencia", "inestable (%1 polos fuera)").arg(m->Polos_Inestables),
            gm,
            o(m->Fase, QStringLiteral(" °")),
            o(m->Wc, QStringLiteral(" rad/s")),
            o(m->W180, QStringLiteral(" rad/s")),
            o(m->Retardo, QStringLiteral(" s")),
            std::isfinite(m->Ms) ? Cifra(m->Ms, f) : QStringLiteral("∞"),
            std::isfinite(m->Mt) ? Cifra(m->Mt, f) : QStringLiteral("∞")};
}

// Stops at the shorter of the two lists and rewrites only the labels whose text differs.
void Pon_Textos(const std::vector<QLabel*>& valores, const std::vector<QString>& t) {
    for (std::size_t i = 0; i < valores.size() && i < t.size(); ++i)
        if (valores[i]->text() != t[i]) valores[i]->setText(t[i]);
}

// An exact, field-by-field match of the model, range, tuning, action and sampling time.
// Muestra_Frecuencia uses it to skip recomputing when nothing has changed.
bool Igual(const Lazo_Lineal& a, const Lazo_Lineal& b) {
    const Modelo_Proceso &m = a.Modelo, &n = b.Modelo;
    return m.Tipo == n.Tipo && m.Ganancia == n.Ganancia && m.Constante_Tiempo == n.Constante_Tiempo &&
           m.Tiempo_Muerto == n.Tiempo_Muerto && a.Rango == b.Rango && a.Algoritmo == b.Algoritmo &&
           a.Banda_Proporcional == b.Banda_Proporcional && a.Tiempo_Reajuste == b.Tiempo_Reajuste &&
           a.Tiempo_Avance == b.Tiempo_Avance && a.Ganancia_Derivada == b.Ganancia_Derivada && a.Accion == b.Accion &&
           a.T == b.T;
}

// arg L in degrees, continuous along the curve, starting in (-270, 90].
std::vector<double> Fase_Continua(const std::vector<Punto_Frecuencia>& r) {
    std::vector<double> fase;
    fase.reserve(r.size());
    double anterior = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        // std::arg gives radians in (−π, π], so this is degrees in (−180, 180].
        double g = std::arg(r[i].L) * 180 / std::numbers::pi;
        if (i == 0) {
            // The first point is shifted so it starts at or below 90°; for example, 170° becomes
            // −190°. This keeps a lagging curve that starts near −180° from being drawn above 90°.
            if (g > 90) g -= 360;
        } else {
            while (g - anterior > 180) g -= 360;
            while (g - anterior < -180) g += 360;
        }
        fase.push_back(g);
        anterior = g;
    }
    return fase;
}

}  // namespace

// Appends one value label per row of Filas_Margenes to `valores`, each starting as "—". It is
// called for both this tab and "Figuras", and Muestra_Frecuencia writes to both lists.
QGroupBox* Ventana_Analisis::Construye_Margenes(QWidget* padre, const QString& titulo, std::vector<QLabel*>& valores) {
    auto* cuadro = new QGroupBox(titulo, padre);
    auto* g = new QGridLayout(cuadro);
    g->setVerticalSpacing(2);
    for (std::size_t i = 0; i < std::size(Filas_Margenes); ++i) {
        const int f = static_cast<int>(i);
        auto* nombre = new QLabel(tr(Filas_Margenes[i].Nombre) + QStringLiteral(":"), cuadro);
        nombre->setToolTip(tr(Filas_Margenes[i].Definicion));
        g->addWidget(nombre, f, 0);
        auto* valor = new QLabel(QStringLiteral("—"), cuadro);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
        g->addWidget(valor, f, 1);
        valores.push_back(valor);
    }
    g->setRowStretch(static_cast<int>(std::size(Filas_Margenes)), 1);
    return cuadro;
}

// The axes are set here so the empty plots look right before any model exists. The Nyquist view is
// fixed and at equal scale, from −3 to 1.5 on Re and −2.5 to 1 on Im, which keeps −1 and the
// region around it in sight.
QWidget* Ventana_Analisis::Construye_Frecuencia() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    estado_frecuencia_ = Nota({}, w);
    estado_frecuencia_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(estado_frecuencia_);
    auto* h = new QHBoxLayout;
    auto* bode = new QVBoxLayout;
    bode_modulo_ = new Grafico_Lazo(w);
    bode_fase_ = new Grafico_Lazo(w);
    nyquist_ = new Grafico_Lazo(w);
    Ejes_Grafico e;
    e.Titulo_X = tr("Frecuencia (rad/s)");
    e.Variable_X = QStringLiteral("ω");
    e.Unidad_X = QStringLiteral("rad/s");
    e.Logaritmico_X = true;
    bode_modulo_->Pon_Ejes(e);
    bode_fase_->Pon_Ejes(e);
    Ejes_Grafico n;
    n.Titulo_X = QStringLiteral("Re L");
    n.Igual_Escala = true;
    n.Lectura = false;
    n.X_Minimo = -3;
    n.X_Maximo = 1.5;
    n.Y_Minimo = -2.5;
    n.Y_Maximo = 1;
    nyquist_->Pon_Ejes(n);
    bode->addWidget(bode_modulo_, 1);
    bode->addWidget(bode_fase_, 1);
    h->addLayout(bode, 3);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(nyquist_, 1);
    derecha->addWidget(Construye_Margenes(w, tr("Figuras del lazo"), margenes_frecuencia_));
    h->addLayout(derecha, 2);
    v->addLayout(h, 1);
    return w;
}

// Returns nothing while there is no fitted model. Otherwise it combines the model with the
// faceplate's present tuning, and the algorithm falls back to Posicional if the window gives none.
// T is not assigned here, so it keeps Lazo_Lineal's own initial value.
std::optional<Lazo_Lineal> Ventana_Analisis::Lazo_Modelo() const {
    const Modelo_Proceso* m = Modelo_Ajustado();
    if (!m) return std::nullopt;
    Lazo_Lineal l;
    l.Modelo = *m;
    l.Rango = d_.Lazo.Rango;
    l.Algoritmo = d_.Algoritmo ? d_.Algoritmo() : Algoritmo_Pid::Posicional;
    l.Banda_Proporcional = d_.Lazo.Banda_Proporcional;
    l.Tiempo_Reajuste = d_.Lazo.Tiempo_Reajuste;
    l.Tiempo_Avance = d_.Lazo.Tiempo_Avance;
    l.Ganancia_Derivada = d_.Lazo.Ganancia_Derivada;
    l.Accion = d_.Lazo.Accion;
    return l;
}

void Ventana_Analisis::Muestra_Frecuencia() {
    const std::optional<Lazo_Lineal> l = Lazo_Modelo();
    // frecuencia_vista_ forces the first drawing. After that, the tab is left as it is while the
    // loop stays absent, or stays equal under Igual.
    if (frecuencia_vista_ && l.has_value() == lazo_visto_.has_value() && (!l || Igual(*l, *lazo_visto_))) return;
    frecuencia_vista_ = true;
    lazo_visto_ = l;
    const Formato_Numero f = Formato_Local();
    // Without a model, all three plots are cleared and both margin groups are reset to dashes.
    if (!l) {
        estado_frecuencia_->setText(tr(
            "Sin modelo del proceso todavía: haga la prueba escalón (pestaña «Prueba escalón», con el lazo en manual) "
            "o una búsqueda de «Sintonía automática»; con el modelo ajustado se ven aquí la respuesta en frecuencia "
            "del lazo con la sintonía actual y sus márgenes."));
        for (Grafico_Lazo* g : {bode_modulo_, bode_fase_, nyquist_}) {
            g->Pon_Lineas({});
            g->Pon_Series({}, {}, {});
        }
        Pon_Textos(margenes_frecuencia_, Textos_Margenes(std::nullopt, f));
        Pon_Textos(margenes_figuras_, Textos_Margenes(std::nullopt, f));
        return;
    }
    const Modelo_Proceso& m = l->Modelo;
    const QString u = Q(d_.Unidad);
    estado_frecuencia_->setText(
        (m.Tipo == Tipo_Modelo::Primer_Orden
             ? tr("Modelo: K = %1 %2/%, τ = %3 s, θ = %4 s")
                   .arg(Cifra(m.Ganancia, f), u, Cifra(m.Constante_Tiempo, f), Cifra(m.Tiempo_Muerto, f))
             : tr("Modelo: Kv = %1 %2/s/%, θ = %3 s").arg(Cifra(m.Ganancia, f), u, Cifra(m.Tiempo_Muerto, f))) +
        tr(". Sintonía actual (%1): banda %2 %, reajuste %3 min, avance %4 min; muestreo de %5 s.")
            .arg(tr(Nombre_Algoritmo()), Cifra(l->Banda_Proporcional, f), Cifra(l->Tiempo_Reajuste, f),
                 Cifra(l->Tiempo_Avance, f), Cifra(l->T, f)));
    // The margins are computed once and shown in this tab and in the "Figuras" tab alike.
    const Margenes g = Calcula_Margenes(*l);
    Pon_Textos(margenes_frecuencia_, Textos_Margenes(g, f));
    Pon_Textos(margenes_figuras_, Textos_Margenes(g, f));

    // From well below the loop's corner to the crossovers' decade above,
    // at most the sampling's limit pi / T.
    const double escala = m.Tipo == Tipo_Modelo::Primer_Orden ? m.Constante_Tiempo + m.Tiempo_Muerto
                                                               : std::max(m.Tiempo_Muerto, 1.0);
    double referencia = 1 / std::max(escala, l->T);
    for (const auto& c : {g.Wc, g.W180})
        if (c) referencia = std::max(referencia, *c);
    const double w_max = std::min(std::numbers::pi / l->T, 10 * referencia);
    double w_min = 1 / std::max(escala, l->T) / 100;
    for (const auto& c : {g.Wc, g.W180})
        if (c) w_min = std::min(w_min, *c / 100);
    // The response is sampled at 400 frequencies between w_min and w_max.
    const std::vector<Punto_Frecuencia> r = Respuesta_Frecuencia(*l, w_min, w_max, 400);
    const std::vector<double> fase = Fase_Continua(r);
    Serie_Grafico modulo{QStringLiteral("|L|"), Color_Medida, {}, false, Qt::SolidLine};
    Serie_Grafico arg{QStringLiteral("arg L"), Color_Salida, {}, false, Qt::SolidLine};
    Serie_Grafico nyq{QStringLiteral("L"), Color_Medida, {}, false, Qt::SolidLine};
    // The dB range starts at 0 and the phase at −180, so the 0 dB and −180° reference lines always
    // stay within the plotted range.
    double db_min = 0, db_max = 0, fase_min = -180;
    for (std::size_t i = 0; i < r.size(); ++i) {
        // If |L| is zero, the dB value is −∞. It is still added to the series but kept out of the
        // range.
        const double db = 20 * std::log10(std::abs(r[i].L));
        modulo.Puntos.emplace_back(r[i].W, db);
        arg.Puntos.emplace_back(r[i].W, fase[i]);
        nyq.Puntos.emplace_back(r[i].L.real(), r[i].L.imag());
        if (std::isfinite(db)) {
            db_min = std::min(db_min, db);
            db_max = std::max(db_max, db);
        }
        fase_min = std::min(fase_min, fase[i]);
    }
    std::vector<Linea_Grafico> lineas;
    // The crossover markers are shared by both Bode plots. Each is added only when that crossover
    // exists.
    if (g.Wc) lineas.push_back({*g.Wc, true, QStringLiteral("ωc"), QColor(90, 90, 90)});
    if (g.W180) lineas.push_back({*g.W180, true, QStringLiteral("ω180"), QColor(160, 0, 0)});
    // The margins as segments: the gain margin at w180 from |L| up to 0 dB,
    // the phase margin at wc from -180 degrees up to arg L.
    std::vector<Serie_Grafico> s_modulo{modulo}, s_fase{arg};
    // The segment runs from |L| at ω180 in dB, which is −20 log10 of the margin, up to 0 dB. For
    // example, a margin of 2 runs from −6.02 dB to 0.
    if (g.W180 && g.Ganancia && *g.Ganancia > 0)
        s_modulo.push_back({tr("MG = %1 dB").arg(Cifra(20 * std::log10(*g.Ganancia), f)), Color_Modelo,
                            {{*g.W180, -20 * std::log10(*g.Ganancia)}, {*g.W180, 0}}, false, Qt::SolidLine});
    // The segment runs from −180° up to −180° plus the phase margin; for example, 45° spans −180°
    // to −135°.
    if (g.Wc && g.Fase)
        s_fase.push_back({tr("MF = %1°").arg(Cifra(*g.Fase, f)), Color_Modelo,
                          {{*g.Wc, -180}, {*g.Wc, -180 + *g.Fase}}, false, Qt::SolidLine});
    Ejes_Grafico e;
    e.Titulo_X = tr("Frecuencia (rad/s)");
    e.Variable_X = QStringLiteral("ω");
    e.Unidad_X = QStringLiteral("rad/s");
    e.Logaritmico_X = true;
    // Far from the crossovers the curves run on: the plots keep the part
    // that matters in sight.
    e.Y_Minimo = std::max(db_min, -60.0) - 5;
    e.Y_Maximo = std::min(db_max, 60.0) + 5;
    bode_modulo_->Pon_Ejes(e);
    std::vector<Linea_Grafico> l_modulo = lineas;
    l_modulo.push_back({0, false, QStringLiteral("0 dB"), QColor(90, 90, 90)});
    bode_modulo_->Pon_Lineas(l_modulo);
    bode_modulo_->Pon_Series(s_modulo, QStringLiteral("dB"), QStringLiteral("Bode: |L|"));
    // The same axes are reused for the phase plot. The lower limit is clipped at −720° with 10° of
    // room, and the dB upper limit is cleared so it cannot carry over to the phase plot.
    e.Y_Minimo = std::max(fase_min, -720.0) - 10;
    e.Y_Maximo = std::nullopt;
    bode_fase_->Pon_Ejes(e);
    std::vector<Linea_Grafico> l_fase = lineas;
    l_fase.push_back({-180, false, QStringLiteral("−180°"), QColor(160, 0, 0)});
    bode_fase_->Pon_Lineas(l_fase);
    bode_fase_->Pon_Series(s_fase, QStringLiteral("°"), QStringLiteral("Bode: arg L"));
    // Nyquist: the curve, -1 and the circle of radius 1 / Ms about it.
    std::vector<Serie_Grafico> s_nyq{nyq};
    // The circle is drawn with 121 points, where k = 120 repeats k = 0 to close it. Its radius is
    // 1/Ms around −1, so Ms = 1.6 gives a radius of 0.625, which the curve just touches.
    if (std::isfinite(g.Ms) && g.Ms > 0) {
        Serie_Grafico c{tr("Ms = %1").arg(Cifra(g.Ms, f)), Color_Consigna, {}, false, Qt::DashLine};
        for (int k = 0; k <= 120; ++k) {
            const double a = 2 * std::numbers::pi * k / 120;
            c.Puntos.emplace_back(-1 + std::cos(a) / g.Ms, std::sin(a) / g.Ms);
        }
        s_nyq.push_back(c);
    }
    // −1 is drawn as a single point shown with a marker.
    Serie_Grafico menos_uno{QStringLiteral("−1"), Color_Modelo, {{-1, 0}}, false, Qt::SolidLine};
    menos_uno.Marcas = true;
    s_nyq.push_back(menos_uno);
    nyquist_->Pon_Series(s_nyq, QStringLiteral("Im L"), QStringLiteral("Nyquist"));
}

}  // namespace talvek
