// SPDX-License-Identifier: GPL-3.0-or-later
// A recorded session replayed (model/grabacion.h) on a session of the same
// exercise: each segment's situation put back, its actions scheduled at
// their scans, its scans run up to where it ended. What watches the
// replayed session (the runner's CSV, the playback window's charts, a
// task's assessor) sees the scans the recorded run saw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/grabacion.h"
#include "model/sesion.h"
#include "model/situacion.h"

namespace talvek {

class Repeticion {
public:
    // The recording checked: every segment's situation read back and of the
    // session's exercise, at least one segment. The reason otherwise, in
    // one line.
    static std::variant<Repeticion, std::string> Prepara(Grabacion g);

    // Puts segment `desde` (0: the start) on `s`, a session of the
    // recording's exercise, opened; the segments before it are skipped.
    void Empieza(Sesion& s, std::int64_t desde = 0);
    // One scan of the recording, crossing into the next segment where one
    // ended; false, and nothing run, once the recording has ended.
    bool Ciclo(Sesion& s);
    // Back to the start and on at full speed until `hechos` scans have
    // been replayed (or the end).
    void Ve_A(Sesion& s, std::int64_t hechos);

    // Scans of the whole recording, and those replayed since Empieza.
    std::int64_t Total() const { return total_; }
    std::int64_t Hechos() const { return hechos_; }
    bool Terminada() const { return hechos_ >= total_; }
    int Ejercicio() const { return g_.Datos.Ejercicio; }
    const Grabacion& Datos() const { return g_; }
    // The scans replayed before recorded action i is applied: where the
    // time axis marks it. Actions that apply to nothing (an instructor's
    // event, a name of no value) are there too.
    std::int64_t Posicion_De(std::size_t accion) const { return posiciones_[accion]; }
    // The last action applied once `hechos` scans have run; nullopt before
    // the first.
    std::optional<std::size_t> Accion_En(std::int64_t hechos) const;
    // How far the segment `k` runs: its start's scans and its end's.
    std::int64_t Inicio_Segmento(std::size_t k) const { return situaciones_[k].Ciclos; }
    std::int64_t Fin_Segmento(std::size_t k) const { return fines_[k]; }

private:
    Repeticion() = default;
    void Pon_Segmento(Sesion& s, std::size_t k);

    Grabacion g_;
    std::vector<Situacion> situaciones_;
    std::vector<std::int64_t> fines_;
    std::vector<std::int64_t> posiciones_;
    std::int64_t total_ = 0;
    std::size_t segmento_ = 0;
    std::int64_t hechos_ = 0;
    std::int64_t desde_ = 0;
};

}  // namespace talvek
