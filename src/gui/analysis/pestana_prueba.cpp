// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's "Prueba escalón" tab: the output step through the
// faceplate, its record, the fitted model and the tuning rules' table.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "gui/analysis/comun_analisis.h"
#include "gui/analysis/grafico_lazo.h"
#include "gui/analysis/ventana_analisis.h"
#include "gui/base/pantalla_qt.h"
#include "gui/faceplates/ventana_frontal.h"
#include "logic/cajas_analisis.h"
#include "logic/texto_numero.h"

namespace talvek {

// Builds the step-test tab and keeps its widgets as members so the other methods can fill them and
// turn them on or off. The τc box, «Recalcular» and «Aplicar» start disabled. Muestra_Prueba turns
// the first two on only once a fitted model exists.
QWidget* Ventana_Analisis::Construye_Prueba() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(tr("Escalón de la salida:"), w));
    // The step box starts at 10, written in the local number format so that Lee_Caja in
    // Inicia_Prueba reads it back with the same decimal separator.
    escalon_ = new QLineEdit(Q(Texto_General(10, Formato_Local())), w);
    escalon_->setMaximumWidth(80);
    escalon_->setAlignment(Qt::AlignRight);
    escalon_->setToolTip(tr("Cambio de la salida en %, con signo"));
    fila->addWidget(escalon_);
    fila->addWidget(new QLabel(QStringLiteral("%"), w));
    iniciar_ = new QPushButton(tr("&Iniciar"), w);
    detener_ = new QPushButton(tr("&Detener"), w);
    fila->addWidget(iniciar_);
    fila->addWidget(detener_);
    fila->addStretch(1);
    v->addLayout(fila);
    // The status note starts empty. Muestra_Estado_Prueba and Termina_Prueba write the current
    // state of the test into it.
    estado_prueba_ = Nota({}, w);
    v->addWidget(estado_prueba_);
    grafico_prueba_ = new Grafico_Lazo(w);
    // The graph and the rules table (added with the same factor) share the spare height equally.
    v->addWidget(grafico_prueba_, 2);
    modelo_ = Nota({}, w);
    modelo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(modelo_);

    auto* fila_tau = new QHBoxLayout;
    fila_tau->addWidget(new QLabel(tr("Constante de tiempo en lazo cerrado τc (SIMC, Lambda, IMC):"), w));
    tau_c_ = new QLineEdit(w);
    tau_c_->setMaximumWidth(80);
    tau_c_->setAlignment(Qt::AlignRight);
    fila_tau->addWidget(tau_c_);
    fila_tau->addWidget(new QLabel(QStringLiteral("s"), w));
    recalcular_ = new QPushButton(tr("Re&calcular"), w);
    fila_tau->addWidget(recalcular_);
    fila_tau->addStretch(1);
    v->addLayout(fila_tau);

    tabla_ = Nueva_Tabla_Reglas(w);
    v->addWidget(tabla_, 2);
    forma_ = Nota({}, w);
    v->addWidget(forma_);
    auto* fila_aplicar = new QHBoxLayout;
    aplicar_regla_ = new QPushButton(tr("&Aplicar"), w);
    aplicar_regla_->setToolTip(tr("Escribe la fila elegida en los ajustes del controlador"));
    fila_aplicar->addStretch(1);
    fila_aplicar->addWidget(aplicar_regla_);
    v->addLayout(fila_aplicar);

    connect(iniciar_, &QPushButton::clicked, this, &Ventana_Analisis::Inicia_Prueba);
    connect(escalon_, &QLineEdit::returnPressed, this, &Ventana_Analisis::Inicia_Prueba);
    // «Detener» ends the test with Estado::Sigue, which Termina_Prueba reports as "detenida". The
    // guard keeps a click with no test running from fitting a record that has no step.
    connect(detener_, &QPushButton::clicked, this, [this] {
        if (Prueba_En_Curso()) Termina_Prueba(Registro_Escalon::Estado::Sigue);
    });
    connect(recalcular_, &QPushButton::clicked, this, &Ventana_Analisis::Recalcula_Tabla);
    connect(tau_c_, &QLineEdit::returnPressed, this, &Ventana_Analisis::Recalcula_Tabla);
    connect(aplicar_regla_, &QPushButton::clicked, this, &Ventana_Analisis::Aplica_Regla);
    // Applying needs a selected row. Muestra_Prueba disables the button again after every refill,
    // so a stale selection cannot carry over to new rows.
    connect(tabla_, &QTableWidget::itemSelectionChanged, this, [this] { aplicar_regla_->setEnabled(tabla_->currentRow() >= 0); });
    aplicar_regla_->setEnabled(false);
    recalcular_->setEnabled(false);
    tau_c_->setEnabled(false);
    return w;
}

