// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/faceplates/ventana_frontal.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "gui/base/controles.h"
#include "gui/base/pantalla_qt.h"
#include "gui/base/seguidor_entradas.h"

namespace talvek {

namespace {

// Positions are designed in pixels of a 96-dpi display (15 twips each) and
// scaled with the display.
struct Disposicion {
    Escala_Twips e;
    QRect R(int x, int y, int w, int h) const { return e.Rect(x * 15, y * 15, w * 15, h * 15); }
};

const char* const Estilo_Visor =
    "QLineEdit { background: #101010; color: #7CFC7C; border: 1px solid #5a5a5a;"
    " font-family: 'DejaVu Sans Mono'; font-weight: bold; }";
const char* const Estilo_Salida =
    "QLineEdit { background: #101010; color: #FFC040; border: 1px solid #5a5a5a;"
    " font-family: 'DejaVu Sans Mono'; font-weight: bold; }";
const char* const Estilo_Boton =
    "QPushButton { background: #d8d8d8; border: 1px solid #3c3c3c; border-radius: 3px; font-weight: bold; }"
    "QPushButton:pressed { background: #a8a8a8; }"
    "QPushButton:disabled { color: #8a8a8a; background: #bcbcbc; }";

}  // namespace

Ventana_Frontal::Ventana_Frontal(std::unique_ptr<Frontal> logica, Mensajes& mensajes)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      logica_(std::move(logica)),
      mensajes_(mensajes) {
    setAttribute(Qt::WA_DeleteOnClose);
    Construye();
    Muestra_Estado();
}

Ventana_Frontal::~Ventana_Frontal() = default;

void Ventana_Frontal::Construye() {
    const Disposicion d{Escala_Twips::Principal()};
    alto_px_ = d.e.Px_Y(Alto_Frontal);
    panel_px_ = d.e.Px_X(Ancho_Panel_Operacion);
    // 8 points: the largest type the fixed layout holds (the tuning labels
    // fill their width); nothing on the faceplate is smaller.
    QFont f = font();
    f.setPointSizeF(8);
    setFont(f);

    // Operating panel.
    auto caja = [&](int i, QRect r, const char* estilo) {
        auto* c = new QLineEdit(this);
        c->setGeometry(r);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->setStyleSheet(QString::fromLatin1(estilo));
        connect(c, &QLineEdit::textEdited, this, [this, i](const QString& t) { logica_->Texto[static_cast<std::size_t>(i)] = S(t); });
        connect(c, &QLineEdit::returnPressed, this, [this, i] { Accion([i](Frontal& l) { return l.Enter(i); }); });
        cajas_[static_cast<std::size_t>(i)] = c;
    };
    caja(Caja_Medida, d.R(6, 22, 68, 20), Estilo_Visor);
    caja(Caja_Consigna, d.R(81, 22, 68, 20), Estilo_Visor);
    caja(Caja_Salida, d.R(40, 196, 75, 20), Estilo_Salida);

    barra_medida_ = new Barra(Qt::Vertical, QColor(60, 200, 60), this);
    barra_medida_->setGeometry(d.R(16, 48, 18, 108));
    barra_consigna_ = new Barra(Qt::Vertical, QColor(240, 170, 30), this);
    barra_consigna_->setGeometry(d.R(121, 48, 18, 108));
    barra_salida_ = new Barra(Qt::Horizontal, QColor(60, 120, 230), this);
    barra_salida_->setGeometry(d.R(6, 176, 143, 14));
    barra_medida_->setToolTip(tr("Medida"));
    barra_consigna_->setToolTip(tr("Consigna"));
    barra_salida_->setToolTip(tr("Salida"));

    auto boton = [&](const QString& texto, QRect r) {
        auto* b = new QPushButton(texto, this);
        b->setGeometry(r);
        b->setStyleSheet(QString::fromLatin1(Estilo_Boton));
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    am_ = boton(QStringLiteral("A"), d.R(52, 48, 50, 24));
    rl_ = boton(QStringLiteral("R"), d.R(52, 76, 50, 24));
    trk_ = boton(QStringLiteral("Trk."), d.R(52, 104, 50, 24));
    ajust_ = boton(QStringLiteral("Ajust"), d.R(52, 134, 50, 22));
    menos_ = boton(QStringLiteral("-"), d.R(6, 194, 30, 24));
    mas_ = boton(QStringLiteral("+"), d.R(119, 194, 30, 24));
    // Between "Ajust" and the output gauge, across the controller's front.
    analisis_ = boton(tr("Análisis..."), d.R(34, 158, 87, 16));
    analisis_->setToolTip(tr("Análisis del lazo: figuras, prueba escalón y sintonía"));
    connect(analisis_, &QPushButton::clicked, this, &Ventana_Frontal::analisis_pedido);
    connect(am_, &QPushButton::clicked, this, [this] { Accion([](Frontal& l) { l.Pulsa_AM(); }); });
    connect(rl_, &QPushButton::clicked, this, [this] { Accion([](Frontal& l) { l.Pulsa_RL(); }); });
    connect(trk_, &QPushButton::clicked, this, [this] { Accion([](Frontal& l) { l.Pulsa_Tracking(); }); });
    connect(ajust_, &QPushButton::clicked, this, [this] { Accion([](Frontal& l) { l.Pulsa_Ajust(); }); });
    connect(menos_, &QPushButton::clicked, this, [this] { Accion([](Frontal& l) { l.Pulsa_Menos(); }); });
    connect(mas_, &QPushButton::clicked, this, [this] { Accion([](Frontal& l) { l.Pulsa_Mas(); }); });

    // Tuning panel.
    ajustes_ = new QGroupBox(tr("Ajustes del Controlador"), this);
    ajustes_->setGeometry(d.R(159, 2, 228, 226));
    auto etiqueta = [&](const QString& t, QRect r, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(t, ajustes_);
        l->setGeometry(r);
        l->setAlignment(a);
        return l;
    };
    auto caja_ajuste = [&](int i, QRect r) {
        auto* c = new QLineEdit(ajustes_);
        c->setGeometry(r);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(c, &QLineEdit::textEdited, this, [this, i](const QString& t) { logica_->Texto[static_cast<std::size_t>(i)] = S(t); });
        connect(c, &QLineEdit::returnPressed, this, [this, i] { Accion([i](Frontal& l) { return l.Enter(i); }); });
        cajas_[static_cast<std::size_t>(i)] = c;
    };
    const struct {
        int caja;
        const char* antes;
        const char* despues;
    } filas[] = {{Caja_Banda, QT_TR_NOOP("Banda Proporcional :"), "%"},
                 {Caja_Reajuste, QT_TR_NOOP("Tiempo de reajuste :"), "min./r."},
                 {Caja_Avance, QT_TR_NOOP("Tiempo de avance :"), "min."},
                 {Caja_Precarga, QT_TR_NOOP("Precarga :"), "%"}};
    int y = 20;
    for (const auto& fila : filas) {
        QLabel* a = etiqueta(tr(fila.antes), d.R(6, y, 114, 20));
        caja_ajuste(fila.caja, d.R(122, y, 56, 20));
        QLabel* u = etiqueta(QString::fromUtf8(fila.despues), d.R(181, y, 44, 20));
        if (fila.caja == Caja_Precarga) {
            etiqueta_precarga_ = a;
            unidad_precarga_ = u;
        }
        y += 23;
    }
    check_ = new QCheckBox(tr("Set-Point Tracking"), ajustes_);
    check_->setGeometry(d.R(6, 112, 210, 20));
    connect(check_, &QCheckBox::clicked, this, [this](bool v) { Accion([v](Frontal& l) { l.Marca_Check(v); }); });

    directa_ = new QRadioButton(tr("Medida  Salida\n    ↑            ↑"), ajustes_);
    directa_->setGeometry(d.R(6, 134, 106, 36));
    inversa_ = new QRadioButton(tr("Medida  Salida\n    ↑            ↓"), ajustes_);
    inversa_->setGeometry(d.R(116, 134, 106, 36));
    directa_->setToolTip(tr("Acción directa"));
    inversa_->setToolTip(tr("Acción inversa"));
    connect(directa_, &QRadioButton::clicked, this, [this] { Accion([](Frontal& l) { l.Elige_Accion(true); }); });
    connect(inversa_, &QRadioButton::clicked, this, [this] { Accion([](Frontal& l) { l.Elige_Accion(false); }); });

    etiquetas_muestreo_[0] = etiqueta(tr("T. Ciclo:"), d.R(6, 173, 50, 20));
    etiquetas_muestreo_[1] = etiqueta(QStringLiteral("s."), d.R(98, 173, 14, 20));
    etiquetas_muestreo_[2] = etiqueta(tr("T. ON:"), d.R(118, 173, 38, 20));
    etiquetas_muestreo_[3] = etiqueta(QStringLiteral("%"), d.R(200, 173, 14, 20));
    for (int i = 0; i < 2; ++i) {
        auto* c = new QLineEdit(ajustes_);
        c->setGeometry(i == 0 ? d.R(56, 173, 40, 20) : d.R(157, 173, 40, 20));
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(c, &QLineEdit::textEdited, this, [this, i](const QString& t) { logica_->Texto_Muestreo[static_cast<std::size_t>(i)] = S(t); });
        connect(c, &QLineEdit::returnPressed, this, [this, i] { Accion([i](Frontal& l) { return l.Enter_Muestreo(i); }); });
        muestreo_[static_cast<std::size_t>(i)] = c;
    }
    const bool muestreo = Rasgos(logica_->Tipo()).Muestreo;
    for (QLabel* l : etiquetas_muestreo_) l->setVisible(muestreo);
    for (QLineEdit* c : muestreo_) c->setVisible(muestreo);

    set1_ = new QPushButton(QStringLiteral("Set 1"), ajustes_);
    set1_->setGeometry(d.R(6, 197, 104, 24));
    set1_->setToolTip(tr("Configura el controlador con ajustes oscilatorios"));
    set2_ = new QPushButton(QStringLiteral("Set 2"), ajustes_);
    set2_->setGeometry(d.R(116, 197, 104, 24));
    set2_->setToolTip(tr("Configura el controlador con ajustes satisfactorios"));
    connect(set1_, &QPushButton::clicked, this, [this] { Accion([](Frontal& l) { l.Pulsa_Set(1); }); });
    connect(set2_, &QPushButton::clicked, this, [this] { Accion([](Frontal& l) { l.Pulsa_Set(2); }); });
}

void Ventana_Frontal::Muestra_Estado() {
    const Frontal& l = *logica_;
    const Escala_Twips e = Escala_Twips::Principal();
    setWindowTitle(Q(l.Titulo));
    const QSize tam(e.Px_X(l.Ancho), alto_px_);
    if (size() != tam) {
        setFixedSize(tam);
        // The tuning half opens to the right: it stays on the screen.
        if (isVisible()) Dentro_De_Pantalla(this);
    }
    for (int i = 0; i < Num_Cajas; ++i) {
        const QString t = Q(l.Texto[static_cast<std::size_t>(i)]);
        QLineEdit* c = cajas_[static_cast<std::size_t>(i)];
        if (c->text() != t) c->setText(t);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const QString t = Q(l.Texto_Muestreo[i]);
        if (muestreo_[i]->text() != t) muestreo_[i]->setText(t);
    }
    cajas_[Caja_Salida]->setReadOnly(l.Lazo().Automatico);
    am_->setText(Q(l.Rotulo_AM));
    rl_->setText(Q(l.Rotulo_RL));
    trk_->setText(Q(l.Rotulo_Tracking));
    trk_->setVisible(l.Tracking_Visible);
    rl_->setEnabled(l.RL_Habilitado);
    menos_->setEnabled(l.Menos_Mas_Habilitados);
    mas_->setEnabled(l.Menos_Mas_Habilitados);
    etiqueta_precarga_->setVisible(l.Precarga_Visible);
    cajas_[Caja_Precarga]->setVisible(l.Precarga_Visible);
    unidad_precarga_->setVisible(l.Precarga_Visible);
    check_->setVisible(l.Check_Visible);
    check_->setChecked(l.Check);
    directa_->setChecked(l.Opcion_Directa);
    inversa_->setChecked(!l.Opcion_Directa);
    barra_medida_->Pon_Valor(l.Barra_Medida);
    barra_consigna_->Pon_Valor(l.Barra_Consigna);
    barra_salida_->Pon_Valor(l.Barra_Salida);
    update(0, 0, panel_px_, 20);
}

Problema Ventana_Frontal::Escribe_Salida(double salida) {
    Problema p;
    logica_->Texto[Caja_Salida] = Texto_General(salida, logica_->Formato());
    Accion([&p](Frontal& l) {
        p = l.Enter(Caja_Salida);
        return p;
    });
    return p;
}

Problema Ventana_Frontal::Escribe_Sintonia(double banda, double reajuste, double avance, std::optional<bool> directa) {
    Problema p;
    const Formato_Numero& f = logica_->Formato();
    logica_->Texto[Caja_Banda] = Texto_General(banda, f);
    logica_->Texto[Caja_Reajuste] = Texto_General(reajuste, f);
    logica_->Texto[Caja_Avance] = Texto_General(avance, f);
    Accion([&p, directa](Frontal& l) {
        if (directa) l.Opcion_Directa = *directa;
        p = l.Update_Bandas();
        return p;
    });
    return p;
}

void Ventana_Frontal::Refresca() {
    // A controller step changes only the three live boxes and the gauges.
    logica_->Refresca();
    for (int i : {Caja_Medida, Caja_Consigna, Caja_Salida}) {
        const QString t = Q(logica_->Texto[static_cast<std::size_t>(i)]);
        QLineEdit* c = cajas_[static_cast<std::size_t>(i)];
        if (c->text() != t) c->setText(t);
    }
    barra_medida_->Pon_Valor(logica_->Barra_Medida);
    barra_consigna_->Pon_Valor(logica_->Barra_Consigna);
    barra_salida_->Pon_Valor(logica_->Barra_Salida);
    // A change of the record made elsewhere (a scenario, a task, a
    // situation opened) shows at once, marked for a moment.
    const unsigned cambios = logica_->Sigue_Registro(Tecleando());
    if (cambios == 0) return;
    Muestra_Estado();
    for (int i = 0; i < Num_Cajas; ++i)
        if (cambios & Frontal::Bit_Caja(i)) {
            cajas_[static_cast<std::size_t>(i)]->setModified(false);
            Marca_Cambio::Marca(cajas_[static_cast<std::size_t>(i)]);
        }
    for (int i = 0; i < 2; ++i)
        if (cambios & Frontal::Bit_Muestreo(i)) {
            muestreo_[static_cast<std::size_t>(i)]->setModified(false);
            Marca_Cambio::Marca(muestreo_[static_cast<std::size_t>(i)]);
        }
    if (cambios & Frontal::Bit_Modos) Marca_Cambio::Marca(am_);
}

unsigned Ventana_Frontal::Tecleando() const {
    unsigned b = 0;
    for (int i = 0; i < Num_Cajas; ++i)
        if (cajas_[static_cast<std::size_t>(i)]->isModified()) b |= Frontal::Bit_Caja(i);
    for (int i = 0; i < 2; ++i)
        if (muestreo_[static_cast<std::size_t>(i)]->isModified()) b |= Frontal::Bit_Muestreo(i);
    return b;
}

void Ventana_Frontal::Sin_Tecleo() {
    for (QLineEdit* c : cajas_) c->setModified(false);
    for (QLineEdit* c : muestreo_) c->setModified(false);
}

void Ventana_Frontal::Activa() {
    logica_->Activa();
    Muestra_Estado();
    Sin_Tecleo();
}

void Ventana_Frontal::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Activa();
    // It opens ready for a set point; the measurement box is rewritten
    // every scan.
    cajas_[Caja_Consigna]->setFocus(Qt::OtherFocusReason);
}

bool Ventana_Frontal::event(QEvent* e) {
    if (activacion_.Es_Nueva(e)) Activa();
    return QWidget::event(e);
}

void Ventana_Frontal::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The front of a panel controller: brushed grey with a bezel.
    const QRect panel(0, 0, panel_px_, alto_px_);
    QLinearGradient g(panel.topLeft(), panel.bottomLeft());
    g.setColorAt(0, QColor(112, 118, 126));
    g.setColorAt(1, QColor(70, 74, 80));
    p.fillRect(panel, g);
    p.setPen(QColor(40, 40, 44));
    p.drawRect(panel.adjusted(0, 0, -1, -1));
    p.setPen(QColor(160, 166, 174));
    p.drawLine(1, 1, panel.right() - 1, 1);
    p.drawLine(1, 1, 1, panel.bottom() - 1);
    // Tag plate.
    p.setPen(Qt::white);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(8.5);
    p.setFont(f);
    p.drawText(QRect(0, 2, panel_px_, 18), Qt::AlignCenter, Q(logica_->Titulo));
    if (width() > panel_px_) p.fillRect(QRect(panel_px_, 0, width() - panel_px_, alto_px_), palette().window());
}

}  // namespace talvek
