// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/cursor_historia.h"

#include <limits>

namespace talvek {

// Mover_Ultimo fixes limite_ at the newest key. When a row exists, the cursor is reset to before
// the first row and stepped forward, so it stands on the oldest row up to that limit. On an empty
// store both flags stay set.
void Cursor_Por_Clave::Coloca() {
    Mover_Ultimo();
    if (!antes_) {
        antes_ = true;
        despues_ = false;
        clave_ = std::numeric_limits<std::int64_t>::min();
        Mover_Siguiente();
    }
}

void Cursor_Por_Clave::Mover_Ultimo() {
    if (Busca(Busqueda::Ultima, 0, 0, clave_, fila_)) {
        limite_ = clave_;
        antes_ = despues_ = false;
    } else {
        limite_ = 0;
        antes_ = despues_ = true;
    }
}

void Cursor_Por_Clave::Mover_Anterior() {
    if (antes_) return;
    std::int64_t desde = clave_;
    // From past the end, the search starts one above limite_ so that the newest remembered row
    // itself is found. At the int64 maximum it stays at limite_ instead of overflowing.
    if (despues_) desde = limite_ == std::numeric_limits<std::int64_t>::max() ? limite_ : limite_ + 1;
    if (Busca(Busqueda::Anterior, desde, 0, clave_, fila_)) {
        antes_ = despues_ = false;
    } else {
        antes_ = true;
        despues_ = false;
    }
}

void Cursor_Por_Clave::Mover_Siguiente() {
    if (despues_) return;
    const std::int64_t desde = antes_ ? std::numeric_limits<std::int64_t>::min() : clave_;
    if (Busca(Busqueda::Siguiente, desde, limite_, clave_, fila_)) {
        antes_ = despues_ = false;
    } else {
        antes_ = false;
        despues_ = true;
    }
}

std::optional<Fila_Historia> Cursor_Por_Clave::Fila() const {
    if (antes_ || despues_) return std::nullopt;
    return fila_;
}

}  // namespace talvek
