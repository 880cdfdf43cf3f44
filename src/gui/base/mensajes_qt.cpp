// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/base/mensajes_qt.h"

#include <QApplication>
#include <QMessageBox>

namespace talvek {

namespace {

QString Texto(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }

int Muestra(QWidget* padre, QMessageBox::Icon icono, std::string_view texto, QMessageBox::StandardButtons botones,
            QMessageBox::StandardButton defecto, const QString& titulo = Titulo_Programa) {
    QMessageBox caja(icono, titulo, Texto(texto), botones, padre);
    caja.setDefaultButton(defecto);
    return caja.exec();
}

}  // namespace

QWidget* Mensajes_Qt::Padre() { return QApplication::activeWindow(); }

void Mensajes_Qt::Aviso(std::string_view texto) {
    Muestra(Padre(), QMessageBox::Warning, texto, QMessageBox::Ok, QMessageBox::Ok);
}

void Mensajes_Qt::Aviso_Titulado(std::string_view titulo, std::string_view texto) {
    Muestra(Padre(), QMessageBox::Warning, texto, QMessageBox::Ok, QMessageBox::Ok, Texto(titulo));
}

bool Mensajes_Qt::Pregunta_Si_No(std::string_view texto) {
    return Muestra(Padre(), QMessageBox::Question, texto, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

bool Mensajes_Qt::Pregunta_Aceptar_Cancelar(std::string_view texto) {
    return Muestra(Padre(), QMessageBox::Question, texto, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

}  // namespace talvek
