// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/screens/instructor.h"

#include <QCoreApplication>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <variant>

#include "gui/base/pantalla_qt.h"
#include "gui/screens/control_simulacion.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "gui/shell/escritorio.h"
#include "logic/anotador_acciones.h"
#include "logic/ritmo.h"
#include "logic/texto_numero.h"
#include "model/sesion.h"

namespace talvek {
namespace {

QString Filtro_Situacion() {
    return QCoreApplication::translate("talvek::instructor", "Situaciones TALVEK (*.json);;Todos los archivos (*)");
}

// Names the diagram shows under a caption of its own.
QString Rotulo_Nombre(const std::string& nombre) {
    if (nombre == "Slider1") return QCoreApplication::translate("talvek::instructor", "Alimentador 2 (Slider1)");
    return Q(nombre);
}

QString Texto_Accion(const Accion_Escenario& a) {
    const Entrada_Nombre& e = *a.Destino;
    if (e.Tipo == Tipo_Nombre::Boton) return Rotulo_Nombre(e.Nombre);
    return QStringLiteral("%1 = %2").arg(Rotulo_Nombre(e.Nombre), QString::number(a.Valor, 'g', 17));
}

QString Texto_Pendiente(const Accion_Escenario& a) {
    // Scan k begins at (k - 1) x 0.2 s.
    return QStringLiteral("%1   %2").arg(Q(Texto_Tiempo_Simulado(a.Ciclo - 1)), Texto_Accion(a));
}

// The examples folder: installed beside the program, or the sources'.
QString Carpeta_Ejemplos() {
    const QString instalada =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/talvek/examples"));
    if (QFileInfo(instalada).isDir()) return QDir::cleanPath(instalada);
    return QStringLiteral(TALVEK_EJEMPLOS_FUENTE);
}

}  // namespace

Ventana_Escenario::Ventana_Escenario(Programa_Acciones& programa, Anotador_Acciones& anotador, QWidget* padre)
    : QDialog(padre), programa_(programa), anotador_(anotador) {
    setWindowTitle(tr("Acciones pendientes"));
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(new QLabel(tr("Acciones del escenario que faltan, con su tiempo simulado:"), this));
    lista_ = new QListWidget(this);
    lista_->setMinimumSize(360, 180);
    capa->addWidget(lista_);
    auto* botones = new QHBoxLayout;
    cancelar_ = new QPushButton(tr("Cancelar acción"), this);
    auto* cerrar = new QPushButton(tr("Cerrar"), this);
    botones->addWidget(cancelar_);
    botones->addStretch();
    botones->addWidget(cerrar);
    capa->addLayout(botones);
    connect(cancelar_, &QPushButton::clicked, this, &Ventana_Escenario::Cancela);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::close);
    connect(lista_, &QListWidget::currentRowChanged, this, [this](int f) { cancelar_->setEnabled(f >= 0); });
    Refresca();
}

void Ventana_Escenario::Refresca() {
    const int fila = lista_->currentRow();
    lista_->clear();
    for (const auto& p : programa_.Pendientes()) {
        auto* item = new QListWidgetItem(Texto_Pendiente(p.Que), lista_);
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(p.Id));
    }
    if (fila >= 0 && lista_->count() > 0) lista_->setCurrentRow(std::min(fila, lista_->count() - 1));
    cancelar_->setEnabled(lista_->currentRow() >= 0);
}

void Ventana_Escenario::Cancela() {
    const QListWidgetItem* item = lista_->currentItem();
    if (!item) return;
    const std::uint64_t id = item->data(Qt::UserRole).toULongLong();
    for (const auto& p : programa_.Pendientes())
        if (p.Id == id) {
            anotador_.Evento_Instructor("Acción cancelada", S(Texto_Pendiente(p.Que)));
            break;
        }
    programa_.Cancela(id);
    Refresca();
}

