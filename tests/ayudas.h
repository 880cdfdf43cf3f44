// SPDX-License-Identifier: GPL-3.0-or-later
// Fakes shared by the tests: a fixed clock, a scripted random source and a
// sample consumer that remembers what it got.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ejercicio.h"
#include "model/plataforma.h"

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
// answer of `respuestas`, then `respuesta` once the script runs out.
class Mensajes_Guion final : public Mensajes {
public:
    explicit Mensajes_Guion(bool respuesta_sin_guion = true) : respuesta(respuesta_sin_guion) {}

    void Aviso(std::string_view t) override {
        textos.emplace_back(t);
        avisos.emplace_back(t);
    }
    void Aviso_Titulado(std::string_view titulo, std::string_view t) override {
        titulos.emplace_back(titulo);
        Aviso(t);
    }
    bool Pregunta_Si_No(std::string_view t) override { return Responde(t); }
    bool Pregunta_Aceptar_Cancelar(std::string_view t) override { return Responde(t); }

    std::vector<std::string> textos;    // every message and question, in order
    std::vector<std::string> avisos;    // the messages
    std::vector<std::string> titulos;   // titles of the titled messages
    std::vector<std::string> preguntas; // the questions
    std::vector<bool> respuestas;       // answers to the next questions, in order
    bool respuesta;                     // the answer once `respuestas` runs out

private:
    bool Responde(std::string_view t) {
        textos.emplace_back(t);
        preguntas.emplace_back(t);
        if (respuestas.empty()) return respuesta;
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
