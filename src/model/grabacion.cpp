// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/grabacion.h"

#include "model/situacion.h"

namespace talvek {

Grabador_Sesion::Grabador_Sesion(const Sesion& s, std::int64_t id, Destino_Grabacion& destino,
                                 bool anota_programadas)
    : s_(s), id_(id), destino_(destino), anota_programadas_(anota_programadas), ciclos_(s.Ciclos()) {}

void Grabador_Sesion::Segmento() {
    if (segmento_ >= 0) destino_.Fin_Segmento(segmento_, ciclos_);
    ++segmento_;
    ciclos_ = s_.Ciclos();
    destino_.Segmento(segmento_, Escribe_Situacion(s_.Toma()));
}

void Grabador_Sesion::Termina() {
    if (segmento_ >= 0) destino_.Fin_Segmento(segmento_, ciclos_);
}

void Grabador_Sesion::Restaurada() {
    // Before the recording starts (a task's start put back before its
    // values) there is nothing to end.
    if (segmento_ >= 0) Segmento();
}

void Grabador_Sesion::Enlaza(Accion& a) const {
    if (segmento_ < 0) return;
    a.Sesion = id_;
    a.Segmento = segmento_;
    a.Ciclo = s_.Ciclos() + 1;
}

void Grabador_Sesion::Accion_Aplicada(const Accion_Escenario& a, std::optional<double> antes,
                                      std::optional<double> despues) {
    if (!anota_programadas_ || segmento_ < 0) return;
    // As the desktop program logs a scenario's actions: window "Escenario",
    // the simulated time of its scan.
    Accion x;
    x.Tiempo_Simulado = 0.2 * static_cast<double>(s_.Ciclos());
    x.Ejercicio = s_.Numero();
    x.Ventana = "Escenario";
    x.Nombre = a.Destino->Nombre;
    x.Antes = antes;
    x.Despues = despues;
    x.Origen = a.Origen;
    Enlaza(x);
    if (a.Destino->Tipo != Tipo_Nombre::Boton) x.Valor = a.Valor;
    destino_.Anota(x);
}

}  // namespace talvek
