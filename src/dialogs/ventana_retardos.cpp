#include "dialogs/ventana_retardos.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "exercises/dibujo_diagrama.h"
#include "ui/pantalla_qt.h"

namespace talvek {

Ventana_Retardos::Ventana_Retardos(Estado_Programa& estado, Mensajes& mensajes, QWidget* padre)
    : QDialog(padre), estado_(estado), mensajes_(mensajes), formato_(Formato_Local()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Retardos"));
    auto* marco = new QFrame(this);
    marco->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(marco);
    auto* muerto = new QLabel(QStringLiteral("T. Muerto"), marco);
    auto* retraso = new QLabel(QStringLiteral("T. Retraso"), marco);
    QFont negrita = muerto->font();
    negrita.setBold(true);
    for (QLabel* l : {muerto, retraso}) {
        l->setFont(negrita);
        l->setAlignment(Qt::AlignCenter);
    }
    g->addWidget(muerto, 0, 1);
    auto* vertical = new QFrame(marco);
    vertical->setFrameShape(QFrame::VLine);
    g->addWidget(vertical, 0, 2, Filas_Retardos + 2, 1);
    g->addWidget(retraso, 0, 3);
    auto* horizontal = new QFrame(marco);
    horizontal->setFrameShape(QFrame::HLine);
    g->addWidget(horizontal, 1, 0, 1, 4);

    const Datos_Retardos d = Carga_Retardos(estado_);
    for (int f = 0; f < Filas_Retardos; ++f) {
        auto* r = new QLabel(d.Filas_Visibles ? Q(d.Rotulo[static_cast<std::size_t>(f)]) : QStringLiteral("Retardo 1"),
                             marco);
        r->setVisible(d.Filas_Visibles);
        rotulo_[static_cast<std::size_t>(f)] = r;
        g->addWidget(r, f + 2, 0);
    }
    for (int i = 0; i < Cajas_Retardos; ++i) {
        auto* c = new QLineEdit(marco);
        c->setAlignment(Qt::AlignRight);
        c->setFixedWidth(80);
        c->setText(d.Filas_Visibles ? Q(Texto_Caja(d.Caja[static_cast<std::size_t>(i)], formato_)) : QStringLiteral("0"));
        c->setVisible(d.Filas_Visibles);
        connect(c, &QLineEdit::returnPressed, this, &Ventana_Retardos::Guarda);
        caja_[static_cast<std::size_t>(i)] = c;
        g->addWidget(c, i % Filas_Retardos + 2, i < Filas_Retardos ? 1 : 3);
    }

    aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    Conecta_Aceptar_Cancelar(this, aceptar_, cancelar_, [this] { Guarda(); }, Al_Salir::Cierra);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar_);
    botones->addWidget(cancelar_);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(marco);
    todo->addLayout(botones);
    Centra(this);
}

void Ventana_Retardos::Guarda() {
    Textos_Retardos t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = caja_[i]->text().toStdString();
    const std::string_view m = Guarda_Valores_Retardos(estado_, t, Separador_Decimal(formato_));
    if (!m.empty()) mensajes_.Aviso(m);
}

}  // namespace talvek
