// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ventanas_equipos.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "gui/base/pantalla_qt.h"
#include "gui/base/seguidor_entradas.h"
#include "logic/equipos.h"

namespace talvek {

namespace {
// Positions are designed in pixels of a 96-dpi display (15 twips each).
QRect R(int x, int y, int w, int h) { return Escala_Twips::Principal().Rect(x * 15, y * 15, w * 15, h * 15); }
}  // namespace

Dialogo_Equipo::Dialogo_Equipo(Estado_Programa& estado, Mensajes& mensajes, const QString& titulo, int alto_px)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      estado_(estado),
      mensajes_(mensajes),
      formato_(Formato_Local()) {
    setWindowTitle(titulo);
    setFixedSize(R(0, 0, 250, alto_px).size());
    etiqueta_ = new QLabel(this);
    etiqueta_->setGeometry(R(10, 8, 230, 34));
    etiqueta_->setAlignment(Qt::AlignCenter);
    QFont f = etiqueta_->font();
    f.setPointSizeF(16);
    f.setBold(true);
    etiqueta_->setFont(f);
    caja_ = new QLineEdit(this);
    caja_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* unidad = new QLabel(QStringLiteral("%"), this);
    caja_->setGeometry(R(75, alto_px - 80, 70, 22));
    unidad->setGeometry(R(149, alto_px - 80, 20, 22));
    cancelar_ = new QPushButton(tr("Cancelar"), this);
    aceptar_ = new QPushButton(tr("Aceptar"), this);
    cancelar_->setGeometry(R(20, alto_px - 40, 95, 28));
    aceptar_->setGeometry(R(135, alto_px - 40, 95, 28));
    entradas_ = new Seguidor_Entradas(this);
    connect(caja_, &QLineEdit::returnPressed, this, [this] { Entra(); });
    Conecta_Aceptar_Cancelar(this, aceptar_, cancelar_, [this] { Entra(); });
}

void Dialogo_Equipo::Entra() {
    Guarda_Valor();
    entradas_->Tomado_Todo();
}

char Dialogo_Equipo::Separador() const { return Separador_Decimal(formato_); }

void Dialogo_Equipo::Pon_Caja(const Valor_Caja& v) { Pon_Numero(caja_, v, formato_); }

void Dialogo_Equipo::Muestra_Mensaje(std::string_view texto) {
    if (texto.empty()) return;
    mensajes_.Aviso(texto);
}

void Dialogo_Equipo::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Activa();
    entradas_->Tomado_Todo();
}

bool Dialogo_Equipo::event(QEvent* e) {
    if (activacion_.Es_Nueva(e)) {
        Activa();
        entradas_->Tomado_Todo();
    }
    return QWidget::event(e);
}

// --- f_Bomba, f_bypass ------------------------------------------------------

Ventana_Escala::Ventana_Escala(Estado_Programa& estado, Mensajes& mensajes, Equipo equipo)
    : Dialogo_Equipo(estado, mensajes,
                     equipo == Equipo::Bomba ? QStringLiteral("P-1001") : tr("Ajuste Bypass"), 150),
      equipo_(equipo) {
    etiqueta_->setText(equipo == Equipo::Bomba ? QStringLiteral("GM1001") : tr("Bypass"));
    escala_ = new QScrollBar(Qt::Horizontal, this);
    escala_->setRange(Escala_Minima, Escala_Maxima);
    escala_->setPageStep(10);
    escala_->setGeometry(R(20, 46, equipo == Equipo::Bomba ? 150 : 210, 18));
    connect(escala_, &QScrollBar::valueChanged, this, [this](int p) {
        const auto pos = static_cast<std::int16_t>(p);
        Pon_Caja(Anota(S(windowTitle()), [&] {
            return equipo_ == Equipo::Bomba ? Mueve_Escala_Bomba(estado_, pos) : Mueve_Escala_Bypass(estado_, pos);
        }));
        entradas_->Tomado_Todo();
    });
    double& valor = equipo == Equipo::Bomba ? estado_.Nivel.Velocidad_Bomba : estado_.Nivel.Apertura_Bypass;
    entradas_->Caja(caja_, [&valor] { return valor; }, [this](double v) { Pon_Caja(Valor_Caja{v}); });
    entradas_->Control(escala_, [&valor] { return valor; }, [this](double v) { Pon_Posicion(Posicion_De(v)); });
    if (equipo == Equipo::Bomba) {
        on_ = new QRadioButton(QStringLiteral("ON"), this);
        off_ = new QRadioButton(QStringLiteral("OFF"), this);
        on_->setGeometry(R(182, 40, 60, 20));
        off_->setGeometry(R(182, 62, 60, 20));
        connect(on_, &QRadioButton::clicked, this, [this] {
            Anota(S(windowTitle()), [this] { Marcha_Bomba(estado_, true); });
            entradas_->Tomado_Todo();
        });
        connect(off_, &QRadioButton::clicked, this, [this] {
            Anota(S(windowTitle()), [this] { Marcha_Bomba(estado_, false); });
            entradas_->Tomado_Todo();
        });
        entradas_->Control(
            on_, [this] { return estado_.Nivel.Bomba_Marcha ? 1.0 : 0.0; },
            [this](double v) { (v != 0 ? on_ : off_)->setChecked(true); });
    }
}

