// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/comparison/pantalla.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "gui/base/pantalla_qt.h"
#include "gui/base/seguidor_entradas.h"
#include "gui/shell/escritorio.h"

namespace talvek {

Pantalla_Comparacion::Pantalla_Comparacion(Escritorio& escritorio)
    : Pantalla_Ejercicio(escritorio, 6, tr("SIMULADOR para comparar tres algoritmos de control.")),
      diagrama_(new Diagrama_Comparacion),
      formato_(Formato_Local()) {
    Coloca_Diagrama(diagrama_);
    // Every setting is on the diagram: no button, and the menu only says so.
    Boton_Proceso()->hide();
    Menu_Proceso()->setEnabled(true);
    connect(diagrama_, &Diagrama_Zonas::pulsada, this,
            [this](int z) { Pulsa_Zona(static_cast<comparacion::Zona>(z)); });
    for (int k : {0, 1, 2, 3, 7, 8})
        connect(Caja_De(k), &QLineEdit::returnPressed, this, [this, k] { Entra_Caja(k); });
    connect(diagrama_->Rampa(), &QPushButton::clicked, this, [this] {
        Sistema().Acciones().Observa("Diagrama", [this] { Comparacion().Pulsa_Rampa(); });
        diagrama_->Rampa()->setChecked(Sistema().Estado().Comparacion.Rampa);
        Entradas().Tomado(diagrama_->Rampa());
    });
    for (Algoritmo a : {Algoritmo::No_Inter_Incremental, Algoritmo::No_Inter_Posicional, Algoritmo::Inter_Posicional})
        connect(diagrama_->Opcion(a), &QRadioButton::toggled, this, [this, a](bool marcado) {
            if (!marcado) return;
            Sistema().Acciones().Observa("Diagrama", [this, a] { Comparacion().Selecciona_Algoritmo(a); });
            Entradas().Tomado(diagrama_->Opcion(Algoritmo::No_Inter_Incremental)->parentWidget());
        });
    Sigue_Entradas();
}

void Pantalla_Comparacion::Sigue_Entradas() {
    // Every setting on the diagram, whoever sets it.
    const Planta_Comparacion& p = Sistema().Estado().Comparacion;
    const Controlador& c = Sistema().Estado().TIC2001;
    const auto caja = [this](QLineEdit* k, std::function<double()> lee) {
        Entradas().Caja(k, std::move(lee), [this, k](double v) { Pon_Numero(k, v, formato_); });
    };
    caja(diagrama_->Caja(0), [&p] { return p.Perturbacion; });
    caja(diagrama_->Caja(1), [this] { return Comparacion().Segundos_Retardo(); });
    caja(diagrama_->Caja(2), [this] { return Comparacion().Segundos_Lag(); });
    caja(diagrama_->Caja(3), [&p] { return p.Ganancia; });
    caja(diagrama_->Caja_KD(), [&c] { return c.Ganancia_Derivada; });
    caja(diagrama_->Caja_Tracking(), [&c] { return c.Valor_Tracking; });
    Entradas().Control(
        diagrama_->Opcion(Algoritmo::No_Inter_Incremental)->parentWidget(),
        [&p] { return static_cast<double>(p.Algoritmo_Control); },
        [this](double v) {
            if (!(v >= 1 && v <= 3)) return;
            QRadioButton* o = diagrama_->Opcion(static_cast<Algoritmo>(static_cast<int>(v)));
            const QSignalBlocker quieto(o);
            o->setChecked(true);
        });
    Entradas().Control(diagrama_->Rampa(), [&p] { return p.Rampa ? 1.0 : 0.0; },
                       [this](double v) { diagrama_->Rampa()->setChecked(v != 0); });
    Entradas().Control(nullptr, [&p] { return p.Lazo_Abierto ? 1.0 : 0.0; },
                       [this](double v) { diagrama_->Pon_Lazo_Abierto(v != 0); });
}

QLineEdit* Pantalla_Comparacion::Caja_De(int k) const {
    if (k == 7) return diagrama_->Caja_KD();
    if (k == 8) return diagrama_->Caja_Tracking();
    return diagrama_->Caja(k);
}

void Pantalla_Comparacion::Pulsa_Zona(comparacion::Zona z) {
    switch (z) {
        case comparacion::Zona::Controlador: Muestra_Frontal(Tipo_Frontal::XIC); break;
        case comparacion::Zona::Interruptor:
            Sistema().Acciones().Observa("Diagrama", [this] { Comparacion().Pulsa_Interruptor(); });
            diagrama_->Pon_Lazo_Abierto(Sistema().Estado().Comparacion.Lazo_Abierto);
            break;
    }
}

void Pantalla_Comparacion::Entra_Caja(int k) {
    QLineEdit* caja = Caja_De(k);
    const std::string texto = caja->text().toStdString();
    const char sep = Separador_Decimal(formato_);
    const Resultado_Entrada r = Sistema().Acciones().Observa("Diagrama", [&] {
        return k == 7   ? Comparacion().Entra_Text7(texto, sep)
               : k == 8 ? Comparacion().Entra_Text8(texto, sep)
                        : Comparacion().Entra_Text4(k, texto, sep);
    });
    if (!r.Aceptada()) {
        Sistema().Avisos().Aviso(r.Mensaje);
        return;
    }
    Entradas().Tomado(caja);
    if (r.Caja) Pon_Numero(caja, *r.Caja, formato_);
}

void Pantalla_Comparacion::Abre_Parametros() { Sistema().Avisos().Aviso(S(tr("Los parámetros de Proceso se ajustan en la propia pantalla"))); }

void Pantalla_Comparacion::Al_Abrir() {
    const Planta_Comparacion& p = Sistema().Estado().Comparacion;
    const Controlador& c = Sistema().Estado().TIC2001;
    Pon_Numero(diagrama_->Caja(0), p.Perturbacion, formato_);
    Pon_Numero(diagrama_->Caja(1), Comparacion().Segundos_Retardo(), formato_);
    Pon_Numero(diagrama_->Caja(2), Comparacion().Segundos_Lag(), formato_);
    Pon_Numero(diagrama_->Caja(3), p.Ganancia, formato_);
    Pon_Numero(diagrama_->Caja_KD(), c.Ganancia_Derivada, formato_);
    Pon_Numero(diagrama_->Caja_Tracking(), c.Valor_Tracking, formato_);
    diagrama_->Opcion(p.Algoritmo_Control)->setChecked(true);
    diagrama_->Pon_Lazo_Abierto(p.Lazo_Abierto);
    diagrama_->Rampa()->setChecked(p.Rampa);
    Muestra_Ciclo();
}

void Pantalla_Comparacion::Muestra_Segundo() {
    const Display_Comparacion& d = Comparacion().Display();
    diagrama_->Texto_Medida()->setText(Texto_En_Caja(diagrama_->Texto_Medida(), d.Texto_Medida, formato_, 2));
    Pon_Hora(d.Hora);
}

void Pantalla_Comparacion::Muestra_Ciclo() {
    diagrama_->Texto_Entrada()->setText(
        Texto_En_Caja(diagrama_->Texto_Entrada(), Comparacion().Display().Texto_Entrada, formato_, 2));
}

}  // namespace talvek
