// SPDX-License-Identifier: GPL-3.0-or-later
// Arming a fault on a running exercise, as the instructor does it: a fault
// name ("Falla.<TAG>.<Kind>"), a value and when. The fault goes into the
// session's action schedule like a scenario's action, marked as the
// instructor's, so the action log, going back and the pending actions treat
// it as any other scheduled write.
//
// When, as a scan (scan k is the k-th since the exercise opened; a time T
// acts at scan ceil(5 T) + 1, as in a scenario):
//   now            the next scan
//   at T           scan ceil(5 T) + 1; refused when that scan has run
//   within [a, b]  a scan drawn evenly from ceil(5 a) + 1 .. floor(5 b) + 1
//                  (no earlier than the next one) by SplitMix64 on the seed
//                  alone: the same seed and window give the same moment,
//                  and the exercise's own generator is never drawn from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/escenario.h"
#include "model/mensajes.h"
#include "model/nombres.h"

namespace talvek {

enum class Momento_Falla : std::uint8_t { Ahora, En_Tiempo, Al_Azar };

struct Pedido_Falla {
    std::string Nombre;  // "Falla.LT1001.Congelada"
    double Valor = 1;
    Momento_Falla Cuando = Momento_Falla::Ahora;
    double Desde_s = 0;  // En_Tiempo: the moment; Al_Azar: the window's start
    double Hasta_s = 0;  // Al_Azar: the window's end
    std::uint64_t Semilla = 0;
};

// The next number of SplitMix64 from `estado`, which it moves on.
std::uint64_t Siguiente_Splitmix(std::uint64_t& estado);

// The scan a fault asked for acts at, `ciclos` scans having run; or why
// not. The value is checked against the name's type (0/1 for a switch).
std::variant<Accion_Escenario, Mensaje> Arma_Falla(const Pedido_Falla& p, const Tabla_Nombres& tabla,
                                                   std::int64_t ciclos);

// A fault of the exercise's table, grouped by element: the tags in the
// table's order (transmitters, final elements, equipment) with their kinds.
struct Elemento_Falla {
    std::string Tag;
    std::vector<std::string> Clases;
};
std::vector<Elemento_Falla> Elementos_Falla(const Tabla_Nombres& tabla);
// "Falla.<tag>.<clase>"
std::string Nombre_Falla(std::string_view tag, std::string_view clase);
// Whether the name takes only 0 or 1.
bool Falla_Booleana(const Tabla_Nombres& tabla, std::string_view nombre);

// The faults of the exercise as the instructor's list shows them: the
// active ones (a name other than 0 now) and then those armed (pending in
// the schedule, in the order they will act).
struct Falla_En_Curso {
    std::string Nombre;
    double Valor = 0;
    bool Armada = false;        // pending; false: acting now
    std::uint64_t Id = 0;       // the pending action's id
    double Tiempo_s = 0;        // Armada: when it will act
};
std::vector<Falla_En_Curso> Fallas_En_Curso(const Tabla_Nombres& tabla, const Programa_Acciones& programa);

// What "Quitar" does to one of them: an armed fault is cancelled, an
// active one is scheduled back to 0 at the next scan (by the instructor).
// false when the pending action had already gone.
bool Quita_Falla(const Falla_En_Curso& f, const Tabla_Nombres& tabla, Programa_Acciones& programa,
                 std::int64_t ciclos);

}  // namespace talvek
