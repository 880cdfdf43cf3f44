// SPDX-License-Identifier: GPL-3.0-or-later
// Task results on SQLite: the table `resultados_tareas` of historia.mdb, one
// row per assessed task (model/tareas.h, Registro_Tarea), committed as it is
// saved. A file made before the table existed gets it through the schema's
// migration (store/esquema.cpp) at the first use. Failures are thrown as
// Fallo_Base_Datos.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/tareas.h"
#include "store/almacen.h"

namespace talvek {

struct Fila_Resultado {
    std::int64_t Id = 0;
    Registro_Tarea Datos;
};

// Saves one result, committed when this returns.
void Guarda_Resultado(const std::string& ruta, const Registro_Tarea& r, int espera_ms = Espera_Bloqueo_ms);
// The newest `n` results first (the results window).
std::vector<Fila_Resultado> Lee_Resultados(const std::string& ruta, int n, int espera_ms = Espera_Bloqueo_ms);

// The two above as the store's interface.
class Resultados_Sqlite final : public Almacen_Resultados {
public:
    explicit Resultados_Sqlite(std::string ruta, int espera_ms = Espera_Bloqueo_ms)
        : ruta_(std::move(ruta)), espera_ms_(espera_ms) {}
    void Guarda(const Registro_Tarea& r) override { Guarda_Resultado(ruta_, r, espera_ms_); }
    std::vector<Registro_Tarea> Lista(int n) override;

private:
    std::string ruta_;
    int espera_ms_;
};

}  // namespace talvek
