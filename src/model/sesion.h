// SPDX-License-Identifier: GPL-3.0-or-later
// A running session ("sesión"): one exercise as it runs, whoever drives it.
// The desktop's exercise screen paces one and shows it, the headless runner
// runs one as fast as it can, the loop analysis runs copies of one, and a
// guided task is started and ended on one.
//
// A session holds the program state (Estado_Programa), the exercise bound
// to it and its names table, the scenario actions waiting for their scan
// (Programa_Acciones), the counters (scans run, samples handed out, the
// history's capture counter), the simulated clock the history is stamped
// with, the task under way with its assessor, and the observers of its
// scans. Its scan is
//     1. the scheduled actions due at this scan (each told to the observers);
//     2. the simulated clock moved to the scan's end;
//     3. Ejecuta_Ciclo (its once-a-second sample goes to the observers);
//     4. the task's assessor, then the observers' Tras_Ciclo.
//
// What a session's future depends on is a value: Toma gives it as a
// Situacion, Pon puts one back, and Copia makes a session of its own that
// goes on exactly as this one (its pending actions and its task included).
// Sessions side by side share only the services they were handed: the
// clock, and whatever their observers reach (a history, an action log).
// A session made on a state of its own (Crea with a clock) has its own
// generator, from the program's fixed seed; the desktop program makes its
// sessions on the one state its windows share (Crea with a state), where
// one exercise runs at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ejercicio.h"
#include "model/escenario.h"
#include "model/nombres.h"
#include "model/reloj_simulacion.h"
#include "model/situacion.h"
#include "model/tareas.h"

namespace talvek {

// What watches a session's scans. Every hook does nothing unless overridden.
class Observador_Sesion {
public:
    virtual ~Observador_Sesion() = default;
    // The once-a-second sample, as Consumidor_Muestras hands it: the strip
    // chart (scaled to 2000) and the real-time graph (to 5000), redib true
    // clearing them; the history with the session's capture counter, on
    // which the history counts its capture period.
    virtual void Registro_Tendencia(const std::array<std::int16_t, 4>& /*v*/, bool /*redib*/) {}
    virtual void Registro(const std::array<std::int16_t, 4>& /*v*/, bool /*redib*/) {}
    virtual void Anotar_Historia(const std::array<double, 4>& /*v*/, std::int32_t& /*contador_captura*/,
                                 std::int16_t /*periodo*/) {}
    // The history opens while the exercise opens, after its Inicializa.
    virtual void Abrir_Historia() {}
    // Whether it draws the charts; when no observer does, the scan spares
    // itself the scaling.
    virtual bool Con_Graficos() const { return false; }
    // A scheduled action applied at the start of the scan, with its name's
    // value before and after (none for a button); the session's Ciclos()
    // is still the scans before it.
    virtual void Accion_Aplicada(const Accion_Escenario& /*a*/, std::optional<double> /*antes*/,
                                 std::optional<double> /*despues*/) {}
    // A scan ended (the task's assessor has seen it).
    virtual void Tras_Ciclo() {}
    // The session was put back to a situation (Pon, or a task's start).
    virtual void Restaurada() {}
};

class Sesion {
public:
    // Exercise n (1..6) on a state of its own, its displays reading the
    // time from `hora` (a fixed moment when none: the analysis copies, which
    // run on other threads); nullptr for a number with no exercise.
    static std::unique_ptr<Sesion> Crea(int ejercicio, Reloj* hora = nullptr);
    // Exercise n on a state the caller keeps and shares with its windows
    // (the desktop program), the history stamped by `reloj` when given.
    static std::unique_ptr<Sesion> Crea(int ejercicio, Estado_Programa& estado, Reloj_Simulacion* reloj = nullptr);
    ~Sesion();
    Sesion(const Sesion&) = delete;
    Sesion& operator=(const Sesion&) = delete;

    // Opens the exercise (Abre_Ejercicio): charts cleared, Inicializa, the
    // history opened, the 1 s capture period; no scan run, no action
    // pending, no task. The capture counter stays as it was (the desktop's
    // outlasts a screen closed and opened again). With a moment, the
    // simulated clock starts there.
    void Abre();
    void Abre(const Fecha_Hora& origen, int milisegundos);
    // Closes the exercise (Cierra_Ejercicio); the state stays.
    void Cierra();

    // One scan (see the top of this file).
    void Ciclo();

