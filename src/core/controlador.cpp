// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/controlador.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/elementos.h"

namespace talvek {
namespace {

// Each lag below advances by T / (tau + T), a fraction below 1 for any time constant of 0 or more;
// with tau 0 it is 1 and the state lands on its input.
constexpr double T = 0.2;  // sample time, seconds

// v cut to bajo..alto; NaN gives `nan_da`.
double Corta(double v, double bajo, double alto, double nan_da) {
    if (v >= bajo && v <= alto) [[likely]] return v;  // a value in range, as the faceplate keeps it
    // NaN fails both comparisons above and lands here; an infinity goes on to the next line and is
    // cut like any value out of range.
    if (std::isnan(v)) return nan_da;
    return v < bajo ? bajo : (v > alto ? alto : v);
}

double Banda_Efectiva(double banda) {
    return Corta(banda, Limites_Banda.Minimo, Limites_Banda.Maximo, Limites_Banda.Minimo);
}

double Reajuste_Efectivo(double minutos) {
    return Corta(minutos, Limites_Reajuste.Minimo, Limites_Reajuste.Maximo, Limites_Reajuste.Minimo);
}

double Avance_Efectivo(double minutos) {
    return Corta(minutos, Limites_Avance.Minimo, Limites_Avance.Maximo, Limites_Avance.Minimo);
}

// The range the scale 100 / Rango is taken from: a range above 0 but below
// Rango_Minimo counts as Rango_Minimo. 0 or below (or NaN): none.
std::optional<double> Rango_Efectivo(double rango) {
    if (rango >= Rango_Minimo && rango <= std::numeric_limits<double>::max()) [[likely]] return rango;
    // Catches 0, negatives, NaN (which fails rango > 0) and +infinity.
    if (!(rango > 0) || !std::isfinite(rango)) return std::nullopt;
    // Here rango is positive, finite and below Rango_Minimo, so it always gives Rango_Minimo: 1e-4
    // acts as 1e-3.
    return rango < Rango_Minimo ? Rango_Minimo : rango;
}

// Whether the ten numbers a step reads or writes are all finite. x * 0 is 0
// for a finite x and NaN for an infinite or NaN one, so a single comparison
// tells for all ten, without a branch per field.
inline bool Finito(const Controlador& c) {
    const double z = c.Medida * 0 + c.Medida_Anterior * 0 + c.Medida_Anterior2 * 0 + c.Consigna * 0 +
                     c.Error_Actual * 0 + c.Error_Anterior * 0 + c.Salida * 0 + c.Medida_Filtrada * 0 +
                     c.Realimentacion * 0 + c.Entrada_Reajuste * 0;
    return z == z;
}

// The fields the positional steps write, as they were before the step.
struct Antes_Posicional {
    double Consigna, Medida_Filtrada, Realimentacion, Entrada_Reajuste, Salida;

    explicit Antes_Posicional(const Controlador& c)
        : Consigna(c.Consigna), Medida_Filtrada(c.Medida_Filtrada), Realimentacion(c.Realimentacion),
          Entrada_Reajuste(c.Entrada_Reajuste), Salida(c.Salida) {}
    void Pon(Controlador& c) const {
        c.Consigna = Consigna;
        c.Medida_Filtrada = Medida_Filtrada;
        c.Realimentacion = Realimentacion;
        c.Entrada_Reajuste = Entrada_Reajuste;
        c.Salida = Salida;
    }
};

// The fields the incremental step writes, as they were before the step.
struct Antes_Incremental {
    double Medida_Anterior, Medida_Anterior2, Error_Actual, Error_Anterior, Salida;

