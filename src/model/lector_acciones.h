// SPDX-License-Identifier: GPL-3.0-or-later
// An operator action as the action log keeps it, and the reader the log's
// window pages through: the store's cursor is one, tests give it a fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/plataforma.h"

namespace talvek {

// Who acted: the trainee at a window, a scenario the program applied, or
// the instructor's controls (freeze, speed, snapshot, scenario loaded, a
// fault armed), or a guided task's own disturbances.
enum class Origen_Accion : std::uint8_t { Alumno, Escenario, Instructor, Tarea };

// "alumno", "escenario", "instructor", "tarea"; and back (nullopt for another text).
std::string_view Texto_Origen(Origen_Accion o);
std::optional<Origen_Accion> Lee_Origen(std::string_view t);

// One action. A value change has Antes and Despues (either may be missing
// when the name had no value before, or has none after); a button pressed
// or an event has its text in Boton and no values.
struct Accion {
    double Tiempo_Simulado = 0;  // seconds of simulation since the exercise opened
    int Ejercicio = 0;           // 1..6; 0 outside any exercise (the main menu)
    std::string Ventana;         // "f_LIC", "f_Bomba", "Pantalla", "Acceso" ...
    std::string Nombre;          // the runner's name: "LIC1001.Consigna", "Bomba_Marcha", "ACK" ...
    std::optional<double> Antes, Despues;
    std::string Boton;
    Origen_Accion Origen = Origen_Accion::Alumno;
    std::string Alumno;  // the trainee's name; empty when none is known
    // A recorded session's: its key (0 outside one), the segment and the
    // scan whose start the action came before, and the value written (a
    // replay writes it again; missing for a button or an event).
    std::int64_t Sesion = 0, Segmento = 0, Ciclo = 0;
    std::optional<double> Valor;
};

// Where a row stands in the log's order: newest is the greatest
// (wall-clock time, then the order of recording).
struct Clave_Accion {
    std::string Fecha;  // "YYYY-MM-DD hh:mm:ss"
    std::int64_t Id = 0;
};

struct Fila_Accion {
    Clave_Accion Clave;
    Fecha_Hora Fecha;  // local wall-clock time of recording
    Accion Datos;
};

// Which rows a page shows: one exercise (0: all) and a wall-clock span,
// both ends included; a missing end is open.
struct Filtro_Acciones {
    int Ejercicio = 0;
    std::optional<Fecha_Hora> Desde, Hasta;
};

class Lector_Acciones {
public:
    virtual ~Lector_Acciones() = default;
    // Up to n rows of the filter, newest first: the newest of all when
    // `antes_de` is missing, else those older than it.
    virtual std::vector<Fila_Accion> Anteriores(const Filtro_Acciones& f, const std::optional<Clave_Accion>& antes_de,
                                                int n) = 0;
    // Up to n rows of the filter newer than `despues_de`, the nearest ones
    // to it, newest first.
    virtual std::vector<Fila_Accion> Posteriores(const Filtro_Acciones& f, const Clave_Accion& despues_de, int n) = 0;
};

inline std::string_view Texto_Origen(Origen_Accion o) {
    switch (o) {
        case Origen_Accion::Escenario: return "escenario";
        case Origen_Accion::Instructor: return "instructor";
        case Origen_Accion::Tarea: return "tarea";
        case Origen_Accion::Alumno: break;
    }
    return "alumno";
}

inline std::optional<Origen_Accion> Lee_Origen(std::string_view t) {
    if (t == "alumno") return Origen_Accion::Alumno;
    if (t == "escenario") return Origen_Accion::Escenario;
    if (t == "instructor") return Origen_Accion::Instructor;
    if (t == "tarea") return Origen_Accion::Tarea;
    return std::nullopt;
}

}  // namespace talvek
