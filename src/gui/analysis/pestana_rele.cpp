// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's "Prueba de relé" tab: the relay test (rele.h) on a
// copy of the exercise as it is now, on a worker thread as the tuning
// search runs; then the ultimate gain and period, the hysteresis used, the
// describing function's caveat and the rules that use them, with
// "Aplicar"; or the reason the test was refused.
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "gui/analysis/comun_analisis.h"
#include "gui/analysis/grafico_lazo.h"
#include "gui/analysis/ventana_analisis.h"
#include "gui/base/pantalla_qt.h"
#include "logic/texto_numero.h"
#include "model/situacion.h"

namespace talvek {

// Builds the relay tab. The progress bar uses range 0..1 when idle, where value 1 marks an
// accepted test, and 0..0, the busy indicator, while the worker runs.
QWidget* Ventana_Analisis::Construye_Rele() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(Nota(tr("Sobre una copia del ejercicio tal como está ahora (la simulación sigue sin "
                                     "cambios), sustituye el controlador por un relé alrededor de la salida actual "
                                     "hasta que la oscilación se asienta: da la ganancia y el periodo últimos sin "
                                     "llevar el lazo al límite de estabilidad. El lazo debe estar estacionario."),
                      w));
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(tr("Amplitud del relé: ±"), w));
    // The amplitude box starts at the default of Ajustes_Rele, in the local number format.
    amplitud_rele_ = new QLineEdit(Q(Texto_General(Ajustes_Rele{}.Amplitud, Formato_Local())), w);
    amplitud_rele_->setMaximumWidth(80);
    amplitud_rele_->setAlignment(Qt::AlignRight);
    amplitud_rele_->setToolTip(tr("Cambio de la salida a cada lado de la salida actual, en % (más de 0 y "
                                              "hasta 50)"));
    fila->addWidget(amplitud_rele_);
    fila->addWidget(new QLabel(QStringLiteral("%"), w));
    iniciar_rele_ = new QPushButton(tr("&Iniciar"), w);
    cancelar_rele_ = new QPushButton(tr("Ca&ncelar"), w);
    cancelar_rele_->setEnabled(false);
    progreso_rele_ = new QProgressBar(w);
    progreso_rele_->setRange(0, 1);
    progreso_rele_->setValue(0);
    progreso_rele_->setTextVisible(false);
    fila->addWidget(iniciar_rele_);
    fila->addWidget(cancelar_rele_);
    fila->addWidget(progreso_rele_, 1);
    v->addLayout(fila);
    estado_rele_ = Nota({}, w);
    estado_rele_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(estado_rele_);
    grafico_rele_ = new Grafico_Lazo(w);
    v->addWidget(grafico_rele_, 1);
    advertencia_rele_ = Nota({}, w);
    // The describing-function caveat is shown at 85 % of the normal font size.
    QFont pequena = advertencia_rele_->font();
    pequena.setPointSizeF(pequena.pointSizeF() * 0.85);
    advertencia_rele_->setFont(pequena);
    v->addWidget(advertencia_rele_);
    tabla_rele_ = Nueva_Tabla_Reglas(w);
    v->addWidget(tabla_rele_, 1);
    auto* fila_aplicar = new QHBoxLayout;
    aplicar_rele_ = new QPushButton(tr("&Aplicar"), w);
    aplicar_rele_->setToolTip(tr("Escribe la fila elegida en los ajustes del controlador"));
    aplicar_rele_->setEnabled(false);
    fila_aplicar->addStretch(1);
    fila_aplicar->addWidget(aplicar_rele_);
    v->addLayout(fila_aplicar);

    connect(iniciar_rele_, &QPushButton::clicked, this, &Ventana_Analisis::Inicia_Rele);
    connect(amplitud_rele_, &QLineEdit::returnPressed, this, &Ventana_Analisis::Inicia_Rele);
    // The flag is read only in Fin_Rele, which discards the result when it is set. The worker
    // lambda does not capture it, so the test runs to its end.
    connect(cancelar_rele_, &QPushButton::clicked, this, [this] {
        cancela_rele_ = true;
        estado_rele_->setText(tr("Cancelando..."));
    });
    connect(tabla_rele_, &QTableWidget::itemSelectionChanged, this,
            [this] { aplicar_rele_->setEnabled(tabla_rele_->currentRow() >= 0); });
    // The rows come from filas_rele_, which Fin_Rele fills in the same order as the table. The
    // origin is prefixed with "prueba de relé, ".
    connect(aplicar_rele_, &QPushButton::clicked, this, [this] {
        const int elegida_n = tabla_rele_->currentRow();
        if (elegida_n < 0 || elegida_n >= static_cast<int>(filas_rele_.size())) {
            mensajes_.Aviso(S(tr("Elija una fila de la tabla.")));
            return;
        }
        const Fila_Sintonia& elegida = filas_rele_[static_cast<std::size_t>(elegida_n)];
        Aplica_Fila(elegida, "prueba de relé, " + elegida.Regla.Regla + " " + elegida.Regla.Tipo);
    });
    // Situacion_Actual is an optional callable. Without it there is nothing to copy, so the tab
    // stays disabled with an explanation.
    if (!d_.Situacion_Actual) {
        iniciar_rele_->setEnabled(false);
        estado_rele_->setText(tr("No hay un ejercicio abierto del que copiar el estado."));
    }
    return w;
}