// The step test's record follows the scans: before the step, after it
// until it ends.
void Ventana_Analisis::Ciclo_Prueba() {
    // Without a record object there is nothing to feed, so the scan is ignored.
    if (!registro_) return;
    if (!registro_->Tras_Escalon()) {
        // Until the step, each scan's measurement goes to the pre-step part of the record, which
        // later gives the baseline and trend in Muestra_Prueba.
        registro_->Antes(d_.Lazo.Medida);
    } else if (!terminada_) {
        // Inicia_Prueba refuses to start in automatic. A switch to automatic during the test
        // therefore ends the recording, and the note is appended after the text Termina_Prueba has
        // just written.
        if (d_.Lazo.Automatico) {
            Termina_Prueba(Registro_Escalon::Estado::Sigue);
            estado_prueba_->setText(estado_prueba_->text() +
                                    tr(" El lazo pasó a automático y el registro se detuvo."));
            return;
        }
        // Anota returns Sigue while the response is still developing. Any other state (Asentada,
        // Al_Limite, Tiempo_Agotado) ends the test and becomes the reason shown.
        const auto e = registro_->Anota(d_.Lazo.Medida);
        if (e != Registro_Escalon::Estado::Sigue) Termina_Prueba(e);
    }
}

void Ventana_Analisis::Muestra_Estado_Prueba(bool grafico) {
    const bool en_curso = Prueba_En_Curso();
    // Starting needs an idle test and a loop in manual. The step box is locked while the test
    // runs, so its value matches the step already made.
    iniciar_->setEnabled(!en_curso && !d_.Lazo.Automatico);
    escalon_->setEnabled(!en_curso);
    detener_->setEnabled(en_curso);
    // The grafico flag lets callers refresh the buttons and text without redrawing the record.
    if (en_curso && grafico) {
        // The record so far, from the step on.
        const Datos_Escalon& d = registro_->Datos();
        Serie_Grafico serie{tr("Medida"), Color_Medida, {}, false, Qt::SolidLine};
        for (std::size_t i = 0; i < d.Medida.size(); ++i)
            serie.Puntos.emplace_back((static_cast<double>(i) - static_cast<double>(d.Indice_Escalon) + 1) * d.T, d.Medida[i]);
        grafico_prueba_->Pon_Series({serie}, Q(d_.Unidad), tr("Registro en curso"));
    }
    if (en_curso) {
        estado_prueba_->setText(tr("Registrando la respuesta: %1 s tras el escalón. La prueba termina "
                                               "cuando la medida se asienta, al pulsar «Detener» o a los %2 s.")
                                    .arg(QString::number(registro_->Segundos(), 'f', 0))
                                    .arg(Ajustes_Prueba{}.Maximo, 0, 'f', 0));
    } else if (!prueba_) {
        estado_prueba_->setText(d_.Lazo.Automatico
                                    ? tr("El lazo está en automático: pase el controlador a manual («M» "
                                                     "en el frontal) para hacer la prueba.")
                                    : tr("Lazo en manual: elija el escalón de la salida y pulse "
                                                     "«Iniciar». Se registran también los %1 s anteriores.")
                                          .arg(Ajustes_Prueba{}.Antes, 0, 'f', 0));
    }
}

