// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/copia.h"

namespace talvek {

Fabrica_Copias Fabrica_De_Situacion(std::shared_ptr<const Situacion> s) {
    return [s]() -> std::unique_ptr<Copia_Simulacion> {
        auto c = Sesion::Crea(s->Ejercicio);
        if (!c) return nullptr;
        c->Abre();
        c->Pon(*s);
        return c;
    };
}

std::optional<Lazo> Lazo::Busca(const Tabla_Nombres& t, std::string_view tag) {
    std::string base;
    for (char c : tag) {
        if (c != '-') base += c;
    }
    const auto campo = [&](const char* nombre) { return t.Busca(base + "." + nombre); };
    Lazo l{campo("Medida"),   campo("Consigna"), campo("Salida"), campo("Automatico"), campo("Rango"),
           campo("Banda_Proporcional"), campo("Tiempo_Reajuste"), campo("Tiempo_Avance"), campo("Accion")};
    for (const Entrada_Nombre* e : {l.Medida, l.Consigna, l.Salida, l.Automatico, l.Rango, l.Banda, l.Reajuste,
                                    l.Avance, l.Accion}) {
        if (!e) return std::nullopt;
    }
    l.Remoto = campo("Remoto");
    // Only the comparison exercise chooses its algorithm ("Algoritmo":
    // 1 incremental, 2 positional, 3 interacting); the others run
    // Pid_Posicional.
    if (const Entrada_Nombre* a = t.Busca("Algoritmo")) {
        const double v = a->Lee();
        if (v == 1) l.Algoritmo = Algoritmo_Pid::Incremental;
        else if (v == 3) l.Algoritmo = Algoritmo_Pid::Interactivo;
    }
    return l;
}

}  // namespace talvek
