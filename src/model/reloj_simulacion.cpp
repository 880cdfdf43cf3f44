// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reloj_simulacion.h"

#include <algorithm>
#include <chrono>

namespace talvek {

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
    const std::int64_t ms = ciclos * Milisegundos_Ciclo;
    // From the later of now and the latest stamp, a second on, so no two
    // rows a capture period apart share a second.
    const std::int64_t desde = std::max(Milisegundos(), ultimo_ms_.value_or(Milisegundos()));
    origen_ms_ = desde + 1000 - ms;
    ciclos_ = ciclos;
}

std::int64_t Reloj_Simulacion::Milisegundos() const {
    return origen_ms_ + ciclos_ * Milisegundos_Ciclo;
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
