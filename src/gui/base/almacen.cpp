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

std::int64_t Grabaciones_Almacen::Abre(int ejercicio, const std::string& alumno) {
    std::int64_t id = 0;
    guardia_.Protege([&] { id = almacen_.Abre_Grabada(ejercicio, alumno, Semilla_Generador, {}, reloj_); });
    return id;
}

void Grabaciones_Almacen::Segmento(std::int64_t id, std::int64_t numero, const std::string& situacion) {
    guardia_.Protege([&] { almacen_.Segmento(id, numero, situacion); });
}

void Grabaciones_Almacen::Fin_Segmento(std::int64_t id, std::int64_t numero, std::int64_t ciclos) {
    guardia_.Protege([&] { almacen_.Fin_Segmento(id, numero, ciclos); });
}

void Grabaciones_Almacen::Cierra(std::int64_t id) {
    guardia_.Protege([&] { almacen_.Cierra(id, reloj_); });
}

std::vector<Sesion_Grabada> Grabaciones_Almacen::Lista(const Filtro_Sesiones& f, int n) {
    std::vector<Sesion_Grabada> v;
    guardia_.Protege([&] { v = almacen_.Lista(f, n); });
    return v;
}

std::optional<Grabacion> Grabaciones_Almacen::Carga(std::int64_t id) {
    std::optional<Grabacion> g;
    guardia_.Protege([&] { g = almacen_.Carga(id); });
    return g;
}

void Acceso_Almacen::Carga_Clave() {
    guardia_.Protege([&] { claves_ = almacen_.Carga(); });
}

}  // namespace talvek
