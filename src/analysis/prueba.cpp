// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/prueba.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "analysis/optimiza.h"

namespace talvek {
namespace {

// Scan period in seconds; every sample count and time in this file derives from it.
constexpr double T = 0.2;

// Converts seconds to whole scans, rounded, so 60 s is 300 scans. Zero, negative, NaN or infinite
// seconds give 0.
std::size_t Muestras(double segundos) {
    return segundos > 0 && std::isfinite(segundos) ? static_cast<std::size_t>(std::llround(segundos / T)) : 0;
}

// Mean of y over [desde, hasta); callers pass a span of at least one sample.
double Media(const std::vector<double>& y, std::size_t desde, std::size_t hasta) {
    double s = 0;
    for (std::size_t i = desde; i < hasta; ++i) s += y[i];
    return s / static_cast<double>(hasta - desde);
}

constexpr Problema Al_Limite(
    "La medida se acercó al límite de su rango antes de dar una respuesta útil: repita con un escalón menor o "
    "desde otro punto.",
    "Prueba escalón");
constexpr Problema Sin_Lazo("El ejercicio no tiene ese controlador.", "Análisis");
constexpr Problema Sin_Copia("No se pudo preparar una copia de la simulación.", "Análisis");
constexpr Problema Sin_Nombre("El ejercicio no tiene ningún valor con el nombre de la perturbación.",
                              "Sintonía automática");
constexpr Problema No_Numerico("La perturbación debe ser un valor numérico que se pueda escribir.",
                               "Sintonía automática");
constexpr Problema Del_Lazo("La perturbación no puede ser un campo del propio controlador (consigna, salida, "
                            "sintonía...): elija una variable del proceso.",
                            "Sintonía automática");
constexpr Problema No_Carga("La perturbación debe ser una entrada de carga del proceso (una bomba, un caudal o "
                             "una temperatura de entrada, un alimentador...): el ejercicio recalcula los demás "
                             "valores en cada ciclo.",
                             "Sintonía automática");
constexpr Problema Valor_No_Finito("El valor de la perturbación debe ser un número.", "Sintonía automática");

// The tag as the names have it ("LIC-1001" is "LIC1001").
std::string Sin_Guion(std::string_view tag) {
    std::string p;
    for (char c : tag) {
        if (c != '-') p += c;
    }
    return p;
}

// The loop's own names begin with "TAG.".
std::string Prefijo_Lazo(std::string_view tag) { return Sin_Guion(tag) + "."; }

// A load input must be a real or integer name with both a reader and a writer, because its start
// value is read and the new one written.
bool Numerico(const Entrada_Nombre& e) {
    return (e.Tipo == Tipo_Nombre::Real || e.Tipo == Tipo_Nombre::Entero) && e.Lee && e.Escribe;
}

// Consigna_Y_Carga and Escalon_Consigna move the set point; only Perturbacion_Carga leaves it.
bool Con_Consigna(Experimento_Sintonia e) { return e != Experimento_Sintonia::Perturbacion_Carga; }

// The referencia an IAE is divided by: a positive finite one, else 1.
double Referencia(double a, double b) {
    // For example, (NaN, 42) gives 42 and (0, -3) gives 1, so the cost never divides by zero.
    if (std::isfinite(a) && a > 0) return a;
    if (std::isfinite(b) && b > 0) return b;
    return 1;
}

double Coste(const Respuesta_Sintonia& r, const Ajustes_Autosintonia& a, double recorrido_max, double ref_c,
             double ref_l, bool& cumple) {
    // Overshoot counts only when the set point moved; travel adds the load part's when there is
    // one.
    const double os = Con_Consigna(a.Experimento) ? r.F.Sobreimpulso.value_or(0) : 0;
    const double recorrido = r.F.Recorrido + (r.Con_Carga ? r.F_Carga.Recorrido : 0);
    const double exceso_os = std::max(0.0, os - a.Sobreimpulso_Maximo) / std::max(a.Sobreimpulso_Maximo, 1.0);
    const double exceso_rec = recorrido_max > 0 ? std::max(0.0, recorrido - recorrido_max) / recorrido_max : 0;
    // A loop unstable on the model is far beyond any ceiling, yet its cost
    // stays finite and ordered by its IAE.
    const double exceso_ms = !(a.Ms_Maximo > 0) ? 0
                             : r.Inestable      ? 1e6
                             : r.Ms             ? std::max(0.0, *r.Ms - a.Ms_Maximo) / a.Ms_Maximo
                                                : 0;
    cumple = exceso_os == 0 && exceso_rec == 0 && exceso_ms == 0;
    // A Peso_Carga outside 0..1 is cut to that range.
    const double w = std::clamp(a.Peso_Carga, 0.0, 1.0);
    // With both parts, each IAE is scaled by its reference and the two are weighted. With w 0.5,
    // IAE_c 20 on ref 10 and IAE_l 30 on ref 15, the result is 0.5·2 + 0.5·2 = 2. A single
    // experiment uses its raw IAE.
    const double iae = r.Con_Carga ? (1 - w) * r.F.IAE / ref_c + w * r.F_Carga.IAE / ref_l : r.F.IAE;
    const double c = iae * (1 + 20 * exceso_os + 20 * exceso_rec + 20 * exceso_ms);
    // Overflow or NaN ranks as 1e300, the same cost as a candidate that could not run.
    return std::isfinite(c) ? c : 1e300;
}

Sintonia Lee_Sintonia(const Lazo& l) { return {l.Banda->Lee(), l.Reajuste->Lee(), l.Avance->Lee()}; }

constexpr int Lado_Rejilla = 8;

}  // namespace

// Workers draw indices from one shared atomic counter, so each index runs exactly once whatever
// the timing. The thread count is cut to n (at least 1) and the calling thread is one worker, so
// hilos - 1 threads start: with n 3 and 8 asked, 2 start. With n 0 the caller finds nothing to do.
void Reparte(std::size_t n, unsigned hilos, const std::function<void(std::size_t)>& tarea) {
    if (hilos == 0) hilos = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> siguiente{0};
    const auto trabajador = [&] {
        for (std::size_t i = siguiente++; i < n; i = siguiente++) tarea(i);
    };
    hilos = std::max(1u, std::min<unsigned>(hilos, static_cast<unsigned>(std::max<std::size_t>(n, 1))));
    std::vector<std::thread> pool;
    for (unsigned k = 1; k < hilos; ++k) pool.emplace_back(trabajador);
    trabajador();
    for (auto& t : pool) t.join();
}

double Ganancia_Derivada_Lazo(const Tabla_Nombres& t, std::string_view tag) {
    const Entrada_Nombre* e = t.Busca(Sin_Guion(tag) + ".Ganancia_Derivada");
    return e && e->Lee ? e->Lee() : 10;
}

void Mide_Ms(Respuesta_Sintonia& r, const std::optional<Lazo_Lineal>& l) {
    // Both fields are cleared first so a previous tuning's value never survives; without a model
    // neither is set.
    r.Ms.reset();
    r.Inestable = false;
    if (!l) return;
    Lazo_Lineal c = *l;
    c.Banda_Proporcional = r.Ajuste.Banda;
    c.Tiempo_Reajuste = r.Ajuste.Reajuste;
    c.Tiempo_Avance = r.Ajuste.Avance;
    const Margenes m = Calcula_Margenes(c);
    // An unstable loop, or a non-finite Ms, sets Inestable instead of Ms.
    if (m.Estable && std::isfinite(m.Ms))
        r.Ms = m.Ms;
    else
        r.Inestable = true;
}

Registro_Escalon::Registro_Escalon(double rango, const Ajustes_Prueba& a) : a_(a) {
    d_.T = T;
    d_.Rango = rango;
}

void Registro_Escalon::Antes(double medida) {
    // Samples after the step, and non-finite ones, are dropped. The front is trimmed so only the
    // last Muestras(Antes) remain: 300 for 60 s, and none when Antes is 0.
    if (escalon_ || !std::isfinite(medida)) return;
    d_.Medida.push_back(medida);
    const std::size_t antes = Muestras(a_.Antes);
    if (d_.Medida.size() > antes) d_.Medida.erase(d_.Medida.begin(), d_.Medida.end() - static_cast<std::ptrdiff_t>(antes));
}

void Registro_Escalon::Escalon(double antes, double despues) {
    // Only the first call counts; Indice_Escalon marks where the post-step samples begin.
    if (escalon_) return;
    escalon_ = true;
    d_.Indice_Escalon = d_.Medida.size();
    d_.Salida_Antes = antes;
    d_.Salida_Despues = despues;
    const std::size_t n = d_.Medida.size();
    // The noise before the step, from successive differences.
    double s = 0;
    for (std::size_t i = 1; i < n; ++i) s += (d_.Medida[i] - d_.Medida[i - 1]) * (d_.Medida[i] - d_.Medida[i - 1]);
    // For white noise a difference has twice the sample variance, hence the 2(n - 1), which gives
    // a noise estimate that a slow trend barely affects. Fewer than two samples give 0.
    ruido_ = n > 1 ? std::sqrt(s / static_cast<double>(2 * (n - 1))) : 0;
    // The baseline the response is measured from: the mean before the step.
    y_antes_ = n > 0 ? Media(d_.Medida, 0, n) : 0;
}

Registro_Escalon::Estado Registro_Escalon::Anota(double y) {
    if (!escalon_) return Estado::Sigue;
    // A non-finite reading repeats the last sample (0 when there is none) so the record stays
    // finite.
    if (!std::isfinite(y)) y = d_.Medida.empty() ? 0 : d_.Medida.back();
    // Without pre-step samples, the first post-step sample becomes the baseline.
    if (d_.Indice_Escalon == 0 && k_ == 0) y_antes_ = y;
    d_.Medida.push_back(y);
    const std::size_t k = ++k_;
    const double rango = d_.Rango > 0 ? d_.Rango : 100;
    // The limit is 2 % of the range from either end, with a range of 0 or less counted as 100.
    // With range 200 that is at or below 4, or at or above 196.
    if (y <= 0.02 * rango || y >= 0.98 * rango) {
        al_limite_ = true;
        return Estado::Al_Limite;
    }
    const std::size_t ventana = Muestras(60);
    // Tested on every fifth sample from the 600th onward, when two 300-sample (60 s) windows
    // exist, that is after 120 s.
    if (k >= 2 * ventana && k % 5 == 0) {
        const std::size_t n = d_.Medida.size();
        const double m1 = Media(d_.Medida, n - ventana, n), m0 = Media(d_.Medida, n - 2 * ventana, n - ventana);
        // Settled when the last minute's mean differs from the previous minute's by less than 0.5
        // % of the response plus 4 noise over sqrt(300), and the response itself exceeds 4 noise,
        // so a flat record is never taken as settled.
        const double tolerancia = 0.005 * std::fabs(m1 - y_antes_) + 4 * ruido_ / std::sqrt(double(ventana));
        if (std::fabs(m1 - m0) < tolerancia && std::fabs(m1 - y_antes_) > 4 * ruido_) return Estado::Asentada;
    }
    // A Maximo of 1800 s gives 9000 samples.
    return k >= Muestras(a_.Maximo) ? Estado::Tiempo_Agotado : Estado::Sigue;
}

double Registro_Escalon::Segundos() const { return static_cast<double>(k_) * T; }

Resultado_Prueba Registro_Escalon::Termina(Algoritmo_Pid algoritmo, double tau_c) const {
    Resultado_Prueba r;
    r.Algoritmo = algoritmo;
    r.Datos = d_;
    r.Ajuste = Ajusta_Escalon(d_);
    r.Rechazo = r.Ajuste.Rechazo;
    if (r.Rechazo && al_limite_) r.Rechazo = Al_Limite;
    if (r.Ajuste.Modelo) r.Tabla = Tabla_Sintonia(*r.Ajuste.Modelo, d_.Rango, algoritmo, tau_c, T);
    return r;
}

Resultado_Prueba Prueba_Escalon(Copia_Simulacion& copia, const Lazo& lazo, const Ajustes_Prueba& a) {
    Registro_Escalon reg(lazo.Rango->Lee(), a);
    // The loop goes to manual first, so the controller stops moving the output while the baseline
    // is recorded.
    lazo.Automatico->Escribe(0);
    const std::size_t antes = Muestras(a.Antes);
    for (std::size_t i = 0; i < antes; ++i) {
        copia.Ciclo();
        reg.Antes(lazo.Medida->Lee());
    }
    const double u0 = lazo.Salida->Lee(), u1 = u0 + a.Escalon;
    // The step is recorded even when it is not applied, so Termina always has a step index.
    reg.Escalon(u0, u1);
    // The output moves only when the new value stays within 0..100 % and the step is non-zero;
    // otherwise no post-step sample is taken. The do-while takes one scan per sample until Anota
    // returns anything but Sigue.
    if (u1 >= 0 && u1 <= 100 && a.Escalon != 0) {
        lazo.Salida->Escribe(u1);
        do copia.Ciclo();
        while (reg.Anota(lazo.Medida->Lee()) == Registro_Escalon::Estado::Sigue);
    }
    return reg.Termina(lazo.Algoritmo, a.Tau_C);
}

std::string_view Diagrama_Perturbacion(int ejercicio, std::string_view nombre) {
    for (const Entrada_Carga& c : Entradas_Carga) {
        if (c.Ejercicio == ejercicio && c.Nombre == nombre) return c.Diagrama;
    }
    return {};
}

std::vector<std::string> Nombres_Perturbacion(const Tabla_Nombres& t, int ejercicio, std::string_view tag) {
    const std::string propio = Prefijo_Lazo(tag);
    std::vector<std::string> r;
    for (const Entrada_Nombre& e : t.Todas()) {
        if (Numerico(e) && !e.Nombre.starts_with(propio) && !Diagrama_Perturbacion(ejercicio, e.Nombre).empty())
            r.push_back(e.Nombre);
    }
    return r;
}

std::optional<Carga_Habitual> Perturbacion_Habitual(const Tabla_Nombres& t, int ejercicio, std::string_view tag) {
    const std::string lazo = Sin_Guion(tag);
    for (const Carga_Por_Defecto& c : Cargas_Por_Defecto) {
        // Rows are tried in table order, and a row with a tag applies only to that loop, compared
        // without its dash. For example, in exercise 2, LIC-1001 takes Velocidad_Bomba while
        // Bomba_Marcha reads non-zero, and otherwise falls to the Apertura_Bypass row.
        if (c.Ejercicio != ejercicio || (!c.Tag.empty() && c.Tag != lazo)) continue;
        const Entrada_Nombre* e = t.Busca(c.Nombre);
        if (!e || !Numerico(*e)) continue;
        if (!c.Requiere.empty()) {
            const Entrada_Nombre* r = t.Busca(c.Requiere);
            // The required name must exist, be readable and read non-zero.
            if (!r || !r->Lee || !(r->Lee() != 0)) continue;
        }
        const double v = e->Lee();
        if (!std::isfinite(v)) continue;
        return Carga_Habitual{std::string(c.Nombre), v, Valor_Perturbacion_Habitual(ejercicio, c.Nombre, v)};
    }
    return std::nullopt;
}

double Valor_Perturbacion_Habitual(int ejercicio, std::string_view nombre, double v) {
    for (const Carga_Por_Defecto& c : Cargas_Por_Defecto) {
        if (c.Ejercicio != ejercicio || c.Nombre != nombre) continue;
        const double arriba = v + c.Cambio, abajo = v - c.Cambio;
        // The change is added when the sum stays within Minimo..Maximo, and otherwise subtracted
        // without a further check. Velocidad_Bomba at 98 gives 93; Temperatura_Vapor (change -20,
        // range 100..400) at 110 gives 130.
        return arriba >= c.Minimo && arriba <= c.Maximo ? arriba : abajo;
    }
    // Without a row, v 50 gives 55, v -20 gives -18, v 0 gives 10, and a non-finite v gives 10.
    return std::isfinite(v) ? v + (v != 0 ? std::fabs(v) / 10 : 10) : 10;
}

Problema Comprueba_Perturbacion(const Tabla_Nombres& t, int ejercicio, std::string_view tag,
                                const Ajustes_Autosintonia& a) {
    // The checks run in this order, so a name that is both the loop's own and non-numeric reports
    // Del_Lazo.
    if (a.Experimento == Experimento_Sintonia::Escalon_Consigna) return {};
    if (a.Experimento == Experimento_Sintonia::Consigna_Y_Carga && a.Perturbacion.empty()) return {};
    const Entrada_Nombre* e = t.Busca(a.Perturbacion);
    if (!e) return Sin_Nombre;
    if (e->Nombre.starts_with(Prefijo_Lazo(tag))) return Del_Lazo;
    if (!Numerico(*e)) return No_Numerico;
    if (Diagrama_Perturbacion(ejercicio, e->Nombre).empty()) return No_Carga;
    if (!std::isfinite(a.Valor_Perturbacion)) return Valor_No_Finito;
    return {};
}

Respuesta_Sintonia Simula_Sintonia(const Fabrica_Copias& fabrica, std::string_view tag, const Sintonia& s,
                                   const Ajustes_Autosintonia& a, bool con_curva) {
    Respuesta_Sintonia r;
    r.Ajuste = s;
    // The cost is preset to the worst value so a candidate whose copy, loop or disturbance fails
    // ranks last.
    r.Coste = 1e300;
    const auto c = fabrica();
    if (!c) return r;
    const auto l = Lazo::Busca(c->Nombres(), tag);
    if (!l || Comprueba_Perturbacion(c->Nombres(), c->Numero(), tag, a)) return r;
    l->Banda->Escribe(s.Banda);
    l->Reajuste->Escribe(s.Reajuste);
    l->Avance->Escribe(s.Avance);
    // In manual, the set point is first aligned to the measurement so automatic starts with no
    // error.
    if (l->Automatico->Lee() == 0) l->Consigna->Escribe(l->Medida->Lee());
    r.Consigna_Inicial = l->Consigna->Lee();
    l->Automatico->Escribe(1);
    Medidor_Figuras m;
    m.Actualiza(l->Medida->Lee(), l->Consigna->Lee(), l->Salida->Lee());
    const double rango = l->Rango->Lee();
    const Entrada_Nombre* carga = a.Perturbacion.empty() ? nullptr : c->Nombres().Busca(a.Perturbacion);
    // The set point is clamped to 0..range, and a range of 0 or less pins it to 0. For a load
    // alone, the disturbance is set at once instead.
    if (Con_Consigna(a.Experimento))
        l->Consigna->Escribe(std::clamp(l->Consigna->Lee() + a.Escalon, 0.0, rango > 0 ? rango : 0.0));
    else if (carga)
        carga->Escribe(a.Valor_Perturbacion);
    r.Consigna = l->Consigna->Lee();
    const std::size_t n = Muestras(a.Duracion);
    const auto simula = [&](Medidor_Figuras& medidor) {
        for (std::size_t k = 1; k <= n; ++k) {
            c->Ciclo();
            const double y = l->Medida->Lee();
            medidor.Actualiza(y, l->Consigna->Lee(), l->Salida->Lee());
            // Every fifth scan, once a second, goes to the curve; both parts append to the same
            // vector.
            if (con_curva && k % 5 == 0) r.Medida.push_back(y);
        }
        return medidor.Lee();
    };
    r.F = simula(m);
    if (a.Experimento == Experimento_Sintonia::Consigna_Y_Carga && carga) {
        // The load step opens a span of its own, from the scan before it.
        Medidor_Figuras mc;
        mc.Actualiza(l->Medida->Lee(), l->Consigna->Lee(), l->Salida->Lee());
        // The set point stays where the first part left it. Momento_Carga is where this part
        // begins: Duracion rounded to whole scans.
        carga->Escribe(a.Valor_Perturbacion);
        r.Momento_Carga = static_cast<double>(n) * T;
        r.F_Carga = simula(mc);
        r.Con_Carga = true;
    }
    return r;
}

namespace {

// The SIMC PI tunings of the step test's model, tau_c = theta, 2 theta
// and theta / 2, as the loop's fields.
std::vector<Sintonia> Inicios_Simc(const Resultado_Prueba& p) {
    std::vector<Sintonia> inicios;
    if (!p.Ajuste.Modelo) return inicios;
    const Modelo_Proceso& m = *p.Ajuste.Modelo;
    // A dead time below half a scan is raised to 0.1 s, so no tau_c is 0.
    const double th = std::max(m.Tiempo_Muerto, T / 2);
    for (double tc : {th, 2 * th, th / 2}) {
        for (const Regla_Sintonia& regla : Reglas_Sintonia(m, p.Datos.Rango, tc, T)) {
            if (regla.Regla != "SIMC") continue;
            const Campos_Sintonia f = Convierte(regla.Ideal, p.Algoritmo, p.Datos.Rango, m.Ganancia > 0);
            inicios.push_back({f.Banda_Proporcional, f.Tiempo_Reajuste, f.Tiempo_Avance});
        }
    }
    return inicios;
}

// The copy's own tuning and the first start, run with their curves: the
// travel ceiling (twice the start's when none is given) and, with both
// experiments, the IAEs the cost divides by.
void Mide_Referencias(const Fabrica_Copias& fabrica, std::string_view tag, const Ajustes_Autosintonia& a,
                      const Sintonia& inicio, const std::optional<Lazo_Lineal>& lineal, Resultado_Autosintonia& r) {
    r.Actual = Simula_Sintonia(fabrica, tag, r.Actual.Ajuste, a, true);
    r.Inicial = Simula_Sintonia(fabrica, tag, inicio, a, true);
    Mide_Ms(r.Actual, lineal);
    Mide_Ms(r.Inicial, lineal);
    const double recorrido_inicial = r.Inicial.F.Recorrido + (r.Inicial.Con_Carga ? r.Inicial.F_Carga.Recorrido : 0);
    // For example, a start travel of 3 gives a ceiling of 10, and one of 40 gives 80.
    r.Recorrido_Maximo = a.Recorrido_Maximo > 0 ? a.Recorrido_Maximo : std::max(2 * recorrido_inicial, 10.0);
    if (a.Experimento == Experimento_Sintonia::Consigna_Y_Carga) {
        // Without both experiments the references keep their defaults, which Coste then ignores.
        r.Referencia_Consigna = Referencia(r.Inicial.F.IAE, r.Actual.F.IAE);
        r.Referencia_Carga = Referencia(r.Inicial.F_Carga.IAE, r.Actual.F_Carga.IAE);
    }
    const double rc = r.Referencia_Consigna, rl = r.Referencia_Carga;
    // The costs come after the references and ceiling they use. Evaluador reads the same fields
    // from r, so this must run before any candidate.
    r.Actual.Coste = Coste(r.Actual, a, r.Recorrido_Maximo, rc, rl, r.Actual.Cumple);
    r.Inicial.Coste = Coste(r.Inicial, a, r.Recorrido_Maximo, rc, rl, r.Inicial.Cumple);
}

// The search space, log10 of the band and of the reset time.
const double Inferior[2] = {std::log10(Limites_Banda.Minimo), std::log10(Limites_Reajuste.Minimo)};
const double Superior[2] = {std::log10(Limites_Banda.Maximo), std::log10(Limites_Reajuste.Maximo)};

// One candidate's cost on a copy of its own, counted for the progress; the
// workers call it at once.
class Evaluador {
public:
    Evaluador(const Fabrica_Copias& fabrica, std::string_view tag, const Ajustes_Autosintonia& a,
              const std::optional<Lazo_Lineal>& lineal, const Resultado_Autosintonia& r, int total,
              const std::atomic<bool>* cancelar, const std::function<void(int, int)>& progreso)
        : fabrica_(fabrica), tag_(tag), a_(a), lineal_(lineal), r_(r), total_(total), cancelar_(cancelar),
          progreso_(progreso) {}