void Ventana_Analisis::Inicia_Prueba() {
    if (Prueba_En_Curso()) return;
    if (d_.Lazo.Automatico) {
        mensajes_.Aviso(S(tr("La prueba escalón se hace con el lazo en manual: pase el controlador a manual primero.")));
        return;
    }
    // An empty result means the text failed Regla_Escalon_Salida, and the test does not start.
    const auto paso = Lee_Caja(escalon_, Regla_Escalon_Salida);
    if (!paso) return;
    // The output after the step must stay within 0 to 100 %. For example, at 95 % output a step of
    // +10 gives 105 and is refused, while −10 gives 85 and is accepted.
    const double u0 = d_.Lazo.Salida, u1 = u0 + *paso;
    if (u1 < 0 || u1 > 100) {
        mensajes_.Aviso(S(tr("Con ese escalón la salida quedaría fuera de 0 a 100 %: elija uno menor.")));
        return;
    }
    // d_.Frontal is an optional callable. With no faceplate to write through, the step cannot be
    // made, so nothing happens.
    Ventana_Frontal* f = d_.Frontal ? d_.Frontal() : nullptr;
    if (!f) return;
    // The box's text reads back to within a rounding of u1.
    if (f->Escribe_Salida(u1) || std::fabs(d_.Lazo.Salida - u1) > 1e-9 * std::max(1.0, std::fabs(u1))) return;
    // The record gets the output actually in place, d_.Lazo.Salida, rather than u1. From now on
    // Tras_Escalon is true, and Ciclo_Prueba calls Anota instead of Antes.
    registro_->Escalon(u0, d_.Lazo.Salida);
    terminada_ = false;
    // The previous result is dropped, together with its graph, model text and table rows, so that
    // Muestra_Estado_Prueba shows the running test.
    prueba_.reset();
    grafico_prueba_->Pon_Series({}, Q(d_.Unidad));
    modelo_->clear();
    tabla_->setRowCount(0);
    Muestra_Estado_Prueba();
}

void Ventana_Analisis::Termina_Prueba(Registro_Escalon::Estado e) {
    terminada_ = true;
    // The fit uses the controller's PID algorithm when the window knows it, and Posicional
    // otherwise. Muestra_Prueba runs before the status text because that text still reads
    // registro_->Segundos() from the finished record.
    Muestra_Prueba(registro_->Termina(d_.Algoritmo ? d_.Algoritmo() : Algoritmo_Pid::Posicional, 0));
    QString por;
    switch (e) {
        case Registro_Escalon::Estado::Asentada: por = tr("la medida se asentó"); break;
        case Registro_Escalon::Estado::Al_Limite: por = tr("la medida llegó cerca de un extremo del rango"); break;
        case Registro_Escalon::Estado::Tiempo_Agotado: por = tr("se agotó el tiempo"); break;
        case Registro_Escalon::Estado::Sigue: por = tr("detenida"); break;
    }
    estado_prueba_->setText(tr("Prueba terminada (%1) a los %2 s del escalón.")
                                .arg(por, QString::number(registro_->Segundos(), 'f', 0)));
    // A new record starts gathering the samples before the next step.
    registro_ = std::make_unique<Registro_Escalon>(d_.Lazo.Rango, Ajustes_Prueba{});
    // Cleared again so that Ciclo_Prueba feeds the fresh record's pre-step part from the next
    // scan.
    terminada_ = false;
    Muestra_Estado_Prueba();
}

