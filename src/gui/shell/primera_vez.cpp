// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/primera_vez.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "gui/base/idioma_qt.h"
#include "store/instalacion.h"

namespace talvek {

namespace {
QString Q(const std::string& t) { return QString::fromStdString(t); }

}  // namespace

Ventana_Claves_Nuevas::Ventana_Claves_Nuevas(std::string ruta, Mensajes& mensajes, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ruta_(std::move(ruta)),
      mensajes_(mensajes) {
    setWindowTitle(tr("Crear base de datos"));
    setModal(true);
    auto* forma = new QFormLayout;
    auto caja = [&](const QString& rotulo) {
        auto* c = new QLineEdit(this);
        c->setEchoMode(QLineEdit::Password);
        c->setMaxLength(64);
        forma->addRow(rotulo, c);
        return c;
    };
    clave_ = caja(tr("&Contraseña:"));
    repite_ = caja(tr("&Repita la contraseña:"));
    maestra_ = caja(tr("Contraseña &maestra:"));
    repite_maestra_ = caja(tr("Repita la contraseña m&aestra:"));
    auto* nota = new QLabel(tr("La contraseña tiene de 4 a 8 caracteres; la contraseña maestra, "
                                           "5 letras (A-Z, a-z). Anótelas: no se pueden recuperar."),
                            this);
    nota->setWordWrap(true);
    auto* botones = new QDialogButtonBox(this);
    auto* aceptar = botones->addButton(tr("Aceptar"), QDialogButtonBox::AcceptRole);
    botones->addButton(tr("Cancelar"), QDialogButtonBox::RejectRole);
    aceptar->setDefault(true);
    connect(botones, &QDialogButtonBox::accepted, this, &Ventana_Claves_Nuevas::Acepta);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(forma);
    todo->addWidget(nota);
    todo->addStretch(1);
    todo->addWidget(botones);
    setMinimumWidth(420);
    resize(460, heightForWidth(460));
}

void Ventana_Claves_Nuevas::Acepta() {
    const std::string clave = clave_->text().toStdString(), repite = repite_->text().toStdString();
    const std::string maestra = maestra_->text().toStdString(), repite_m = repite_maestra_->text().toStdString();
    if (const Problema p = Revisa_Claves_Nuevas(clave, repite, maestra, repite_m)) {
        mensajes_.Informa(p);
        return;
    }
    // Argon2id takes a moment on purpose.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string dir = std::filesystem::path(ruta_).parent_path().string();
    std::optional<Mensaje> fallo = dir.empty() ? std::nullopt : Crea_Directorios(dir);
    if (!fallo) fallo = Crea_Base_Datos(ruta_, clave, maestra);
    QGuiApplication::restoreOverrideCursor();
    for (QLineEdit* c : {clave_, repite_, maestra_, repite_maestra_}) c->clear();
    if (fallo) {
        mensajes_.Aviso(tr("No se pudo crear la base de datos: %1").arg(Texto_Mensaje(*fallo)).toStdString());
        return;
    }
    accept();
}

Ventana_Sin_Base::Ventana_Sin_Base(std::string ruta, Mensajes& mensajes, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ruta_(std::move(ruta)),
      mensajes_(mensajes) {
    setWindowTitle(tr("TALVEK - Base de datos"));
    auto* texto = new QLabel(
        tr("<p><b>No se encuentra la base de datos de TALVEK.</b></p>"
                       "<p>La base de datos guarda la historia de los ejercicios y las contraseñas de acceso a "
                       "los parámetros. Se crea al instalar el programa, con <tt>talvek-initdb</tt>; el "
                       "programa nunca la crea por su cuenta.</p>"
                       "<p>Para crearla en su carpeta personal, ejecute en una terminal:</p>"),
        this);
    texto->setWordWrap(true);
    orden_ = new QLabel(Q(Orden_Crear_Historia(ruta_)), this);
    orden_->setTextFormat(Qt::PlainText);
    orden_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    orden_->setWordWrap(true);
    orden_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    orden_->setFrameShape(QFrame::StyledPanel);
    orden_->setMargin(6);
    auto* despues = new QLabel(tr("o créela ahora en ese mismo lugar con «Crear base de datos...». "
                                              "Una instalación compartida del aula la pone en "
                                              "/var/lib/talvek/historia.mdb (véase talvek --help)."),
                               this);
    despues->setWordWrap(true);
    auto* botones = new QDialogButtonBox(this);
    crear_ = botones->addButton(tr("Crear base de datos..."), QDialogButtonBox::ActionRole);
    salir_ = botones->addButton(tr("Salir"), QDialogButtonBox::RejectRole);
    crear_->setDefault(true);
    connect(crear_, &QPushButton::clicked, this, &Ventana_Sin_Base::Crea);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(texto);
    todo->addWidget(orden_);
    todo->addWidget(despues);
    todo->addStretch(1);
    todo->addWidget(botones);
    // Wrapped texts: the height that their width needs, no more.
    setMinimumWidth(600);
    resize(640, heightForWidth(640));
}

void Ventana_Sin_Base::Crea() {
    Ventana_Claves_Nuevas claves(ruta_, mensajes_, this);
    if (claves.exec() == QDialog::Accepted) accept();
}

}  // namespace talvek
