// SPDX-License-Identifier: GPL-3.0-or-later
// What puts the operator's actions on record. Every window hands the code
// that carries out an action to Observa: the open exercise's names (the
// runner's table, Tabla_Nombres) are read before and after, and each name
// whose value the action changed becomes one row with its value before and
// after. One call at each window's choke point therefore covers every
// kind of action that window has: a faceplate's mode switches, typed set
// points and outputs, "-"/"+", tuning and presets; every dialog's stored
// values; the diagram's own buttons and boxes. An action with no value of
// its own ("ACK", the reactor's buttons) is recorded by Boton, with the
// changes it made.
//
// The password dialog reports only its outcome (Acceso): the three fixed
// texts below are the only things of that dialog that reach the log.
//
// The instructor's controls and the scenarios the program applies record
// through Instructor, Evento_Instructor and Escenario, so the trainee's own
// actions can be told apart.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "logic/acciones_sink.h"
#include "model/ejercicio.h"
#include "model/nombres.h"

namespace talvek {

inline constexpr std::string_view Texto_Acceso_Concedido = "acceso concedido";
inline constexpr std::string_view Texto_Acceso_Denegado = "acceso denegado";
inline constexpr std::string_view Texto_Clave_Cambiada = "contraseña cambiada";
inline constexpr std::string_view Ventana_Acceso_Accion = "Acceso";

// A count of samples (a dead time or lag, "...Muestras_Retardo",
// "...Muestras_Lag") as the trainee typed it, in seconds ("11 s → 7.2 s");
// empty for any other name. The log shows it beside the counts.
std::string En_Segundos(std::string_view nombre, double antes, double despues);

class Anotador_Acciones {
public:
    explicit Anotador_Acciones(Acciones_Sink& sink) : sink_(&sink) {}
    Anotador_Acciones(const Anotador_Acciones&) = delete;
    Anotador_Acciones& operator=(const Anotador_Acciones&) = delete;

    // The log's writer (the desktop program plugs in the store's adapter).
    void Pon_Sink(Acciones_Sink& sink) { sink_ = &sink; }
    // Links each row of the open exercise to its recorded session (none:
    // rows stand alone).
    void Pon_Enlace(std::function<void(Accion&)> enlace) { enlace_ = std::move(enlace); }

    // The exercise that opened, once its model is initialised: its number,
    // its names, and its simulated clock in seconds.
    void Abre_Ejercicio(Ejercicio& e, std::function<double()> segundos_simulados);
    // The exercise closed: actions after this carry exercise 0.
    void Cierra_Ejercicio();
    int Ejercicio_Abierto() const { return ejercicio_; }

    // Runs `f` (an action at window `ventana`) and records every name it
    // changed. Observa inside Observa records once, in the outer call.
    template <class F>
    decltype(auto) Observa(std::string_view ventana, F&& f) {
        Empieza(ventana);
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
                std::forward<F>(f)();
                Termina();
            } else {
                decltype(auto) r = std::forward<F>(f)();
                Termina();
                return r;
            }
        } catch (...) {
            Abandona();
            throw;
        }
    }
    // A button pressed, with the names its action (`f`) changed.
    template <class F>
    void Boton(std::string_view ventana, std::string_view boton, F&& f) {
        Anota(Fila(ventana, boton, std::nullopt, std::nullopt, boton, Origen_Accion::Alumno));
        Observa(ventana, std::forward<F>(f));
    }

    // The password dialog's outcome: granted or denied, and whether the
    // password in force changed. Nothing typed is ever taken.
    void Acceso(bool concedido, bool clave_cambiada);

    // An instructor's control: a value switched (freeze 0 -> 1, speed
    // 1 -> 4 ...).
    void Instructor(std::string_view control, std::optional<double> antes, std::optional<double> despues);
    // An instructor's event with a text of its own ("Foto cargada",
    // detalle: the snapshot's name).
    void Evento_Instructor(std::string_view evento, std::string_view detalle);
    // A scenario's action applied by the program to name `nombre` (or an
    // instructor's order from a class, with origin Instructor).
    void Escenario(std::string_view nombre, std::optional<double> antes, std::optional<double> despues,
                   Origen_Accion origen = Origen_Accion::Escenario);
    // Another scheduled action applied (a fault the instructor armed, a
    // task's disturbance), with who scheduled it.
    void Programada(std::string_view nombre, std::optional<double> antes, std::optional<double> despues,
                    Origen_Accion origen);

private:
    void Empieza(std::string_view ventana);
    void Termina();
    void Abandona();
    void Anota(const Accion& a);
    Accion Fila(std::string_view ventana, std::string_view nombre, std::optional<double> antes,
                std::optional<double> despues, std::string_view boton, Origen_Accion origen) const;
    // The values of the readable names, in the table's order.
    void Lee(std::vector<double>& valores) const;

    Acciones_Sink* sink_;
    int ejercicio_ = 0;
    std::function<double()> reloj_;
    std::function<void(Accion&)> enlace_;
    Tabla_Nombres nombres_;
    std::vector<const Entrada_Nombre*> legibles_;
    std::vector<double> antes_, despues_;
    std::string ventana_;
    int profundidad_ = 0;
};

}  // namespace talvek
