// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ventana_acciones.h"

#include <QCoreApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/base/exportacion_qt.h"
#include "gui/base/pantalla_qt.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "gui/shell/escritorio.h"
#include "logic/exportar.h"
#include "model/catalogo.h"

namespace talvek {

namespace {

Fecha_Hora Fecha_De(const QDateTime& t) {
    const QDate d = t.date();
    const QTime h = t.time();
    return {d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second()};
}

QDateTime Fecha_Qt(const Fecha_Hora& f) {
    return QDateTime(QDate(f.Anio, f.Mes, f.Dia), QTime(f.Hora, f.Minuto, f.Segundo));
}

}  // namespace

Ventana_Acciones::Ventana_Acciones(Almacen& almacen, Mensajes& mensajes, int ejercicio,
                                   std::function<void()> termina)
    : QWidget(nullptr, Qt::Window),
      almacen_(almacen),
      mensajes_(mensajes),
      termina_(std::move(termina)),
      formato_(Formato_Local()),
      cursor_(almacen.Nuevo_Cursor_Acciones()),
      visor_(std::make_unique<Visor_Acciones>(*cursor_)) {
    Cierra_Con_Esc(this);
    setWindowTitle(Titulo_Registro_Acciones());
    auto* raiz = new QVBoxLayout(this);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(tr("Ejercicio:"), this));
    ejercicio_ = new QComboBox(this);
    ejercicio_->addItem(tr("Todos"), 0);
    for (const Ficha_Ejercicio& f : Catalogo_Ejercicios()) ejercicio_->addItem(QString::number(f.Numero), f.Numero);
    filtro->addWidget(ejercicio_);
    const QDateTime ahora = QDateTime::currentDateTime();
    con_desde_ = new QCheckBox(tr("Desde"), this);
    desde_ = new QDateTimeEdit(ahora.addSecs(-3600), this);
    con_hasta_ = new QCheckBox(tr("Hasta"), this);
    hasta_ = new QDateTimeEdit(ahora, this);
    for (QDateTimeEdit* d : {desde_, hasta_}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        d->setCalendarPopup(true);
    }
    filtro->addWidget(con_desde_);
    filtro->addWidget(desde_);
    filtro->addWidget(con_hasta_);
    filtro->addWidget(hasta_);
    filtrar_ = new QPushButton(tr("Filtrar"), this);
    filtro->addWidget(filtrar_);
    filtro->addStretch();
    raiz->addLayout(filtro);

    tabla_ = new QTableWidget(0, static_cast<int>(Columnas_Acciones.size()), this);
    QStringList cabeceras;
    for (std::string_view c : Columnas_Acciones) cabeceras << Q(c);
    tabla_->setHorizontalHeaderLabels(cabeceras);
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->verticalHeader()->hide();
    tabla_->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(tabla_, 1);

    auto* botones = new QHBoxLayout;
    recientes_ = new QPushButton(tr("Recientes"), this);
    mas_recientes_ = new QPushButton(tr("◀ Más recientes"), this);
    mas_antiguas_ = new QPushButton(tr("Más antiguas ▶"), this);
    estado_ = new QLabel(this);
    exportar_ = new QPushButton(tr("Exportar CSV..."), this);
    cerrar_ = new QPushButton(tr("Cerrar"), this);
    botones->addWidget(recientes_);
    botones->addWidget(mas_recientes_);
    botones->addWidget(mas_antiguas_);
    botones->addWidget(estado_);
    botones->addStretch();
    botones->addWidget(exportar_);
    botones->addWidget(cerrar_);
    raiz->addLayout(botones);

    connect(filtrar_, &QPushButton::clicked, this, &Ventana_Acciones::Aplica_Controles);
    connect(ejercicio_, &QComboBox::activated, this, &Ventana_Acciones::Aplica_Controles);
    connect(recientes_, &QPushButton::clicked, this, [this] { Orden([](Visor_Acciones& v) { v.Primera(); }); });
    connect(mas_recientes_, &QPushButton::clicked, this,
            [this] { Orden([](Visor_Acciones& v) { v.Mas_Recientes(); }); });
    connect(mas_antiguas_, &QPushButton::clicked, this, [this] { Orden([](Visor_Acciones& v) { v.Mas_Antiguas(); }); });
    connect(exportar_, &QPushButton::clicked, this, [this] {
        const QString destino =
            Pide_Archivo_Csv(this, tr("Exportar acciones"), QStringLiteral("acciones.csv"));
        if (!destino.isEmpty()) Exporta_Csv(destino);
    });
    connect(cerrar_, &QPushButton::clicked, this, &QWidget::close);

