// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/fallas.h"

#include <algorithm>
#include <cmath>

#include "model/nombres.h"

namespace talvek {
namespace {

// Beyond this the drift cannot move a reading further than any range.
constexpr double Tope_Deriva = 1e9;

// One standard normal number from two uniform draws in [0, 1) (Box-Muller);
// 1 - u is in (0, 1], so the logarithm is finite.
double Normal(Fuente_Aleatoria& azar) {
    const double u1 = azar.Uniforme();
    const double u2 = azar.Uniforme();
    return std::sqrt(-2 * std::log(1 - u1)) * std::cos(2 * 3.14159265358979323846 * u2);
}

// NaN fails the `x >= 0` test and so gives 0, like any negative value. Anything above 100 is cut
// to 100.
double Porcentaje(double x) {
    if (!(x >= 0)) return 0;  // negative or no number
    return x > 100 ? 100 : x;
}

// Returns -1, 0 or +1 by subtracting the two comparisons, for example d = -0.3 gives 0 - 1 = -1.
std::int16_t Signo(double d) { return static_cast<std::int16_t>((d > 0) - (d < 0)); }

// The stiction model of fallas.h on a healthy opening x.
double Agarrotada(Falla_Valvula& f, double x) {
    const double S = f.Agarrotamiento;
    const double J = std::min(f.Salto, S);  // a jump beyond the band is the band
    // This is the first call since the model stopped. The valve starts stuck, as after a reversal,
    // at the opening it now has, so the output keeps x until the input moves past S.
    if (!f.Modelo_En_Marcha) {
        f.Modelo_En_Marcha = true;
        f.Pegada = true;
        f.Tras_Inversion = true;
        f.Punto_Pegada = x;
        f.Entrada_Previa = x;
        f.Salida = x;
        f.Sentido = 0;
        return f.Salida;
    }
    // This is the direction of this scan's input change against the previous scan's input. A
    // steady input gives 0.
    const std::int16_t s = Signo(x - f.Entrada_Previa);
    if (s == 0) {
        if (!f.Pegada) {  // the input stopped: the valve sticks
            f.Pegada = true;
            f.Tras_Inversion = false;
            f.Punto_Pegada = x;
        }
    } else {
        // The valve sticks at the input where it turned, which is the previous one, not the
        // current one.
        if (f.Sentido != 0 && s != f.Sentido) {  // reversed: sticks again where it turned
            f.Pegada = true;
            f.Tras_Inversion = true;
            f.Punto_Pegada = f.Entrada_Previa;
        }
        f.Sentido = s;
        if (f.Pegada) {
            // For example, with S = 4 and J = 1, stuck after a reversal at 40: an input of 44
            // stays stuck, while 44.5 slips and gives 44.5 - 1.5 = 43.
            const double banda = f.Tras_Inversion ? S : J;
            if (std::fabs(x - f.Punto_Pegada) > banda) f.Pegada = false;
        }
        if (!f.Pegada) f.Salida = Porcentaje(x - s * (S - J) / 2);
    }
    f.Entrada_Previa = x;
    return f.Salida;
}

}  // namespace

// The returned index is the position in push order, and the scan later passes it to Lee or
// Corrige.
std::size_t Fallas_Planta::Transmisor(std::string tag) {
    transmisores_.push_back({std::move(tag), {}});
    return transmisores_.size() - 1;
}

std::size_t Fallas_Planta::Valvula(std::string tag) {
    valvulas_.push_back({std::move(tag), {}});
    return valvulas_.size() - 1;
}

std::size_t Fallas_Planta::Equipo(std::string tag, std::string clase, bool es_factor) {
    Falla_Equipo f;
    f.Clase = std::move(clase);
    f.Es_Factor = es_factor;
    equipos_.push_back({std::move(tag), std::move(f)});
    return equipos_.size() - 1;
}

double Fallas_Planta::Lee_Transmisor(Falla_Transmisor& f, double medida, double minimo, double maximo,
                                     Fuente_Aleatoria& azar) {
    if (f.Deriva != 0) {
        // Each call adds Deriva * 0.2 / 60, so 3 units a minute adds 0.01 a scan, kept within
        // +-1e9. Clearing Deriva drops the accumulated drift at once.
        f.Deriva_Acumulada = std::clamp(f.Deriva_Acumulada + f.Deriva * Paso_Falla_s / 60, -Tope_Deriva, Tope_Deriva);
    } else {
        f.Deriva_Acumulada = 0;
    }
    // Clearing Congelada releases the held reading on this same call.
    if (!f.Congelada) f.Retenida = false;
    // A broken loop is checked first, so it overrides a held reading, and Fuera_Alto wins over
    // Fuera_Bajo.
    if (f.Fuera_Alto) return maximo;
    if (f.Fuera_Bajo) return minimo;
    if (f.Retenida) return f.Valor_Retenido;

    double r = medida + f.Sesgo + f.Deriva_Acumulada;
    if (f.Ruido > 0) r += f.Ruido * Normal(azar);
    // A non-finite sum falls back to the healthy value before it is cut to range.
    if (!std::isfinite(r)) r = medida;
    if (r > maximo) r = maximo;
    if (r < minimo) r = minimo;
    // The first reading computed while frozen is stored, and later calls return it at the check
    // above.
    if (f.Congelada) {
        f.Retenida = true;
        f.Valor_Retenido = r;
    }
    return r;
}

double Fallas_Planta::Mueve_Valvula(Falla_Valvula& f, double apertura) {
    const double x = Porcentaje(apertura);
    if (!f.Atascada) f.Retenida = false;
    const bool agarrotada = f.Agarrotamiento > 0;
    // Clearing Agarrotamiento stops the model, so setting it again restarts it from the valve's
    // opening at that time.
    if (!agarrotada) f.Modelo_En_Marcha = false;
    if (f.Fallo_Abierta) return 100;
    if (f.Fallo_Cerrada) return 0;
    if (f.Atascada) {
        if (!f.Retenida) {
            f.Retenida = true;
            // The opening is held where the stiction model left it if that model is running, else
            // at the healthy opening limited to 0..100.
            f.Apertura_Retenida = f.Modelo_En_Marcha ? f.Salida : x;
        }
        return f.Apertura_Retenida;
    }
    if (agarrotada) return Agarrotada(f, x);
    return apertura;
}

// While the event is on, this returns true on the first call only. The event turns itself off on a
// later call that has `reiniciado` set.
bool Dispara(Falla_Equipo& f, bool reiniciado) {
    if (!f.Activa) {
        f.Actuada = false;
        return false;
    }
    if (!f.Actuada) {
        f.Actuada = true;
        return true;
    }
    if (reiniciado) {  // put back by the operator: the trip is over
        f.Activa = false;
        f.Actuada = false;
    }
    return false;
}

void Fallas_Planta::Revisa() {
    bool a = false;
    for (const auto& e : transmisores_) a = a || e.Falla.Activa();
    for (const auto& e : valvulas_) a = a || e.Falla.Activa();
    // Equipment also counts a latched trip or a nonzero factor, so Revisa stays true until those
    // are undone.
    for (const auto& e : equipos_) a = a || e.Falla.Activa || e.Falla.Actuada || e.Falla.Factor != 0;
    armadas_ = a;
}

void Fallas_Planta::Nombres(Tabla_Nombres& t) {
    // Each name as its field list gives it, and the flag checked after
    // every write.
    Tabla_Nombres propias;
    for (auto& e : transmisores_) Nombra_Todos(propias, e.Falla, "Falla." + e.Tag + ".");
    for (auto& e : valvulas_) Nombra_Todos(propias, e.Falla, "Falla." + e.Tag + ".");
    for (auto& e : equipos_) Nombra_Todos(propias, e.Falla, "Falla." + e.Tag + ".");
    for (Entrada_Nombre e : propias.Todas()) {
        // The original writer is wrapped so that every write through a name calls Revisa
        // afterwards.
        e.Escribe = [this, escribe = std::move(e.Escribe)](double v) {
            escribe(v);
            Revisa();
        };
        t.Agrega(std::move(e));
    }
}

void Fallas_Planta::Quita_Todas() {
    for (auto& e : transmisores_) e.Falla = {};
    for (auto& e : valvulas_) e.Falla = {};
    // Clase and Es_Factor are kept, because they define the equipment's name and field.
    for (auto& e : equipos_) {
        e.Falla.Activa = false;
        e.Falla.Factor = 0;
        e.Falla.Actuada = false;
    }
    armadas_ = false;
}

}  // namespace talvek
