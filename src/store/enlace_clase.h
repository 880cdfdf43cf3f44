// SPDX-License-Identifier: GPL-3.0-or-later
// A trainee's program in a class: its link to the class's PostgreSQL server.
//
// Every history row, action and "order done" mark goes first to a local
// SQLite outbox (one commit each, on the caller's thread, never waiting for
// the network) and is forwarded from there, oldest first, by a thread of the
// link's own; a row leaves the outbox only once the server committed it.
// Each row carries the program's session key (random, made when the link
// opens) and its number in that session, and the server keeps one row per
// (trainee, session, number): a row sent twice (the server committed, its
// answer was lost) is written once. While the server is away nothing is
// lost and the program runs on; Estado() says so, and the rows go when the
// server answers again, in order. Rows left in the outbox when the program
// ended go at its next start.
//
// The same thread upserts the live row (the newest one handed in; older
// ones are simply replaced) and fetches the instructor's orders: on the
// server's notice "talvek_orden" naming this trainee, when it connects, and
// every few seconds besides. Orders given before the link opened are not
// for this run: they are marked done as "caducada" without being applied.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/lector_acciones.h"

namespace talvek {

// One order as the instructor gave it.
struct Orden_Clase {
    std::int64_t Id = 0;
    std::string Linea;
};

// The live row: the exercise, its simulated time, and the rest as JSON.
struct Fila_Vivo {
    int Ejercicio = 0;
    double Tiempo_Simulado = 0;
    std::string Datos = "{}";  // a JSON object
};

struct Estado_Enlace {
    bool Conectado = false;
    std::int64_t Pendientes = 0;  // rows in the outbox
    std::string Error;            // why the server is away (empty when it is not)
};

// `uri` with `alumno` as its user when it names none; nullopt and a message
// in `error` when it names another user.
std::optional<std::string> Uri_De_Alumno(const std::string& uri, const std::string& alumno, std::string& error);

class Enlace_Clase {
public:
    // The server `uri` names (the trainee's role as its user), the outbox at
    // `buzon` (made when missing). Opening never waits for the server.
    Enlace_Clase(std::string uri, std::string buzon, int espera_ms);
    // One last forward is tried (bounded by libpq's connect timeout); what
    // does not go stays in the outbox for the next start.
    ~Enlace_Clase();
    Enlace_Clase(const Enlace_Clase&) = delete;
    Enlace_Clase& operator=(const Enlace_Clase&) = delete;

    // Into the outbox, committed when these return.
    void Historia(const std::string& fecha, const std::array<double, 4>& valores, int ejercicio);
    void Accion(const std::string& fecha, const talvek::Accion& a);
    void Hecha(std::int64_t orden, const std::string& resultado);

    void Vivo(Fila_Vivo fila);
    // The orders fetched since the last call, in the order given.
    std::vector<Orden_Clase> Ordenes();

    Estado_Enlace Estado() const;
    // Waits until the outbox is empty and the newest live row is on the
    // server, at most `tope`; whether it got there.
    bool Espera_Envio(std::chrono::milliseconds tope);
    const std::string& Sesion() const { return sesion_; }

private:
    struct Hilo;
    void Trabaja();
    std::string sesion_;
    std::unique_ptr<Hilo> h_;
    std::thread hilo_;
};

}  // namespace talvek
