// SPDX-License-Identifier: GPL-3.0-or-later
// A situation ("situación"): everything the future of an open exercise
// depends on, taken between two scans, so that putting it back and going on
// gives the very values the exercise would have given.
//
// It holds the exercise's number, the scans run since it opened (the
// simulated time is 0.2 s times that), the scan counter of the once-a-second
// work, the samples handed out and the history's capture counter, the shared
// values the scan reads (alarm state, capture period, history scales, noise
// target), the controller records and faceplate displays and the plants the
// exercise uses (every dynamic element with its whole line), the exercise's
// own display and alarm records, the random generator's state, and a few
// values a screen keeps for itself (Pantalla, text by key).
//
// On disk it is JSON (see Escribe_Situacion), read back strictly: a file
// that is not exactly what this program writes is refused with one message
// and changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <vector>

#include "model/archivo.h"
#include "model/catalogo.h"
#include "model/ejercicio.h"
#include "model/mensajes.h"
#include "model/registros.h"

namespace talvek {

// The format version this program writes; it reads this one and older.
// Version 2 writes the reactor's step caption as its code (version 1 as its
// text, still read).
inline constexpr int Version_Situacion = 2;
// The largest file Lee_Situacion_Archivo reads, and its longest line.
inline constexpr std::size_t Tamano_Maximo_Situacion = 8u << 20;
inline constexpr Limites_Lectura Limites_Situacion{Tamano_Maximo_Situacion, 64u << 10, Id_Mensaje::Clase_Situacion};

// One value of an exercise's own records, in the order its Campos_Propios
// walks them.
using Valor_Propio =
    std::variant<double, bool, std::int16_t, std::string, std::string_view, std::vector<std::string>>;

// The controllers and plants are its Registros_Planta; only those of the
// exercise (its Ficha_Ejercicio's Partes) are taken and put back. The shared
// values are its Valores_Compartidos.
struct Situacion : Registros_Planta, Valores_Compartidos {
    std::int16_t Ejercicio = 0;  // 1..6
    std::int64_t Ciclos = 0;     // scans since the exercise opened
    std::int16_t Contador_Ciclos = 0;
    std::int64_t Muestras = 0;   // once-a-second samples since it opened
    std::int32_t Contador_Captura = 0;

    // The exercise's own records (Ejercicio::Campos_Propios), field by field.
    std::vector<Valor_Propio> Propios;

    std::string Azar;  // Fuente_Aleatoria::Estado_Texto
    std::map<std::string, std::string> Pantalla;

    double Segundos() const { return static_cast<double>(Ciclos) / 5; }
};

// Which records exercise n uses (its catalogue line's Partes; none for a
// number with no exercise).
Partes_Situacion Partes_De(int ejercicio);

// What the runner or a screen counts besides the model.
struct Contadores_Situacion {
    std::int64_t Ciclos = 0;
    std::int64_t Muestras = 0;
    std::int32_t Contador_Captura = 0;
};

// Takes the open exercise `e` as it stands between two scans.
Situacion Toma_Situacion(const Estado_Programa& estado, const Ejercicio& e, const Contadores_Situacion& c);

// Puts `s` back into the state and into `e`, which must be the exercise of
// its number (Crea_Ejercicio(s.Ejercicio)), opened. Records of other
// exercises are left alone. The situation has been checked (it came from
// Toma_Situacion or Lee_Situacion): nothing here can fail.
void Pon_Situacion(const Situacion& s, Estado_Programa& estado, Ejercicio& e);

// JSON text of `s`, with "formato", "version" and the sections in a fixed
// order; doubles in the shortest form that reads back to the same bits.
std::string Escribe_Situacion(const Situacion& s);

// Reads a situation, or says what is wrong with it in one line: a text that
// is not JSON, another format, a newer version, a field missing or extra or
// of the wrong type, a number out of its range or not finite, a line of the
// wrong length, a generator state that is not one.
std::variant<Situacion, std::string> Lee_Situacion(std::string_view texto);
// The same with the reason as a message (the text above is its text).
std::variant<Situacion, Mensaje> Lee_Situacion_Mensaje(std::string_view texto);

// The same on files. A failure's message starts with the file's name. A
// file larger than Tamano_Maximo_Situacion, or anything but a regular file,
// is refused unread (Lee_Archivo_Seguro). Writing goes through
// Archivo_Atomico, so a failed save leaves an earlier file whole.
std::variant<Situacion, std::string> Lee_Situacion_Archivo(const std::string& archivo);
std::variant<Situacion, Mensaje> Lee_Situacion_Archivo_Mensaje(const std::string& archivo);
std::optional<std::string> Guarda_Situacion_Archivo(const std::string& archivo, const Situacion& s);

// The text of `s` for a file, checked as Lee_Situacion checks a file: what
// this program saves it can always load, so a situation it could not load
// (a value out of its range, which no accepted input should give) is not
// written. nullopt and the text, or the reason.
std::optional<Mensaje> Motivo_Para_Guardar(const Situacion& s, std::string& texto);
std::optional<std::string> Texto_Para_Guardar(const Situacion& s, std::string& texto);

}  // namespace talvek