void Ventana_Analisis::Muestra_Prueba(const Resultado_Prueba& r) {
    // The result is kept in prueba_ for Recalcula_Tabla, Aplica_Regla and Modelo_Ajustado.
    prueba_ = r;
    const Datos_Escalon& d = r.Datos;
    const Formato_Numero f = Formato_Local();
    // The data, and the model over the pre-step line (least squares: through
    // the mean point with the fitted slope).
    Serie_Grafico datos{tr("Medida"), Color_Medida, {}, false, Qt::SolidLine};
    Serie_Grafico modelo{tr("Modelo"), Color_Modelo, {}, false, Qt::DashLine};
    // ym and tm become the mean measurement and mean time of the pre-step samples, the point the
    // fitted trend line passes through.
    double ym = 0, tm = 0;
    // Capped at the data length, so an Indice_Escalon beyond the samples cannot index past the
    // end.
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
    // du is the output step actually recorded, which is used both for the model's response and for
    // the graph's title.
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
    grafico_prueba_->Pon_Series(series, Q(d_.Unidad), tr("Respuesta al escalón de %1 %").arg(Cifra(du, f)));

    tabla_->setRowCount(0);
    // Without a model, the rejection reason is HTML-escaped and shown in red. Everything that
    // needs a model is turned off, and the table stays empty.
    if (!r.Ajuste.Modelo) {
        modelo_->setText(tr("<b>Sin modelo:</b> %1").arg(Q(r.Rechazo.Texto).toHtmlEscaped()));
        modelo_->setStyleSheet(QStringLiteral("color: #a00000;"));
        tau_c_->clear();
        tau_c_->setEnabled(false);
        recalcular_->setEnabled(false);
        aplicar_regla_->setEnabled(false);
        return;
    }
    // This clears the red style left by an earlier rejection.
    modelo_->setStyleSheet({});
    const Modelo_Proceso& m = *r.Ajuste.Modelo;
    const QString u = Q(d_.Unidad);
    QString texto = m.Tipo == Tipo_Modelo::Primer_Orden
                        ? tr("<b>Primer orden con tiempo muerto:</b> K = %1 %2/%, τ = %3 s, θ = %4 s")
                              .arg(Cifra(m.Ganancia, f), u, Cifra(m.Constante_Tiempo, f), Cifra(m.Tiempo_Muerto, f))
                        : tr("<b>Integrador con tiempo muerto:</b> Kv = %1 %2/s/%, θ = %3 s")
                              .arg(Cifra(m.Ganancia, f), u, Cifra(m.Tiempo_Muerto, f));
    texto += tr("<br>Calidad del ajuste: R² = %1, residuo (RMS) = %2 %3")
                 .arg(Q(Texto_Fijo(m.R2, 3, f)), Cifra(m.Residuo, f), u);
    modelo_->setText(texto);
    // τc is proposed as the dead time θ, with a floor of 0.1 s. For example, θ = 0 gives 0.1.
    tau_c_->setText(Cifra(std::max(m.Tiempo_Muerto, 0.1), f));
    tau_c_->setEnabled(true);
    recalcular_->setEnabled(true);
    const double tau_c = std::max(m.Tiempo_Muerto, 0.1);
    // A fresh result arrives with an empty Tabla and gets rows for the default τc. Recalcula_Tabla
    // passes rows already built for the user's τc.
    const std::vector<Fila_Sintonia> filas =
        r.Tabla.empty() ? Tabla_Sintonia(m, d.Rango, r.Algoritmo, tau_c, d.T) : r.Tabla;
    Llena_Tabla_Reglas(tabla_, filas);
    // The rows are stored so that Aplica_Regla indexes them in the same order as the table rows on
    // screen.
    prueba_->Tabla = filas;
    forma_->setText(Q(Forma_Algoritmo(r.Algoritmo)));
    aplicar_regla_->setEnabled(false);
    Muestra_Frecuencia();
}

void Ventana_Analisis::Recalcula_Tabla() {
    // Rows can only be rebuilt from a fitted model.
    if (!prueba_ || !prueba_->Ajuste.Modelo) return;
    const auto tau_c = Lee_Caja(tau_c_, Regla_Tau_C);
    if (!tau_c) return;
    // The rows are rebuilt on a copy, and Muestra_Prueba then replaces prueba_ with it.
    // Muestra_Prueba also resets the τc box to θ, so the typed text is saved and put back
    // afterwards.
    Resultado_Prueba r = *prueba_;
    r.Tabla = Tabla_Sintonia(*r.Ajuste.Modelo, r.Datos.Rango, r.Algoritmo, *tau_c, r.Datos.T);
    const QString texto = tau_c_->text();
    Muestra_Prueba(r);
    tau_c_->setText(texto);
}

void Ventana_Analisis::Aplica_Regla() {
    const int fila = tabla_->currentRow();
    // The row index is checked against prueba_->Tabla, whose rows Llena_Tabla_Reglas drew in the
    // same order.
    if (!prueba_ || fila < 0 || fila >= static_cast<int>(prueba_->Tabla.size())) {
        mensajes_.Aviso(S(tr("Elija una fila de la tabla.")));
        return;
    }
    const Fila_Sintonia& elegida = prueba_->Tabla[static_cast<std::size_t>(fila)];
    // The origin passed to Aplica_Sintonia is the rule's name and type joined by a space.
    Aplica_Fila(elegida, elegida.Regla.Regla + " " + elegida.Regla.Tipo);
}

void Ventana_Analisis::Aplica_Fila(const Fila_Sintonia& fila, const std::string& origen) {
    const Campos_Sintonia& c = fila.Campos;
    Aplica_Sintonia(c.Banda_Proporcional, c.Tiempo_Reajuste, c.Tiempo_Avance, c.Accion, origen);
}

const Modelo_Proceso* Ventana_Analisis::Modelo_Ajustado() const {
    // The step test's model takes precedence. The tuning search's model (mejor_) is used only when
    // there is none, and null means neither has a fitted model.
    if (prueba_ && prueba_->Ajuste.Modelo) return &*prueba_->Ajuste.Modelo;
    if (mejor_ && mejor_->Modelo) return &*mejor_->Modelo;
    return nullptr;
}

