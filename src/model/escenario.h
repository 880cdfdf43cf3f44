// SPDX-License-Identifier: GPL-3.0-or-later
// Scenarios: timed writes to an exercise's names, read from a text file.
// The headless runner and the desktop program read them with the same
// parser, names table and messages.
//
// One action a line: "TIME NAME [VALUE]"; '#' starts a comment line, blank
// lines are skipped. TIME is in seconds (a number as a box reads it, with
// '.' as the separator); the action is applied at the start of the first
// scan that begins at or after TIME, that is scan ceil(5 TIME) + 1 counting
// from 1 (a time at or before 0 acts at scan 1). A button takes no value
// (one extra word is tolerated); a boolean takes 0 or 1.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/lector_acciones.h"
#include "model/mensajes.h"
#include "model/nombres.h"

namespace talvek {

// floor(5 x) (techo false) or ceil(5 x) (techo true) of the number written
// in `texto`, worked out on the decimal digits so that no binary rounding
// can move a time across a scan boundary. The text is read as Lee_Numero
// reads a box ('.' as the separator; '+' and the minus sign U+2212 too);
// nullopt if it holds no number. Results are cut to +-2^62.
std::optional<std::int64_t> Quintos(std::string_view texto, bool techo);

// A scenario action: at the start of scan `Ciclo`, write `Valor` to the name.
struct Accion_Escenario {
    std::int64_t Ciclo = 1;
    std::int64_t Quintos_Tiempo = 0;  // floor(5 TIME): TIME < t exactly when this < 5 t
    const Entrada_Nombre* Destino = nullptr;
    double Valor = 0;
    // Who scheduled it (a scenario, a task, the instructor's faults window or
    // an order given to a running program), as the action log records it.
    Origen_Accion Origen = Origen_Accion::Escenario;
};

// A scenario read, or the one message that says why it is not one, with a
// hint where one helps ("FILE:LINE: '60,5' no es un número: use el punto
// decimal en los escenarios", or "FILE: no se puede leer el escenario: ...").
struct Escenario_Leido {
    std::vector<Accion_Escenario> Acciones;  // in scan order, file order within a scan
    std::string Error;                       // empty when read; else Motivo's Spanish text
    Mensaje Motivo;                          // the same as a message, for a screen or the runner to render
};

// Reads the scenario named `archivo` (the name the messages carry) from
// `in`, or from the file itself.
Escenario_Leido Lee_Escenario(std::istream& in, const std::string& archivo, const Tabla_Nombres& tabla);
Escenario_Leido Lee_Escenario(const std::string& archivo, const Tabla_Nombres& tabla);

// Writes the action's value, or clicks its button; a disabled button does
// nothing.
void Aplica(const Accion_Escenario& a);

// Actions waiting for their scan, as an instructor schedules them into a
// running exercise. Scans are counted as the runner counts them: scan k is
// the k-th since the exercise opened.
class Programa_Acciones {
public:
    struct Pendiente {
        std::uint64_t Id = 0;  // stays with the action until it goes
        Accion_Escenario Que;
    };

    // Adds the scenario's actions shifted by `desplazamiento` scans (the
    // scans already run when it is loaded). Each keeps its place after the
    // actions due at the same scan.
    void Programa(const std::vector<Accion_Escenario>& acciones, std::int64_t desplazamiento);
    // Drops a pending action; false if it is no longer pending.
    bool Cancela(std::uint64_t id);
    // Applies, in order, every action due at or before scan `ciclo` and
    // drops it. Returns how many ran.
    std::size_t Aplica_Debidas(std::int64_t ciclo);
    // As above, telling `aplicada` each action with its name's value before
    // and after (none for a button).
    using Observador = std::function<void(const Accion_Escenario&, std::optional<double>, std::optional<double>)>;
    std::size_t Aplica_Debidas(std::int64_t ciclo, const Observador& aplicada);
    // The run was put back to scan `ciclo`: the actions applied after it
    // wait for their scans again (a cancelled one stays cancelled), so the
    // run replays as it first ran. Returns how many came back.
    std::size_t Rearma(std::int64_t ciclo);
    // The same actions over another table of the same exercise's names (a
    // copied session's): each bound again to the name it had.
    void Reata(const Tabla_Nombres& tabla);
    void Vacia() {
        pendientes_.clear();
        aplicadas_.clear();
    }

    // In the order they will run.
    const std::vector<Pendiente>& Pendientes() const { return pendientes_; }

private:
    std::vector<Pendiente> pendientes_;
    std::vector<Pendiente> aplicadas_;  // kept for Rearma
    std::uint64_t siguiente_id_ = 1;
};

}  // namespace talvek