    resize(980, 520);
    Filtra({ejercicio, std::nullopt, std::nullopt});
}

Ventana_Acciones::~Ventana_Acciones() = default;

template <class F>
void Ventana_Acciones::Orden(F f) {
    try {
        f(*visor_);
    } catch (const Fallo_Base_Datos& e) {
        mensajes_.Aviso(e.what());
        if (termina_) termina_();
        return;
    }
    Muestra();
}

void Ventana_Acciones::Filtra(const Filtro_Acciones& f) {
    ejercicio_->setCurrentIndex(std::max(0, ejercicio_->findData(f.Ejercicio)));
    con_desde_->setChecked(f.Desde.has_value());
    con_hasta_->setChecked(f.Hasta.has_value());
    if (f.Desde) desde_->setDateTime(Fecha_Qt(*f.Desde));
    if (f.Hasta) hasta_->setDateTime(Fecha_Qt(*f.Hasta));
    Orden([&f](Visor_Acciones& v) { v.Filtra(f); });
}

void Ventana_Acciones::Aplica_Controles() {
    Filtro_Acciones f;
    f.Ejercicio = ejercicio_->currentData().toInt();
    if (con_desde_->isChecked()) f.Desde = Fecha_De(desde_->dateTime());
    if (con_hasta_->isChecked()) f.Hasta = Fecha_De(hasta_->dateTime());
    Orden([&f](Visor_Acciones& v) { v.Filtra(f); });
}

void Ventana_Acciones::Muestra() {
    const auto& pagina = visor_->Pagina();
    tabla_->setRowCount(static_cast<int>(pagina.size()));
    for (std::size_t i = 0; i < pagina.size(); ++i) {
        const auto t = Textos_Accion(pagina[i], formato_);
        for (std::size_t c = 0; c < t.size(); ++c) {
            auto* celda = new QTableWidgetItem(Q(t[c]));
            if (c == 1 || c == 2 || c == 5 || c == 6) celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tabla_->setItem(static_cast<int>(i), static_cast<int>(c), celda);
        }
    }
    tabla_->resizeColumnsToContents();
    mas_recientes_->setEnabled(visor_->Hay_Mas_Recientes());
    mas_antiguas_->setEnabled(visor_->Hay_Mas_Antiguas());
    estado_->setText(pagina.empty() ? tr("Sin acciones") : tr("%1 acciones").arg(pagina.size()));
}

bool Ventana_Acciones::Exporta_Csv(const QString& destino) {
    const Filtro_Acciones f = visor_->Filtro();
    return Exporta_Con_Progreso(
        this, mensajes_, destino, tr("Exportando el registro de acciones..."),
        [this, &f](Salida_Texto& salida, const Progreso_Exportacion& progreso) {
            const auto r = almacen_.Nuevo_Recorrido_Acciones(f);
            return Exporta_Acciones([&r](Fila_Accion& fila) { return r->Siguiente(fila); }, r->Total(), salida,
                                    progreso);
        },
        termina_);
}

// --- The service ------------------------------------------------------------

Acciones_Qt::~Acciones_Qt() { delete ventana_; }

void Acciones_Qt::Ver_Acciones(int ejercicio) {
    if (guardia_.Fallo()) return;
    if (ventana_) {
        ventana_->Filtra({ejercicio, std::nullopt, std::nullopt});
    } else if (guardia_.Protege([&] {
                   ventana_ = new Ventana_Acciones(almacen_, mensajes_, ejercicio, [this] { guardia_.Falla(); });
               })) {
        Centra(ventana_);
    } else {
        return;
    }
    Presenta(ventana_);
}

void Agrega_Menu_Acciones(Pantalla_Ejercicio& pantalla, Escritorio& escritorio) {
    QAction* a = pantalla.Menu_Simulacion()->addAction(QCoreApplication::translate("talvek::ventana_acciones", "&Registro de acciones..."));
    a->setEnabled(escritorio.Visor_Acciones().Disponible());
    QObject::connect(a, &QAction::triggered, &pantalla,
                     [&pantalla, &escritorio] { escritorio.Visor_Acciones().Ver_Acciones(pantalla.Modelo().Numero()); });
}

}  // namespace talvek