Instructor::Instructor(Pantalla_Ejercicio& pantalla, Escritorio& escritorio)
    : pantalla_(pantalla), escritorio_(escritorio), carpeta_(Carpeta_Ejemplos()) {
    QMenu* m = pantalla_.Menu_Simulacion();
    m->addSeparator();
    guardar_ = m->addAction(tr("&Guardar situación..."));
    abrir_ = m->addAction(tr("&Abrir situación..."));
    retroceder_ = m->addAction(tr("&Retroceder..."));
    congelar_restaurado_ = m->addAction(tr("Congelar al abrir o retroceder"));
    congelar_restaurado_->setCheckable(true);
    congelar_restaurado_->setChecked(true);
    congelar_restaurado_->setToolTip(
        tr("La situación abierta o a la que se vuelve queda congelada, para verla antes de seguir"));
    m->addSeparator();
    escenario_ = m->addAction(tr("Cargar &escenario..."));
    pendientes_ = m->addAction(tr("Acciones &pendientes..."));
    connect(guardar_, &QAction::triggered, this, [this] {
        QString f = QFileDialog::getSaveFileName(&pantalla_, tr("Guardar situación"), carpeta_,
                                                 Filtro_Situacion());
        if (f.isEmpty()) return;
        // The filter of "Abrir situación" shows *.json files.
        if (QFileInfo(f).suffix().isEmpty()) f += QStringLiteral(".json");
        Usada(f);
        Guarda(f);
    });
    connect(abrir_, &QAction::triggered, this, [this] {
        const QString f =
            QFileDialog::getOpenFileName(&pantalla_, tr("Abrir situación"), carpeta_, Filtro_Situacion());
        if (f.isEmpty()) return;
        Usada(f);
        Abre(f);
    });
    connect(retroceder_, &QAction::triggered, this, &Instructor::Elige_Retroceso);
    connect(escenario_, &QAction::triggered, this, [this] {
        const QString f = QFileDialog::getOpenFileName(&pantalla_, tr("Cargar escenario"), carpeta_,
                                                       tr("Escenarios (*.txt);;Todos los archivos (*)"));
        if (f.isEmpty()) return;
        Usada(f);
        Carga_Escenario(f);
    });
    connect(pendientes_, &QAction::triggered, this, &Instructor::Muestra_Pendientes);
}

void Instructor::Usada(const QString& archivo) { carpeta_ = QFileInfo(archivo).absolutePath(); }

Programa_Acciones& Instructor::Programa() { return pantalla_.Sesion_Activa().Programa(); }

void Instructor::Al_Abrir() {
    retroceso_.Vacia();
    aplicadas_ = false;
    if (ventana_) ventana_->Refresca();
}

void Instructor::Accion_Aplicada(const Accion_Escenario& a, std::optional<double> antes,
                                 std::optional<double> despues) {
    if (a.Origen == Origen_Accion::Escenario) escritorio_.Acciones().Escenario(a.Destino->Nombre, antes, despues);
    else escritorio_.Acciones().Programada(a.Destino->Nombre, antes, despues, a.Origen);
    aplicadas_ = true;
}

void Instructor::Tras_Ciclo() {
    if (aplicadas_) {
        aplicadas_ = false;
        if (ventana_) ventana_->Refresca();
    }
    if (Retroceso::Toca(pantalla_.Ciclos_Simulados())) retroceso_.Guarda(Situacion_Actual());
}

Situacion Instructor::Situacion_Actual() const { return pantalla_.Sesion_Activa().Toma(); }

void Instructor::Guarda(const QString& archivo) {
    if (auto e = Guarda_Situacion_Archivo(archivo.toStdString(), Situacion_Actual())) escritorio_.Avisos().Aviso(*e);
    else escritorio_.Acciones().Evento_Instructor("Situación guardada", archivo.toStdString());
}

void Instructor::Restaurada(const Situacion& s, std::string_view evento, const std::string& detalle) {
    pantalla_.Restaura(s);
    // On the log once in place: its simulated time is the situation's.
    escritorio_.Acciones().Evento_Instructor(evento, detalle);
    if (congelar_restaurado_->isChecked()) pantalla_.Control().Congela();
    if (ventana_) ventana_->Refresca();
}

void Instructor::Situacion_Abierta(const Situacion& s, const std::string& archivo) {
    Restaurada(s, "Situación cargada", archivo);
}

