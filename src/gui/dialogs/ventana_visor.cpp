// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ventana_visor.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "gui/base/pantalla_qt.h"
#include "gui/charts/lienzo_grafico.h"
#include "gui/dialogs/ventanas_equipos.h"
#include "logic/registro.h"

namespace talvek {

namespace {

namespace G = Geometria_Visor;

// The dashed cursor line, drawn over the chart.
class Linea_Visor final : public QWidget {
public:
    explicit Linea_Visor(QWidget* padre) : QWidget(padre) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void Pon_Color(const QColor& c) {
        if (c == color_) return;
        color_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPen pen(color_, 1, Qt::DashLine);
        p.setPen(pen);
        p.drawLine(0, 0, 0, height());
    }

private:
    QColor color_;
};

QColor Color_Indice(std::int16_t i) { return QColor::fromRgb(Color_Paleta(i)); }

}  // namespace

Ventana_Visor::Ventana_Visor(Estado_Programa& estado, Mensajes& mensajes, const std::string& ruta,
                             std::function<void()> termina)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      estado_(estado),
      termina_(std::move(termina)),
      formato_(Formato_Local()),
      mensajes_(mensajes),
      cursor_(std::make_unique<Cursor_Historia>(ruta)) {
    visor_ = std::make_unique<Visor_Historia>(estado_, *cursor_, *this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Gráficos Históricos"));
    const Escala_Twips e = Escala_Twips::Principal();
    setFixedSize(e.Tamano(10140, 7500));
    marco_ = e.Rect(20, 70, 10060, 5060);

    lienzo_ = new Lienzo_Grafico(Geometria_Tiempo_Real, this);
    lienzo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    linea_ = new Linea_Visor(this);
    static_cast<Linea_Visor*>(linea_)->Pon_Color(palette().color(QPalette::Window));

    auto etiqueta = [this](int x, int y, int ancho, Qt::Alignment a) {
        auto* l = new QLabel(this);
        const Escala_Twips s = Escala_Twips::Principal();
        l->setGeometry(s.Rect(x, y, ancho, 255));
        l->setAlignment(a | Qt::AlignVCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = l->font();
        f.setPointSizeF(8);
        l->setFont(f);
        return l;
    };
    etiqueta_ = etiqueta(0, 5190, 825, Qt::AlignHCenter);
    etiqueta_->setStyleSheet(QStringLiteral("QLabel { background: #ffff00; color: black; border: 1px solid black; }"));
    derecha_ = etiqueta(9285, 5490, 825, Qt::AlignRight);
    izquierda_ = etiqueta(30, 5490, 825, Qt::AlignLeft);
    derecha_->setText(Q(G::Hora_Inicial));
    izquierda_->setText(Q(G::Hora_Inicial));
    etiqueta(2500, 5490, 5140, Qt::AlignHCenter)->setText(QStringLiteral("Haga click sobre el gráfico para cursor"));

    // The pens' names and readouts, in two columns.
    const char* const fondos[] = {"#ff0000", "#ffff00", "#0000ff", "#00ffff"};
    const char* const letras[] = {"white", "black", "white", "black"};
    for (int k = 0; k < 4; ++k) {
        const int x = k < 2 ? 300 : 5300, y = 5850 + (k % 2) * 375;
        auto* n = new QLineEdit(this);
        n->setGeometry(e.Rect(x, y, 2700, 315));
        n->setReadOnly(true);
        n->setFocusPolicy(Qt::NoFocus);
        n->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid #404040; }")
                             .arg(QLatin1String(fondos[k]), QLatin1String(letras[k])));
        auto* l = new QLineEdit(this);
        l->setGeometry(e.Rect(x + 2800, y, 1500, 315));
        l->setReadOnly(true);
        l->setFocusPolicy(Qt::NoFocus);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; color: black; border: 1px solid #404040; }"));
        nombres_[static_cast<std::size_t>(k)] = n;
        lecturas_[static_cast<std::size_t>(k)] = l;
    }

    // The buttons along the bottom: older, "Iniciar", newer; the background; "Salir".
    auto boton = [this, &e](const QString& t, int x, int ancho) {
        auto* b = new QPushButton(t, this);
        b->setGeometry(e.Rect(x, 6750, ancho, 480));
        b->setAutoDefault(false);
        return b;
    };
    anterior_ = boton(QStringLiteral("◀"), 300, 600);
    iniciar_ = boton(QStringLiteral("Iniciar"), 1000, 1400);
    siguiente_ = boton(QStringLiteral("▶"), 2500, 600);
    fondo_ = boton(QStringLiteral("Cambiar Color de fondo"), 4000, 2900);
    salir_ = boton(QStringLiteral("Salir"), 8340, 1500);
    anterior_->setToolTip(QStringLiteral("Página anterior"));
    siguiente_->setToolTip(QStringLiteral("Página siguiente"));
    connect(iniciar_, &QPushButton::clicked, this, [this] { Orden([](Visor_Historia& v) { v.Iniciar(); }); });
    connect(anterior_, &QPushButton::clicked, this, [this] { Orden([](Visor_Historia& v) { v.Pagina_Anterior(); }); });
    connect(siguiente_, &QPushButton::clicked, this, [this] { Orden([](Visor_Historia& v) { v.Pagina_Siguiente(); }); });
    connect(fondo_, &QPushButton::clicked, this, [this] { Orden([](Visor_Historia& v) { v.Cambia_Fondo(); }); });
    // "Salir": the cursor and the connection close with the window.
    connect(salir_, &QPushButton::clicked, this, &QWidget::close);

    paso_.setInterval(0);
    connect(&paso_, &QTimer::timeout, this, &Ventana_Visor::Paso);
    Muestra();
    Centra(this);
}

Ventana_Visor::~Ventana_Visor() = default;

QPoint Ventana_Visor::Twips(QPoint px) const { return Escala_Twips::De(this).Twips(px); }

QPoint Ventana_Visor::Pixeles(QPoint t) const {
    const Escala_Twips e = Escala_Twips::De(this);
    return {e.Px_X(t.x()), e.Px_Y(t.y())};
}

void Ventana_Visor::Pon_Plumas(const std::array<std::string, 4>& nombres, const std::array<double, 4>& escalas) {
    for (std::size_t k = 0; k < 4; ++k) nombres_[k]->setText(Q(nombres[k]));
    estado_.Escala_Historia = escalas;
}

void Ventana_Visor::Reinicia(std::int16_t color_fondo) { lienzo_->Registra({0, 0, 0, 0}, true, Color_Paleta(color_fondo)); }

void Ventana_Visor::Linea(int pluma, double x1, double y1, double x2, double y2) {
    lienzo_->Linea(x1, y1, x2, y2,
                   Color_Pluma(static_cast<std::size_t>(pluma & 3), Color_Paleta(estado_.Color_Fondo)));
}

template <typename F>
void Ventana_Visor::Orden(F f) {
    try {
        f(*visor_);
    } catch (const Fallo_Base_Datos& e) {
        // The viewer stops and the program ends.
        paso_.stop();
        mensajes_.Aviso(e.what());
        if (termina_) termina_();
        return;
    }
    Muestra();
    if (visor_->Dibujando()) paso_.start();
    else paso_.stop();
}

void Ventana_Visor::Paso() {
    bool sigue = false;
    try {
        sigue = visor_->Paso_Dibujo();
    } catch (const Fallo_Base_Datos& e) {
        paso_.stop();
        mensajes_.Aviso(e.what());
        if (termina_) termina_();
        return;
    }
    if (!sigue) {
        paso_.stop();
        Muestra();
    }
}

void Ventana_Visor::Termina_Dibujo() {
    paso_.stop();
    Orden([](Visor_Historia& v) { v.Termina_Dibujo(); });
}

// What the logic holds, onto the controls.
void Ventana_Visor::Muestra() {
    const Visor_Historia& v = *visor_;
    const Escala_Twips e = Escala_Twips::De(this);
    if (v.Reloj_Arena) setCursor(Qt::WaitCursor);
    else unsetCursor();
    linea_->setGeometry(e.Px_X(v.Cursor_X), e.Px_Y(90), 1, e.Px_Y(5130 - 90));
    static_cast<Linea_Visor*>(linea_)->Pon_Color(v.Color_Cursor ? Color_Indice(*v.Color_Cursor)
                                                                 : palette().color(QPalette::Window));
    etiqueta_->move(e.Px_X(v.Etiqueta_X), etiqueta_->y());
    etiqueta_->setText(Q(v.Texto_Etiqueta));
    linea_->setVisible(v.Cursor_Visible);
    etiqueta_->setVisible(v.Cursor_Visible);
    linea_->raise();
    derecha_->setText(Q(v.Texto_Derecha));
    izquierda_->setText(Q(v.Texto_Izquierda));
    for (std::size_t k = 0; k < 4; ++k)
        lecturas_[k]->setText(v.Lecturas[k] ? Q(Texto_Fijo(*v.Lecturas[k], 2, formato_)) : QString());
    update(marco_.adjusted(-1, -1, 1, 1));
}

void Ventana_Visor::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Shown: the first activation.
    recien_mostrada_ = true;
    Orden([](Visor_Historia& v) { v.Activa(); });
}

bool Ventana_Visor::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        if (recien_mostrada_) recien_mostrada_ = false;
        else Orden([](Visor_Historia& v) { v.Activa(); });
    } else if (e->type() == QEvent::WindowDeactivate) {
        recien_mostrada_ = false;
    }
    return QWidget::event(e);
}

