// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/base/almacen.h"

namespace talvek {

template <class F>
void Historia_Almacen::Protege(F&& f) {
    if (fallo_) return;
    try {
        f();
    } catch (const Fallo_Base_Datos& e) {
        fallo_ = true;
        historia_.Cerrar_Historia();
        mensajes_.Aviso(e.what());
        termina_();
    }
}

void Historia_Almacen::Abrir_Historia() {
    Protege([&] {
        if (historia_.Abrir_Historia() && mensajes_.Pregunta_Si_No(Pregunta_Nueva_Historia)) historia_.Nueva_Historia();
    });
}

void Historia_Almacen::Anotar_Historia(const std::array<double, 4>& valores, std::int32_t& Contador_Captura,
                                       std::int16_t Periodo_Captura) {
    Protege([&] { historia_.Anotar_Historia(Contador_Captura, Periodo_Captura, valores); });
}

void Historia_Almacen::Cerrar_Historia() {
    Protege([&] { historia_.Cerrar_Historia(); });
}

void Acciones_Almacen::Anota_Accion(const Accion& a) {
    if (fallo_) return;
    try {
        diario_.Anota(a);
    } catch (const Fallo_Base_Datos& e) {
        fallo_ = true;
        diario_.Cerrar();
        mensajes_.Aviso(e.what());
        termina_();
    }
}

void Acceso_Almacen::Carga_Clave(Estado_Programa& estado) {
    if (fallo_) return;
    try {
        Carga_Claves(estado, ruta_);
    } catch (const Fallo_Base_Datos& e) {
        fallo_ = true;
        mensajes_.Aviso(e.what());
        termina_();
    }
}

}  // namespace talvek
