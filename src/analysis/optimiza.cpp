// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/optimiza.h"

#include <nlopt.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace talvek {
namespace {

// Shared by Minimiza and the NLopt callback through its void pointer: F and Cancelar point at the
// caller's objects, Opt lets the callback stop the run, X is reused for each point, and Mejor_X
// and Mejor keep the lowest value seen, starting from x0 and HUGE_VAL.
struct Contexto {
    const std::function<double(const std::vector<double>&)>* F;
    const std::atomic<bool>* Cancelar;
    nlopt_opt Opt;
    std::vector<double> X;
    std::vector<double> Mejor_X;
    double Mejor = HUGE_VAL;
    int Evaluaciones = 0;
};

// Cancellation is checked before each evaluation, and a stopped call returns HUGE_VAL without
// being counted. A non-finite value becomes 1e300 so NLopt still compares finite numbers. The best
// point is recorded here, so Minimiza ignores what nlopt_optimize returns.
double Objetivo(unsigned n, const double* x, double*, void* datos) {
    auto& c = *static_cast<Contexto*>(datos);
    if (c.Cancelar && c.Cancelar->load(std::memory_order_relaxed)) {
        nlopt_force_stop(c.Opt);
        return HUGE_VAL;
    }
    c.X.assign(x, x + n);
    double v = (*c.F)(c.X);
    ++c.Evaluaciones;
    if (!std::isfinite(v)) v = 1e300;
    if (v < c.Mejor) {
        c.Mejor = v;
        c.Mejor_X = c.X;
    }
    return v;
}

// Bobyqa, and any value the switch lacks, maps to BOBYQA.
nlopt_algorithm Algoritmo(Metodo_Optimizacion m) {
    switch (m) {
        case Metodo_Optimizacion::Nelder_Mead: return NLOPT_LN_NELDERMEAD;
        case Metodo_Optimizacion::Subplex: return NLOPT_LN_SBPLX;
        case Metodo_Optimizacion::Bobyqa: break;
    }
    return NLOPT_LN_BOBYQA;
}

}  // namespace

Minimo Minimiza(const Problema_Optimizacion& p, std::vector<double> x0,
                const std::function<double(const std::vector<double>&)>& f) {
    const auto n = static_cast<unsigned>(x0.size());
    // Clamping puts the start inside the bounds, so Inferior and Superior must hold at least
    // x0.size() values. For example, 2.5 with bounds 0..2 starts at 2.
    for (std::size_t i = 0; i < x0.size(); ++i) x0[i] = std::clamp(x0[i], p.Inferior[i], p.Superior[i]);
    std::unique_ptr<nlopt_opt_s, void (*)(nlopt_opt)> opt(nlopt_create(Algoritmo(p.Metodo), n), nlopt_destroy);
    Contexto c{&f, p.Cancelar, opt.get(), {}, x0, HUGE_VAL, 0};
    Minimo r{x0, HUGE_VAL, 0};
    // If nlopt_create failed, x0 comes back with value HUGE_VAL and no evaluations.
    if (!opt) return r;
    nlopt_set_lower_bounds(opt.get(), p.Inferior.data());
    nlopt_set_upper_bounds(opt.get(), p.Superior.data());
    if (p.Paso.size() == x0.size()) nlopt_set_initial_step(opt.get(), p.Paso.data());
    nlopt_set_maxeval(opt.get(), p.Evaluaciones_Maximas);
    nlopt_set_xtol_rel(opt.get(), p.Tolerancia_Relativa);
    nlopt_set_min_objective(opt.get(), Objetivo, &c);
    std::vector<double> x = x0;
    double v = HUGE_VAL;
    nlopt_optimize(opt.get(), x.data(), &v);
    r.X = c.Mejor_X;
    r.Valor = c.Mejor;
    r.Evaluaciones = c.Evaluaciones;
    return r;
}

}  // namespace talvek
