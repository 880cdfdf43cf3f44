// SPDX-License-Identifier: GPL-3.0-or-later
// A recorded session written to a store: the segments through its
// sessions' interface, the actions through an action log's writer (the one
// the run already keeps, so every action stays on one connection).
#pragma once

#include <cstdint>
#include <string>

#include "model/grabacion.h"
#include "store/almacen.h"

namespace talvek {

class Grabacion_Almacen final : public Destino_Grabacion {
public:
    Grabacion_Almacen(Almacen_Sesiones& sesiones, Escritor_Acciones& diario, std::int64_t id)
        : sesiones_(sesiones), diario_(diario), id_(id) {}
    void Segmento(std::int64_t numero, const std::string& situacion) override {
        sesiones_.Segmento(id_, numero, situacion);
    }
    void Fin_Segmento(std::int64_t numero, std::int64_t ciclos) override { sesiones_.Fin_Segmento(id_, numero, ciclos); }
    void Anota(const Accion& a) override { diario_.Anota(a); }

private:
    Almacen_Sesiones& sesiones_;
    Escritor_Acciones& diario_;
    std::int64_t id_;
};

// The probes as the store keeps them, one name a line, and back.
std::string Texto_Sondas(const std::vector<std::string>& sondas);
std::vector<std::string> Lee_Sondas(std::string_view texto);

}  // namespace talvek