// The scroll bar moved by the routines: its Change handler has run there.
void Ventana_Escala::Pon_Posicion(int p) {
    const QSignalBlocker b(escala_);
    escala_->setValue(p);
}

void Ventana_Escala::Aplica(const Estado_Escala& r) {
    Pon_Posicion(r.Posicion);
    if (r.Caja) Pon_Caja(*r.Caja);
    Muestra_Mensaje(r.Mensaje);
}

void Ventana_Escala::Activa() {
    const auto pos = static_cast<std::int16_t>(escala_->value());
    if (equipo_ == Equipo::Bomba) {
        const Activacion_Bomba a = Activa_Bomba(estado_, pos);
        Aplica(a);
        (a.Marcha ? on_ : off_)->setChecked(true);
    } else {
        Aplica(Activa_Bypass(estado_, pos));
    }
}

void Ventana_Escala::Guarda_Valor() {
    const std::string texto = S(caja_->text());
    const auto pos = static_cast<std::int16_t>(escala_->value());
    Aplica(Anota(S(windowTitle()), [&] {
        return equipo_ == Equipo::Bomba ? Guarda_Valor_Bomba(estado_, texto, Separador(), pos)
                                        : Guarda_Valor_Bypass(estado_, texto, Separador(), pos);
    }));
}

// --- Ruido ------------------------------------------------------------------

Ventana_Ruido::Ventana_Ruido(Estado_Programa& estado, Mensajes& mensajes)
    : Dialogo_Equipo(estado, mensajes, tr("Ruido de Señal"), 130) {
    entradas_->Caja(
        caja_,
        [this] {
            const double* d = Destino_Ruido(estado_);
            return d ? *d : 0.0;
        },
        [this](double v) { Pon_Caja({v, Patron_Caja::General}); });
}

void Ventana_Ruido::Abre(std::string_view etiqueta, double valor) {
    etiqueta_->setText(Q(etiqueta));
    Pon_Caja({valor, Patron_Caja::General});
    entradas_->Tomado_Todo();
}

void Ventana_Ruido::Guarda_Valor() {
    const std::string texto = S(caja_->text());
    Muestra_Mensaje(Anota(S(windowTitle()), [&] { return Guarda_Valor_Ruido(estado_, texto, Separador()); }).Mensaje);
}

// --- The service ------------------------------------------------------------

Dialogos_Qt::~Dialogos_Qt() {
    delete bomba_.data();
    delete bypass_.data();
    delete ruido_.data();
}

void Dialogos_Qt::Bomba() {
    if (!bomba_) bomba_ = new Ventana_Escala(estado_, mensajes_, Ventana_Escala::Equipo::Bomba);
    ventanas_.Presenta(bomba_.data());
}

void Dialogos_Qt::Bypass() {
    if (!bypass_) bypass_ = new Ventana_Escala(estado_, mensajes_, Ventana_Escala::Equipo::Bypass);
    ventanas_.Presenta(bypass_.data());
}

void Dialogos_Qt::Ruido(std::string_view etiqueta, double valor) {
    if (!ruido_) ruido_ = new Ventana_Ruido(estado_, mensajes_);
    ruido_->Abre(etiqueta, valor);
    ventanas_.Presenta(ruido_.data());
}

}  // namespace talvek
