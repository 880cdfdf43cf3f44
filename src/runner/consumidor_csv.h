// SPDX-License-Identifier: GPL-3.0-or-later
// The runner's CSV as a session observer: the live run and a replay write it
// with the same code, so they give the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/captura.h"
#include "model/sesion.h"
#include "runner/fila_csv.h"
#include "store/almacen.h"

namespace talvek {

// Writes the CSV: one row each time the scan hands its values to the
// history; with a history file, also records into it as the desktop program
// does, with the session's capture counter and the shared capture period.
class Consumidor_Csv final : public Observador_Sesion {
public:
    // The question "Quiere iniciar una nueva historia ?" is answered by
    // `nueva_historia` (--new-history).
    Consumidor_Csv(std::ostream& out, std::vector<const Entrada_Nombre*> sondas, const Sesion& sesion,
                   Escritor_Historia* historia, bool nueva_historia)
        : out_(out), sondas_(std::move(sondas)), sesion_(sesion), historia_(historia), nueva_(nueva_historia),
          filas_(out, 4 + sondas_.size()) {}

    void Anotar_Historia(const std::array<double, 4>& v, std::int32_t& contador, std::int16_t periodo) override {
        if (out_.rdbuf()) {
            // The row's second: the samples handed out, this one included.
            filas_.Empieza(sesion_.Muestras());
            for (double x : v) filas_.Columna(x);
            for (const auto* s : sondas_) filas_.Columna(s->Lee());
            filas_.Termina();
        }
        if (historia_ && Toca_Captura(contador, periodo)) historia_->Anota(v);
    }
    void Abrir_Historia() override {
        if (historia_ && historia_->Abrir_Historia() && nueva_) historia_->Nueva_Historia();
    }
    // The rows made so far go to the stream (they also go when the consumer
    // ends, as when a failure ends the run).
    void Vacia() { filas_.Vacia(); }

private:
    std::ostream& out_;
    std::vector<const Entrada_Nombre*> sondas_;
    const Sesion& sesion_;
    Escritor_Historia* historia_;
    bool nueva_;
    Filas_Csv filas_;
};

// The CSV's first line: the time, the four pens, the probes.
inline std::string Cabecera(const Ejercicio& e, const std::vector<std::string>& sondas) {
    std::string cabecera = "t";
    const auto plumas = e.Nombres_Plumas();
    for (std::size_t k = 0; k < 4; ++k) {
        cabecera += ',';
        cabecera += (k == 3 && plumas[k].empty()) ? std::string_view("pen4") : plumas[k];
    }
    for (const auto& n : sondas) cabecera += "," + n;
    return cabecera;
}

}  // namespace talvek
