// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/faceplates/gestor_frontales.h"

#include "gui/base/pantalla_qt.h"

#include <QPushButton>

namespace talvek {

Gestor_Frontales::Gestor_Frontales(Estado_Programa& estado, Mensajes& mensajes, Ventanas_Ejercicio& ventanas)
    : estado_(estado), mensajes_(mensajes), del_ejercicio_(ventanas) {}

Gestor_Frontales::~Gestor_Frontales() {
    for (auto& v : ventanas_) delete v.data();
}

Ventana_Frontal* Gestor_Frontales::Muestra(Tipo_Frontal t, const Configuracion_Frontal& cfg) {
    auto& v = ventanas_[static_cast<std::size_t>(t)];
    if (v.isNull()) {
        v = new Ventana_Frontal(std::make_unique<Frontal>(t, Controlador_De(estado_, t), Display_De(estado_, t),
                                                          estado_.Ejercicio_Activo, Formato_Local()),
                                mensajes_);
        QObject::connect(v, &Ventana_Frontal::analisis_pedido, v, [this, t] {
            if (Pide_Analisis) Pide_Analisis(t);
        });
    }
    v->Boton_Analisis()->setEnabled(static_cast<bool>(Pide_Analisis));
    v->Logica().Configura(cfg);
    v->Muestra_Estado();
    del_ejercicio_.Presenta(v);
    return v;
}

Ventana_Frontal* Gestor_Frontales::Ventana(Tipo_Frontal t) const { return ventanas_[static_cast<std::size_t>(t)].data(); }

void Gestor_Frontales::Refresca() {
    for (auto& v : ventanas_)
        if (v) v->Refresca();
}

void Gestor_Frontales::Cierra(Tipo_Frontal t) { delete ventanas_[static_cast<std::size_t>(t)].data(); }

void Gestor_Frontales::Cierra_Todos() {
    for (auto& v : ventanas_) delete v.data();
}

}  // namespace talvek
