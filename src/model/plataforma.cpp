// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/plataforma.h"

#include <ctime>
#include <locale>
#include <sstream>

namespace talvek {

std::string Generador_Uniforme::Estado_Texto() const {
    std::ostringstream o;
    o.imbue(std::locale::classic());
    o << motor_;
    return o.str();
}

bool Generador_Uniforme::Pon_Estado_Texto(std::string_view texto) {
    // Only digits and single spaces: the engine's reader would skip other
    // white space and accept a sign.
    if (texto.empty() || texto.size() > 8192) return false;
    for (char c : texto) {
        if (c != ' ' && (c < '0' || c > '9')) return false;
    }
    std::istringstream i{std::string(texto)};
    i.imbue(std::locale::classic());
    std::mt19937_64 motor;
    i >> motor;
    if (i.fail()) return false;
    i >> std::ws;
    if (!i.eof()) return false;
    motor_ = motor;
    return true;
}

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
