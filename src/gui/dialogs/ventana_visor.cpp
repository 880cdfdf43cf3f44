// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ventana_visor.h"

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "gui/base/exportacion_qt.h"
#include "gui/base/pantalla_qt.h"
#include "gui/charts/imagen_leyenda.h"
#include "gui/charts/lienzo_grafico.h"
#include "gui/dialogs/ventana_acciones.h"
#include "logic/exportar.h"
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

Ventana_Visor::Ventana_Visor(Estado_Programa& estado, Mensajes& mensajes, Almacen& almacen,
                             std::function<void()> termina)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      estado_(estado),
      termina_(std::move(termina)),
      formato_(Formato_Local()),
      mensajes_(mensajes),
      almacen_(almacen),
      cursor_(almacen.Nuevo_Cursor_Historia()) {
    Cierra_Con_Esc(this);
    visor_ = std::make_unique<Visor_Historia>(estado_, *cursor_, *this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Gráficos Históricos"));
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
    etiqueta(2500, 5490, 5140, Qt::AlignHCenter)->setText(tr("Haga click sobre el gráfico para cursor"));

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
    iniciar_ = boton(tr("Iniciar"), 1000, 1400);
    siguiente_ = boton(QStringLiteral("▶"), 2500, 600);
    fondo_ = boton(tr("Cambiar Color de fondo"), 3300, 2500);
    acciones_ = boton(tr("Acciones..."), 5900, 1150);
    exportar_ = boton(tr("Exportar..."), 7110, 1150);
    acciones_->setToolTip(tr("Registro de acciones de la página mostrada"));
    exportar_->setToolTip(tr("Exportar la historia (CSV) o la página (PNG)"));
    connect(acciones_, &QPushButton::clicked, this, &Ventana_Visor::Ver_Acciones);
    connect(exportar_, &QPushButton::clicked, this, &Ventana_Visor::Pide_Exportacion);
    salir_ = boton(tr("Salir"), 8340, 1500);
    anterior_->setToolTip(tr("Página anterior"));
    siguiente_->setToolTip(tr("Página siguiente"));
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
    // The marks of the actions, once the page is drawn.
    const auto nueva = v.Fecha_Mas_Nueva();
    const auto vieja = v.Fecha_Mas_Vieja();
    if (v.Dibujando() || !nueva || !vieja) {
        marcas_.clear();
        acciones_pagina_.clear();
        pagina_marcada_.clear();
    } else if (pagina_marcada_ != Fecha_Iso(*vieja) + Fecha_Iso(*nueva)) {
        pagina_marcada_ = Fecha_Iso(*vieja) + Fecha_Iso(*nueva);
        Carga_Marcas();
    }
    update(marco_.adjusted(-1, -1, 1, e.Px_Y(300)));
}

void Ventana_Visor::Falla(const Fallo_Base_Datos& e) {
    paso_.stop();
    mensajes_.Aviso(e.what());
    if (termina_) termina_();
}

void Ventana_Visor::Carga_Marcas() {
    marcas_.clear();
    acciones_pagina_.clear();
    const auto nueva = visor_->Fecha_Mas_Nueva();
    const auto vieja = visor_->Fecha_Mas_Vieja();
    if (!nueva || !vieja) return;
    try {
        if (!cursor_acciones_) cursor_acciones_ = almacen_.Nuevo_Cursor_Acciones();
        // The history holds every exercise's rows: so do the marks.
        acciones_pagina_ = cursor_acciones_->Anteriores({0, *vieja, *nueva}, std::nullopt, 2000);
    } catch (const Fallo_Base_Datos& e) {
        Falla(e);
        return;
    }
    marcas_ = Marcas_Acciones(*visor_, acciones_pagina_);
}

// A click on a mark shows the actions it stands for.
bool Ventana_Visor::Pulsa_Marca(int x, int y) {
    if (y < G::Fondo || y > G::Fondo + 300 || marcas_.empty()) return false;
    const auto i = Marca_En(marcas_, x, 60);
    if (!i) return false;
    const int xm = std::find_if(marcas_.begin(), marcas_.end(), [&](const Marca_Accion& m) { return m.Indice == *i; })->X;
    std::string texto;
    for (const Marca_Accion& m : marcas_)
        if (m.X == xm) texto += Describe_Accion(acciones_pagina_[m.Indice], formato_) + "\n";
    mensajes_.Aviso_Titulado(S(Titulo_Registro_Acciones()), texto);
    return true;
}

void Ventana_Visor::Ver_Acciones() {
    // The span of the whole page, not of the rows drawn so far.
    if (visor_->Dibujando()) Termina_Dibujo();
    Filtro_Acciones f;
    f.Desde = visor_->Fecha_Mas_Vieja();
    f.Hasta = visor_->Fecha_Mas_Nueva();
    try {
        if (!registro_) {
            registro_ = new Ventana_Acciones(almacen_, mensajes_, 0, termina_);
            registro_->setAttribute(Qt::WA_DeleteOnClose);
            Centra(registro_.data());
        }
        registro_->Filtra(f);
    } catch (const Fallo_Base_Datos& e) {
        Falla(e);
        return;
    }
    Presenta(registro_.data());
}

bool Ventana_Visor::Exporta(Alcance_Exportacion alcance, const QString& destino, const std::optional<Fecha_Hora>& desde,
                            const std::optional<Fecha_Hora>& hasta) {
    if (visor_->Dibujando()) Termina_Dibujo();
    std::array<std::string, 4> plumas;
    for (std::size_t k = 0; k < 4; ++k) plumas[k] = S(nombres_[k]->text());
    if (alcance == Alcance_Exportacion::Pagina_Png) {
        QString titulo = tr("Gráficos Históricos");
        if (const auto n = visor_->Fecha_Mas_Nueva())
            titulo += QStringLiteral("  %1 - %2").arg(Q(Fecha_Iso(*visor_->Fecha_Mas_Vieja())), Q(Fecha_Iso(*n)));
        return Escribe_Png(
            Imagen_Con_Leyenda(lienzo_->Imagen(), Leyenda_De(plumas, Color_Paleta(estado_.Color_Fondo)), titulo),
            destino, mensajes_);
    }
    std::optional<Fecha_Hora> d, h;
    if (alcance == Alcance_Exportacion::Intervalo) {
        d = desde;
        h = hasta;
    } else if (alcance == Alcance_Exportacion::Pagina_Csv) {
        // Exactly the rows drawn, from the page in memory.
        const std::vector<Fila_Historia> filas = visor_->Filas_Pagina();
        if (filas.empty()) {
            mensajes_.Aviso(S(tr("No hay ninguna página mostrada.")));
            return false;
        }
        return Exporta_Con_Progreso(
            this, mensajes_, destino, tr("Exportando la página..."),
            [&](Salida_Texto& salida, const Progreso_Exportacion& progreso) {
                std::size_t i = 0;
                return Exporta_Historia(
                    [&](Fila_Historia& f) {
                        if (i == filas.size()) return false;
                        f = filas[i++];
                        return true;
                    },
                    static_cast<std::int64_t>(filas.size()), plumas, salida, progreso);
            },
            termina_);
    }
    return Exporta_Con_Progreso(
        this, mensajes_, destino, tr("Exportando la historia..."),
        [&](Salida_Texto& salida, const Progreso_Exportacion& progreso) {
            const auto r = almacen_.Nuevo_Recorrido_Historia(d, h);
            return Exporta_Historia([&r](Fila_Historia& f) { return r->Siguiente(f); }, r->Total(), plumas, salida,
                                    progreso);
        },
        termina_);
}

void Ventana_Visor::Pide_Exportacion() {
    if (visor_->Dibujando()) Termina_Dibujo();
    QDialog d(this);
    d.setWindowTitle(tr("Exportar"));
    auto* raiz = new QVBoxLayout(&d);
    auto* grupo = new QButtonGroup(&d);
    const std::pair<Alcance_Exportacion, QString> opciones[] = {
        {Alcance_Exportacion::Toda, tr("Toda la historia (CSV)")},
        {Alcance_Exportacion::Intervalo, tr("Un intervalo de tiempo (CSV)")},
        {Alcance_Exportacion::Pagina_Csv, tr("La página mostrada (CSV)")},
        {Alcance_Exportacion::Pagina_Png, tr("La página mostrada como imagen (PNG)")}};
    for (const auto& [alcance, texto] : opciones) {
        auto* b = new QRadioButton(texto, &d);
        grupo->addButton(b, static_cast<int>(alcance));
        raiz->addWidget(b);
    }
    grupo->button(static_cast<int>(Alcance_Exportacion::Toda))->setChecked(true);
    auto* rejilla = new QGridLayout;
    auto* desde = new QDateTimeEdit(&d);
    auto* hasta = new QDateTimeEdit(&d);
    const auto fecha = [](const std::optional<Fecha_Hora>& f) {
        return f ? QDateTime(QDate(f->Anio, f->Mes, f->Dia), QTime(f->Hora, f->Minuto, f->Segundo))
                 : QDateTime::currentDateTime();
    };
    desde->setDateTime(fecha(visor_->Fecha_Mas_Vieja()));
    hasta->setDateTime(fecha(visor_->Fecha_Mas_Nueva()));
    for (QDateTimeEdit* e : {desde, hasta}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        e->setCalendarPopup(true);
        e->setEnabled(false);
    }
    rejilla->addWidget(new QLabel(tr("Desde"), &d), 0, 0);
    rejilla->addWidget(desde, 0, 1);
    rejilla->addWidget(new QLabel(tr("Hasta"), &d), 1, 0);
    rejilla->addWidget(hasta, 1, 1);
    raiz->addLayout(rejilla);
    connect(grupo, &QButtonGroup::idToggled, &d, [=](int id, bool marcado) {
        if (id == static_cast<int>(Alcance_Exportacion::Intervalo)) {
            desde->setEnabled(marcado);
            hasta->setEnabled(marcado);
        }
    });
    auto* botones = new QDialogButtonBox(&d);
    botones->addButton(tr("Aceptar"), QDialogButtonBox::AcceptRole);
    botones->addButton(tr("Cancelar"), QDialogButtonBox::RejectRole);
    connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    raiz->addWidget(botones);
    if (d.exec() != QDialog::Accepted) return;

    const auto alcance = static_cast<Alcance_Exportacion>(grupo->checkedId());
    const auto a_fecha = [](const QDateTime& t) {
        return Fecha_Hora{t.date().year(), t.date().month(), t.date().day(),
                          t.time().hour(), t.time().minute(), t.time().second()};
    };
    QString ruta;
    if (alcance == Alcance_Exportacion::Pagina_Png) {
        ruta = QFileDialog::getSaveFileName(this, tr("Guardar imagen"), QStringLiteral("historia.png"),
                                            tr("Imagen PNG (*.png)"));
        if (!ruta.isEmpty() && !ruta.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) ruta += QStringLiteral(".png");
    } else {
        ruta = Pide_Archivo_Csv(this, tr("Exportar la historia"), QStringLiteral("historia.csv"));
    }
    if (ruta.isEmpty()) return;
    Exporta(alcance, ruta, a_fecha(desde->dateTime()), a_fecha(hasta->dateTime()));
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
    QPainter p(this);
    if (!marcas_.empty()) {
        // A small orange triangle under the time axis at each action.
        const Escala_Twips e = Escala_Twips::De(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(120, 60, 0));
        p.setBrush(QColor(255, 140, 0));
        const int y = e.Px_Y(G::Fondo + 40);
        // Where the run was put back (a situation opened, going back) the
        // curves break: a red mark tied to the axis says so, drawn over the
        // other marks at that moment.
        const auto corte = [this](const Marca_Accion& m) {
            const Accion& a = acciones_pagina_[m.Indice].Datos;
            return a.Origen == Origen_Accion::Instructor && (a.Nombre == "Retroceso" || a.Nombre == "Situación cargada");
        };
        for (const bool cortes : {false, true})
            for (const Marca_Accion& m : marcas_) {
                if (corte(m) != cortes) continue;
                const int x = e.Px_X(m.X);
                const QPoint t[3] = {{x, y}, {x - 4, y + 7}, {x + 4, y + 7}};
                // A fault (armed, acting or cleared): violet.
                const bool falla = !cortes && Es_Falla(acciones_pagina_[m.Indice].Datos);
                p.setPen(falla ? QColor(70, 0, 110) : QColor(120, 60, 0));
                p.setBrush(falla ? QColor(150, 60, 220) : QColor(255, 140, 0));
                if (cortes) {
                    p.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
                    p.drawLine(x, e.Px_Y(G::Fondo), x, y);
                    p.setPen(QColor(120, 0, 0));
                    p.setBrush(QColor(220, 0, 0));
                }
                p.drawPolygon(t, 3);
            }
    }
    if (!visor_->Marco_Visible) return;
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
    if (Pulsa_Marca(x, y)) return;
    visor_->Suelta_Raton(x, y);
    Muestra();
}

// --- The service ------------------------------------------------------------

Visor_Qt::~Visor_Qt() { delete ventana_.data(); }

void Visor_Qt::Ver_Historia(const std::array<std::string, 4>& plumas, const std::array<double, 4>& escalas) {
    if (guardia_.Fallo()) return;
    if (!ventana_ && !guardia_.Protege([&] {
            ventana_ = new Ventana_Visor(estado_, mensajes_, almacen_, [this] { guardia_.Falla(); });
        }))
        return;
    ventana_->Pon_Plumas(plumas, escalas);
    Presenta(ventana_.data());
}

}  // namespace talvek
