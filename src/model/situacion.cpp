// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/situacion.h"

#include "model/situacion_propios.h"

namespace talvek {

namespace {

// The shared values and the exercise's records, both ways: the state's
// into the situation (poner false) or back.
void Registros(Estado_Programa& estado, Situacion& s, bool poner) {
    const Partes_Situacion p = Partes_De(s.Ejercicio);
    if (poner) {
        Copia_Registros(s, estado, p);
        static_cast<Valores_Compartidos&>(estado) = s;
    } else {
        Copia_Registros(estado, s, p);
        static_cast<Valores_Compartidos&>(s) = estado;
    }
}

}  // namespace

Partes_Situacion Partes_De(int ejercicio) {
    const Ficha_Ejercicio* f = Ficha(ejercicio);
    return f ? f->Partes : Partes_Situacion{};
}

Situacion Toma_Situacion(const Estado_Programa& estado, const Ejercicio& e, const Contadores_Situacion& c) {
    Situacion s;
    s.Ejercicio = e.Numero();
    s.Ciclos = c.Ciclos;
    s.Contador_Ciclos = e.Contador_Ciclos;
    s.Muestras = c.Muestras;
    s.Contador_Captura = c.Contador_Captura;
    // Only reads: the state and the exercise are not changed.
    Registros(const_cast<Estado_Programa&>(estado), s, false);
    s.Propios = Propios_De(const_cast<Ejercicio&>(e));
    s.Azar = estado.Azar.Estado_Texto();
    return s;
}

void Pon_Situacion(const Situacion& s, Estado_Programa& estado, Ejercicio& e) {
    Situacion& fuente = const_cast<Situacion&>(s);  // only read (poner true)
    Registros(estado, fuente, true);
    Pon_Propios_En(e, s.Propios);
    e.Contador_Ciclos = s.Contador_Ciclos;
    estado.Ejercicio_Abierto = true;
    estado.Ejercicio_Activo = s.Ejercicio;
    estado.Azar.Pon_Estado_Texto(s.Azar);
}
}  // namespace talvek
