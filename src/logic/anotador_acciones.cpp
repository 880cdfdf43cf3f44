// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/anotador_acciones.h"

#include <cmath>
#include <cstring>

#include "logic/texto_numero.h"

namespace talvek {

void Anotador_Acciones::Abre_Ejercicio(Ejercicio& e, std::function<double()> segundos_simulados) {
    ejercicio_ = e.Numero();
    reloj_ = std::move(segundos_simulados);
    nombres_ = Tabla_Nombres{};
    e.Nombres(nombres_);
    legibles_.clear();
    for (const Entrada_Nombre& n : nombres_.Todas())
        if (n.Tipo != Tipo_Nombre::Boton && n.Lee) legibles_.push_back(&n);
    antes_.reserve(legibles_.size());
    despues_.reserve(legibles_.size());
    profundidad_ = 0;
}

std::string En_Segundos(std::string_view nombre, double antes, double despues) {
    // A dead time of n samples is (n - 1) / 5 s on screen, a lag n / 5 s.
    const bool retardo = nombre.ends_with("Muestras_Retardo");
    if (!retardo && !nombre.ends_with("Muestras_Lag")) return {};
    const auto s = [retardo](double n) { return Texto_General((retardo ? n - 1 : n) / 5, Formato_Numero{}) + " s"; };
    return s(antes) + " → " + s(despues);
}

void Anotador_Acciones::Cierra_Ejercicio() {
    ejercicio_ = 0;
    reloj_ = nullptr;
    legibles_.clear();
    nombres_ = Tabla_Nombres{};
    profundidad_ = 0;
}

void Anotador_Acciones::Lee(std::vector<double>& valores) const {
    valores.clear();
    for (const Entrada_Nombre* n : legibles_) valores.push_back(n->Lee());
}

void Anotador_Acciones::Empieza(std::string_view ventana) {
    if (profundidad_++ > 0) return;
    ventana_ = ventana;
    Lee(antes_);
}

void Anotador_Acciones::Abandona() {
    if (profundidad_ > 0) --profundidad_;
}

void Anotador_Acciones::Termina() {
    if (profundidad_ == 0 || --profundidad_ > 0) return;
    Lee(despues_);
    for (std::size_t i = 0; i < legibles_.size() && i < antes_.size(); ++i) {
        const double a = antes_[i], d = despues_[i];
        // Bit for bit: -0 after 0 is no action, and a NaN (never held, but
        // never trusted) is not seen as a change of itself.
        if (std::memcmp(&a, &d, sizeof a) == 0) continue;
        Anota(Fila(ventana_, legibles_[i]->Nombre, a, d, En_Segundos(legibles_[i]->Nombre, a, d),
                   Origen_Accion::Alumno));
    }
}

Accion Anotador_Acciones::Fila(std::string_view ventana, std::string_view nombre, std::optional<double> antes,
                               std::optional<double> despues, std::string_view boton, Origen_Accion origen) const {
    Accion a;
    const double t = reloj_ ? reloj_() : 0.0;
    a.Tiempo_Simulado = std::isfinite(t) ? t : 0.0;
    a.Ejercicio = ejercicio_;
    a.Ventana = ventana;
    a.Nombre = nombre;
    if (antes && std::isfinite(*antes)) a.Antes = antes;
    if (despues && std::isfinite(*despues)) a.Despues = despues;
    a.Boton = boton;
    a.Origen = origen;
    if (enlace_ && ejercicio_ != 0) enlace_(a);
    return a;
}

void Anotador_Acciones::Anota(const Accion& a) { sink_->Anota_Accion(a); }

void Anotador_Acciones::Acceso(bool concedido, bool clave_cambiada) {
    const std::string_view v = Ventana_Acceso_Accion;
    Anota(Fila(v, v, std::nullopt, std::nullopt, concedido ? Texto_Acceso_Concedido : Texto_Acceso_Denegado,
               Origen_Accion::Alumno));
    if (clave_cambiada) Anota(Fila(v, v, std::nullopt, std::nullopt, Texto_Clave_Cambiada, Origen_Accion::Alumno));
}

void Anotador_Acciones::Instructor(std::string_view control, std::optional<double> antes,
                                   std::optional<double> despues) {
    Anota(Fila("Instructor", control, antes, despues, {}, Origen_Accion::Instructor));
}

void Anotador_Acciones::Evento_Instructor(std::string_view evento, std::string_view detalle) {
    Anota(Fila("Instructor", evento, std::nullopt, std::nullopt, detalle, Origen_Accion::Instructor));
}

void Anotador_Acciones::Escenario(std::string_view nombre, std::optional<double> antes,
                                  std::optional<double> despues, Origen_Accion origen) {
    Anota(Fila("Escenario", nombre, antes, despues, {}, origen));
}

void Anotador_Acciones::Programada(std::string_view nombre, std::optional<double> antes,
                                   std::optional<double> despues, Origen_Accion origen) {
    Anota(Fila(origen == Origen_Accion::Tarea ? "Tarea" : "Instructor", nombre, antes, despues, {}, origen));
}

}  // namespace talvek
