// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's "Sintonía automática" tab: the tuning search on
// copies, on a worker thread, and its best tuning applied.
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "gui/analysis/comun_analisis.h"
#include "gui/analysis/grafico_lazo.h"
#include "gui/analysis/ventana_analisis.h"
#include "gui/base/pantalla_qt.h"
#include "gui/faceplates/ventana_frontal.h"
#include "logic/texto_numero.h"
#include "model/situacion.h"

namespace talvek {

// Order matters here. Llena_Perturbaciones needs the combo and radio buttons made by
// Construye_Cajas_Sintonia. Conecta_Sintonia needs the buttons from Construye_Resultados_Sintonia.
// Muestra_Experimento reads all of the boxes.
QWidget* Ventana_Analisis::Construye_Sintonia() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(Nota(tr("Simula sobre copias del ejercicio tal como está ahora (la simulación sigue sin "
                                     "cambios) la respuesta con muchas sintonías, empezando por SIMC, y busca la de "
                                     "menor coste dentro de los topes."),
                      w));
    v->addLayout(Construye_Cajas_Sintonia(w));
    Llena_Perturbaciones();
    Construye_Resultados_Sintonia(w, v);
    Conecta_Sintonia();
    Muestra_Experimento();
    if (!d_.Situacion_Actual) {
        buscar_->setEnabled(false);
        estado_busqueda_->setText(tr("No hay un ejercicio abierto del que copiar el estado."));
    }
    return w;
}

// The experiment's choice and its boxes.
QGridLayout* Ventana_Analisis::Construye_Cajas_Sintonia(QWidget* w) {
    auto* g = new QGridLayout;
    const Formato_Numero f = Formato_Local();
    // Adds a label in column 0, a right-aligned box holding the value in local format in column 1,
    // and the unit in column 2, then returns the box.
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
    opcion_ambos_ = new QRadioButton(tr("Consigna y carga"), w);
    opcion_ambos_->setToolTip(tr("Un escalón de consigna y, tras su respuesta, una perturbación de carga: "
                                             "una sintonía que deja un error permanente ante la carga no sale la mejor"));
    opcion_consigna_ = new QRadioButton(tr("Sólo consigna"), w);
    opcion_perturbacion_ = new QRadioButton(tr("Sólo carga"), w);
    opcion_ambos_->setChecked(true);
    // The group makes the three options mutually exclusive.
    auto* grupo = new QButtonGroup(w);
    grupo->addButton(opcion_ambos_);
    grupo->addButton(opcion_consigna_);
    grupo->addButton(opcion_perturbacion_);
    auto* opciones = new QHBoxLayout;
    opciones->addWidget(opcion_ambos_);
    opciones->addWidget(opcion_consigna_);
    opciones->addWidget(opcion_perturbacion_);
    opciones->addStretch(1);
    g->addWidget(new QLabel(tr("Experimento:"), w), 0, 0);
    g->addLayout(opciones, 0, 1, 1, 3);
    // A non-positive range falls back to 100. The proposed step is a tenth of the range, so a
    // range of 250 gives 25.
    const double rango = d_.Lazo.Rango > 0 ? d_.Lazo.Rango : 100;
    escalon_consigna_ = caja(1, tr("Escalón de la consigna:"), Redondea(rango / 10, 2), Q(d_.Unidad),
                             tr("Cambio de la consigna en las unidades de la medida, con signo"));
    g->addWidget(new QLabel(tr("Perturbación:"), w), 2, 0);
    auto* fila_perturbacion = new QHBoxLayout;
    perturbacion_ = new QComboBox(w);
    perturbacion_->setToolTip(tr("Entrada de carga que cambia en el momento de la perturbación; la "
                                             "consigna no se mueve"));
    valor_perturbacion_ = new QLineEdit(w);
    valor_perturbacion_->setMaximumWidth(80);
    valor_perturbacion_->setAlignment(Qt::AlignRight);
    valor_perturbacion_->setToolTip(tr("Valor nuevo de la perturbación"));
    // The load weight is shown as a percentage, Peso_Carga × 100. Lee_Ajustes_Busqueda divides by
    // 100 when reading it back.
    peso_ = new QLineEdit(Q(Texto_General(100 * Ajustes_Autosintonia{}.Peso_Carga, f)), w);
    peso_->setMaximumWidth(50);
    peso_->setAlignment(Qt::AlignRight);
    peso_->setToolTip(tr("Parte del coste que corresponde a la respuesta a la carga; el resto es la del "
                                     "escalón de consigna. Cada IAE se divide por el de la sintonía SIMC."));
    fila_perturbacion->addWidget(perturbacion_);
    fila_perturbacion->addWidget(new QLabel(tr("pasa a"), w));
    fila_perturbacion->addWidget(valor_perturbacion_);
    fila_perturbacion->addWidget(new QLabel(tr("  peso"), w));
    fila_perturbacion->addWidget(peso_);
    fila_perturbacion->addWidget(new QLabel(QStringLiteral("%"), w));
    fila_perturbacion->addStretch(1);
    g->addLayout(fila_perturbacion, 2, 1, 1, 3);
    // The overshoot ceiling starts at 10 %.
    sobreimpulso_ = caja(3, tr("Sobreimpulso máximo:"), 10, tr("% (en el escalón de consigna)"),
                         {});
    // 0 is the documented "no value" that the search reads as twice SIMC's output travel.
    recorrido_ = caja(4, tr("Recorrido máximo de la salida:"), 0, tr("% (0: el doble del de SIMC)"),
                      tr("Suma de los movimientos de la salida durante la respuesta"));
    // The box starts at the default Ms ceiling. Lee_Ajustes_Busqueda reads an empty box as 0,
    // meaning no ceiling.
    ms_maxima_ = caja(5, tr("Ms máxima:"), Ajustes_Autosintonia{}.Ms_Maximo,
                      tr("(sensibilidad máxima sobre el modelo ajustado; vacía: sin tope)"),
                      tr("Tope de max |1/(1+L)| con el modelo de la prueba escalón: de 1,1 a 5. Con Ms = 1,6 el "
                                     "margen de ganancia es al menos 2,7 y el de fase al menos 36°."));
    // Only column 3 stretches, so the labels, boxes and units keep their natural widths.
    g->setColumnStretch(3, 1);
    return g;
}

