// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/tasks/mandos_tareas.h"

#include <QAction>
#include <QMenu>
#include <cstdio>
#include <variant>

#include "gui/screens/control_simulacion.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "gui/shell/escritorio.h"
#include "gui/tasks/elegir_tarea.h"
#include "model/sesion.h"
#include "model/situacion.h"

namespace talvek {

// Two actions are added after a separator in the screen's Simulación menu. The results entry is
// enabled or disabled once, by whether the results store is available at construction.
Mandos_Tareas::Mandos_Tareas(Pantalla_Ejercicio& pantalla, Escritorio& escritorio)
    : pantalla_(pantalla), escritorio_(escritorio), sesion_(pantalla.Sesion_Activa()) {
    QMenu* m = pantalla_.Menu_Simulacion();
    m->addSeparator();
    tareas_ = m->addAction(tr("&Tareas..."));
    menu_resultados_ = m->addAction(tr("Res&ultados de tareas..."));
    menu_resultados_->setEnabled(escritorio_.Resultados().Disponible());
    connect(tareas_, &QAction::triggered, this, &Mandos_Tareas::Elige);
    connect(menu_resultados_, &QAction::triggered, this, &Mandos_Tareas::Muestra_Resultados);
}

Mandos_Tareas::~Mandos_Tareas() = default;

bool Mandos_Tareas::En_Curso() const { return sesion_.Tarea_En_Curso() != nullptr; }

// While a task runs, the user is warned and its window is brought forward. The chooser runs
// modally for this screen's exercise. Cancelling does nothing.
void Mandos_Tareas::Elige() {
    if (En_Curso()) {
        escritorio_.Avisos().Aviso(tr("Ya hay una tarea en curso: termínela antes de empezar otra.").toStdString());
        if (ventana_) escritorio_.Ventanas().Presenta(ventana_.data());
        return;
    }
    Ventana_Elegir_Tarea d(pantalla_.Modelo().Numero(), &pantalla_);
    if (d.exec() != QDialog::Accepted) return;
    Empieza(d.Archivo(), d.Alumno());
}

// The checks run in this order: no running task, the file reads, its exercise matches this screen,
// its start situation reads, and the session accepts it. Every refusal returns false before any
// member or the session changes.
bool Mandos_Tareas::Empieza(const QString& archivo, const QString& alumno) {
    if (En_Curso()) return false;
    Tarea_Leida l = Lee_Tarea(archivo.toStdString());
    if (!l.Que) {
        escritorio_.Avisos().Aviso(l.Error);
        return false;
    }
    const int numero = pantalla_.Modelo().Numero();
    if (l.Que->Ejercicio != numero) {
        escritorio_.Avisos().Aviso(
            tr("La tarea es del ejercicio %1: ábrala desde la pantalla de ese ejercicio.").arg(l.Que->Ejercicio).toStdString());
        return false;
    }
    // The start, checked whole before anything changes.
    Situacion inicio;
    // The task's own situation file is used if it names one. Otherwise the exercise's initial
    // situation is used at the current simulated clock.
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
    // The trainee and the start time are stored only after every check has passed.
    alumno_ = alumno;
    inicio_ = escritorio_.Estado().Hora.Ahora();
    // The session drops the pending actions, and the screen shows the start.
    (void)sesion_.Empieza_Tarea(std::move(*l.Que), &inicio);
    // The recording goes on from the start with the task's values written.
    if (auto* g = pantalla_.Grabacion()) g->Segmento();
    const Tarea& tarea = *sesion_.Tarea_En_Curso();
    const Tabla_Nombres& tabla = sesion_.Nombres();
    escritorio_.Acciones().Evento_Instructor("Tarea iniciada", tarea.Titulo + " (" + alumno_.toStdString() + ")");
    // A name found as a button entry gets no trace. With nombre_traza_ null, Tras_Ciclo records no
    // samples and the report has no plot.
    const std::string traza = Nombre_Traza(tarea, tabla);
    const Entrada_Nombre* e = tabla.Busca(traza);
    nombre_traza_ = e && e->Tipo != Tipo_Nombre::Boton ? e : nullptr;
    consigna_traza_ = salida_traza_ = nullptr;
    // The suffix ".Medida" is 7 characters long. For example, "X.Medida" gives the tag "X", and
    // the code looks up "X.Consigna" and "X.Salida". Either may be missing, and then only the
    // measurement is recorded.
    if (traza.ends_with(".Medida")) {
        const std::string tag = traza.substr(0, traza.size() - 7);
        consigna_traza_ = tabla.Busca(tag + ".Consigna");
        salida_traza_ = tabla.Busca(tag + ".Salida");
    }
    // The trace starts empty under the new name.
    traza_ = {traza, {}, {}, {}};
    if (ventana_) ventana_->close();
    ventana_ = new Ventana_Tarea(tarea, alumno_, &pantalla_);
    ventana_->setAttribute(Qt::WA_DeleteOnClose);
    // The window's terminar signal ends the task through Termina, the same path as the time limit.
    connect(ventana_.data(), &Ventana_Tarea::terminar, this, &Mandos_Tareas::Termina);
    ventana_->Refresca(sesion_.Evaluador()->Estados(), tarea.Ciclos);
    escritorio_.Ventanas().Presenta(ventana_.data());
    // A frozen simulation is resumed, so the task's clock starts running at once.
    if (pantalla_.Control().Congelado()) pantalla_.Control().Continua();
    return true;
}

// A null assessor means no task is running, so the scan is ignored.
void Mandos_Tareas::Tras_Ciclo() {
    // The session's assessor has seen the scan.
    const Evaluador_Tarea* evaluador = sesion_.Evaluador();
    if (!evaluador) return;
    const std::int64_t limite = sesion_.Tarea_En_Curso()->Ciclos;
    const std::int64_t k = evaluador->Ciclos();
    // A sample is taken every fifth scan. Set point and output are recorded only when both exist,
    // which keeps all three series the same length. The report's loop view needs that.
    if (k % 5 == 0 && nombre_traza_) {
        traza_.Valores.push_back(nombre_traza_->Lee());
        if (consigna_traza_ && salida_traza_) {
            traza_.Consigna.push_back(consigna_traza_->Lee());
            traza_.Salida.push_back(salida_traza_->Lee());
        }
    }
    // Once the limit is reached, the task ends before the window is refreshed for this scan.
    if (k >= limite) {
        Termina();
        return;
    }
    // The window follows once a simulated second.
    if (ventana_ && k % 5 == 0) ventana_->Refresca(evaluador->Estados(), limite - k);
}

// The guard makes a second call, from the button after the limit or the reverse, do nothing. The
// simulation is frozen before the session ends the task and hands back the result.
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
    // The report JSON carries the recorded trace, which the PDF plot reads back.
    reg.Informe = Json_Resultado(fin->Que, r, &traza_);
    // The session and segment are linked only when a recording is running with a non-zero id.
    if (const auto* g = pantalla_.Grabacion(); g && g->Id() != 0) {
        reg.Sesion = g->Id();
        reg.Segmento = g->Numero_Segmento();
    }
    escritorio_.Resultados().Guarda(reg);
    char puntos[32];
    // For example, a score of 87.46 is logged as "87.5 %".
    std::snprintf(puntos, sizeof puntos, "%.1f %%", r.Puntuacion);
    escritorio_.Acciones().Evento_Instructor("Tarea terminada", reg.Titulo + ": " + puntos);
    if (ventana_) ventana_->close();
    // Any earlier result window is closed and replaced by this result's window.
    if (resultado_) resultado_->close();
    resultado_ = new Ventana_Resultado_Tarea(reg, escritorio_.Avisos(), &pantalla_);
    resultado_->setAttribute(Qt::WA_DeleteOnClose);
    escritorio_.Ventanas().Presenta(resultado_.data());
    // An open results list is reloaded so it shows the new row.
    if (resultados_) resultados_->Carga();
}

// The results window is built once and reused, and reloaded each time it is shown again. Because
// it deletes itself on close, the QPointer goes null and the next call builds a new one.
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
