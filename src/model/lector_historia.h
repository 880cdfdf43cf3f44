// SPDX-License-Identifier: GPL-3.0-or-later
// A row of the history and a reader that walks the rows one at a time:
// the history viewer's logic pages through any Lector_Historia, the store's
// cursor on the history file is one, and tests give it a fake.
#pragma once

#include <array>
#include <optional>

#include "model/plataforma.h"

namespace talvek {

// One row of the history table, its five columns by position.
struct Fila_Historia {
    Fecha_Hora Fecha;               // column 0: local date and time of the append
    std::array<double, 4> Valor{};  // columns 1..4
};

// A cursor over the rows in append order. Moving before the first row or
// after the last leaves it there; moving on from there does nothing. An
// empty table puts it both before the first and after the last row.
class Lector_Historia {
public:
    virtual ~Lector_Historia() = default;
    virtual void Mover_Ultimo() = 0;
    virtual void Mover_Anterior() = 0;
    virtual void Mover_Siguiente() = 0;
    virtual bool Antes_Del_Primero() const = 0;
    virtual bool Despues_Del_Ultimo() const = 0;
    // The current row; nothing when the cursor stands before the first or
    // after the last row.
    virtual std::optional<Fila_Historia> Fila() const = 0;
};

}  // namespace talvek