namespace {

// The column order must match the header labels in Nueva_Tabla_Reglas and the setItem calls in
// Llena_Tabla_Reglas. Columnas is the column count, 10.
enum Columna_Regla { Col_Regla, Col_Tipo, Col_Banda, Col_Reajuste, Col_Avance, Col_Accion, Col_Ms, Col_Mg, Col_Mf, Col_Nota, Columnas };

}  // namespace

// Used by both the step-test tab and the relay tab, so both tables have the same columns and
// selection behaviour.
QTableWidget* Ventana_Analisis::Nueva_Tabla_Reglas(QWidget* w) {
    auto* t = new QTableWidget(0, Columnas, w);
    t->setHorizontalHeaderLabels({tr("Regla"), tr("Tipo"), tr("Banda (%)"),
                                  tr("Reajuste (min)"), tr("Avance (min)"),
                                  tr("Acción"), QStringLiteral("Ms"), tr("MG"),
                                  tr("MF (°)"), tr("Nota")});
    t->horizontalHeaderItem(Col_Ms)->setToolTip(tr("Sensibilidad máxima sobre el modelo ajustado: max |1/(1+L)|"));
    t->horizontalHeaderItem(Col_Mg)->setToolTip(tr("Margen de ganancia (razón) sobre el modelo ajustado"));
    t->horizontalHeaderItem(Col_Mf)->setToolTip(tr("Margen de fase, en grados, sobre el modelo ajustado"));
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void Ventana_Analisis::Llena_Tabla_Reglas(QTableWidget* t, const std::vector<Fila_Sintonia>& filas) {
    const Formato_Numero f = Formato_Local();
    // Margins are computed on Modelo_Ajustado for both tabs' rows. Without any model the vector is
    // empty, and every margin cell shows a dash.
    const Modelo_Proceso* m = Modelo_Ajustado();
    const Algoritmo_Pid algoritmo = d_.Algoritmo ? d_.Algoritmo() : Algoritmo_Pid::Posicional;
    const std::vector<Margenes> margenes =
        m ? Margenes_Tabla(*m, d_.Lazo.Rango, algoritmo, filas, d_.Lazo.Ganancia_Derivada) : std::vector<Margenes>{};
    const QString nada = QStringLiteral("—");
    t->setRowCount(static_cast<int>(filas.size()));
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const Fila_Sintonia& s = filas[i];
        const int row = static_cast<int>(i);
        t->setItem(row, Col_Regla, Celda(Q(s.Regla.Regla)));
        t->setItem(row, Col_Tipo, Celda(Q(s.Regla.Tipo)));
        t->setItem(row, Col_Banda, Celda(Cifra(s.Campos.Banda_Proporcional, f)));
        t->setItem(row, Col_Reajuste, Celda(Cifra(s.Campos.Tiempo_Reajuste, f)));
        t->setItem(row, Col_Avance, Celda(Cifra(s.Campos.Tiempo_Avance, f)));
        t->setItem(row, Col_Accion, Celda(s.Campos.Accion ? tr("directa") : tr("inversa")));
        // margenes may be shorter than filas; rows without an entry get dashes.
        const Margenes* g = i < margenes.size() ? &margenes[i] : nullptr;
        const bool estable = g && g->Estable;
        // Stable with a finite Ms shows the figure. A margin entry that exists but is unstable, or
        // stable with a non-finite Ms, shows "inestable". No entry shows a dash.
        t->setItem(row, Col_Ms, Celda(estable && std::isfinite(g->Ms) ? Cifra(g->Ms, f) : g ? tr("inestable") : nada));
        t->setItem(row, Col_Mg, Celda(estable && g->Ganancia ? Cifra(*g->Ganancia, f) : nada));
        t->setItem(row, Col_Mf, Celda(estable && g->Fase ? Cifra(*g->Fase, f) : nada));
        t->setItem(row, Col_Nota, Celda(Q(s.Campos.Nota)));
        // Every cell carries its row index under Qt::UserRole. The items exist because each column
        // was just set above.
        for (int c = 0; c < Columnas; ++c) t->item(row, c)->setData(Qt::UserRole, row);
    }
}

}  // namespace talvek