    // The session as it stands between two scans.
    Situacion Toma() const;
    // Puts `s` (a situation of this exercise, checked) back with its
    // counters; the charts start afresh and the history's stamps go on from
    // the latest. Pending actions stay (a caller that wants otherwise
    // empties or re-arms Programa()).
    void Pon(const Situacion& s);
    // A session of its own at this one's moment, with this one's pending
    // actions and task, going on exactly as this one would; no observers.
    // It only reads this session: several threads may copy a session that
    // is not running (the tuning search does).
    std::unique_ptr<Sesion> Copia(Reloj* hora = nullptr) const;

    // What stops task `t` from starting on this session: its exercise's
    // disturbances or criteria naming what this exercise lacks. nullopt
    // when it can start.
    std::optional<Mensaje> Revisa_Tarea_Mensaje(const Tarea& t) const;
    // The same as its Spanish text.
    std::optional<std::string> Revisa_Tarea(const Tarea& t) const;
    // Starts task `t` (of this exercise): the pending actions dropped, the
    // start put back (none: the session as it is), the task's "poner"
    // values written, its disturbances scheduled from this moment, its
    // assessor bound. On a refusal (Revisa_Tarea) nothing changes.
    std::optional<std::string> Empieza_Tarea(Tarea t, const Situacion* inicio);
    // Assesses task `t` from this moment on, as if it had started here,
    // without its start, values or disturbances: a replay, whose recorded
    // run holds them already. On a refusal nothing changes.
    std::optional<std::string> Vigila_Tarea(Tarea t);
    // The task ends: the task and its assessment; nullopt when none runs.
    struct Tarea_Terminada {
        Tarea Que;
        Resultado_Tarea Resultado;
    };
    std::optional<Tarea_Terminada> Termina_Tarea();
    const Tarea* Tarea_En_Curso() const { return tarea_ ? &*tarea_ : nullptr; }
    const Evaluador_Tarea* Evaluador() const { return evaluador_ ? &*evaluador_ : nullptr; }

    // Observers, told in the order they were added (once each, however
    // often added); the session does not own them.
    void Observa(Observador_Sesion& o);
    void Deja(Observador_Sesion& o);

    Estado_Programa& Estado() { return estado_; }
    const Estado_Programa& Estado() const { return estado_; }
    Ejercicio& Modelo() { return *ejercicio_; }
    const Ejercicio& Modelo() const { return *ejercicio_; }
    int Numero() const { return ejercicio_->Numero(); }
    const Tabla_Nombres& Nombres() const { return nombres_; }
    Programa_Acciones& Programa() { return programa_; }
    const Programa_Acciones& Programa() const { return programa_; }
    Reloj_Simulacion& Reloj_Historia() { return *reloj_; }

    // Scans run since the exercise opened (or since the situation put
    // back): the simulated time is 0.2 s times this.
    std::int64_t Ciclos() const { return ciclos_; }
    // Once-a-second samples handed out since then.
    std::int64_t Muestras() const { return muestras_; }
    std::int32_t& Contador_Captura() { return contador_captura_; }
    std::int32_t Contador_Captura() const { return contador_captura_; }

private:
    class Fijo;
    class Salida;
    struct Propio;
    Sesion(std::unique_ptr<Propio> propio, Estado_Programa& estado, Reloj_Simulacion* reloj, int ejercicio);
    void Aplicada(const Accion_Escenario& a, std::optional<double> antes, std::optional<double> despues);
    void Deja_Alarmas_Tarea();

    std::unique_ptr<Propio> propio_;  // the generator, clock and state of a session of its own
    Estado_Programa& estado_;
    std::unique_ptr<Reloj_Simulacion> reloj_propio_;
    Reloj_Simulacion* reloj_;
    std::unique_ptr<Ejercicio> ejercicio_;
    Tabla_Nombres nombres_;
    Programa_Acciones programa_;
    Programa_Acciones::Observador aplicada_;
    std::unique_ptr<Salida> salida_;
    std::int64_t ciclos_ = 0;
    std::int64_t muestras_ = 0;
    std::int32_t contador_captura_ = 0;
    std::optional<Tarea> tarea_;
    std::optional<Evaluador_Tarea> evaluador_;
    // The task's alarm journal from its start, for its alarm load.
    std::unique_ptr<Registro_Alarmas> alarmas_tarea_;
    double inicio_alarmas_tarea_ = 0;
    std::vector<Observador_Sesion*> observadores_;
};

// The exercise's first state as a situation: the exercise opened afresh on
// a state of its own (its displays reading `hora`), before its first scan.
Situacion Situacion_Inicial(int ejercicio, Reloj* hora = nullptr);

}  // namespace talvek
