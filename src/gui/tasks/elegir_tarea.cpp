// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/tasks/elegir_tarea.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/base/pantalla_qt.h"

namespace talvek {

// The folder is chosen in three steps. An empty TALVEK_TAREAS counts as unset. The installed
// folder is taken only if it already exists as a directory. The last fallback, the build-time
// TALVEK_TAREAS_FUENTE, is returned without any check.
QString Carpeta_Tareas() {
    const QByteArray entorno = qgetenv("TALVEK_TAREAS");
    if (!entorno.isEmpty()) return QString::fromLocal8Bit(entorno);
    // The path is relative to the executable's own folder, not the working directory. For example,
    // prefix/bin gives prefix/bin/../share/talvek/tareas, which cleanPath turns into
    // prefix/share/talvek/tareas.
    const QString instalada = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/talvek/tareas"));
    if (QFileInfo(instalada).isDir()) return QDir::cleanPath(instalada);
    return QStringLiteral(TALVEK_TAREAS_FUENTE);
}

// The layout is, from top to bottom: the task list, the instructions panel, the trainee row and
// the button row. The list is filled before any signal is connected, so selecting row 0 here does
// not call Elegida. The explicit call at the end sets the panel's first text instead.
Ventana_Elegir_Tarea::Ventana_Elegir_Tarea(int ejercicio, QWidget* padre) : QDialog(padre) {
    setWindowTitle(tr("Tareas"));
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(new QLabel(tr("Tareas del ejercicio:"), this));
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
    fila->addWidget(new QLabel(tr("Alumno:"), this));
    alumno_ = new QLineEdit(this);
    // The trainee's name is capped at 100 characters.
    alumno_->setMaxLength(100);
    fila->addWidget(alumno_);
    capa->addLayout(fila);
    auto* botones = new QHBoxLayout;
    auto* abrir = new QPushButton(tr("Abrir archivo..."), this);
    empezar_ = new QPushButton(tr("Empezar"), this);
    // As the default button, Empezar is pressed by Enter in the name box.
    empezar_->setDefault(true);
    auto* cancelar = new QPushButton(tr("Cancelar"), this);
    botones->addWidget(abrir);
    botones->addStretch();
    botones->addWidget(empezar_);
    botones->addWidget(cancelar);
    capa->addLayout(botones);

    // The shipped tasks of this exercise, by title; a file that does not
    // read is left out here (opened by hand, it says why).
    const QDir dir(Carpeta_Tareas());
    // Only regular *.txt files are listed, sorted by name. Each one is read in full to learn its
    // exercise. Files of another exercise, and files that fail to read, are skipped without any
    // message.
    for (const QString& n : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const QString ruta = dir.filePath(n);
        const Tarea_Leida l = Lee_Tarea(ruta.toStdString());
        if (l.Que && l.Que->Ejercicio == ejercicio) Agrega(ruta, *l.Que);
    }
    // The first task is preselected, so Archivo() has a value even if the user never touches the
    // list.
    if (lista_->count() > 0) lista_->setCurrentRow(0);

    connect(lista_, &QListWidget::currentRowChanged, this, &Ventana_Elegir_Tarea::Elegida);
    // A hand-opened file is added whatever its exercise. Mandos_Tareas::Empieza refuses a mismatch
    // later. A read failure only shows the error in the instructions panel and leaves the list
    // unchanged.
    connect(abrir, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, tr("Abrir tarea"), Carpeta_Tareas(),
                                                       tr("Tareas (*.txt);;Todos los archivos (*)"));
        if (f.isEmpty()) return;
        const Tarea_Leida l = Lee_Tarea(f.toStdString());
        if (!l.Que) {
            instrucciones_->setText(Q(l.Error));
            return;
        }
        Agrega(f, *l.Que);
        // Selecting the new last row emits currentRowChanged, which shows its instructions.
        // Opening the same file twice adds a second row.
        lista_->setCurrentRow(lista_->count() - 1);
    });
    // The dialog stays open until a row is selected and the name is not blank. Each missing piece
    // is reported in the instructions panel.
    connect(empezar_, &QPushButton::clicked, this, [this] {
        if (!lista_->currentItem()) {
            instrucciones_->setText(tr("Elija una tarea."));
        } else if (Alumno().isEmpty()) {
            instrucciones_->setText(tr("Escriba el nombre del alumno."));
            alumno_->setFocus();
        } else {
            accept();
        }
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    Elegida();
    alumno_->setFocus();
}

// Each row keeps the file path in Qt::UserRole and the panel text in Qt::UserRole + 1. For
// example, Limite 300 appends "Tiempo: 300 s" after a blank line.
void Ventana_Elegir_Tarea::Agrega(const QString& archivo, const Tarea& t) {
    auto* item = new QListWidgetItem(Q(t.Titulo), lista_);
    item->setData(Qt::UserRole, archivo);
    item->setData(Qt::UserRole + 1, Q(t.Instrucciones) + tr("\n\nTiempo: %1 s").arg(t.Limite));
    item->setToolTip(archivo);
}

// There is no current item only when the list is empty, so the hint suggests opening a file.
void Ventana_Elegir_Tarea::Elegida() {
    const QListWidgetItem* item = lista_->currentItem();
    instrucciones_->setText(item ? item->data(Qt::UserRole + 1).toString()
                                 : tr("No hay tareas de este ejercicio: abra un archivo."));
}

// Returns an empty string when no row is selected.
QString Ventana_Elegir_Tarea::Archivo() const {
    const QListWidgetItem* item = lista_->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// The name is trimmed, so a name made only of spaces counts as empty for Empezar.
QString Ventana_Elegir_Tarea::Alumno() const { return alumno_->text().trimmed(); }

}  // namespace talvek
