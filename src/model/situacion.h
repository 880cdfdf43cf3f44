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

#include "model/archivo.h"
#include "model/cascade/model.h"
#include "model/comparison/model.h"
#include "model/ejercicio.h"
#include "model/heat_exchanger/model.h"
#include "model/level/model.h"
#include "model/reactor/model.h"
#include "model/solids/model.h"

namespace talvek {

// The format version this program writes; it reads this one and older.
inline constexpr int Version_Situacion = 1;
// The largest file Lee_Situacion_Archivo reads, and its longest line.
inline constexpr std::size_t Tamano_Maximo_Situacion = 8u << 20;
inline constexpr Limites_Lectura Limites_Situacion{Tamano_Maximo_Situacion, 64u << 10, "situación"};

struct Situacion {
    std::int16_t Ejercicio = 0;  // 1..6
    std::int64_t Ciclos = 0;     // scans since the exercise opened
    std::int16_t Contador_Ciclos = 0;
    std::int64_t Muestras = 0;   // once-a-second samples since it opened
    std::int32_t Contador_Captura = 0;

    // Shared values.
    std::int16_t Estado_Alarma = 0;
    std::int16_t Periodo_Captura = 1;
    std::array<double, 4> Escala_Historia{};
    std::int16_t Objetivo_Ruido = 0;

    // Controllers and plants; only those of the exercise are taken and put
    // back (Partes_Situacion).
    Controlador LIC1001, FIC1001, TIC1001, TIC2001, WIC1001;
    Display_Controlador Display_LIC1001, Display_FIC1001, Display_TIC1001, Display_TIC2001, Display_WIC1001;
    Planta_Nivel Nivel;
    Planta_Cascada Cascada;
    Planta_Solidos Solidos;
    Planta_Intercambiador Intercambiador;
    Planta_Reactor Reactor;
    Planta_Comparacion Comparacion;

    // The exercise's own records, those of its kind.
    Display_Nivel Display_Deposito;  // exercises 1 and 2
    Alarmas_Nivel Alarmas_Deposito;
    Display_Solidos Display_Solidos_;
    Alarmas_Solidos Alarmas_Solidos_;
    Display_Intercambiador Display_Intercambiador_;
    Display_Reactor Display_Reactor_;
    Display_Comparacion Display_Comparacion_;

    std::string Azar;  // Fuente_Aleatoria::Estado_Texto
    std::map<std::string, std::string> Pantalla;

    double Segundos() const { return static_cast<double>(Ciclos) / 5; }
};

// Which records exercise n uses.
struct Partes_Situacion {
    bool LIC1001 = false, FIC1001 = false, TIC1001 = false, TIC2001 = false, WIC1001 = false;
    bool Nivel = false, Cascada = false, Solidos = false, Intercambiador = false, Reactor = false,
         Comparacion = false;
};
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

// The same on files. A failure's message starts with the file's name. A
// file larger than Tamano_Maximo_Situacion, or anything but a regular file,
// is refused unread (Lee_Archivo_Seguro). Writing goes through
// Archivo_Atomico, so a failed save leaves an earlier file whole.
std::variant<Situacion, std::string> Lee_Situacion_Archivo(const std::string& archivo);
std::optional<std::string> Guarda_Situacion_Archivo(const std::string& archivo, const Situacion& s);

// The text of `s` for a file, checked as Lee_Situacion checks a file: what
// this program saves it can always load, so a situation it could not load
// (a value out of its range, which no accepted input should give) is not
// written. nullopt and the text, or the reason.
std::optional<std::string> Texto_Para_Guardar(const Situacion& s, std::string& texto);

}  // namespace talvek
