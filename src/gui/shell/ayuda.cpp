// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/ayuda.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/base/idioma_qt.h"
#include "gui/base/pantalla_qt.h"
#include "logic/idioma.h"

namespace talvek {

namespace {
// The contents page in the interface's language: the English pages live in
// ayuda/en beside the Spanish ones, with the same names.
QUrl Contenido() {
    return QUrl(Idioma_Interfaz() == Idioma_Ingles ? QStringLiteral("qrc:/ayuda/en/index.html")
                                                   : QStringLiteral("qrc:/ayuda/index.html"));
}
}  // namespace

Ventana_Ayuda::Ventana_Ayuda() : QWidget(nullptr, Qt::Window) {
    Cierra_Con_Esc(this);
    setWindowTitle(tr("Ayuda de TALVEK"));
    resize(760, 600);
    navegador_ = new QTextBrowser(this);
    navegador_->setOpenExternalLinks(true);
    QFile estilo(QStringLiteral(":/ayuda/estilo.css"));
    if (estilo.open(QIODevice::ReadOnly)) navegador_->document()->setDefaultStyleSheet(QString::fromUtf8(estilo.readAll()));
    auto* contenido = new QPushButton(tr("Contenido"), this);
    auto* atras = new QPushButton(tr("< Atrás"), this);
    auto* adelante = new QPushButton(tr("Adelante >"), this);
    auto* cerrar = new QPushButton(tr("Cerrar"), this);
    atras->setEnabled(false);
    adelante->setEnabled(false);
    connect(contenido, &QPushButton::clicked, this, [this] { navegador_->setSource(Contenido()); });
    connect(atras, &QPushButton::clicked, navegador_, &QTextBrowser::backward);
    connect(adelante, &QPushButton::clicked, navegador_, &QTextBrowser::forward);
    connect(navegador_, &QTextBrowser::backwardAvailable, atras, &QPushButton::setEnabled);
    connect(navegador_, &QTextBrowser::forwardAvailable, adelante, &QPushButton::setEnabled);
    connect(cerrar, &QPushButton::clicked, this, &QWidget::close);
    auto* botones = new QHBoxLayout;
    botones->addWidget(contenido);
    botones->addWidget(atras);
    botones->addWidget(adelante);
    botones->addStretch();
    botones->addWidget(cerrar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(botones);
    todo->addWidget(navegador_);
    Centra(this);
}

void Ventana_Ayuda::Abre_Contenido() {
    navegador_->setSource(Contenido());
    navegador_->clearHistory();
    show();
    raise();
    activateWindow();
}

}  // namespace talvek
