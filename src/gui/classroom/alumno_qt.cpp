// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/classroom/alumno_qt.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "gui/screens/control_simulacion.h"
#include "gui/screens/pantalla_ejercicio.h"
#include "logic/ritmo.h"

namespace talvek {

namespace {

// How often the open screen is looked at: the orders while frozen, the
// status line.
constexpr int Periodo_ms = 200;

}  // namespace

Alumno_Qt::Alumno_Qt(Enlace_Clase& enlace, QObject* padre) : QObject(padre), enlace_(enlace) {
    connect(&temporizador_, &QTimer::timeout, this, &Alumno_Qt::Mira);
    temporizador_.start(Periodo_ms);
}

Alumno_Qt::~Alumno_Qt() {
    for (auto& [s, a] : sesiones_) s->Deja(*a);
}

Pantalla_Ejercicio* Alumno_Qt::Abierta() const {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<Pantalla_Ejercicio*>(w); p && p->isVisible()) return p;
    }
    return nullptr;
}

QString Alumno_Qt::Texto_Estado(const Estado_Enlace& e) {
    if (e.Conectado && e.Pendientes == 0) return tr("Clase: conectado");
    if (e.Conectado) return tr("Clase: conectado, enviando %n filas", nullptr, static_cast<int>(e.Pendientes));
    return tr("Clase: sin servidor; %n filas esperan en el buzón", nullptr, static_cast<int>(e.Pendientes));
}

void Alumno_Qt::Mira() {
    Pantalla_Ejercicio* p = Abierta();
    if (p != pantalla_) {
        pantalla_ = p;
        estado_ = nullptr;
        if (p) {
            // At the end of the simulation's toolbar: the diagram keeps its size.
            estado_ = new QLabel(p->Control().Barra());
            estado_->setContentsMargins(12, 0, 4, 0);
            p->Control().Barra()->addWidget(estado_);
        }
    }
    if (!p) return;
    Sesion& s = p->Sesion_Activa();
    auto& a = sesiones_[&s];
    if (!a) {
        a = std::make_unique<Alumno_Clase>(enlace_, s, *this);
        s.Observa(*a);
    }
    const Estado_Enlace e = enlace_.Estado();
    if (estado_) estado_->setText(Texto_Estado(e));
    // Frozen, no scan runs: the orders are still taken and the live row
    // still goes once a second.
    if (p->Control().Congelado()) {
        a->Atiende();
        if (++vueltas_ % (1000 / Periodo_ms) == 0) {
            enlace_.Vivo({s.Numero(), 0.2 * static_cast<double>(s.Ciclos()), Datos_Vivo(s, *this, e)});
        }
    }
}

void Alumno_Qt::Congela(bool congelado) {
    if (!pantalla_) return;
    if (congelado && !pantalla_->Control().Congelado()) pantalla_->Control().Congela();
    if (!congelado && pantalla_->Control().Congelado()) pantalla_->Control().Continua();
}

void Alumno_Qt::Velocidad(double factor) {
    if (!pantalla_) return;
    // The nearest of the screen's speeds; above x50, "Máxima".
    int mejor = Velocidad_Maxima;
    double distancia = 1e300;
    for (int v : Velocidades) {
        if (v == Velocidad_Maxima) continue;
        const double d = std::fabs(std::log(factor / v));
        if (d < distancia) {
            distancia = d;
            mejor = v;
        }
    }
    if (factor > 100) mejor = Velocidad_Maxima;
    pantalla_->Control().Pon_Velocidad(mejor);
}

void Alumno_Qt::Mensaje(const std::string& texto) {
    auto* caja = new QMessageBox(QMessageBox::Information, tr("Mensaje del instructor"), QString::fromStdString(texto),
                                 QMessageBox::Ok, pantalla_);
    caja->setAttribute(Qt::WA_DeleteOnClose);
    caja->setModal(false);
    caja->show();
}

bool Alumno_Qt::Congelado() const { return pantalla_ && pantalla_->Control().Congelado(); }

double Alumno_Qt::Factor() const {
    if (!pantalla_) return 1;
    const int v = pantalla_->Control().Velocidad();
    return v == Velocidad_Maxima ? 0 : v;
}

}  // namespace talvek
