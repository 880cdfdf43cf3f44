// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/base/almacen.h"

#include <utility>

namespace talvek {

template <class F>
void Historia_Almacen::Protege(F&& f) {
    guardia_.Protege(std::forward<F>(f), [this] { historia_.Cerrar_Historia(); });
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
    guardia_.Protege([&] { diario_.Anota(a); }, [this] { diario_.Cerrar(); });
}

void Resultados_Almacen::Guarda(const Registro_Tarea& r) {
    guardia_.Protege([&] { Guarda_Resultado(ruta_, r); });
}

std::vector<Registro_Tarea> Resultados_Almacen::Lista(int n) {
    std::vector<Registro_Tarea> v;
    guardia_.Protege([&] {
        for (auto& f : Lee_Resultados(ruta_, n)) v.push_back(std::move(f.Datos));
    });
    return v;
}

void Acceso_Almacen::Carga_Clave(Estado_Programa& estado) {
    guardia_.Protege([&] { Carga_Claves(estado, ruta_); });
}

}  // namespace talvek
