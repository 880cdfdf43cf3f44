// SPDX-License-Identifier: GPL-3.0-or-later
// Export of the history and the action log as CSV: RFC 4180 (fields joined
// by ',', records ended by CRLF, a field with ',', '"', CR or LF quoted
// and its quotes doubled), UTF-8, dates in ISO 8601 ("2026-12-15T14:03:07",
// local time as stored), numbers with '.' and the fewest digits that read
// back to the same double. A missing or non-finite value is an empty field.
//
// The export streams: rows come one at a time from the store's walk, go
// through a buffer of Tamano_Bufer bytes to the output, and the progress
// is told every Filas_Por_Aviso rows, when the reader may cancel. The
// output is a temporary file beside the destination, renamed over it only
// when everything was written (Archivo_Atomico, model/archivo.h): a cancel or a failure
// leaves no file behind, and the destination as it was.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/archivo.h"
#include "model/lector_acciones.h"
#include "model/lector_historia.h"
#include "model/plataforma.h"
#include "model/tareas.h"

namespace talvek {

inline constexpr std::size_t Tamano_Bufer = 1u << 16;
inline constexpr std::int64_t Filas_Por_Aviso = 4096;

// A failure writing the export: the file's path and the system's message.
using Fallo_Exportacion = Fallo_Archivo;

// One field, quoted when it must be.
void Agrega_Campo_Csv(std::string& linea, std::string_view campo);
// One number; empty for NaN or infinity.
void Agrega_Numero_Csv(std::string& linea, double v);
// "YYYY-MM-DDThh:mm:ss".
std::string Fecha_Iso(const Fecha_Hora& f);

// The history's header: "fecha" and the four pen names (a pen without a
// name is "valor<k>").
std::string Cabecera_Historia(const std::array<std::string, 4>& plumas);
void Linea_Historia(std::string& salida, const Fila_Historia& f);
// The action log's header and rows: fecha, tiempo_simulado, ejercicio,
// ventana, nombre, antes, despues, boton, origen.
std::string Cabecera_Acciones();
void Linea_Accion(std::string& salida, const Fila_Accion& f);

// The task results' header and rows: alumno, ejercicio, tarea, archivo,
// inicio, fin, segundos, puntuacion.
std::string Cabecera_Resultados();
void Linea_Resultado(std::string& salida, const Registro_Tarea& r);

// The progress dialog: rows done of the total (0 when unknown). Returns
// false when the reader cancelled.
using Progreso_Exportacion = std::function<bool(std::int64_t hechas, std::int64_t total)>;

enum class Fin_Exportacion { Hecha, Cancelada };

// The streaming loop: the header, then every row `siguiente` gives.
Fin_Exportacion Exporta_Historia(const std::function<bool(Fila_Historia&)>& siguiente, std::int64_t total,
                                 const std::array<std::string, 4>& plumas, Salida_Texto& salida,
                                 const Progreso_Exportacion& progreso);
Fin_Exportacion Exporta_Acciones(const std::function<bool(Fila_Accion&)>& siguiente, std::int64_t total,
                                 Salida_Texto& salida, const Progreso_Exportacion& progreso);

}  // namespace talvek
