// SPDX-License-Identifier: GPL-3.0-or-later
// A window with one text outside tr(): textos_gui.py must fail on it, and
// only on it.
void Ventana::Construye() {
    auto* aceptar = new QPushButton(tr("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("boton_aceptar"));
    setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    // "a comment's words"
    titulo_->setText(QCoreApplication::translate("talvek::Ventana", "Datos de " "Proceso"));
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
}