// The names a disturbance may set, from a copy of the exercise as it is;
// the loop's usual load step first chosen. A loop that has none (nothing
// loads it) starts with the set-point step alone.
void Ventana_Analisis::Llena_Perturbaciones() {
    bool con_habitual = false;
    // Without an exercise the combo stays empty, and the load experiments are disabled below.
    if (const auto c = Copia_Actual()) {
        // The exercise number is kept for Propone_Valor_Perturbacion, which proposes values per
        // exercise.
        ejercicio_ = c->Numero();
        const std::vector<std::string> nombres = Nombres_Perturbacion(c->Nombres(), ejercicio_, d_.Titulo);
        const auto habitual = Perturbacion_Habitual(c->Nombres(), ejercicio_, d_.Titulo);
        con_habitual = habitual.has_value();
        for (std::size_t i = 0; i < nombres.size(); ++i) {
            // The combo shows the Diagrama_Perturbacion text and keeps the plain name as item
            // data, which is what Lee_Ajustes_Busqueda and Propone_Valor_Perturbacion read.
            perturbacion_->addItem(Q(std::string(Diagrama_Perturbacion(ejercicio_, nombres[i]))), Q(nombres[i]));
            if (habitual && nombres[i] == habitual->Nombre) perturbacion_->setCurrentIndex(static_cast<int>(i));
        }
    }
    // Proposes a value for whichever input is current. With an empty combo this clears the value
    // box.
    Propone_Valor_Perturbacion();
    opcion_ambos_->setEnabled(perturbacion_->count() > 0);
    opcion_perturbacion_->setEnabled(perturbacion_->count() > 0);
    // Without a usual load step the tab opens on the set-point step alone, even when other inputs
    // are listed.
    if (!con_habitual) opcion_consigna_->setChecked(true);
}

