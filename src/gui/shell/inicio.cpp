// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/inicio.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <algorithm>

#include "gui/base/arte.h"
#include "gui/base/idioma_qt.h"
#include "gui/base/mensajes_qt.h"
#include "gui/base/pantalla_qt.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "gui/shell/escritorio.h"
#include "gui/shell/pantallas.h"
#include "logic/idioma.h"
#include "logic/inicio.h"
#include "model/catalogo.h"

namespace talvek {

namespace {
const QString Clave_Posicion = QStringLiteral("inicio/posicion");
constexpr int Fila_Y = 98, Fila_Paso = 47;
// The rows the window's designed height holds; each further row adds a step.
constexpr int Filas_Base = 6;
}  // namespace

Inicio::Inicio(Escritorio& escritorio)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      escritorio_(escritorio) {
    setWindowTitle(Titulo_Programa);
    const Escala_Twips e = Escala_Twips::Principal();
    const auto fichas = Pantallas_Ejercicios();
    const QSize base = e.Tamano(10320, 6585);
    setFixedSize(base.width(), base.height() + std::max(0, static_cast<int>(fichas.size()) - Filas_Base) * Fila_Paso);
    Al_Terminar = [] { QCoreApplication::exit(0); };

    auto* banner = new Imagen_Pulsable(Imagen_Pulsable::Arte::Banner, this);
    banner->setGeometry(0, 0, width(), 86);

    QFont negrita = font();
    negrita.setBold(true);
    for (std::size_t i = 0; i < fichas.size(); ++i) {
        const Ficha_Pantalla& m = fichas[i];
        const Ficha_Ejercicio* modelo = Ficha(m.Numero);
        const QString ayuda = modelo ? QString::fromUtf8(modelo->Titulo.data(), static_cast<qsizetype>(modelo->Titulo.size()))
                                     : QString();
        const int y = Fila_Y + static_cast<int>(i) * Fila_Paso;
        auto* b = new QPushButton(tr("Ejercicio %1").arg(m.Numero), this);
        b->setGeometry(18, y, 112, 32);
        b->setToolTip(ayuda);
        b->setFont(negrita);
        const int n = m.Numero;
        connect(b, &QPushButton::clicked, this, [this, n] { Pulsa_Ejercicio(n); });
        botones_.push_back(b);
        auto* d = new QLabel(tr(m.Descripcion), this);
        d->setGeometry(146, y + 2, width() - 164, 24);
        d->setToolTip(ayuda);
    }
    salir_ = new QPushButton(tr("Salir"), this);
    salir_->setGeometry(width() - 116, height() - 42, 98, 30);
    salir_->setFont(negrita);
    connect(salir_, &QPushButton::clicked, this, &Inicio::Salir);

    // The interface's language, kept in the settings for the next start;
    // each language's name in its own words.
    idioma_ = new QComboBox(this);
    idioma_->setObjectName(QStringLiteral("idioma"));
    idioma_->addItem(QStringLiteral("Español"), QString::fromLatin1(Idioma_Espanol));
    idioma_->addItem(QStringLiteral("English"), QString::fromLatin1(Idioma_Ingles));
    idioma_->setCurrentIndex(idioma_->findData(QString::fromLatin1(Idioma_Interfaz())));
    idioma_->setToolTip(tr("Idioma de la interfaz"));
    idioma_->setGeometry(18, height() - 40, 112, 26);
    connect(idioma_, &QComboBox::activated, this, [this] { Elige_Idioma(idioma_->currentData().toString()); });

    // The help key, wherever the focus is in the program.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::ApplicationShortcut);
    connect(f1, &QShortcut::activated, this, [this] { escritorio_.Abre_Ayuda(); });

    escritorio_.Abre_Otro_Ejercicio = [this](int n) {
        Pulsa_Ejercicio(n);
        return escritorio_.Estado().Ejercicio_Abierto ? pantalla_.data() : nullptr;
    };

    Carga_Inicio(escritorio_.Estado(), escritorio_.Acceso());
    Centra(this);
}

Inicio::~Inicio() {
    escritorio_.Abre_Otro_Ejercicio = nullptr;
    delete pantalla_.data();
}

Pantalla_Ejercicio* Inicio::Pantalla() const { return pantalla_.data(); }

void Inicio::Pulsa_Ejercicio(int n) {
    if (!Puede_Abrir_Ejercicio(escritorio_.Estado())) return;
    Pantalla_Ejercicio* p = Crea_Pantalla(n, escritorio_);
    if (!p) return;
    delete pantalla_.data();  // a screen closed but not yet destroyed
    pantalla_ = p;
    p->Abre();
}

void Inicio::Elige_Idioma(const QString& codigo) {
    QSettings ajustes;
    if (ajustes.value(QString::fromLatin1(Clave_Idioma)).toString() == codigo) return;
    ajustes.setValue(QString::fromLatin1(Clave_Idioma), codigo);
    if (codigo == QLatin1String(Idioma_Interfaz().data())) return;
    escritorio_.Avisos().Aviso(
        tr("El idioma elegido se usará la próxima vez que se abra TALVEK.").toStdString());
}

void Inicio::Salir() {
    // At once, with no question: open windows go without their exit handling.
    if (Al_Terminar) Al_Terminar();
}

bool Inicio::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Activa_Inicio(escritorio_.Estado(), escritorio_.Acceso());
    return QWidget::event(e);
}

void Inicio::closeEvent(QCloseEvent* e) {
    e->ignore();
    Salir();
}

void Inicio::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(246, 248, 251));
    const auto fichas = Pantallas_Ejercicios();
    for (std::size_t i = 0; i < fichas.size(); ++i) {
        const int y = Fila_Y + static_cast<int>(i) * Fila_Paso + 29;
        p.fillRect(QRect(146, y, width() - 164, 2), QColor(fichas[i].Color_Linea));
    }
}

void Restaura_Posicion(QWidget* w, const QSettings& ajustes) {
    const QVariant v = ajustes.value(Clave_Posicion);
    if (v.metaType().id() != QMetaType::QPoint) return;  // none kept, or not a point
    const QRect donde(v.toPoint(), w->frameGeometry().size());
    for (const QScreen* s : QGuiApplication::screens()) {
        if (s->availableGeometry().contains(donde)) {
            w->move(donde.topLeft());
            return;
        }
    }
}

void Guarda_Posicion(const QWidget* w, QSettings& ajustes) { ajustes.setValue(Clave_Posicion, w->pos()); }

}  // namespace talvek
