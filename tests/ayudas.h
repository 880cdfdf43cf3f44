// Fakes shared by the tests: a fixed clock, a scripted random source and a
// sample consumer that remembers what it got.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/ejercicio.h"
#include "exercises/plataforma.h"

namespace talvek::prueba {

class Reloj_Fijo final : public Reloj {
public:
    Fecha_Hora Ahora() override { return hora; }
    Fecha_Hora hora{2026, 12, 15, 9, 5, 7};
};

// Always the same number (0.5 means no noise in the level model).
class Azar_Fijo final : public Fuente_Aleatoria {
public:
    explicit Azar_Fijo(double v = 0.5) : valor(v) {}
    double Uniforme() override { return valor; }
    double valor;
};

class Consumidor_Registro final : public Consumidor_Muestras {
public:
    void Registro_Tendencia(const std::array<std::int16_t, 4>& v, bool redib) override {
        eventos.push_back(redib ? "tendencia:borra" : "tendencia");
        tendencia.push_back(v);
    }
    void Registro(const std::array<std::int16_t, 4>& v, bool redib) override {
        eventos.push_back(redib ? "grafico:borra" : "grafico");
        grafico.push_back(v);
    }
    void Anotar_Historia(const std::array<double, 4>& v) override {
        eventos.push_back("historia");
        historia.push_back(v);
    }
    void Abrir_Historia() override { eventos.push_back("abrir_historia"); }

    std::vector<std::string> eventos;
    std::vector<std::array<std::int16_t, 4>> tendencia, grafico;
    std::vector<std::array<double, 4>> historia;
};

// Message boxes answered from a script: every question takes the next
// answer (true when the script runs out, unless `por_defecto` says no).
class Mensajes_Guion final : public Mensajes {
public:
    void Aviso(std::string_view t) override { textos.emplace_back(t); }
    bool Pregunta_Si_No(std::string_view t) override { return Responde(t); }
    bool Pregunta_Aceptar_Cancelar(std::string_view t) override { return Responde(t); }

    std::vector<std::string> textos;
    std::vector<bool> respuestas;
    bool por_defecto = true;

private:
    bool Responde(std::string_view t) {
        textos.emplace_back(t);
        if (respuestas.empty()) return por_defecto;
        const bool r = respuestas.front();
        respuestas.erase(respuestas.begin());
        return r;
    }
};

// A program state with a fixed clock and noise-free random numbers.
struct Programa {
    Reloj_Fijo reloj;
    Azar_Fijo azar;
    Estado_Programa estado{azar, reloj};
};

}  // namespace talvek::prueba
