// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/faults/ventana_fallas.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/alarms/resumen_alarmas.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "gui/shell/escritorio.h"
#include "gui/base/pantalla_qt.h"
#include "logic/fallas_alarmas.h"
#include "model/sesion.h"
#include "model/tareas_comun.h"

namespace talvek {
namespace {

// "LT1001 Congelada = 1"
QString Texto_Falla(const Falla_En_Curso& f) {
    std::string_view n(f.Nombre);
    if (n.starts_with("Falla.")) n.remove_prefix(6);
    QString t = Q(n);
    const auto punto = t.lastIndexOf(QLatin1Char('.'));
    if (punto >= 0) t[punto] = QLatin1Char(' ');
    return t + QStringLiteral(" = ") + Q(Texto_Numero(f.Valor));
}

}  // namespace

Ventana_Fallas::Ventana_Fallas(Sesion& sesion, Mensajes& avisos, std::function<std::uint64_t()> semillas,
                               QWidget* aviso, QWidget* padre)
    : QDialog(padre), sesion_(sesion), avisos_(avisos), semillas_(std::move(semillas)),
      elementos_(Elementos_Falla(sesion.Nombres())) {
    setWindowTitle(tr("Fallas"));
    auto* caja = new QVBoxLayout(this);

    auto* que = new QGroupBox(tr("Falla"), this);
    auto* forma = new QFormLayout(que);
    elemento_ = new QComboBox(que);
    for (const Elemento_Falla& e : elementos_) elemento_->addItem(Q(e.Tag));
    clase_ = new QComboBox(que);
    valor_ = new QLineEdit(QStringLiteral("1"), que);
    forma->addRow(tr("Elemento:"), elemento_);
    forma->addRow(tr("Clase:"), clase_);
    forma->addRow(tr("Valor:"), valor_);
    caja->addWidget(que);

    auto* cuando = new QGroupBox(tr("Cuándo"), this);
    auto* rejilla = new QGridLayout(cuando);
    ahora_ = new QRadioButton(tr("Ahora"), cuando);
    en_tiempo_ = new QRadioButton(tr("En el tiempo (s):"), cuando);
    al_azar_ = new QRadioButton(tr("Al azar entre (s):"), cuando);
    auto* grupo = new QButtonGroup(this);
    for (QRadioButton* b : {ahora_, en_tiempo_, al_azar_}) grupo->addButton(b);
    ahora_->setChecked(true);
    tiempo_ = new QLineEdit(cuando);
    desde_ = new QLineEdit(cuando);
    hasta_ = new QLineEdit(cuando);
    semilla_ = new QLineEdit(cuando);
    semilla_->setToolTip(tr("Con la misma semilla y la misma ventana, la falla llega en el mismo momento"));
    nueva_semilla_ = new QPushButton(tr("Otra"), cuando);
    rejilla->addWidget(ahora_, 0, 0);
    rejilla->addWidget(en_tiempo_, 1, 0);
    rejilla->addWidget(tiempo_, 1, 1);
    rejilla->addWidget(al_azar_, 2, 0);
    rejilla->addWidget(desde_, 2, 1);
    rejilla->addWidget(new QLabel(tr("y"), cuando), 2, 2);
    rejilla->addWidget(hasta_, 2, 3);
    rejilla->addWidget(new QLabel(tr("Semilla:"), cuando), 3, 0);
    rejilla->addWidget(semilla_, 3, 1, 1, 3);
    rejilla->addWidget(nueva_semilla_, 3, 4);
    caja->addWidget(cuando);

    armar_ = new QPushButton(tr("Armar"), this);
    caja->addWidget(armar_);

    caja->addWidget(new QLabel(tr("Fallas activas y armadas:"), this));
    lista_ = new QListWidget(this);
    lista_->setMinimumHeight(110);
    caja->addWidget(lista_);
    auto* fila = new QHBoxLayout;
    quitar_ = new QPushButton(tr("Quitar"), this);
    mostrar_ = new QCheckBox(tr("Mostrar al alumno"), this);
    mostrar_->setToolTip(tr("El alumno ve sobre el diagrama qué fallas actúan"));
    fila->addWidget(quitar_);
    fila->addStretch();
    fila->addWidget(mostrar_);
    caja->addLayout(fila);

    if (aviso) {
        aviso_ = new QLabel(aviso);
        aviso_->setStyleSheet(QStringLiteral("background: #fff4c0; color: #802000; border: 1px solid #c08000; "
                                             "padding: 2px 6px;"));
        aviso_->hide();
    }

    connect(elemento_, &QComboBox::currentIndexChanged, this, &Ventana_Fallas::Elige_Elemento);
    connect(clase_, &QComboBox::currentIndexChanged, this, &Ventana_Fallas::Elige_Clase);
    connect(grupo, &QButtonGroup::buttonClicked, this, &Ventana_Fallas::Elige_Momento);
    connect(nueva_semilla_, &QPushButton::clicked, this,
            [this] { semilla_->setText(Q(Texto_Semilla(semillas_ ? semillas_() : 0))); });
    connect(armar_, &QPushButton::clicked, this, &Ventana_Fallas::Arma);
    connect(quitar_, &QPushButton::clicked, this, &Ventana_Fallas::Quita);
    connect(mostrar_, &QCheckBox::toggled, this, &Ventana_Fallas::Refresca);
    semilla_->setText(Q(Texto_Semilla(semillas_ ? semillas_() : 0)));
    Elige_Elemento();
    Elige_Momento();
    refresco_ = new QTimer(this);
    refresco_->setInterval(500);
    connect(refresco_, &QTimer::timeout, this, &Ventana_Fallas::Refresca);
    refresco_->start();
    Refresca();
}

Ventana_Fallas::~Ventana_Fallas() { delete aviso_.data(); }

void Ventana_Fallas::Elige_Elemento() {
    clase_->clear();
    const int i = elemento_->currentIndex();
    if (i < 0 || i >= static_cast<int>(elementos_.size())) return;
    for (const std::string& c : elementos_[static_cast<std::size_t>(i)].Clases) clase_->addItem(Q(c));
    Elige_Clase();
}

void Ventana_Fallas::Elige_Clase() {
    const int i = elemento_->currentIndex();
    if (i < 0 || clase_->currentIndex() < 0) return;
    const std::string nombre = Nombre_Falla(elementos_[static_cast<std::size_t>(i)].Tag, clase_->currentText().toStdString());
    const bool booleana = Falla_Booleana(sesion_.Nombres(), nombre);
    // A 0/1 fault arms with 1.
    valor_->setEnabled(!booleana);
    if (booleana) valor_->setText(QStringLiteral("1"));
}

void Ventana_Fallas::Elige_Momento() {
    tiempo_->setEnabled(en_tiempo_->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{desde_, hasta_, semilla_, nueva_semilla_})
        w->setEnabled(al_azar_->isChecked());
}

void Ventana_Fallas::Arma() {
    const int i = elemento_->currentIndex();
    if (i < 0 || clase_->currentIndex() < 0) return;
    Cajas_Falla c;
    c.Nombre = Nombre_Falla(elementos_[static_cast<std::size_t>(i)].Tag, clase_->currentText().toStdString());
    c.Valor = valor_->text().toStdString();
    c.Cuando = ahora_->isChecked() ? Momento_Falla::Ahora
               : en_tiempo_->isChecked() ? Momento_Falla::En_Tiempo
                                         : Momento_Falla::Al_Azar;
    c.Desde = (c.Cuando == Momento_Falla::En_Tiempo ? tiempo_ : desde_)->text().toStdString();
    c.Hasta = hasta_->text().toStdString();
    c.Semilla = semilla_->text().toStdString();
    const auto r = Programa_Falla(c, sesion_);
    if (const auto* m = std::get_if<Mensaje>(&r)) {
        avisos_.Aviso(Texto(*m));
        return;
    }
    // On the log now with when it will act (and the seed that drew it);
    // the fault itself goes on the log when it acts.
    const auto& a = std::get<Accion_Escenario>(r);
    std::string detalle = c.Nombre + " = " + Texto_Numero(a.Valor) + " t = " +
                          Texto_Numero(static_cast<double>(a.Ciclo - 1) / 5) + " s";
    if (c.Cuando == Momento_Falla::Al_Azar) detalle += " semilla " + Texto_Semilla(Lee_Semilla(c.Semilla).value_or(0));
    if (Anotador()) Anotador()->Evento_Instructor("Falla armada", detalle);
    Refresca();
}

void Ventana_Fallas::Quita() {
    const int fila = lista_->currentRow();
    if (fila < 0 || fila >= static_cast<int>(en_curso_.size())) return;
    const Falla_En_Curso f = en_curso_[static_cast<std::size_t>(fila)];
    if (Quita_Falla(f, sesion_.Nombres(), sesion_.Programa(), sesion_.Ciclos()) && f.Armada && Anotador())
        Anotador()->Evento_Instructor("Falla desarmada", f.Nombre);
    Refresca();
}

void Ventana_Fallas::Refresca() {
    std::vector<Falla_En_Curso> ahora = Fallas_En_Curso(sesion_.Nombres(), sesion_.Programa());
    const bool igual = ahora.size() == en_curso_.size() &&
                       std::equal(ahora.begin(), ahora.end(), en_curso_.begin(), [](const auto& x, const auto& y) {
                           return x.Nombre == y.Nombre && x.Valor == y.Valor && x.Armada == y.Armada && x.Id == y.Id;
                       });
    if (!igual) {
        const int fila = lista_->currentRow();
        en_curso_ = std::move(ahora);
        lista_->clear();
        for (const Falla_En_Curso& f : en_curso_) {
            lista_->addItem(f.Armada ? tr("%1   armada: t = %2 s").arg(Texto_Falla(f), Q(Texto_Numero(f.Tiempo_s)))
                                     : tr("%1   activa").arg(Texto_Falla(f)));
        }
        if (fila >= 0 && fila < lista_->count()) lista_->setCurrentRow(fila);
    }
    if (!aviso_) return;
    QStringList activas;
    for (const Falla_En_Curso& f : en_curso_)
        if (!f.Armada) activas << Texto_Falla(f);
    if (mostrar_->isChecked() && !activas.isEmpty()) {
        aviso_->setText(tr("Fallas: %1").arg(activas.join(QStringLiteral(", "))));
        aviso_->adjustSize();
        aviso_->move(8, aviso_->parentWidget()->height() - aviso_->height() - 8);
        aviso_->show();
        aviso_->raise();
    } else {
        aviso_->hide();
    }
}

namespace {

// The screen's alarm journal: every change of state of its exercise's
// alarms to the desktop's store while the screen lives.
class Diario_Pantalla final : public QObject, public Diario_Alarmas {
public:
    Diario_Pantalla(Sesion& sesion, Escritorio& escritorio, QObject* padre)
        : QObject(padre), sesion_(sesion), escritorio_(escritorio) {
        setObjectName(QStringLiteral("talvek_diario_alarmas"));
        sesion_.Modelo().Alarmas_Control().Observa(*this);
    }
    ~Diario_Pantalla() override { sesion_.Modelo().Alarmas_Control().Deja(*this); }
    void Anota(const Transicion_Alarma& t) override {
        escritorio_.Alarmas().Anota(sesion_.Numero(), t);
        memoria_.Anota(t);
    }
    Carga_Alarmas Carga() const {
        const double desde = memoria_.Filas().empty() ? 0 : std::min(memoria_.Filas().front().T, inicio_);
        return Calcula_Carga(memoria_.Filas(), desde, sesion_.Modelo().Alarmas_Control().Segundos());
    }

private:
    Sesion& sesion_;
    Escritorio& escritorio_;
    double inicio_ = sesion_.Modelo().Alarmas_Control().Segundos();
    Registro_Alarmas memoria_;
};

}  // namespace

std::optional<Carga_Alarmas> Carga_Alarmas_Pantalla(const Pantalla_Ejercicio& pantalla) {
    const auto* d = dynamic_cast<const Diario_Pantalla*>(
        pantalla.findChild<QObject*>(QStringLiteral("talvek_diario_alarmas"), Qt::FindDirectChildrenOnly));
    if (!d) return std::nullopt;
    return d->Carga();
}

void Agrega_Menu_Fallas(Pantalla_Ejercicio& pantalla, Escritorio& escritorio) {
    new Diario_Pantalla(pantalla.Sesion_Activa(), escritorio, &pantalla);
    QMenu* m = pantalla.Menu_Simulacion();
    QAction* fallas = m->addAction(QCoreApplication::translate("talvek::Ventana_Fallas", "&Fallas..."));
    QAction* resumen = m->addAction(QCoreApplication::translate("talvek::Ventana_Fallas", "Resumen de a&larmas..."));
    QPointer<Ventana_Fallas> ventana_fallas;
    QObject::connect(fallas, &QAction::triggered, &pantalla, [&pantalla, &escritorio, ventana_fallas]() mutable {
        if (!ventana_fallas) {
            ventana_fallas = new Ventana_Fallas(
                pantalla.Sesion_Activa(), escritorio.Avisos(), [] { return QRandomGenerator::system()->generate64(); },
                pantalla.Superficie(), &pantalla);
        }
        escritorio.Ventanas().Presenta(ventana_fallas.data());
    });
    QPointer<Ventana_Resumen_Alarmas> ventana_resumen;
    QObject::connect(resumen, &QAction::triggered, &pantalla, [&pantalla, &escritorio, ventana_resumen]() mutable {
        if (!ventana_resumen) {
            ventana_resumen = new Ventana_Resumen_Alarmas(pantalla.Sesion_Activa(), escritorio.Estado(),
                                                          escritorio.Acceso(), escritorio.Avisos(), &pantalla);
        }
        escritorio.Ventanas().Presenta(ventana_resumen.data());
    });
}

}  // namespace talvek
