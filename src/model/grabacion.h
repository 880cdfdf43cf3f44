// SPDX-License-Identifier: GPL-3.0-or-later
// Recorded sessions. The model is exact and deterministic, so a run is
// given by the situation it started from and what was done to it at which
// scan: a recorded session keeps the one and the other, and a replay
// (model/repeticion.h) puts the first back and applies the second at the
// same scans, giving the same run bit for bit.
//
// A session is cut into segments: segment 0 starts where the session
// opened, and every restore (going back, a situation opened, a task's
// start) starts the next one from the situation put back. Every action is
// linked to its session, its segment and the scan it came before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/lector_acciones.h"
#include "model/plataforma.h"
#include "model/sesion.h"

namespace talvek {

struct Segmento_Grabado {
    std::int64_t Numero = 0;
    std::string Situacion;                   // its start, as a situation file holds it
    std::optional<std::int64_t> Ciclos_Fin;  // the session's scans when it ended; missing when the program stopped first
};

// A session as the list of recorded sessions shows it.
struct Sesion_Grabada {
    std::int64_t Id = 0;
    int Ejercicio = 0;
    std::string Alumno;
    Fecha_Hora Abierta;
    std::optional<Fecha_Hora> Cerrada;
    // The generator's seed; missing for a session not recorded for replay
    // (one opened before sessions were recorded).
    std::optional<std::uint64_t> Semilla;
    std::vector<std::string> Sondas;  // the runner's --probe names, in order
    std::int64_t Segmentos = 0;
    std::int64_t Acciones = 0;
};

// A task result stored for a session: the segment it was assessed on.
struct Tarea_Grabada {
    std::string Archivo;
    std::int64_t Segmento = 0;
    double Puntuacion = 0;
};

// Everything a replay needs.
struct Grabacion {
    Sesion_Grabada Datos;
    std::vector<Segmento_Grabado> Segmentos;  // by number
    std::vector<Accion> Acciones;             // in the order they were recorded
    std::vector<Tarea_Grabada> Tareas;        // in the order they were stored
};

// Which sessions a list shows: one exercise (0: all), one trainee (empty:
// all), a span of opening times (both ends included; a missing end is open).
struct Filtro_Sesiones {
    int Ejercicio = 0;
    std::string Alumno;
    std::optional<Fecha_Hora> Desde, Hasta;
};

// Where a recorder writes: the store's adapter for one session.
class Destino_Grabacion {
public:
    virtual ~Destino_Grabacion() = default;
    virtual void Segmento(std::int64_t numero, const std::string& situacion) = 0;
    virtual void Fin_Segmento(std::int64_t numero, std::int64_t ciclos) = 0;
    virtual void Anota(const Accion& a) = 0;
};

// Records one session while it runs: segment 0 when started, a new segment
// at each restore, the scheduled actions applied (when it is told to keep
// them: the runner; the desktop's action log keeps its own and links them
// through Enlaza). Costs the scan one integer store.
class Grabador_Sesion final : public Observador_Sesion {
public:
    Grabador_Sesion(const Sesion& s, std::int64_t id, Destino_Grabacion& destino, bool anota_programadas);
    // A new segment from the session as it stands now. The first call
    // starts the recording; a later one ends the segment before (a task's
    // start once its values are written).
    void Segmento();
    // The current segment ends at the scans run so far.
    void Termina();
    // `a` linked to the session: its key, the segment, the next scan.
    void Enlaza(Accion& a) const;
    std::int64_t Id() const { return id_; }
    std::int64_t Numero_Segmento() const { return segmento_; }

    void Accion_Aplicada(const Accion_Escenario& a, std::optional<double> antes,
                         std::optional<double> despues) override;
    void Tras_Ciclo() override { ciclos_ = s_.Ciclos(); }
    void Restaurada() override;

private:
    const Sesion& s_;
    std::int64_t id_;
    Destino_Grabacion& destino_;
    bool anota_programadas_;
    std::int64_t segmento_ = -1;  // none yet
    std::int64_t ciclos_ = 0;     // the scans run when the latest ended
};

}  // namespace talvek
