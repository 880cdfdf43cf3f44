// SPDX-License-Identifier: GPL-3.0-or-later
// talvek-sim as a trainee in a class: `--clase URL --alumno NOMBRE` writes
// the history and the action log to the class's server through the outbox
// (store/almacen_clase.h), sends the live row once a simulated second and
// carries out the instructor's orders (store/alumno_clase.h); `--speed X`
// paces the scans at X times real time (1: as a desktop program runs), so a
// class can be simulated headless. `--buzon FILE` names the outbox (by
// default the one the desktop program uses for the trainee).
#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/sesion.h"
#include "store/almacen_clase.h"
#include "store/alumno_clase.h"

namespace talvek {

struct Opciones_Clase {
    std::string Url, Alumno, Buzon;
    double Velocidad = 0;  // 0: as fast as the machine goes
};

// The class's options taken out of `args` (the rest left for the runner's
// own reading): nullopt without --clase; `error` set when they are wrong.
std::optional<Opciones_Clase> Quita_Opciones_Clase(std::vector<std::string>& args, std::string& error);

// A run in a class: made before the session opens, joined to it once it is
// open, ended after the last scan, destroyed after the session.
class Corrida_Clase final : public Mandos_Clase, public Observador_Sesion {
public:
    Corrida_Clase(const Opciones_Clase& o, std::ostream& err);
    ~Corrida_Clase() override;
    Almacen& Base() { return *almacen_; }
    // Live rows, orders and the pace from now on.
    void Une(Sesion& s);
    // Waits at most `tope` for the outbox to reach the server; says on the
    // error stream what stays in it.
    void Termina(std::chrono::milliseconds tope);

    void Congela(bool congelado) override;
    void Velocidad(double factor) override;
    void Mensaje(const std::string& texto) override;
    bool Congelado() const override { return congelado_; }
    double Factor() const override { return velocidad_; }

    void Tras_Ciclo() override;

private:
    void Dice_Estado();
    void Rebasa();
    std::ostream& err_;
    std::unique_ptr<Almacen_Clase> almacen_;
    std::optional<Alumno_Clase> alumno_;
    Sesion* sesion_ = nullptr;
    double velocidad_ = 0;
    bool congelado_ = false;
    std::chrono::steady_clock::time_point origen_;
    std::int64_t ciclo_origen_ = 0;
    std::optional<bool> conectado_dicho_;
};

}  // namespace talvek
