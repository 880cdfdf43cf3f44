// SPDX-License-Identifier: GPL-3.0-or-later
// The runner's recorded sessions: a run with --history recorded so it can
// be replayed, and the options that read them back:
//   --history DB --sessions                 the recorded sessions as JSON;
//   --history DB --replay ID                the session replayed, its CSV as the live run wrote it;
//   --history DB --replay ID --task FILE    the session assessed against a task, its JSON.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/grabacion.h"
#include "model/sesion.h"
#include "store/almacen.h"
#include "store/grabaciones.h"

namespace talvek {

// A run recorded while it goes: the session's row, segment 0 from the
// session as it stands when this is made, the scheduled actions applied.
class Sesion_Corrida {
public:
    Sesion_Corrida(Almacen& base, Escritor_Acciones& diario, Sesion& s, const std::vector<std::string>& sondas);
    ~Sesion_Corrida();
    Sesion_Corrida(const Sesion_Corrida&) = delete;
    Sesion_Corrida& operator=(const Sesion_Corrida&) = delete;
    // The last segment's end and the session's closing.
    void Termina();
    std::int64_t Id() const { return id_; }

private:
    Almacen& base_;
    Sesion& s_;
    std::int64_t id_;
    Grabacion_Almacen destino_;
    Grabador_Sesion grabador_;
};

// A task's result stored for recorded session `id` (segment 0: the run
// started at the task's start).
void Guarda_Resultado_Grabado(Almacen& base, std::int64_t id, const Sesion::Tarea_Terminada& fin, Reloj& reloj);

struct Pedido_Grabadas {
    std::string Archivo;               // --history
    bool Lista = false;                // --sessions
    std::optional<std::int64_t> Id;    // --replay
    std::optional<std::string> Tarea;  // --task
};

// The key of --replay; nullopt for a text that is not a positive whole number.
std::optional<std::int64_t> Lee_Id_Sesion(std::string_view texto);

// Runs the request: exit status 0, 2 for a session that cannot be replayed
// (no such session, not recorded for replay, a task of another exercise),
// its message on `err`. The store's failures are thrown (Fallo_Base_Datos).
int Ejecuta_Grabadas(const Pedido_Grabadas& p, std::ostream& out, std::ostream& err);

// The replay's CSV of recording `g` on `out`, as the live run wrote it; the
// reason when it cannot be replayed.
std::optional<std::string> Escribe_Repeticion(const Grabacion& g, std::ostream& out);

}  // namespace talvek
