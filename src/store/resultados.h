// SPDX-License-Identifier: GPL-3.0-or-later
// Task results: the table `resultados_tareas` of historia.mdb, one row per
// assessed task (model/tareas.h, Registro_Tarea), committed as it is saved.
//
// talvek-initdb makes the table with the others; a file made before it
// existed gets it on first use (Asegura_Tabla_Resultados), nothing else in
// the file touched. Failures are thrown as Fallo_Base_Datos.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/tareas.h"
#include "store/base_datos.h"

namespace talvek {

// The table and its index, each made only when missing.
void Crea_Tabla_Resultados(bd::Conexion& c);
void Asegura_Tabla_Resultados(const std::string& ruta, int espera_ms = Espera_Bloqueo_ms);

struct Fila_Resultado {
    std::int64_t Id = 0;
    Registro_Tarea Datos;
};

// Saves one result, committed when this returns.
void Guarda_Resultado(const std::string& ruta, const Registro_Tarea& r, int espera_ms = Espera_Bloqueo_ms);
// The newest `n` results first (the results window).
std::vector<Fila_Resultado> Lee_Resultados(const std::string& ruta, int n, int espera_ms = Espera_Bloqueo_ms);

}  // namespace talvek
