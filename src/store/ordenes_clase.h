// SPDX-License-Identifier: GPL-3.0-or-later
// What the instructor reads from and writes to a class's server: the live
// rows, the orders, a trainee's history, every task result. talvek-clase's
// commands (store/clase.*) and the instructor station use them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/lector_acciones.h"
#include "model/lector_historia.h"
#include "model/tareas.h"
#include "store/pg.h"

namespace talvek {

// A trainee's live row as the server holds it.
struct Alumno_Vivo {
    std::string Alumno;
    int Ejercicio = 0;
    double Tiempo_Simulado = 0;
    std::string Datos;   // the program's JSON object
    double Edad_s = 0;   // since the server received it
    double Retraso_s = 0;  // from the program's sample to the server's receipt
    bool Conectado = false;
};

// A live row older than this says the trainee's program is away.
inline constexpr double Edad_Desconectado_s = 5;

std::vector<Alumno_Vivo> Lee_Vivos(pg::Conexion& c);
// The live rows as a JSON array, one object per trainee ("datos" the
// program's own object).
std::string Json_Vivos(const std::vector<Alumno_Vivo>& v);

// Gives `linea` to `alumno`, or to every trainee with a live row when
// `alumno` is "todos"; the orders' keys. A line that is empty, longer than
// Largo_Orden or has control characters is refused (thrown).
inline constexpr std::size_t Largo_Orden = 1000;
std::string Problema_Linea_Orden(std::string_view linea);
std::vector<std::int64_t> Da_Orden(pg::Conexion& c, const std::string& alumno, const std::string& linea);

// An order as the instructor sees it.
struct Orden_Dada {
    std::int64_t Id = 0;
    std::string Alumno, Linea, Resultado;
    bool Hecha = false;
};
// The newest `n` orders first.
std::vector<Orden_Dada> Lee_Ordenes(pg::Conexion& c, int n);

// `alumno`'s recent actions, newest first.
struct Accion_Vista {
    std::string Fecha;
    Accion Datos;
};
std::vector<Accion_Vista> Acciones_De(pg::Conexion& c, const std::string& alumno, int n);
// `alumno`'s newest `filas` history rows (the live detail's chart), oldest first.
std::vector<Fila_Historia> Ultima_Historia_De(pg::Conexion& c, const std::string& alumno, int filas);

// Every task result of every trainee, oldest first.
std::vector<Registro_Tarea> Todos_Resultados(pg::Conexion& c);

}  // namespace talvek
