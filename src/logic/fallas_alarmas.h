// SPDX-License-Identifier: GPL-3.0-or-later
// What the instructor's faults window and the alarm summary decide without
// drawing.
//
// Faults: the boxes read into a request (model/armado_fallas.h) and put on
// the session's schedule. The seed box takes a whole number 0..2^64-1; the
// value box is ignored for a 0/1 fault (it arms with 1).
//
// The summary ("Resumen de alarmas"): every alarm not in NORM, newest first
// (by the time it last came in; those never in after, in table order), with
// the look ISA-101 asks for: colour only while the condition is abnormal
// (UNACK, ACKED: by priority), blinking only while unacknowledged (UNACK,
// RTNUN); shelved, suppressed and out-of-service alarms grey.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/alarmas_isa.h"
#include "model/armado_fallas.h"
#include "model/estado.h"
#include "model/mensajes.h"

namespace talvek {

class Sesion;
class Acceso_Sink;

struct Cajas_Falla {
    std::string Nombre;  // the fault chosen, "Falla.LT1001.Sesgo"
    std::string Valor;
    Momento_Falla Cuando = Momento_Falla::Ahora;
    std::string Desde, Hasta, Semilla;
};

// The request the boxes make, or why they make none.
std::variant<Pedido_Falla, Mensaje> Lee_Cajas_Falla(const Cajas_Falla& c, const Tabla_Nombres& tabla);
// Reads the boxes and schedules the fault on the session (by the instructor);
// the action put on the schedule, or why not (nothing changes then).
std::variant<Accion_Escenario, Mensaje> Programa_Falla(const Cajas_Falla& c, Sesion& s);
// A seed as the box shows it, and back.
std::string Texto_Semilla(std::uint64_t s);
std::optional<std::uint64_t> Lee_Semilla(std::string_view t);

enum class Color_Alarma : std::uint8_t { Ninguno, Alta, Media, Baja };

struct Fila_Resumen {
    std::size_t Indice = 0;  // in the exercise's table
    std::string Alarma;
    Estado_Isa Estado = Estado_Isa::NORM;
    int Prioridad = 2;
    double Entrada = -1, Salida = -1;  // simulated s; -1 none
    std::string Reconocida_Por;
    std::string Motivo;  // SHLVD
    Color_Alarma Color = Color_Alarma::Ninguno;
    bool Parpadea = false;
};

Color_Alarma Color_De(Estado_Isa e, int prioridad);
bool Parpadea(Estado_Isa e);
// `todas`: the alarms in NORM too (after the others, in table order).
std::vector<Fila_Resumen> Filas_Resumen(const Alarmas_Isa& a, bool todas = false);
// Simulated seconds as "hh:mm:ss" (hours go on past 24); "" for none (< 0).
std::string Texto_Tiempo_Sim(double s);

// Shelving: the minutes box (more than 0, at most a day) and the reason
// (not blank), read into seconds; or why not.
std::variant<double, Mensaje> Lee_Archivo(std::string_view minutos, std::string_view motivo);

// Whether the instructor is in: asks the access dialog when not yet.
bool Pide_Instructor(Estado_Programa& estado, Acceso_Sink& acceso);

}  // namespace talvek
