// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation's time as the instructor controls it: the pacing of the
// scans on a monotonic clock (speed, freeze) and the text of the simulated
// time. The clock the history rows are stamped with, Reloj_Simulacion, is
// the session's (model/reloj_simulacion.h).
//
// Pacing. The first scan after the pacing (re)starts is due one period
// after the start, every later one a period after the one before:
//     scan k due at  inicio + k * 0.2 s / velocidad     (k = 1, 2, ...)
// where `inicio` is the moment the exercise opened, or the speed changed,
// or it was resumed. Due times never drift with the moment a scan actually
// ran: a late scan runs at once and the next keeps its own due time. When
// the oldest scan still to run is more than 1 s late (a suspended machine,
// a debugger), the backlog is dropped and pacing starts again from that
// moment, with one scan due at once. At "Máxima" every scan is due at once;
// the caller runs as many as fit in its time slice.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <limits>
#include <string>
#include <string_view>

#include "model/plataforma.h"
#include "model/reloj_simulacion.h"

namespace talvek {

// A monotonic clock in nanoseconds (its origin does not matter).
class Reloj_Monotono {
public:
    virtual ~Reloj_Monotono() = default;
    virtual std::int64_t Nanosegundos() = 0;
};

// The machine's steady clock.
class Reloj_Monotono_Sistema final : public Reloj_Monotono {
public:
    std::int64_t Nanosegundos() override;
};

inline constexpr std::int64_t Periodo_Ciclo_ns = 200'000'000;    // one scan of simulated time
inline constexpr std::int64_t Retraso_Maximo_ns = 1'000'000'000;  // beyond this the backlog is dropped

// The speeds, in the order of the menu and of Ctrl+1..6; 0 is "Máxima".
inline constexpr int Velocidad_Maxima = 0;
inline constexpr std::array<int, 6> Velocidades{1, 2, 5, 10, 50, Velocidad_Maxima};
// "x1" .. "x50", "Máxima"; empty for a speed not in the list.
std::string_view Texto_Velocidad(int velocidad);

// The simulated time of `ciclos` scans, "h:mm:ss" (hours as many digits as
// they need); a negative count reads as 0.
std::string Texto_Tiempo_Simulado(std::int64_t ciclos);

class Ritmo {
public:
    // Scans due at "Máxima": as many as the caller finds time for.
    static constexpr std::int64_t Sin_Limite = std::numeric_limits<std::int64_t>::max();

    explicit Ritmo(Reloj_Monotono& reloj) : reloj_(reloj) {}

    // An exercise opens: x1, not frozen, the first scan due a period from now.
    void Arranca();
    // Freezing stops the pacing; resuming restarts it from now.
    void Congela();
    void Continua();
    bool Congelado() const { return congelado_; }
    // One of Velocidades (else nothing changes and it returns false). When
    // running, the pacing restarts from now at the new speed.
    bool Pon_Velocidad(int velocidad);
    int Velocidad() const { return velocidad_; }

    // How many scans are due now: 0 while frozen or early, Sin_Limite at
    // "Máxima". Drops a backlog older than Retraso_Maximo_ns (1 is then due).
    std::int64_t Debidos();
    // A scan ran: the next is due a period after this one's due time.
    void Hecho();
    // Nanoseconds until the next scan is due, 0 when it is due now; -1
    // while frozen.
    std::int64_t Espera();

private:
    std::int64_t Periodo() const { return Periodo_Ciclo_ns / velocidad_; }
    void Reinicia();

    Reloj_Monotono& reloj_;
    int velocidad_ = 1;
    bool congelado_ = false;
    std::int64_t inicio_ = 0;  // when pacing last (re)started
    std::int64_t hechos_ = 0;  // scans run since then
};

}  // namespace talvek