void Ventana_Analisis::Inicia_Rele() {
    // Only one relay test at a time: hilo_rele_ is non-null from the start until Fin_Rele deletes
    // it.
    if (hilo_rele_ || !d_.Situacion_Actual) return;
    const auto amplitud = Lee_Caja(amplitud_rele_, Regla_Amplitud_Rele);
    if (!amplitud) return;
    // The snapshot is taken on the GUI thread when the test starts. The factory makes copies from
    // this shared const state, so the worker never touches the live simulation.
    const Fabrica_Copias fabrica = Fabrica_De_Situacion(std::make_shared<const Situacion>(d_.Situacion_Actual()));
    // AMIGO's frequency form needs the process's static gain: from the
    // fitted model when there is one, else from a step test on another copy.
    std::optional<Modelo_Proceso> modelo;
    if (const Modelo_Proceso* m = Modelo_Ajustado()) modelo = *m;
    const double rango = d_.Lazo.Rango;
    const std::string tag = d_.Titulo;
    const Ajustes_Rele a{.Amplitud = *amplitud};
    cancela_rele_ = false;
    // rele_ and the worker's salida share one Salida_Rele. The worker writes R and Kp, and
    // Fin_Rele reads them once the thread has finished.
    rele_ = std::make_shared<Salida_Rele>();
    auto salida = rele_;
    // The lambda captures only copies and the shared pointer, not this, so the worker reads no
    // window state.
    hilo_rele_ = QThread::create([fabrica, tag, a, modelo, rango, salida] {
        const auto c = fabrica();
        // The loop is looked up in the copy by the window's title. A failed copy or a missing loop
        // becomes a rejection instead of a result.
        const auto l = c ? Lazo::Busca(c->Nombres(), tag) : std::nullopt;
        if (!l) {
            salida->R.Rechazo = Problema(S(tr("No se pudo copiar el ejercicio para la prueba.")));
            return;
        }
        salida->R = Prueba_Rele(*c, *l, a);
        std::optional<Modelo_Proceso> m = modelo;
        // The static gain is looked for only when the relay test was accepted and no fitted model
        // exists. A step test is then run on a second, fresh copy made from the same snapshot.
        if (!salida->R.Rechazo && !m) {
            if (const auto c2 = fabrica()) {
                if (const auto l2 = Lazo::Busca(c2->Nombres(), tag)) m = Prueba_Escalon(*c2, *l2, {}).Ajuste.Modelo;
            }
        }
        // Kp stays empty when no model is available, and Fin_Rele then notes that the AMIGO row is
        // missing.
        if (m) salida->Kp = Ganancia_Estatica(*m, rango);
    });
    // finished is emitted from the worker thread, so Qt queues Fin_Rele to run on the window's
    // thread.
    connect(hilo_rele_, &QThread::finished, this, &Ventana_Analisis::Fin_Rele);
    iniciar_rele_->setEnabled(false);
    cancelar_rele_->setEnabled(true);
    aplicar_rele_->setEnabled(false);
    progreso_rele_->setRange(0, 0);  // busy: the test's length is not known beforehand
    estado_rele_->setText(tr("Prueba de relé en curso... (la simulación en curso no se altera)"));
    advertencia_rele_->clear();
    hilo_rele_->start();
}