    // Called concurrently from the workers; the only state it writes is the atomic hechas_. A
    // cancelled call returns the worst cost without being counted, and Ms is measured only when
    // its ceiling counts. Progress is capped at total, which is an estimate.
    double operator()(const Sintonia& s) {
        if (Cancelada()) return 1e300;
        Respuesta_Sintonia rs = Simula_Sintonia(fabrica_, tag_, s, a_, false);
        if (a_.Ms_Maximo > 0) Mide_Ms(rs, lineal_);
        bool cumple = false;
        const double v = Coste(rs, a_, r_.Recorrido_Maximo, r_.Referencia_Consigna, r_.Referencia_Carga, cumple);
        const int h = ++hechas_;
        if (progreso_) progreso_(std::min(h, total_), total_);
        return v;
    }
    bool Cancelada() const { return cancelar_ && cancelar_->load(std::memory_order_relaxed); }
    const std::atomic<bool>* Cancelar() const { return cancelar_; }
    int Hechas() const { return hechas_.load(); }

private:
    const Fabrica_Copias& fabrica_;
    std::string_view tag_;
    const Ajustes_Autosintonia& a_;
    const std::optional<Lazo_Lineal>& lineal_;
    const Resultado_Autosintonia& r_;
    int total_;
    const std::atomic<bool>* cancelar_;
    const std::function<void(int, int)>& progreso_;
    std::atomic<int> hechas_{0};
};

// The rates among the starts, each once, in order.
std::vector<double> Avances(const std::vector<Sintonia>& inicios) {
    std::vector<double> avances;
    for (const Sintonia& s : inicios) {
        if (std::find(avances.begin(), avances.end(), s.Avance) == avances.end()) avances.push_back(s.Avance);
    }
    return avances;
}

// The coarse Lado_Rejilla x Lado_Rejilla log-spaced grid over both fields'
// whole ranges, for each of the rates: its best three points, which find
// the basins the descents start from.
std::vector<Sintonia> Mejores_De_Rejilla(const std::vector<double>& avances, unsigned hilos, Evaluador& evalua) {
    // Index i runs rate i / 64 and cell j = i % 64: band row j / 8 and reset column j % 8, each at
    // its cell's centre, so row 0 sits 1/16 of the way up the log span.
    const std::size_t por_avance = Lado_Rejilla * Lado_Rejilla;
    const std::size_t n_rejilla = avances.size() * por_avance;
    std::vector<std::pair<double, Sintonia>> rejilla(n_rejilla);
    Reparte(n_rejilla, hilos, [&](std::size_t i) {
        const std::size_t j = i % por_avance;
        const double fb = (static_cast<double>(j / Lado_Rejilla) + 0.5) / Lado_Rejilla;
        const double fr = (static_cast<double>(j % Lado_Rejilla) + 0.5) / Lado_Rejilla;
        const Sintonia s{std::pow(10.0, Inferior[0] + (Superior[0] - Inferior[0]) * fb),
                         std::pow(10.0, Inferior[1] + (Superior[1] - Inferior[1]) * fr), avances[i / por_avance]};
        // Each result lands in its own slot, so the threads never write to the same place.
        rejilla[i] = {evalua(s), s};
    });
    // The stable sort keeps index order among equal costs, so the three points kept do not depend
    // on thread timing.
    std::stable_sort(rejilla.begin(), rejilla.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Sintonia> mejores;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, rejilla.size()); ++i) mejores.push_back(rejilla[i].second);
    return mejores;
}

// Nelder-Mead in log10 of both fields from each start (its rate kept), on
// the workers; the best end point, the first of equals.
Sintonia Desciende(const std::vector<Sintonia>& inicios, int evaluaciones, unsigned hilos, Evaluador& evalua) {
    struct Busqueda {
        Minimo M;
        double Avance = 0;
    };
    // One slot per start, filled by its index, for the same reason.
    std::vector<Busqueda> busquedas(inicios.size());
    Reparte(inicios.size(), hilos, [&](std::size_t i) {
        const Sintonia& s0 = inicios[i];
        Problema_Optimizacion p;
        p.Metodo = Metodo_Optimizacion::Nelder_Mead;
        p.Inferior = {Inferior[0], Inferior[1]};
        p.Superior = {Superior[0], Superior[1]};
        // A first step of 0.15 decades, a factor of about 1.41 in each field.
        p.Paso = {0.15, 0.15};
        p.Evaluaciones_Maximas = evaluaciones;
        p.Tolerancia_Relativa = 1e-3;
        // A cancel also stops every descent through Minimiza's own check.
        p.Cancelar = evalua.Cancelar();
        const auto f = [&](const std::vector<double>& x) {
            return evalua({std::pow(10.0, x[0]), std::pow(10.0, x[1]), s0.Avance});
        };
        busquedas[i] = {Minimiza(p, {std::log10(s0.Banda), std::log10(s0.Reajuste)}, f), s0.Avance};
    });
    std::size_t mejor = 0;
    for (std::size_t i = 1; i < busquedas.size(); ++i) {
        // Strict comparison keeps the first of equals. inicios is never empty here, because
        // Autosintonia always adds the copy's tuning.
        if (busquedas[i].M.Valor < busquedas[mejor].M.Valor) mejor = i;
    }
    const Busqueda& b = busquedas[mejor];
    return {std::pow(10.0, b.M.X[0]), std::pow(10.0, b.M.X[1]), b.Avance};
}

// Whether the best lies within 2 % of a faceplate limit, and the warning.
void Marca_Limite(const Sintonia& s, Resultado_Autosintonia& r) {
    const auto cerca = [](double v, Limites l) {
        // 0.0086 decades is log10(1.02), a 2 % ratio on either side.
        return std::fabs(std::log10(v) - std::log10(l.Minimo)) < 0.0086 ||
               std::fabs(std::log10(v) - std::log10(l.Maximo)) < 0.0086;  // 2 %
    };
    const bool banda = cerca(s.Banda, Limites_Banda), reajuste = cerca(s.Reajuste, Limites_Reajuste);
    r.Mejor_Al_Limite = banda || reajuste;
    // The reset-specific warning applies only to a reset above 1 at a limit. Any other limit gets
    // the general warning, which names the band when both are near.
    if (reajuste && s.Reajuste > 1) {
        r.Aviso_Limite = "La mejor sintonía tiene el reajuste en su límite (60 min/rep.): casi no tiene acción "
                         "integral y dejará un error permanente ante una perturbación de carga.";
    } else if (r.Mejor_Al_Limite) {
        r.Aviso_Limite = std::string("La mejor sintonía está en el límite de la búsqueda (") +
                         (banda ? "banda" : "reajuste") + "): el óptimo puede estar fuera; compruébela antes de "
                         "aplicarla.";
    }
}

}  // namespace

