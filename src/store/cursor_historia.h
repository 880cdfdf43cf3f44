// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's moves over the history's rows, whatever holds them: rows are
// ordered by a growing key (SQLite's rowid, the server's id), and a store
// only says how to find the newest row, the one before a key and the one
// after a key up to a limit. The cursor remembers the newest row when it is
// placed (on opening and by Mover_Ultimo): rows appended afterwards appear
// when it is placed again.
#pragma once

#include <cstdint>
#include <optional>

#include "model/lector_historia.h"

namespace talvek {

class Cursor_Por_Clave : public Lector_Historia {
public:
    void Mover_Ultimo() override;
    void Mover_Anterior() override;
    void Mover_Siguiente() override;
    bool Antes_Del_Primero() const override { return antes_; }
    bool Despues_Del_Ultimo() const override { return despues_; }
    std::optional<Fila_Historia> Fila() const override;

protected:
    enum class Busqueda {
        Ultima,     // the newest row
        Anterior,   // the newest row whose key is below `a`
        Siguiente,  // the oldest row whose key is above `a` and at most `b`
    };
    // Finds a row: its key and values, or false when there is none.
    virtual bool Busca(Busqueda que, std::int64_t a, std::int64_t b, std::int64_t& clave, Fila_Historia& fila) = 0;
    // Stands on the first row; the derived class calls it once it can search.
    void Coloca();

private:
    std::int64_t clave_ = 0;
    std::int64_t limite_ = 0;
    bool antes_ = true, despues_ = true;
    Fila_Historia fila_;
};

}  // namespace talvek
