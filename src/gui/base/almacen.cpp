// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/base/almacen.h"

#include <utility>

#include "model/captura.h"

namespace talvek {

template <class F>
void Historia_Almacen::Protege(F&& f) {
    guardia_.Protege(std::forward<F>(f), [this] { historia_.Cerrar_Historia(); });
}

void Historia_Almacen::Abrir_Historia(int ejercicio) {
    Protege([&] {
        historia_.Pon_Autor(ejercicio, {});
        if (historia_.Abrir_Historia() && mensajes_.Pregunta_Si_No(Pregunta_Nueva_Historia)) historia_.Nueva_Historia();
    });
}

void Historia_Almacen::Anotar_Historia(const std::array<double, 4>& valores, std::int32_t& Contador_Captura,
                                       std::int16_t Periodo_Captura) {
    Protege([&] {
        if (Toca_Captura(Contador_Captura, Periodo_Captura)) historia_.Anota(valores);
    });
}

void Historia_Almacen::Cerrar_Historia() {
    Protege([&] { historia_.Cerrar_Historia(); });
}

void Acciones_Almacen::Anota_Accion(const Accion& a) {
    guardia_.Protege([&] { diario_.Anota(a); }, [this] { diario_.Cerrar(); });
}

void Alarmas_Almacen::Anota(int ejercicio, const Transicion_Alarma& t) {
    if (!diario_ || guardia_.Fallo()) return;
    Fila_Alarma f;
    f.Tiempo_Simulado = t.T;
    f.Ejercicio = ejercicio;
    f.Alarma = t.Alarma;
    f.Estado = Codigo_Isa(t.Estado);
    f.Valor = t.Valor;
    f.Prioridad = t.Prioridad;
    f.Detalle = t.Detalle;
    guardia_.Protege([&] { diario_->Anota(f); }, [this] { diario_->Cerrar(); });
}

void Resultados_Almacen::Guarda(const Registro_Tarea& r) {
    guardia_.Protege([&] { almacen_.Guarda(r); });
}

std::vector<Registro_Tarea> Resultados_Almacen::Lista(int n) {
    std::vector<Registro_Tarea> v;
    guardia_.Protege([&] { v = almacen_.Lista(n); });
    return v;
}

void Acceso_Almacen::Carga_Clave() {
    guardia_.Protege([&] { claves_ = almacen_.Carga(); });
}

}  // namespace talvek
