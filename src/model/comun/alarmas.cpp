// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/comun/alarmas.h"

namespace talvek {

void Actualiza_Estado_Alarma(std::int16_t& estado_alarma, std::size_t activas) {
    if (activas == 0) estado_alarma = 0;
    else if (estado_alarma < 1) estado_alarma = 2;
}

bool Lampara_Alarma(std::int16_t estado_alarma, bool encendida_antes) {
    switch (estado_alarma) {
        case 0: return false;
        case 1: return true;
        case 2: return !encendida_antes;
        default: return encendida_antes;
    }
}

void Reconoce_Alarmas(Estado_Programa& estado) {
    if (estado.Estado_Alarma > 1) estado.Estado_Alarma = 1;
}

void Escribe_Linea_Alarma(std::string& linea, std::string_view hora, Id_Mensaje que, std::string_view objeto) {
    linea.assign(hora).append(1, ' ').append(Codigo(que));
    if (!objeto.empty()) linea.append(1, ' ').append(objeto);
}

std::string Texto_Linea_Alarma(std::string_view linea, Idioma idioma) {
    const std::size_t tras_hora = linea.find(' ');
    if (tras_hora == std::string_view::npos) return std::string(linea);
    const std::string_view resto = linea.substr(tras_hora + 1);
    const std::size_t tras_codigo = resto.find(' ');
    const std::string_view codigo = resto.substr(0, tras_codigo);
    const auto id = codigo.starts_with("alarma.") ? Busca_Codigo(codigo) : std::nullopt;
    if (!id) return std::string(linea);
    Mensaje m{*id};
    if (tras_codigo != std::string_view::npos) m.Argumentos.emplace_back(resto.substr(tras_codigo + 1));
    return std::string(linea.substr(0, tras_hora + 1)) + Texto(m, idioma);
}

std::vector<std::string> Textos_Alarmas(const std::vector<std::string>& lineas, Idioma idioma) {
    std::vector<std::string> r;
    r.reserve(lineas.size());
    for (const std::string& l : lineas) r.push_back(Texto_Linea_Alarma(l, idioma));
    return r;
}

}  // namespace talvek