void Ventana_Visor::paintEvent(QPaintEvent*) {
    if (!visor_->Marco_Visible) return;
    QPainter p(this);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawRect(marco_.adjusted(0, 0, -1, -1));
}

void Ventana_Visor::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint t = Twips(e->position().toPoint());
    visor_->Arrastra_Raton(t.x());
    Muestra();
}

void Ventana_Visor::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint t = Twips(e->position().toPoint());
    Suelta(t.x(), t.y());
}

void Ventana_Visor::Suelta(int x, int y) {
    visor_->Suelta_Raton(x, y);
    Muestra();
}

// --- The service ------------------------------------------------------------

Visor_Qt::~Visor_Qt() { delete ventana_.data(); }

void Visor_Qt::Ver_Historia(const std::array<std::string, 4>& plumas, const std::array<double, 4>& escalas) {
    if (fallo_) return;
    if (!ventana_) {
        try {
            ventana_ = new Ventana_Visor(estado_, mensajes_, ruta_, [this] {
                fallo_ = true;
                if (termina_) termina_();
            });
        } catch (const Fallo_Base_Datos& e) {
            fallo_ = true;
            mensajes_.Aviso(e.what());
            if (termina_) termina_();
            return;
        }
    }
    ventana_->Pon_Plumas(plumas, escalas);
    Presenta(ventana_.data());
}

}  // namespace talvek