// "Buscar" and its progress, the predicted responses and the comparison
// table, "Aplicar".
void Ventana_Analisis::Construye_Resultados_Sintonia(QWidget* w, QVBoxLayout* v) {
    experimento_ = Nota({}, w);
    v->addWidget(experimento_);
    auto* fila = new QHBoxLayout;
    buscar_ = new QPushButton(tr("&Buscar"), w);
    cancelar_ = new QPushButton(tr("Ca&ncelar"), w);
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
    // The 11 rows must match the 11 values that Muestra_Tabla_Busqueda writes into each column.
    comparacion_ = new QTableWidget(11, 2, w);
    comparacion_->setHorizontalHeaderLabels({tr("Actual"), tr("Mejor")});
    comparacion_->setVerticalHeaderLabels({tr("Banda (%)"), tr("Reajuste (min)"),
                                           tr("Avance (min)"), tr("IAE consigna"),
                                           tr("Sobreimpulso (%)"), tr("T. establecimiento (s)"),
                                           tr("IAE carga"), tr("Error final carga"),
                                           tr("Recorrido (%)"), QStringLiteral("Ms"),
                                           tr("Dentro de los topes")});
    comparacion_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Row height is one text line plus 6 pixels.
    comparacion_->verticalHeader()->setDefaultSectionSize(comparacion_->fontMetrics().height() + 6);
    comparacion_->setMinimumWidth(330);
    comparacion_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    comparacion_->setFocusPolicy(Qt::NoFocus);
    h->addWidget(comparacion_, 1);
    v->addLayout(h, 1);
    auto* fila_aplicar = new QHBoxLayout;
    aplicar_mejor_ = new QPushButton(tr("&Aplicar"), w);
    aplicar_mejor_->setToolTip(tr("Escribe la mejor sintonía en los ajustes del controlador"));
    aplicar_mejor_->setEnabled(false);
    fila_aplicar->addStretch(1);
    fila_aplicar->addWidget(aplicar_mejor_);
    v->addLayout(fila_aplicar);
}

void Ventana_Analisis::Conecta_Sintonia() {
    connect(buscar_, &QPushButton::clicked, this, &Ventana_Analisis::Inicia_Busqueda);
    // The flag is passed by address to Autosintonia on the worker thread. The search then ends
    // with Cancelada set, and Fin_Busqueda shows the best found so far.
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        cancela_ = true;
        estado_busqueda_->setText(tr("Cancelando..."));
    });
    connect(aplicar_mejor_, &QPushButton::clicked, this, &Ventana_Analisis::Aplica_Mejor);
    // toggled fires both for the button that clears and for the one that becomes checked, so the
    // text is rebuilt on each of them.
    for (QRadioButton* r : {opcion_ambos_, opcion_consigna_, opcion_perturbacion_})
        connect(r, &QRadioButton::toggled, this, &Ventana_Analisis::Muestra_Experimento);
    // Changing the input proposes a new value first, so the description reads the new value.
    connect(perturbacion_, &QComboBox::currentIndexChanged, this, [this] {
        Propone_Valor_Perturbacion();
        Muestra_Experimento();
    });
    for (QLineEdit* c : {escalon_consigna_, valor_perturbacion_, peso_})
        connect(c, &QLineEdit::textChanged, this, &Ventana_Analisis::Muestra_Experimento);
}

// Each call makes a new copy of the live state at that moment, or null with no exercise open.
std::unique_ptr<Copia_Simulacion> Ventana_Analisis::Copia_Actual() const {
    if (!d_.Situacion_Actual) return nullptr;
    return Fabrica_De_Situacion(std::make_shared<const Situacion>(d_.Situacion_Actual()))();
}

Experimento_Sintonia Ventana_Analisis::Experimento() const {
    if (opcion_consigna_->isChecked()) return Experimento_Sintonia::Escalon_Consigna;
    if (opcion_perturbacion_->isChecked()) return Experimento_Sintonia::Perturbacion_Carga;
    // Neither of the other two options being checked means the combined experiment.
    return Experimento_Sintonia::Consigna_Y_Carga;
}

