// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ventana_proceso.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "gui/base/pantalla_qt.h"
#include "gui/base/seguidor_entradas.h"
#include "gui/dialogs/ventanas_equipos.h"

namespace talvek {

Ventana_Proceso::Ventana_Proceso(Estado_Programa& estado, Mensajes& mensajes)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      estado_(estado),
      mensajes_(mensajes),
      formato_(Formato_Local()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Datos de Proceso"));
    setFixedSize(400, 260);
    pestanas_ = new QTabWidget(this);
    pestanas_->setGeometry(6, 6, 388, 204);
    std::array<QWidget*, 4> hoja{};
    const char* const titulos[] = {QT_TR_NOOP("Depósito"), QT_TR_NOOP("Entrada"), QT_TR_NOOP("Salida"),
                                   QT_TR_NOOP("Retardos")};
    for (std::size_t i = 0; i < 4; ++i) {
        hoja[i] = new QWidget;
        pestanas_->addTab(hoja[i], tr(titulos[i]));
    }
    auto caja = [this](int i, QWidget* padre, int x, int y, int ancho = 80) {
        auto* c = new QLineEdit(QStringLiteral("0"), padre);
        c->setGeometry(x, y, ancho, 22);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(c, &QLineEdit::returnPressed, this, &Ventana_Proceso::Guarda_Valores);
        cajas_[static_cast<std::size_t>(i)] = c;
        return c;
    };
    auto rotulo = [](const QString& t, QWidget* padre, int x, int y, int ancho) {
        auto* l = new QLabel(t, padre);
        l->setGeometry(x, y, ancho, 22);
        return l;
    };
    // A row: label, box, unit.
    auto fila = [&](QWidget* h, int i, const char* texto, const char* unidad, int y) {
        rotulo(tr(texto), h, 16, y, 130);
        caja(i, h, 150, y);
        if (unidad) rotulo(QString::fromUtf8(unidad), h, 236, y, 50);
    };
    fila(hoja[0], 0, QT_TR_NOOP("Diámetro :"), "m.", 14);
    fila(hoja[0], 1, QT_TR_NOOP("Altura útil :"), "m.", 44);
    fila(hoja[0], 2, QT_TR_NOOP("Alarma Alto :"), "%", 74);
    fila(hoja[0], 3, QT_TR_NOOP("Alarma Bajo :"), "%", 104);

    fila(hoja[1], 4, QT_TR_NOOP("CV máx Válvula :"), nullptr, 14);
    combo_ = new QComboBox(hoja[1]);
    combo_->addItems({QStringLiteral("LIN"), QStringLiteral("ISO")});
    combo_->setGeometry(240, 14, 70, 22);
    connect(combo_, &QComboBox::activated, this,
            [this](int i) {
                Anota(S(windowTitle()), [&] { Elige_Caracteristica(estado_, i == 1); });
                entradas_->Tomado_Todo();
            });
    fila(hoja[1], 5, QT_TR_NOOP("CV máx Byp. :"), nullptr, 42);
    fila(hoja[1], 6, QT_TR_NOOP("Presión 1"), "bar", 70);
    fila(hoja[1], 10, QT_TR_NOOP("Presión 2"), "bar", 98);
    fila(hoja[1], 11, QT_TR_NOOP("Rango FT1001 :"), "m3/h", 126);

    fila(hoja[2], 7, QT_TR_NOOP("Q máx bomba :"), "m3/h", 14);
    fila(hoja[2], 8, QT_TR_NOOP("Q máx. Válvula :"), "m3/h", 44);
    fila(hoja[2], 9, QT_TR_NOOP("Rango FT1002 :"), "m3/h", 74);
    QLineEdit* q = cajas_[Caja_Q_Maxima_Valvula];
    q->setReadOnly(true);
    q->setFocusPolicy(Qt::NoFocus);
    q->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: #c0c0c0; }"));

    rotulo(tr("T. Muerto"), hoja[3], 150, 10, 80)->setAlignment(Qt::AlignCenter);
    rotulo(tr("T. Retraso"), hoja[3], 250, 10, 80)->setAlignment(Qt::AlignCenter);
    rotulo_entrada_ = rotulo(tr("Retardo 1"), hoja[3], 16, 40, 130);
    caja(19, hoja[3], 150, 40);
    caja(15, hoja[3], 250, 40);
    rotulo_valvula_ = rotulo(tr("Retardo 1"), hoja[3], 16, 70, 130);
    caja(18, hoja[3], 150, 70);
    caja(14, hoja[3], 250, 70);
    // Two rows that stay hidden, each holding "0".
    for (const auto& [m, r] : {std::pair{17, 13}, std::pair{16, 12}}) {
        rotulo(tr("Retardo 1"), hoja[3], 16, 100, 130)->hide();
        caja(m, hoja[3], 150, 100)->hide();
        caja(r, hoja[3], 250, 100)->hide();
    }
    connect(pestanas_, &QTabWidget::currentChanged, this, [this](int p) {
        if (const auto v = Cambia_Pestana_Proceso(p, Textos(), Separador_Decimal(formato_)))
            Pon_Numero(cajas_[Caja_Q_Maxima_Valvula], *v, formato_);
    });

    aceptar_ = new QPushButton(tr("Aceptar"), this);
    cancelar_ = new QPushButton(tr("Cancelar"), this);
    aceptar_->setGeometry(90, 220, 100, 30);
    cancelar_->setGeometry(210, 220, 100, 30);
    Conecta_Aceptar_Cancelar(this, aceptar_, cancelar_, [this] { Guarda_Valores(); }, Al_Salir::Cierra);

    // Load.
    const Datos_Proceso d = Carga_Datos_Proceso(estado_);
    for (std::size_t i = 0; i < Cajas_Proceso; ++i)
        if (d.Caja[i]) Pon_Numero(cajas_[i], *d.Caja[i], formato_);
    if (d.Iso) combo_->setCurrentIndex(*d.Iso ? 1 : 0);
    else combo_->setCurrentIndex(-1);
    if (!d.Rotulo_Entrada.empty()) rotulo_entrada_->setText(Q(d.Rotulo_Entrada));
    if (!d.Rotulo_Valvula.empty()) rotulo_valvula_->setText(Q(d.Rotulo_Valvula));
    {
        const QSignalBlocker b(pestanas_);
        pestanas_->setCurrentIndex(d.Pestana);
    }

    // The boxes the state gives a number follow it; so does the option.
    entradas_ = new Seguidor_Entradas(this);
    for (std::size_t i = 0; i < Cajas_Proceso; ++i) {
        if (!d.Caja[i]) continue;
        auto lee = [this, i] { return Carga_Datos_Proceso(estado_).Caja[i].value_or(Valor_Caja{}); };
        entradas_->Caja(
            cajas_[i], [lee] { return lee().Valor; }, [this, i, lee](double) { Pon_Numero(cajas_[i], lee(), formato_); });
    }
    if (d.Iso)
        entradas_->Control(
            combo_, [this] { return Carga_Datos_Proceso(estado_).Iso.value_or(false) ? 1.0 : 0.0; },
            [this](double v) { combo_->setCurrentIndex(v != 0 ? 1 : 0); });
}

Textos_Proceso Ventana_Proceso::Textos() const {
    Textos_Proceso t;
    for (std::size_t i = 0; i < Cajas_Proceso; ++i) t[i] = S(cajas_[i]->text());
    return t;
}

void Ventana_Proceso::Guarda_Valores() {
    const std::string_view m = Anota(S(windowTitle()), [this] {
        return Guarda_Valores_Proceso(estado_, Textos(), combo_->currentIndex() == 1, Separador_Decimal(formato_));
    });
    entradas_->Tomado_Todo();
    if (!m.empty()) mensajes_.Aviso(m);
}

}  // namespace talvek
