// SPDX-License-Identifier: GPL-3.0-or-later
// The runner's loop analysis: --report, --step-test, --autotune, --margins
// and --relay. Each writes one JSON file; none changes the CSV on standard
// output, and none draws from the live run's generator (all but --report run
// on replayed copies, see analysis/copia.h).
#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/copia.h"
#include "analysis/prueba.h"
#include "core/figuras.h"
#include "model/alarmas_isa.h"

namespace talvek {

struct Pedido_Analisis {
    enum class Tipo { Informe, Prueba_Escalon, Autosintonia, Margenes, Rele } Clase = Tipo::Informe;
    std::string Tag;
    double Tamano = 0;  // output step (%), set-point step (units) or relay amplitude (%)
    std::string Archivo;
    // --autotune-experiment: both (the set-point step, then the loop's usual
    // load step), setpoint or load (that load step alone).
    Experimento_Sintonia Experimento = Experimento_Sintonia::Consigna_Y_Carga;
    // --autotune-ms-max: the search's ceiling of Ms on the fitted model; 0: none.
    double Ms_Maximo = Ajustes_Autosintonia{}.Ms_Maximo;
};

// The experiment an --autotune-experiment word names; nullopt for another word.
std::optional<Experimento_Sintonia> Experimento_De(std::string_view palabra);

// The figures of one controller over the live run: over the whole run and
// per set-point step. Fed after every scan.
class Informe_Lazo {
public:
    explicit Informe_Lazo(const Lazo& l) : lazo_(l) {}
    void Ciclo();
    // With `carga`, the run's alarm-load figures under "alarm_load".
    std::string Json(const std::string& tag, int ejercicio, const Carga_Alarmas* carga = nullptr) const;

private:
    struct Tramo {
        double Inicio;
        Figuras F;
    };
    Lazo lazo_;
    std::int64_t ciclo_ = 0;
    Medidor_Figuras total_{{.Nuevo_Tramo_Con_Consigna = false}};
    Medidor_Figuras tramo_;
    double inicio_tramo_ = 0;
    std::vector<Tramo> tramos_;
};

// The step test or the tuning search from the state `fabrica` replays.
std::string Json_Prueba(const Pedido_Analisis& p, const Fabrica_Copias& fabrica, int ejercicio);
std::string Json_Autosintonia(const Pedido_Analisis& p, const Fabrica_Copias& fabrica, int ejercicio);

// --margins and --relay: the step test with the loop's frequency response
// and margins under its present tuning (analysis/frecuencia.h), and the relay
// test with the rules of its ultimate gain and period (analysis/rele.h).
std::string Json_Margenes(const Pedido_Analisis& p, const Fabrica_Copias& fabrica, int ejercicio);
std::string Json_Rele(const Pedido_Analisis& p, const Fabrica_Copias& fabrica, int ejercicio);

// The option that asks for `t` ("--step-test" ...), and the JSON of a request
// that runs on copies (all but --report).
const char* Opcion_Analisis(Pedido_Analisis::Tipo t);
std::string Json_Copias(const Pedido_Analisis& p, const Fabrica_Copias& fabrica, int ejercicio);

}  // namespace talvek