    explicit Antes_Incremental(const Controlador& c)
        : Medida_Anterior(c.Medida_Anterior), Medida_Anterior2(c.Medida_Anterior2), Error_Actual(c.Error_Actual),
          Error_Anterior(c.Error_Anterior), Salida(c.Salida) {}
    void Pon(Controlador& c) const {
        c.Medida_Anterior = Medida_Anterior;
        c.Medida_Anterior2 = Medida_Anterior2;
        c.Error_Actual = Error_Actual;
        c.Error_Anterior = Error_Anterior;
        c.Salida = Salida;
    }
};

// The step's guard: a record the step left non-finite goes back to what it
// held before the step. A step writes only the fields its Antes_* keeps, so
// putting those back restores the whole record.
template <class Antes>
[[gnu::always_inline]] inline void Conserva_Si_No_Finito(Controlador& c, const Antes& antes) {
    if (Finito(c)) [[likely]] return;
    // Counted once per undone step, however many fields went non-finite.
    Cuenta_No_Finito();
    antes.Pon(c);
}

// Limita_Porcentaje, inlined where every step calls it (the display's
// gauges, three a step).
[[gnu::always_inline]] inline double Porcentaje(double x) {
    if (x >= 100) return 100;
    if (x <= 0) return 0;
    // In-range values return after two comparisons; NaN fails both and is caught only here.
    if (std::isnan(x)) {
        Cuenta_No_Finito();
        return 0;
    }
    return x;
}

// `rango` is Rango_Efectivo(c.Rango), which the step has already worked out.
[[gnu::always_inline]] inline void Refresca_Barras(const Controlador& c, Display_Controlador& p,
                                                   std::optional<double> rango) {
    // Without a range the measurement and set-point gauges keep their last values, and only the
    // output gauge moves.
    if (rango) {
        p.Barra_Medida = Porcentaje(c.Medida * 100 / *rango);
        p.Barra_Consigna = Porcentaje(c.Consigna * 100 / *rango);
    }
}

[[gnu::always_inline]] inline void Refresca_Posicional(const Controlador& c, Display_Controlador& p,
                                                       std::optional<double> rango) {
    p.Caja_Medida.Escribe(c.Medida, Formato::Un_Decimal);
    // The set-point box is written only when the step itself sets the set point (tracking in
    // manual) or in remote, so a value the operator typed survives otherwise.
    if ((c.Tracking_Consigna && !c.Automatico) || c.Remoto) {
        p.Caja_Consigna.Escribe(c.Consigna, Formato::Dos_Decimales);
    }
    Refresca_Barras(c, p, rango);
    // In manual the output box is left to the operator.
    if (c.Automatico) p.Caja_Salida.Escribe(c.Salida, Formato::Un_Decimal);
    p.Barra_Salida = Porcentaje(c.Salida);
}

// Both positional algorithms; `con_derivada_en_reajuste` tells them apart.
void Pid_Posicional_Comun(Controlador& c, Display_Controlador& p, bool con_derivada_en_reajuste) {
    // Taken before the set-point cut and tracking, so an undo puts those back too.
    const Antes_Posicional antes(c);
    if (c.Consigna > c.Rango) c.Consigna = c.Rango;
    if (c.Tracking_Consigna && !c.Automatico) c.Consigna = c.Medida;

    const auto rango = Rango_Efectivo(c.Rango);
    // No scale from units to percent: the lags are not advanced, but the guard still covers the
    // set-point writes above.
    if (!rango) {
        Conserva_Si_No_Finito(c, antes);
        Refresca_Posicional(c, p, rango);
        return;
    }

    // Bitwise compare, so a NaN band matches its own memo and is worked out once; band 50 gives Kc
    // 2, a NaN band acts as 0.1 and gives 1000.
    if (std::bit_cast<std::uint64_t>(c.Banda_Proporcional) != std::bit_cast<std::uint64_t>(c.Memo_Banda)) {
        c.Memo_Banda = c.Banda_Proporcional;
        c.Memo_Kc = 100 / Banda_Efectiva(c.Banda_Proporcional);
    }
    // A range of 200 units gives S 0.5, turning an error in units into percent of range.
    if (std::bit_cast<std::uint64_t>(*rango) != std::bit_cast<std::uint64_t>(c.Memo_Rango)) {
        c.Memo_Rango = *rango;
        c.Memo_S = 100 / *rango;
    }
    const double Kc = c.Memo_Kc;
    const double S = c.Memo_S;
    // Excludes +infinity and NaN; N 0 also removes the derivative share from E below.
    const bool con_derivada = c.Ganancia_Derivada > 0 && std::isfinite(c.Ganancia_Derivada);
    const double N = con_derivada ? c.Ganancia_Derivada : 0;
    // Minutes to seconds: a reset of 0.5 min gives Ti 30 s.
    const double Ti = 60 * Reajuste_Efectivo(c.Tiempo_Reajuste);
    const double Td = 60 * Avance_Efectivo(c.Tiempo_Avance);
    // Direct action flips the sign, so a measurement above set point (E < 0) raises the output.
    const double s = c.Accion ? -1.0 : 1.0;

    if (con_derivada && Td > 0) {
        // Time constant Td / N: Td 60 s with N 10 gives 6 s, and each step moves 0.2 / 6.2, about
        // 3 %, of the gap.
        c.Medida_Filtrada += T * (c.Medida - c.Medida_Filtrada) / (Td / N + T);
    } else {
        // T / (0 / N + T) = 1: the filter lands on the measurement.
        c.Medida_Filtrada = c.Medida;
    }

    // The error less N times the gap between measurement and its filtered value, which is the
    // derivative on the measurement in units.
    const double E = (c.Consigna - c.Medida) - N * (c.Medida - c.Medida_Filtrada);
    // Proportional action on top of the reset state, in percent; u is applied only in automatic
    // without tracking.
    double u = c.Realimentacion + s * Kc * S * E;
    if (u > 100) u = 100;
    if (u < 0) u = 0;
    const double Dc = -s * Kc * S * N * (c.Medida - c.Medida_Filtrada);

    // With a preload set and the output above 99.9 %, the reset lag is fed the preload instead of
    // the output.
    c.Entrada_Reajuste = (c.Precarga > 0 && c.Salida > 99.9) ? c.Precarga : c.Salida;
    // Pid_Posicional feeds the derivative share into the reset; Pid_Interactivo leaves it out.
    if (con_derivada_en_reajuste) c.Entrada_Reajuste += Dc;

    // Realimentacion lags the output actually applied, which stays within 0..100, so the reset
    // state cannot run beyond what the output reached.
    c.Realimentacion += T * (c.Entrada_Reajuste - c.Realimentacion) / (Ti + T);

    if (!c.Automatico) {
        // Back-calculated so that R + s Kc S E equals the manual output: the lag just advanced is
        // overwritten, and the switch to automatic starts from Salida.
        const double R = c.Salida - s * Kc * S * E;
        c.Entrada_Reajuste = R;
        c.Realimentacion = R;
    } else if (c.Tracking) {
        // Same back-calculation against the tracked value, so leaving tracking starts from it.
        c.Salida = c.Valor_Tracking;
        const double R = c.Valor_Tracking - s * Kc * S * E;
        c.Entrada_Reajuste = R;
        c.Realimentacion = R;
    } else {
        c.Salida = u;
    }

    // Runs after every write of the step, so a non-finite input undoes the whole step.
    Conserva_Si_No_Finito(c, antes);
    Refresca_Posicional(c, p, rango);
}

}  // namespace

void Aplica_Valores_Iniciales(Controlador& c, const Valores_Iniciales& v) {
    const auto pon = [](auto& campo, const auto& valor) {
        // Only an engaged optional is written; an empty one leaves the field as the record held
        // it.
        if (valor) campo = *valor;
    };
    pon(c.Rango, v.Rango);
    pon(c.Consigna, v.Consigna);
    pon(c.Salida, v.Salida);
    pon(c.Automatico, v.Automatico);
    pon(c.Remoto, v.Remoto);
    pon(c.Banda_Proporcional, v.Banda_Proporcional);
    pon(c.Tiempo_Reajuste, v.Tiempo_Reajuste);
    pon(c.Tiempo_Avance, v.Tiempo_Avance);
    pon(c.Accion, v.Accion);
    pon(c.Tiempo_Ciclo, v.Tiempo_Ciclo);
    pon(c.Tiempo_On, v.Tiempo_On);
    pon(c.Precarga, v.Precarga);
    pon(c.Realimentacion, v.Realimentacion);
    pon(c.Ganancia_Derivada, v.Ganancia_Derivada);
    pon(c.Valor_Tracking, v.Valor_Tracking);
    pon(c.Tracking, v.Tracking);
    pon(c.Tracking_Consigna, v.Tracking_Consigna);
}

double Limita_Porcentaje(double x) { return Porcentaje(x); }

double Limita_Simetrico(double x) {
    if (x > 100) return 100;
    if (x < -100) return -100;
    if (std::isnan(x)) {
        Cuenta_No_Finito();
        return 0;
    }
    return x;
}

void Pid_Posicional(Controlador& c, Display_Controlador& p) { Pid_Posicional_Comun(c, p, true); }

void Pid_Interactivo(Controlador& c, Display_Controlador& p) { Pid_Posicional_Comun(c, p, false); }

void Pid_Incremental(Controlador& c, Display_Controlador& p) {
    const Antes_Incremental antes(c);
    // In measurement units: this routine does not scale by the range.
    const double e = c.Consigna - c.Medida;
    // Manual keeps the history current, so the first automatic step sees no jump in error or
    // measurement.
    if (!c.Automatico) {
        c.Error_Actual = e;
        c.Error_Anterior = e;
        c.Medida_Anterior2 = c.Medida_Anterior;
        c.Medida_Anterior = c.Medida;
    } else {
        const double Kc = 100 / Banda_Efectiva(c.Banda_Proporcional);
        const double Ti = 60 * Reajuste_Efectivo(c.Tiempo_Reajuste);
        const double Td = 60 * Avance_Efectivo(c.Tiempo_Avance);
        c.Error_Actual = e;
        // Second difference of the measurement, cut to +-100 so a measurement jump gives a bounded
        // kick; Kc 2, Td 60 s and a second difference of 0.1 give 2 * 300 * 0.1 = 60.
        const double D =
            Limita_Simetrico(Kc * (Td / T) * (c.Medida - 2 * c.Medida_Anterior + c.Medida_Anterior2));
        // Velocity form: the change of the error plus T / Ti of the error, less the derivative
        // change.
        const double dU = Kc * ((c.Error_Actual - c.Error_Anterior) + (T / Ti) * c.Error_Actual) - D;
        c.Salida = c.Accion ? c.Salida - dU : c.Salida + dU;
        // The output is cut each step, so the increments cannot pile up beyond 0..100.
        c.Salida = Limita_Porcentaje(c.Salida);
        c.Error_Anterior = c.Error_Actual;
        c.Medida_Anterior2 = c.Medida_Anterior;
        c.Medida_Anterior = c.Medida;
    }
    Conserva_Si_No_Finito(c, antes);

    p.Caja_Medida.Escribe(c.Medida, Formato::Un_Decimal);
    Refresca_Barras(c, p, Rango_Efectivo(c.Rango));
    if (c.Automatico) p.Caja_Salida.Escribe(c.Salida, Formato::Un_Decimal);
    // One decimal here, where the positional routines show two.
    if (c.Remoto) p.Caja_Consigna.Escribe(c.Consigna, Formato::Un_Decimal);
    p.Barra_Salida = Limita_Porcentaje(c.Salida);
}

void Alinea_Posicional(Controlador& c) {
    const auto rango = Rango_Efectivo(c.Rango);
    // Returns before the snapshot: without a range nothing is written.
    if (!rango) return;
    const Antes_Posicional antes(c);
    const double Kc = 100 / Banda_Efectiva(c.Banda_Proporcional);
    const double S = 100 / *rango;
    const double s = c.Accion ? -1.0 : 1.0;
    // A local cut: unlike the step, this leaves the record's Consigna as it is.
    const double consigna = c.Consigna > c.Rango ? c.Rango : c.Consigna;
    c.Medida_Filtrada = c.Medida;
    // The step's u is then R + s Kc S E with the same E, and Medida_Filtrada = Medida zeroes the
    // derivative share, so it gives Salida.
    const double R = c.Salida - s * Kc * S * (consigna - c.Medida);
    c.Entrada_Reajuste = R;
    c.Realimentacion = R;
    Conserva_Si_No_Finito(c, antes);
}

void Alinea_Incremental(Controlador& c, double medida_previa) {
    const Antes_Incremental antes(c);
    c.Error_Anterior = c.Consigna - c.Medida;
    c.Error_Actual = c.Error_Anterior;
    c.Medida_Anterior = medida_previa;
    // Extends the slope one scan back: Medida 52, previa 50 give 48, and 52 - 2 * 50 + 48 = 0, so
    // the first step's derivative is zero.
    c.Medida_Anterior2 = 2 * medida_previa - c.Medida;
    Conserva_Si_No_Finito(c, antes);
}

}  // namespace talvek
