// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm state every exercise shares: Estado_Alarma (0 none, 1
// acknowledged, 2 new and blinking), the top panel's lamp and "ACK"; and
// the alarm list's lines, which the model keeps as codes and the screens
// render in the user's language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/estado.h"
#include "model/mensajes.h"

namespace talvek {

// Updates Estado_Alarma from the number of active conditions: none clears
// it; a condition while it is 0 makes it 2 (new, blinking).
void Actualiza_Estado_Alarma(std::int16_t& estado_alarma, std::size_t activas);

// The top panel's alarm lamp for one refresh: 0 unlit, 1 lit, 2 toggled.
bool Lampara_Alarma(std::int16_t estado_alarma, bool encendida_antes);

// "ACK": a new alarm becomes acknowledged.
void Reconoce_Alarmas(Estado_Programa& estado);

// An alarm line as the model keeps it (and a situation file stores it):
// "hh:mm:ss CODE" or "hh:mm:ss CODE OBJECT", CODE a message's stable code,
// OBJECT its one argument (a valve's tag). Written into `linea`, whose
// storage is reused.
void Escribe_Linea_Alarma(std::string& linea, std::string_view hora, Id_Mensaje que, std::string_view objeto = {});

// The line's text in `idioma` ("09:05:07 Nivel Alto"). A line that holds
// no code (one stored as text by an older program) is shown as it is.
std::string Texto_Linea_Alarma(std::string_view linea, Idioma idioma = Idioma::Espanol);
std::vector<std::string> Textos_Alarmas(const std::vector<std::string>& lineas, Idioma idioma = Idioma::Espanol);

}  // namespace talvek