void Ventana_Analisis::Fin_Rele() {
    // Waits until the thread has fully returned before deleting it.
    hilo_rele_->wait();
    delete hilo_rele_;
    hilo_rele_ = nullptr;
    iniciar_rele_->setEnabled(static_cast<bool>(d_.Situacion_Actual));
    cancelar_rele_->setEnabled(false);
    progreso_rele_->setRange(0, 1);
    // Moving the pointer out leaves rele_ empty for the next start, and keeps the result alive
    // while it is being read here.
    const std::shared_ptr<Salida_Rele> s = std::move(rele_);
    if (cancela_rele_) {
        progreso_rele_->setValue(0);
        estado_rele_->setText(tr("Prueba de relé cancelada."));
        return;
    }
    const Resultado_Rele& r = s->R;
    progreso_rele_->setValue(r.Rechazo ? 0 : 1);
    const Formato_Numero f = Formato_Local();
    const QString u = Q(d_.Unidad);
    Serie_Grafico medida{tr("Medida"), Color_Medida, {}, false, Qt::SolidLine};
    // The x axis is the sample index, not seconds.
    for (std::size_t i = 0; i < r.Medida.size(); ++i) medida.Puntos.emplace_back(static_cast<double>(i), r.Medida[i]);
    Serie_Grafico referencia{tr("Referencia"), Color_Consigna, {}, false, Qt::DashLine};
    if (!r.Medida.empty())
        referencia.Puntos = {{0, r.Referencia}, {static_cast<double>(r.Medida.size() - 1), r.Referencia}};
    grafico_rele_->Pon_Series({medida, referencia}, u, tr("Medida con el relé"));
    filas_rele_.clear();
    if (r.Rechazo) {
        estado_rele_->setText(tr("<span style='color:#a00000'><b>Prueba rechazada:</b> %1</span>")
                                  .arg(Q(r.Rechazo.Texto).toHtmlEscaped()));
        // filas_rele_ was just cleared, so this empties the table.
        Llena_Tabla_Reglas(tabla_rele_, filas_rele_);
        return;
    }
    // The first arg call fills %1 to %6, and the unit in %4 appears twice, so both occurrences are
    // replaced. The later calls fill %7, then %8 and %9.
    estado_rele_->setText(
        tr("<b>Ku = %1</b> (% de salida por % de rango), <b>Pu = %2 s</b>. Histéresis usada: %3 %4 "
                       "(ruido %5 %4); oscilación de %6 % del rango; %7 conmutaciones en %8 s de relé alrededor "
                       "de %9 %.")
            .arg(Cifra(r.Ku, f), Cifra(r.Pu, f), Cifra(r.Histeresis, f), u, Cifra(r.Ruido, f), Cifra(r.Amplitud, f))
            .arg(r.Cambios)
            .arg(Cifra(r.Segundos, f), Cifra(r.Salida, f)));
    // The AMIGO sentence is appended only when the worker found no static gain.
    advertencia_rele_->setText(
        tr("Ku y Pu salen de la función descriptiva del relé: son aproximados. La oscilación corre donde "
                       "la fase del proceso es −180° más asin(h/a), algo por debajo de la frecuencia última por la "
                       "histéresis, y un proceso no lineal da las cifras de la amplitud a la que osciló.%1")
            .arg(s->Kp ? QString() : tr(" Sin la ganancia estática del proceso no hay fila AMIGO.")));
    // The rows are built from Ku, Pu and the optional Kp, and kept for «Aplicar».
    filas_rele_ = talvek::Tabla_Rele(r, s->Kp);
    Llena_Tabla_Reglas(tabla_rele_, filas_rele_);
}

}  // namespace talvek