// The boxes each experiment uses, and what it will run, in words.
void Ventana_Analisis::Muestra_Experimento() {
    const Experimento_Sintonia e = Experimento();
    // The set-point boxes serve every experiment except load-only, and the load boxes every
    // experiment except set-point-only. The weight only matters when both are run.
    const bool consigna = e != Experimento_Sintonia::Perturbacion_Carga;
    const bool carga = e != Experimento_Sintonia::Escalon_Consigna;
    escalon_consigna_->setEnabled(consigna);
    sobreimpulso_->setEnabled(consigna);
    perturbacion_->setEnabled(carga);
    valor_perturbacion_->setEnabled(carga);
    peso_->setEnabled(e == Experimento_Sintonia::Consigna_Y_Carga);
    const QString duracion = QString::number(Ajustes_Autosintonia{}.Duracion, 'f', 0);
    const QString paso = tr("un escalón de consigna de %1 %2 desde la medida actual")
                             .arg(escalon_consigna_->text(), Q(d_.Unidad));
    // The "de <valor actual>" part is included only when the input's current value could be read.
    const QString desde = valor_actual_ ? tr(" de %1").arg(Q(Texto_General(Redondea(*valor_actual_),
                                                                                          Formato_Local())))
                                        : QString();
    const QString mueve = tr("«%1» pasa%2 a %3").arg(perturbacion_->currentText(), desde,
                                                                  valor_perturbacion_->text());
    QString t;
    switch (e) {
        case Experimento_Sintonia::Consigna_Y_Carga:
            t = tr("Se simula %1 y, a los %2 s, %3, con %2 s más de respuesta. Coste: IAE de cada respuesta "
                               "dividido por el de SIMC; la carga pesa un %4 %.")
                    .arg(paso, duracion, mueve, peso_->text());
            break;
        case Experimento_Sintonia::Escalon_Consigna:
            t = tr("Se simula %1, %2 s de respuesta. Coste: su IAE.").arg(paso, duracion);
            break;
        case Experimento_Sintonia::Perturbacion_Carga:
            t = tr("Se simula que %1 con la consigna quieta, %2 s de respuesta. Coste: su IAE.")
                    .arg(mueve, duracion);
            break;
    }
    experimento_->setText(t);
}

// The chosen input's usual new value from its value now.
void Ventana_Analisis::Propone_Valor_Perturbacion() {
    // A copy is made only when there are inputs to look up.
    const auto c = perturbacion_->count() > 0 ? Copia_Actual() : nullptr;
    const std::string nombre = S(perturbacion_->currentData().toString());
    const Entrada_Nombre* e = c ? c->Nombres().Busca(nombre) : nullptr;
    valor_actual_.reset();
    // An unknown input, or one that cannot be read, leaves the value box empty. valor_actual_
    // stays reset, so Muestra_Experimento leaves out the current value.
    if (!e || !e->Lee) {
        valor_perturbacion_->clear();
        return;
    }
    valor_actual_ = e->Lee();
    const double nuevo = Valor_Perturbacion_Habitual(ejercicio_, nombre, *valor_actual_);
    valor_perturbacion_->setText(Q(Texto_General(Redondea(nuevo), Formato_Local())));
}

// The search's settings from the boxes, and the title of its predicted
// response; nullopt when a box is refused (its message shown).
std::optional<Ajustes_Autosintonia> Ventana_Analisis::Lee_Ajustes_Busqueda() {
    // Fields that the chosen experiment does not use keep the defaults of Ajustes_Autosintonia.
    Ajustes_Autosintonia a;
    a.Experimento = Experimento();
    const Formato_Numero f = Formato_Local();
    QString consigna, carga;
    if (a.Experimento != Experimento_Sintonia::Perturbacion_Carga) {
        // The rule for the step depends on the loop's range.
        const auto escalon = Lee_Caja(escalon_consigna_, Regla_Escalon_Consigna(d_.Lazo.Rango));
        if (!escalon) return std::nullopt;
        const auto sobre = Lee_Caja(sobreimpulso_, Regla_Sobreimpulso);
        if (!sobre) return std::nullopt;
        a.Escalon = *escalon;
        a.Sobreimpulso_Maximo = *sobre;
        consigna = tr("escalón de consigna de %1 %2").arg(Q(Texto_General(*escalon, f)), Q(d_.Unidad));
    }
    if (a.Experimento != Experimento_Sintonia::Escalon_Consigna) {
        // No rule is passed for this box, so any number that Lee_Caja accepts is taken.
        const auto valor = Lee_Caja(valor_perturbacion_);
        if (!valor) return std::nullopt;
        a.Perturbacion = S(perturbacion_->currentData().toString());
        a.Valor_Perturbacion = *valor;
        carga = tr("%1 pasa a %2").arg(perturbacion_->currentText(), Q(Texto_General(*valor, f)));
    }
    if (a.Experimento == Experimento_Sintonia::Consigna_Y_Carga) {
        const auto peso = Lee_Caja(peso_, Regla_Peso_Carga);
        if (!peso) return std::nullopt;
        // A weight typed as 30 becomes 0.3.
        a.Peso_Carga = *peso / 100;
    }
    const auto recorrido = Lee_Caja(recorrido_, Regla_Recorrido);
    if (!recorrido) return std::nullopt;
    a.Recorrido_Maximo = *recorrido;
    const auto ms = Lee_Caja(ms_maxima_, Regla_Ms_Maxima);
    if (!ms) return std::nullopt;
    a.Ms_Maximo = *ms;  // 0 for an empty box: no ceiling
    // The title names whichever parts were read. With both parts it reads, for example, "escalón
    // de consigna de 5 m; a los <Duracion> s, <input> pasa a 2".
    titulo_busqueda_ = tr("Respuesta prevista: ") +
                       (consigna.isEmpty() ? carga
                        : carga.isEmpty()  ? consigna
                                           : tr("%1; a los %2 s, %3")
                                                 .arg(consigna, QString::number(a.Duracion, 'f', 0), carga));
    return a;
}

