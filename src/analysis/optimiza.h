// SPDX-License-Identifier: GPL-3.0-or-later
// A thin wrapper over NLopt's C interface: one bounded, derivative-free
// minimisation. The algorithm is NLopt's own; only the plumbing is here.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

namespace talvek {

enum class Metodo_Optimizacion { Bobyqa, Nelder_Mead, Subplex };

struct Problema_Optimizacion {
    Metodo_Optimizacion Metodo = Metodo_Optimizacion::Bobyqa;
    std::vector<double> Inferior, Superior, Paso;  // bounds and initial step
    int Evaluaciones_Maximas = 500;
    double Tolerancia_Relativa = 1e-6;            // on x
    const std::atomic<bool>* Cancelar = nullptr;  // stops the search when set
};

struct Minimo {
    std::vector<double> X;
    double Valor = 0;
    int Evaluaciones = 0;
};

// Minimises f from x0 within the bounds. A non-finite value of f counts as a
// very large one, so the search walks away from it. Returns the best point
// NLopt found (x0 when it found nothing better).
Minimo Minimiza(const Problema_Optimizacion& p, std::vector<double> x0,
                const std::function<double(const std::vector<double>&)>& f);

}  // namespace talvek