Lectura_Lazo Lee_Lazo(const Fabrica_Copias& fabrica, std::string_view tag, const Ajustes_Autosintonia& pedido) {
    Lectura_Lazo r;
    Ajustes_Autosintonia& a = r.Ajustes;
    // a refers to the returned settings, so filling in the usual load changes what the caller
    // gets.
    a = pedido;
    const auto c = fabrica();
    if (!c) {
        r.Rechazo = Sin_Copia;
        return r;
    }
    const auto l = Lazo::Busca(c->Nombres(), tag);
    if (!l) {
        r.Rechazo = Sin_Lazo;
        return r;
    }
    r.Rechazo = Comprueba_Perturbacion(c->Nombres(), c->Numero(), tag, a);
    if (r.Rechazo) return r;
    if (a.Experimento == Experimento_Sintonia::Consigna_Y_Carga && a.Perturbacion.empty()) {
        if (const auto h = Perturbacion_Habitual(c->Nombres(), c->Numero(), tag)) {
            a.Perturbacion = h->Nombre;
            a.Valor_Perturbacion = h->Hasta;
        } else {
            a.Experimento = Experimento_Sintonia::Escalon_Consigna;
        }
    }
    if (a.Experimento != Experimento_Sintonia::Escalon_Consigna) {
        const Entrada_Nombre* e = c->Nombres().Busca(a.Perturbacion);
        r.Perturbacion_Desde = e && e->Lee ? e->Lee() : 0;
    }
    r.Actual = Lee_Sintonia(*l);
    const bool directa = l->Accion->Lee() != 0;
    const double n = Ganancia_Derivada_Lazo(c->Nombres(), tag);
    // The step test runs last on the same copy because it puts the loop in manual and moves its
    // output; everything above is read before that.
    r.Prueba = Prueba_Escalon(*c, *l, a.Prueba);
    // The linear loop closes the fitted model with the current tuning, the loop's algorithm, its
    // direct or reverse action, and N.
    if (r.Prueba.Ajuste.Modelo)
        r.Lineal = Lazo_Lineal{*r.Prueba.Ajuste.Modelo, r.Prueba.Datos.Rango, l->Algoritmo, r.Actual.Banda,
                               r.Actual.Reajuste, r.Actual.Avance, n, directa, T};
    return r;
}

