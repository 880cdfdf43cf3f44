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

void Reloj_Simulacion::Abre(const Fecha_Hora& origen, int milisegundos) {
    using namespace std::chrono;
    const year_month_day dia{year{origen.Anio}, month{static_cast<unsigned>(origen.Mes)},
                             day{static_cast<unsigned>(origen.Dia)}};
    const std::int64_t segundos =
        std::int64_t{sys_days{dia}.time_since_epoch().count()} * 86400 + origen.Hora * 3600 + origen.Minuto * 60 +
        origen.Segundo;
    origen_ms_ = segundos * 1000 + std::clamp(milisegundos, 0, 999);
    if (ultimo_ms_) origen_ms_ = std::max(origen_ms_, *ultimo_ms_ + 1000);
    ciclos_ = 0;
    abierto_ = true;
}

void Reloj_Simulacion::Vuelve_A(std::int64_t ciclos) {
    if (!abierto_) return;
    const std::int64_t ms = ciclos * (Periodo_Ciclo_ns / 1'000'000);
    // From the later of now and the latest stamp, a second on, so no two
    // rows a capture period apart share a second.
    const std::int64_t desde = std::max(Milisegundos(), ultimo_ms_.value_or(Milisegundos()));
    origen_ms_ = desde + 1000 - ms;
    ciclos_ = ciclos;
}

std::int64_t Reloj_Simulacion::Milisegundos() const {
    return origen_ms_ + ciclos_ * (Periodo_Ciclo_ns / 1'000'000);
}

Fecha_Hora Reloj_Simulacion::Ahora() {
    if (!abierto_) return real_.Ahora();
    using namespace std::chrono;
    const std::int64_t ms = Milisegundos();
    ultimo_ms_ = std::max(ms, ultimo_ms_.value_or(ms));
    const sys_seconds t{seconds{ms >= 0 ? ms / 1000 : (ms - 999) / 1000}};
    const sys_days dia = floor<days>(t);
    const year_month_day f{dia};
    const hh_mm_ss<seconds> h{t - dia};
    return {static_cast<int>(f.year()), static_cast<int>(static_cast<unsigned>(f.month())),
            static_cast<int>(static_cast<unsigned>(f.day())), static_cast<int>(h.hours().count()),
            static_cast<int>(h.minutes().count()), static_cast<int>(h.seconds().count())};
}

}  // namespace talvek
