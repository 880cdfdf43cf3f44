// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/plataforma.h"

#include <ctime>

namespace talvek {

std::string Texto_Hora(const Fecha_Hora& f) {
    std::string t = "00:00:00";
    auto dos = [&t](std::size_t pos, int v) {
        if (v < 0 || v > 99) v = 0;
        t[pos] = static_cast<char>('0' + v / 10);
        t[pos + 1] = static_cast<char>('0' + v % 10);
    };
    dos(0, f.Hora);
    dos(3, f.Minuto);
    dos(6, f.Segundo);
    return t;
}

Fecha_Hora Reloj_Sistema::Ahora() {
    const std::time_t ahora = std::time(nullptr);
    if (ahora != segundo_) {
        std::tm local{};
        localtime_r(&ahora, &local);
        hora_ = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
        segundo_ = ahora;
    }
    return hora_;
}

}  // namespace talvek