Resultado_Autosintonia Autosintonia(const Fabrica_Copias& fabrica, std::string_view tag,
                                    const Ajustes_Autosintonia& pedido, const std::atomic<bool>* cancelar,
                                    const std::function<void(int, int)>& progreso) {
    Resultado_Autosintonia r;
    const Lectura_Lazo lectura = Lee_Lazo(fabrica, tag, pedido);
    r.Rechazo = lectura.Rechazo;
    if (r.Rechazo) return r;
    const Ajustes_Autosintonia& a = lectura.Ajustes;
    r.Experimento = a.Experimento;
    if (a.Experimento != Experimento_Sintonia::Escalon_Consigna) {
        r.Perturbacion = a.Perturbacion;
        r.Perturbacion_Desde = lectura.Perturbacion_Desde;
        r.Perturbacion_Hasta = a.Valor_Perturbacion;
    }
    r.Actual.Ajuste = lectura.Actual;
    r.Modelo = lectura.Prueba.Ajuste.Modelo;
    r.Ms_Maximo = lectura.Lineal && a.Ms_Maximo > 0 ? a.Ms_Maximo : 0;
    std::vector<Sintonia> inicios = Inicios_Simc(lectura.Prueba);
    // The starts are the SIMC tunings (none without a model) followed by the copy's own. So
    // front() is the first SIMC tuning or, without a model, the copy's tuning.
    inicios.push_back(r.Actual.Ajuste);
    Mide_Referencias(fabrica, tag, a, inicios.front(), lectura.Lineal, r);

    const unsigned hilos = a.Hilos ? a.Hilos : std::max(1u, std::thread::hardware_concurrency());
    const std::vector<double> avances = Avances(inicios);
    // The progress total is the grid points plus one evaluation budget per start, the grid's three
    // best included. For example, two rates and four starts give 128 + 7 · 60 = 548.
    const int total = static_cast<int>(avances.size() * Lado_Rejilla * Lado_Rejilla) +
                      static_cast<int>(inicios.size() + 3) * a.Evaluaciones;
    Evaluador evalua(fabrica, tag, a, lectura.Lineal, r, total, cancelar, progreso);
    for (const Sintonia& s : Mejores_De_Rejilla(avances, hilos, evalua)) inicios.push_back(s);
    const Sintonia s = Desciende(inicios, a.Evaluaciones, hilos, evalua);

    r.Evaluaciones = evalua.Hechas();
    r.Cancelada = cancelar && cancelar->load();
    // The best tuning is run again with its curve, and its Ms and cost are measured as the
    // candidates' were.
    r.Mejor = Simula_Sintonia(fabrica, tag, s, a, true);
    Mide_Ms(r.Mejor, lectura.Lineal);
    r.Mejor.Coste = Coste(r.Mejor, a, r.Recorrido_Maximo, r.Referencia_Consigna, r.Referencia_Carga, r.Mejor.Cumple);
    Marca_Limite(s, r);
    return r;
}

}  // namespace talvek
