// SPDX-License-Identifier: GPL-3.0-or-later
// What every exercise screen does apart from drawing: the capture-period
// selector, the strip chart's click area, the exit with its confirmation,
// the process-parameter command, and pixel hot spots of the diagrams.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "logic/acceso_sink.h"
#include "logic/historia_sink.h"
#include "model/estado.h"
#include "model/plataforma.h"

namespace talvek {

// The "Tiempo Historia" selector, entry by entry.
struct Periodo {
    std::string_view Texto;
    std::int16_t Segundos;
};
inline constexpr std::array<Periodo, 5> Periodos_Captura{{{"1 s.", 1}, {"2 s.", 2}, {"5 s.", 5}, {"30 s.", 30}, {"1 m.", 60}}};

inline constexpr std::string_view Pregunta_Salir = "Esta Ud. Seguro de Salir ? ";

// A click released on the window surface at (x, y) twips lies on the strip
// chart (bounds strict) and shows the real-time graph.
bool En_Zona_Tira(int x_twips, int y_twips);

// A rectangle of diagram pixels, bounds inclusive.
struct Zona_Pixeles {
    int X0, X1, Y0, Y1;
    constexpr bool Contiene(int x, int y) const { return x >= X0 && x <= X1 && y >= Y0 && y <= Y1; }
};

// The exit commands: the "Salir" button (por_boton) and the menu "&Salir".
// Asks the question; on OK the button withdraws the access, and both close
// the history. Returns whether the screen closes.
bool Confirma_Salida(Estado_Programa& estado, Mensajes& mensajes, Historia_Sink& historia, Acceso_Sink& acceso,
                     bool por_boton);

// The "Parámetros de Proceso" button and the menu "&Proceso": the access
// dialog when access is not granted, then the exercise's dialog `muestra`
// if it is. Without `muestra`, the access service's process dialog.
void Parametros_Proceso(Estado_Programa& estado, Acceso_Sink& acceso, const std::function<void()>& muestra = nullptr);

}  // namespace talvek
