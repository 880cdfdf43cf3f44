// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/caratula.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "gui/base/arte.h"
#include "gui/base/mensajes_qt.h"
#include "gui/base/pantalla_qt.h"

namespace talvek {

Caratula::Caratula(QString web, QString correo)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      web_(std::move(web)),
      correo_(std::move(correo)) {
    setWindowTitle(Titulo_Programa);
    const Escala_Twips e = Escala_Twips::Principal();
    setFixedSize(e.Tamano(10770, 8580));
    auto* portada = new Imagen_Pulsable(Imagen_Pulsable::Arte::Portada, this);
    portada->setGeometry(rect());

    // Labels 0 to 2 show the web address itself, label 3 the mail address.
    const std::array<QString, 4> textos{web_, web_, web_, QStringLiteral("email: ") + correo_};
    int y = height() - 150;
    for (std::size_t i = 0; i < 4; ++i) {
        auto* l = new QLabel(this);
        const QString destino = Destino(static_cast<int>(i));
        l->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0033cc; text-decoration: underline;\">%2</a>")
                       .arg(destino.toHtmlEscaped(), textos[i].toHtmlEscaped()));
        l->setTextFormat(Qt::RichText);
        l->setOpenExternalLinks(false);
        l->setGeometry(30, y, 460, 22);
        connect(l, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
        enlaces_[i] = l;
        y += 26;
    }
    aceptar_ = new QPushButton(tr("Aceptar"), this);
    aceptar_->setGeometry(width() - 130, height() - 52, 104, 32);
    aceptar_->setDefault(true);
    connect(aceptar_, &QPushButton::clicked, this, &QWidget::hide);
    Centra(this);
}

void Caratula::keyPressEvent(QKeyEvent* e) {
    // "Aceptar" is the default button: Enter presses it.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        aceptar_->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

QString Caratula::Destino(int i) const { return i == 3 ? QStringLiteral("mailto:") + correo_ : web_; }

}  // namespace talvek