void Ventana_Analisis::Inicia_Busqueda() {
    // Only one search at a time, and only with an exercise to copy.
    if (hilo_ || !d_.Situacion_Actual) return;
    const std::optional<Ajustes_Autosintonia> ajustes = Lee_Ajustes_Busqueda();
    if (!ajustes) return;
    const Ajustes_Autosintonia a = *ajustes;
    // The copies start from this moment of the live run.
    const Fabrica_Copias fabrica = Fabrica_De_Situacion(std::make_shared<const Situacion>(d_.Situacion_Actual()));
    cancela_ = false;
    hechas_ = 0;
    total_ = 0;
    busqueda_ = std::make_shared<Resultado_Autosintonia>();
    auto resultado = busqueda_;
    const std::string tag = d_.Titulo;
    // This lambda captures this. The progress callback writes hechas_ and total_ from the worker
    // thread, and the result goes into the shared Resultado_Autosintonia that Fin_Busqueda reads.
    hilo_ = QThread::create([this, fabrica, tag, a, resultado] {
        *resultado = Autosintonia(fabrica, tag, a, &cancela_, [this](int h, int t) {
            hechas_ = h;
            total_ = t;
        });
    });
    // Fin_Busqueda runs on the window's thread once the worker returns.
    connect(hilo_, &QThread::finished, this, &Ventana_Analisis::Fin_Busqueda);
    buscar_->setEnabled(false);
    cancelar_->setEnabled(true);
    aplicar_mejor_->setEnabled(false);
    progreso_->setValue(0);
    estado_busqueda_->setText(tr("Buscando... (la simulación en curso no se altera)"));
    // sondeo_ runs for the whole search and is stopped first thing in Fin_Busqueda.
    sondeo_.start();
    hilo_->start();
}

void Ventana_Analisis::Fin_Busqueda() {
    sondeo_.stop();
    // Waits until the thread has fully returned before deleting it.
    hilo_->wait();
    delete hilo_;
    hilo_ = nullptr;
    buscar_->setEnabled(static_cast<bool>(d_.Situacion_Actual));
    cancelar_->setEnabled(false);
    // The result is copied out and the shared one released, ready for the next search.
    const Resultado_Autosintonia r = *busqueda_;
    busqueda_.reset();
    // On rejection, mejor_ keeps any earlier result, the progress bar is not filled and «Aplicar»
    // stays off.
    if (r.Rechazo) {
        estado_busqueda_->setText(tr("<span style='color:#a00000'>%1</span>").arg(Q(r.Rechazo.Texto).toHtmlEscaped()));
        return;
    }
    progreso_->setValue(progreso_->maximum());
    mejor_ = r;
    estado_busqueda_->setText((r.Cancelada ? tr("Búsqueda cancelada: se muestra lo mejor hallado hasta "
                                                            "entonces (%1 simulaciones).")
                                           : tr("Búsqueda terminada: %1 simulaciones."))
                                  .arg(r.Evaluaciones) +
                              (r.Mejor.Cumple ? QString()
                                              : tr(" Ninguna sintonía probada queda dentro de los topes: "
                                                               "se muestra la que menos los pasa.")) +
                              (r.Aviso_Limite.empty()
                                   ? QString()
                                   : tr("<br><span style='color:#a00000'><b>Atención:</b> %1</span>")
                                         .arg(Q(r.Aviso_Limite).toHtmlEscaped())));
    // For a set-point step alone, the title is replaced with the actual starting and final set
    // points from the best response.
    if (!r.Mejor.Medida.empty() && r.Experimento == Experimento_Sintonia::Escalon_Consigna)
        titulo_busqueda_ = tr("Respuesta prevista: escalón de consigna de %1 a %2 %3")
                               .arg(Cifra(r.Mejor.Consigna_Inicial, Formato_Local()),
                                    Cifra(r.Mejor.Consigna, Formato_Local()), Q(d_.Unidad));
    Muestra_Curvas_Busqueda(r);
    Muestra_Tabla_Busqueda(r);
    aplicar_mejor_->setEnabled(true);
    Muestra_Frecuencia();
}

