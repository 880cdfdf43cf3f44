// SPDX-License-Identifier: GPL-3.0-or-later
// A trainee's running session in a class: once a simulated second it hands
// the link its live row, and after each scan it takes the instructor's
// orders the link fetched and carries them out.
//
// An order is one line:
//   NAME VALUE        a scenario line (a name of the exercise and its value,
//                     a fault among them), put in the session's action
//                     schedule for the next scan, logged with origin
//                     "instructor", and marked done once applied;
//   congelar, continuar, velocidad X, mensaje TEXTO
//                     told to the program's controls (Mandos_Clase), marked
//                     done at once.
// A line that is none of these is marked done as "rechazada: WHY" and
// changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/sesion.h"
#include "store/enlace_clase.h"

namespace talvek {

// What the program that runs the session does with the orders that are not
// the session's own, and what the live row says about its pace.
class Mandos_Clase {
public:
    virtual ~Mandos_Clase() = default;
    virtual void Congela(bool congelado) = 0;
    virtual void Velocidad(double factor) = 0;
    virtual void Mensaje(const std::string& texto) = 0;
    virtual bool Congelado() const = 0;
    virtual double Factor() const = 0;
};

// The live row's JSON for session `s`: speed, frozen, every controller's
// measurement, set point, output and mode, the active alarms, the task and
// its progress (0..1), and the outbox's state.
std::string Datos_Vivo(const Sesion& s, const Mandos_Clase& m, const Estado_Enlace& e);

// The same read back (what the instructor station shows); a text that is
// not such an object gives the defaults.
struct Lazo_Vivo {
    std::string Tag;
    double Medida = 0, Consigna = 0, Salida = 0;
    bool Automatico = false;
};
struct Datos_Leidos {
    double Velocidad = 1;
    bool Congelado = false;
    std::vector<Lazo_Vivo> Lazos;
    int Alarmas = 0;
    std::string Tarea;  // empty: none
    double Progreso = 0;
    bool Conectado = true;
    std::int64_t Pendientes = 0;
};
Datos_Leidos Lee_Datos_Vivo(const std::string& json);

class Alumno_Clase final : public Observador_Sesion {
public:
    Alumno_Clase(Enlace_Clase& enlace, Sesion& sesion, Mandos_Clase& mandos)
        : enlace_(enlace), sesion_(sesion), mandos_(mandos) {}
    void Tras_Ciclo() override;
    // Orders taken now (the desktop program calls this while frozen too,
    // when no scan runs).
    void Atiende();

private:
    void Cumple(const Orden_Clase& o);
    Enlace_Clase& enlace_;
    Sesion& sesion_;
    Mandos_Clase& mandos_;
    std::vector<std::pair<std::int64_t, std::uint64_t>> en_programa_;  // (order, pending action)
};

}  // namespace talvek
