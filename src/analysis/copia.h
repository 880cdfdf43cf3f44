// SPDX-License-Identifier: GPL-3.0-or-later
// A simulation of its own for the analysis: generator, clock, state and
// exercise, apart from the live run. The step test and the tuning search
// run on such copies, so the live simulation and its random stream stay
// untouched. Estado_Programa cannot be copied; whoever makes copies (a
// Fabrica_Copias) brings one to the live run's state some other way, such
// as replaying the same scenario from the start: the model is
// deterministic and every copy's generator starts from the program's fixed
// seed, so a replay ends where the live run ended, its generator included,
// and the copy's own noise continues that stream as the live run would.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/reglas.h"
#include "model/ciclo.h"
#include "model/ejercicio.h"
#include "model/nombres.h"
#include "model/plataforma.h"

namespace talvek {

class Reloj_Fijo final : public Reloj {
public:
    Fecha_Hora Ahora() override { return {}; }
};

class Sin_Muestras final : public Consumidor_Muestras {
public:
    void Registro_Tendencia(const std::array<std::int16_t, 4>&, bool) override {}
    void Registro(const std::array<std::int16_t, 4>&, bool) override {}
    void Anotar_Historia(const std::array<double, 4>&) override {}
};

struct Copia_Simulacion {
    Copia_Simulacion() : Estado(Azar, Hora) {}
    Copia_Simulacion(const Copia_Simulacion&) = delete;
    Copia_Simulacion& operator=(const Copia_Simulacion&) = delete;

    Generador_Uniforme Azar;
    Reloj_Fijo Hora;
    Estado_Programa Estado;
    std::unique_ptr<Ejercicio> Modelo;  // bound to Estado
    Tabla_Nombres Nombres;              // Modelo's names
    Sin_Muestras Muestras;

    void Ciclo() { Ejecuta_Ciclo(*Modelo, Muestras); }
};

// Makes a fresh copy at the state to analyse; nullptr if it cannot. Called
// from several threads at once by the tuning search.
using Fabrica_Copias = std::function<std::unique_ptr<Copia_Simulacion>()>;

// One controller of a copy, reached through the exercise's names
// ("TAG.Medida" ...), the same path the runner's scenarios write through.
struct Lazo {
    const Entrada_Nombre *Medida, *Consigna, *Salida, *Automatico, *Rango, *Banda, *Reajuste, *Avance, *Accion;
    Algoritmo_Pid Algoritmo = Algoritmo_Pid::Posicional;
    const Entrada_Nombre* Remoto = nullptr;  // "TAG.Remoto", when the table has it

    // `tag` as the names have it ("LIC1001"); a '-' is dropped ("LIC-1001").
    // nullopt when the exercise has no such controller.
    static std::optional<Lazo> Busca(const Tabla_Nombres& t, std::string_view tag);
};

}  // namespace talvek