// The predicted responses of the current and the best tuning.
void Ventana_Analisis::Muestra_Curvas_Busqueda(const Resultado_Autosintonia& r) {
    // Sample i is plotted at x = i + 1, so both curves and the set-point line start at 1.
    const auto curva = [](const Respuesta_Sintonia& x, const QString& n, QColor c, Qt::PenStyle e) {
        Serie_Grafico s{n, c, {}, false, e};
        for (std::size_t i = 0; i < x.Medida.size(); ++i) s.Puntos.emplace_back(static_cast<double>(i + 1), x.Medida[i]);
        return s;
    };
    std::vector<Serie_Grafico> series{curva(r.Actual, tr("Actual"), QColor(120, 120, 120), Qt::DashLine),
                                      curva(r.Mejor, tr("Mejor"), Color_Medida, Qt::SolidLine)};
    if (!r.Mejor.Medida.empty()) {
        Serie_Grafico c{tr("Consigna"), Color_Consigna, {}, false, Qt::DotLine};
        c.Puntos = {{1, r.Mejor.Consigna}, {static_cast<double>(r.Mejor.Medida.size()), r.Mejor.Consigna}};
        series.push_back(c);
    }
    grafico_busqueda_->Pon_Series(series, Q(d_.Unidad), titulo_busqueda_);
}

// The figures of both, side by side.
void Ventana_Analisis::Muestra_Tabla_Busqueda(const Resultado_Autosintonia& r) {
    const Formato_Numero f = Formato_Local();
    // Each tuning's Ms on the search's fitted model, as its ceiling weighs it.
    const Algoritmo_Pid algoritmo = d_.Algoritmo ? d_.Algoritmo() : Algoritmo_Pid::Posicional;
    // Ms uses the search's own fitted model with the controller's algorithm, action and derivative
    // gain. It shows a dash when the search has no model, and "inestable" for a non-finite value.
    const auto ms = [&](const Sintonia& t) {
        if (!r.Modelo) return QStringLiteral("—");
        const double v = Ms_Sintonia(*r.Modelo, d_.Lazo.Rango, algoritmo, t.Banda, t.Reajuste, t.Avance, d_.Lazo.Accion,
                                     d_.Lazo.Ganancia_Derivada);
        return std::isfinite(v) ? Cifra(v, f) : tr("inestable");
    };
    const auto columna = [&](int col, const Respuesta_Sintonia& x) {
        const auto o = [&](const std::optional<double>& v) { return v ? Cifra(*v, f) : QStringLiteral("—"); };
        const QString nada = QStringLiteral("—");
        // The set-point step's figures, and the load's (F itself for a load alone).
        const bool con_consigna = r.Experimento != Experimento_Sintonia::Perturbacion_Carga;
        // The load figures come from F_Carga when a load followed the step, and from F itself when
        // only the load was run. With a set-point step alone there are none.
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
                             ms(x.Ajuste),
                             x.Cumple ? tr("sí") : tr("no")};
        // The 11 values follow the vertical header order set in Construye_Resultados_Sintonia.
        for (int i = 0; i < 11; ++i) comparacion_->setItem(i, col, Celda(v[i]));
    };
    columna(0, r.Actual);
    columna(1, r.Mejor);
}

void Ventana_Analisis::Aplica_Mejor() {
    if (!mejor_) return;
    const Sintonia& s = mejor_->Mejor.Ajuste;
    QString experimento = titulo_busqueda_;
    // The origin is the title without its prefix, for example "sintonía automática, escalón de
    // consigna de 5 m". The action is left unchanged (nullopt).
    experimento.remove(tr("Respuesta prevista: "));
    Aplica_Sintonia(s.Banda, s.Reajuste, s.Avance, std::nullopt, "sintonía automática, " + experimento.toStdString());
}

}  // namespace talvek
