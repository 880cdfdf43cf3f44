// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/ritmo.h"

#include <algorithm>
#include <chrono>

namespace talvek {

std::int64_t Reloj_Monotono_Sistema::Nanosegundos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string_view Texto_Velocidad(int velocidad) {
    switch (velocidad) {
        case 1: return "x1";
        case 2: return "x2";
        case 5: return "x5";
        case 10: return "x10";
        case 50: return "x50";
        case Velocidad_Maxima: return "Máxima";
        default: return {};
    }
}

std::string Texto_Tiempo_Simulado(std::int64_t ciclos) {
    const std::int64_t s = std::max<std::int64_t>(ciclos, 0) / 5;
    std::string t = std::to_string(s / 3600) + ":";
    auto dos = [&t](std::int64_t v) {
        t += static_cast<char>('0' + v / 10);
        t += static_cast<char>('0' + v % 10);
    };
    dos(s / 60 % 60);
    t += ':';
    dos(s % 60);
    return t;
}

void Ritmo::Arranca() {
    velocidad_ = 1;
    congelado_ = false;
    Reinicia();
}

void Ritmo::Reinicia() {
    inicio_ = reloj_.Nanosegundos();
    hechos_ = 0;
}

void Ritmo::Congela() { congelado_ = true; }

void Ritmo::Continua() {
    if (!congelado_) return;
    congelado_ = false;
    Reinicia();
}

bool Ritmo::Pon_Velocidad(int velocidad) {
    if (Texto_Velocidad(velocidad).empty()) return false;
    if (velocidad == velocidad_) return true;
    velocidad_ = velocidad;
    if (!congelado_) Reinicia();
    return true;
}

std::int64_t Ritmo::Debidos() {
    if (congelado_) return 0;
    if (velocidad_ == Velocidad_Maxima) return Sin_Limite;
    const std::int64_t ahora = reloj_.Nanosegundos();
    const std::int64_t p = Periodo();
    const std::int64_t proximo = inicio_ + (hechos_ + 1) * p;
    if (ahora < proximo) return 0;
    if (ahora - proximo > Retraso_Maximo_ns) {
        // Too far behind: start again with one scan due now.
        inicio_ = ahora - p;
        hechos_ = 0;
        return 1;
    }
    return (ahora - inicio_) / p - hechos_;
}

void Ritmo::Hecho() {
    if (velocidad_ != Velocidad_Maxima) ++hechos_;
}

std::int64_t Ritmo::Espera() {
    if (congelado_) return -1;
    if (velocidad_ == Velocidad_Maxima) return 0;
    const std::int64_t proximo = inicio_ + (hechos_ + 1) * Periodo();
    return std::max<std::int64_t>(0, proximo - reloj_.Nanosegundos());
}

}  // namespace talvek