void Instructor::Abre(const QString& archivo) {
    auto r = Lee_Situacion_Archivo(archivo.toStdString());
    if (const auto* e = std::get_if<std::string>(&r)) {
        escritorio_.Avisos().Aviso(*e);
        return;
    }
    const Situacion& s = std::get<Situacion>(r);
    const int numero = pantalla_.Modelo().Numero();
    const bool pendientes = !Programa().Pendientes().empty();
    if (s.Ejercicio == numero) {
        if (!pendientes ||
            !escritorio_.Avisos().Pregunta_Si_No(S(tr("Hay acciones del escenario pendientes. ¿Desea conservarlas "
                                                      "tras abrir la situación?"))))
            Programa().Vacia();
        retroceso_.Vacia();
        Situacion_Abierta(s, archivo.toStdString());
        return;
    }
    // Another exercise: this one closes (with its history) once the
    // instructor agrees; the other opens once this screen is gone.
    QString pregunta = tr("¿Desea salir del ejercicio %1 y abrir la situación del ejercicio %2?").arg(numero).arg(s.Ejercicio);
    if (pendientes) pregunta += tr(" Las acciones pendientes del escenario se perderán.");
    if (!escritorio_.Avisos().Pregunta_Aceptar_Cancelar(S(pregunta))) return;
    pantalla_.Cierra_Sin_Preguntar();
    if (escritorio_.Estado().Ejercicio_Abierto) return;
    Escritorio* e = &escritorio_;
    const std::string nombre = archivo.toStdString();
    QTimer::singleShot(0, qApp, [e, s, nombre] {
        if (!e->Abre_Otro_Ejercicio) return;
        if (Pantalla_Ejercicio* p = e->Abre_Otro_Ejercicio(s.Ejercicio)) p->Mandos_Instructor().Situacion_Abierta(s, nombre);
    });
}

void Instructor::Retrocede(std::size_t indice) {
    if (indice >= retroceso_.Situaciones().size()) return;
    const Situacion s = retroceso_.Situaciones()[indice];
    const std::string desde = Texto_Tiempo_Simulado(pantalla_.Ciclos_Simulados());
    retroceso_.Vuelve_A(s.Ciclos);
    // The scenario replays as it first ran from there.
    Programa().Rearma(s.Ciclos);
    Restaurada(s, "Retroceso", "de " + desde + " a " + Texto_Tiempo_Simulado(s.Ciclos));
}

void Instructor::Elige_Retroceso() {
    const auto& lista = retroceso_.Situaciones();
    if (lista.empty()) {
        escritorio_.Avisos().Aviso(S(tr("Aún no hay situaciones a las que volver: se guarda una cada minuto simulado.")));
        return;
    }
    QStringList tiempos;
    for (const Situacion& s : lista) tiempos << Q(Texto_Tiempo_Simulado(s.Ciclos));
    bool ok = false;
    const QString t = QInputDialog::getItem(&pantalla_, tr("Retroceder"),
                                            tr("Volver al tiempo simulado:"), tiempos,
                                            static_cast<int>(tiempos.size() - 1), false, &ok);
    if (ok) Retrocede(static_cast<std::size_t>(tiempos.indexOf(t)));
}

void Instructor::Carga_Escenario(const QString& archivo) {
    const Escenario_Leido l = Lee_Escenario(archivo.toStdString(), pantalla_.Sesion_Activa().Nombres());
    if (!l.Error.empty()) {
        escritorio_.Avisos().Aviso(l.Error);
        return;
    }
    Programa().Programa(l.Acciones, pantalla_.Ciclos_Simulados());
    escritorio_.Acciones().Evento_Instructor("Escenario cargado", archivo.toStdString());
    Muestra_Pendientes();
}

void Instructor::Muestra_Pendientes() {
    if (!ventana_) ventana_ = new Ventana_Escenario(Programa(), escritorio_.Acciones(), &pantalla_);
    ventana_->Refresca();
    // Beside the diagram, like the exercise's other tool windows, and
    // closed with it.
    escritorio_.Ventanas().Presenta(ventana_.data());
}

}  // namespace talvek
