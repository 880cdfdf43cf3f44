// SPDX-License-Identifier: GPL-3.0-or-later
// Loop performance figures, updated once per scan from a controller's
// measurement y, set point r and output u (percent).
//
// A span starts at a reset (Reinicia) or, when Nuevo_Tramo_Con_Consigna is
// on, at a scan whose set point differs from the previous scan's by more
// than Umbral_Consigna. Time t runs from the span's first scan (t = 0) in
// steps of T seconds; e = r - y.
//
// Integral figures over the span, by the trapezoid rule between scans (exact
// for an error linear in time):
//   IAE  = integral |e| dt        (measurement units x s)
//   ISE  = integral e^2 dt        (units^2 x s)
//   ITAE = integral t |e| dt      (units x s^2)
//   Recorrido = sum over scans of |u_k - u_(k-1)|   (percent; valve wear)
//   Inversiones = number of times the output turns back: it moves more than
//     Zona_Muerta (percent of output) against its direction from the latest
//     extreme it reached. A change of direction within the dead band does not
//     count, so a smooth response whose output creeps by rounding-sized
//     steps counts none; with Zona_Muerta = 0 every change of sign of a
//     non-zero u_k - u_(k-1) counts.
//
// Step figures, only for a span opened by a set-point change. The step goes
// from y0 (the measurement of the span's first scan, before the response)
// to the new set point r1: amplitude A = r1 - y0, and the normalised
// response x(t) = (y(t) - y0) / A. With A = 0 (or |A| at most Umbral_Consigna)
// there are no step figures. Each is empty ("—" on a screen) until it exists.
// The settling band B is a parameter of the reading (Lee(B)); Lee() reads
// with Ajustes_Figuras::Banda; B is taken as at least Banda_Minima.
//   Tiempo_Subida: t90 - t10, the first times x reaches 0.1 and 0.9 (the
//     10-90 % rise time, interpolated linearly between scans); exists once x
//     reached 0.9;
//   Sobreimpulso: 100 (x_max - 1) %, x_max the largest x so far (a sample,
//     or a peak refined by the parabola through it and its neighbours), and
//     0 for a response that never went above 1; exists once x reached 1 or
//     entered the band 1 +- B (a response that stops below the band has
//     none);
//   Tiempo_Pico: the time of the first peak above the set point that stands
//     out from the noise: the highest point of x above 1 so far (refined by
//     the same parabola) counts once it is more than h above 1 and x has
//     then fallen more than h below it, h = max(4 s, Banda / 10) with s the
//     noise of x, estimated as median |v_j - 2 v_(j-1) + v_(j-2)| / (0.6745
//     sqrt 6) over the latest 128 values v_j that x took (a measurement
//     that holds between samples counts each value once; the second
//     difference of a smooth response is tiny, that of white noise has
//     deviation s sqrt 6). Only the excursion above 1 in progress holds a
//     candidate, so noise around a response that stays near the set point
//     gathers none. A response without such a peak has none;
//   Tiempo_Establecimiento: the time after which |x - 1| stays within B,
//     interpolated at the last entry into the band; exists while the latest
//     scan is inside the band (so a response that never settles has none);
//   Razon_Decaimiento: (x_p2 - 1) / (x_p1 - 1), the heights above the set
//     point of the first two peaks; a peak is the largest sample of an
//     excursion above 1, which ends when x falls below 1 - Banda / 10 (so
//     noise around the set point does not split one peak in two so easily);
//     exists once the second excursion has ended;
//   Error_Remanente: r - y at the latest scan, exists once the span has a
//     scan.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace talvek {

struct Ajustes_Figuras {
    double T = 0.2;                       // seconds between scans
    double Banda = 0.02;                  // settling band read by Lee(), fraction of the step
    double Zona_Muerta = 0.5;             // output reversals' dead band, percent
    double Umbral_Consigna = 1e-9;        // a smaller set-point change is no step
    bool Nuevo_Tramo_Con_Consigna = true; // false: one span from the reset on
};

struct Figuras {
    double Duracion = 0;  // s, time of the latest scan in the span
    double IAE = 0, ISE = 0, ITAE = 0;
    double Recorrido = 0;
    std::int64_t Inversiones = 0;

    bool Es_Escalon = false;  // the span began with a set-point step
    double Inicio = 0, Consigna_Final = 0;  // y0 and r1 of the step
    std::optional<double> Tiempo_Subida, Sobreimpulso, Tiempo_Pico, Tiempo_Establecimiento,
        Razon_Decaimiento, Error_Remanente;
};

class Medidor_Figuras {
public:
    // The narrowest settling band a reading takes (0.1 %).
    static constexpr double Banda_Minima = 0.001;

    Medidor_Figuras() = default;
    explicit Medidor_Figuras(Ajustes_Figuras a) : a_(a) {}

    // Starts a new span at the next scan (not a step).
    void Reinicia();
    // Whether a scan with these values would open a new span because the
    // set point moved (what Actualiza then returns).
    bool Abre_Tramo(double medida, double consigna, double salida, bool consigna_remota = false) const;
    // One scan. Returns true when this scan opened a new span because the
    // set point moved (the figures of the span it closed were those read
    // just before). Non-finite values are skipped: the scan does not count.
    // With `consigna_remota` a set-point change opens no span (a master
    // moves a remote set point at every scan).
    bool Actualiza(double medida, double consigna, double salida, bool consigna_remota = false);

    // The figures with the settling band of the settings, or with `banda`.
    Figuras Lee() const { return Lee(a_.Banda); }
    Figuras Lee(double banda) const;
    const Ajustes_Figuras& Ajustes() const { return a_; }

private:
    void Abre(double y, double r, double u, bool escalon);
    void Salida(double u);
    void Escalon(double x, double t_ant, double t);
    double Ruido() const;

    Ajustes_Figuras a_;
    bool vacio_ = true;      // no scan since the reset
    std::int64_t k_ = 0;     // scans in the span (the first is k = 0)
    double r_ant_ = 0, e_ant_ = 0, u_ant_ = 0;
    // Output reversals: the direction (0 until the output left the dead
    // band), the latest extreme, and the span's range before a direction.
    int sentido_ = 0;
    double u_ext_ = 0, u_min_ = 0, u_max_ = 0;
    Figuras f_;
    // Step state on x.
    double A_ = 0;
    double x_ant_ = 0, x_ant2_ = 0;
    bool subida10_ = false, subida90_ = false, alcanzo_ = false;
    double t10_ = 0;
    double x_max_ = 0;
    double d_min_ = 1e300;   // the smallest |x - 1| so far
    // The scans outside a band, latest last: each is further from 1 than
    // every later scan, so the latest of them further than B is where the
    // settling in band B began (with the next scan's x, for the crossing).
    struct Fuera {
        std::int64_t K;
        double T, X, X_Siguiente;
    };
    std::vector<Fuera> fuera_;
    // The first peak: the highest refined point above 1 so far, its time,
    // and whether it stood out from the noise.
    double pico_x_ = 0, pico_t_ = 0;
    bool pico_ = false;
    std::array<double, 128> d2_{};  // |second differences of x's values|, a ring
    std::size_t n_d2_ = 0;
    double x_d1_ = 0, x_d2_ = 0;     // the latest two values x took
    std::size_t n_distintos_ = 0;
    int excursiones_ = 0;    // finished excursions above 1
    bool en_excursion_ = false;
    double cima_ = 0, cima1_ = 0;
};

}  // namespace talvek
