// SPDX-License-Identifier: GPL-3.0-or-later
// A window whose actions go on the action log. Ventanas_Ejercicio hands
// every window it presents the log's hooks; a window runs each action
// through Anota, which records the names the action changed. A window
// shown outside an exercise (a test of the window alone) has no hooks and
// just runs the action.
#pragma once

#include <string_view>
#include <utility>

#include "logic/anotador_acciones.h"

namespace talvek {

class Anotable {
public:
    virtual ~Anotable() = default;
    void Pon_Anotador(Anotador_Acciones* a) { anotador_ = a; }
    Anotador_Acciones* Anotador() const { return anotador_; }

protected:
    template <class F>
    decltype(auto) Anota(std::string_view ventana, F&& f) {
        if (anotador_) return anotador_->Observa(ventana, std::forward<F>(f));
        return std::forward<F>(f)();
    }

private:
    Anotador_Acciones* anotador_ = nullptr;
};

}  // namespace talvek
