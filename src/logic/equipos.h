// SPDX-License-Identifier: GPL-3.0-or-later
// The equipment dialogs: pump f_Bomba, bypass f_bypass, noise Ruido,
// belt transport time Proceso3, reactor parameters Proceso5 and lead-lag
// F_Llag. Each is kept hidden between showings; "Aceptar" stores and then
// hides (also after a refusal), "Cancelar" only hides, Enter in a box stores
// and leaves the dialog open. Scroll bars and options act at once, so
// "Cancelar" never undoes them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/cajas.h"
#include "model/entrada_numerica.h"
#include "model/estado.h"

namespace talvek {

// --- f_Bomba ("P-1001") and f_bypass ("Ajuste Bypass") -------------------
// A scroll bar HScroll1 from 0 to 100 and the box Text1 on one percentage:
// Velocidad_Bomba or Apertura_Bypass.

inline constexpr std::int16_t Escala_Minima = 0;
inline constexpr std::int16_t Escala_Maxima = 100;
// The scroll bar's position for a percentage: its whole number, in range.
std::int16_t Posicion_De(double valor);

// What the window shows after an activation or a store.
struct Estado_Escala {
    // New number of Text1; nullopt: Text1 keeps its text.
    std::optional<Valor_Caja> Caja;
    // Where HScroll1 stands afterwards. Setting a scroll bar to this position
    // may run its Change handler again; that is harmless (same value).
    std::int16_t Posicion = 0;
    // The message box to show, empty when none.
    std::string_view Mensaje;
};

// The pump's activation also selects "ON" (true) or "OFF".
struct Activacion_Bomba : Estado_Escala {
    bool Marcha = false;
};

// Activate, with the scroll bar's position before it. The scroll bar goes to
// the whole number of the value (cut to 0..100); if that moves it, the
// Change handler writes the position into the value. Text1 shows the value.
Activacion_Bomba Activa_Bomba(Estado_Programa& estado, std::int16_t posicion_actual);
Estado_Escala Activa_Bypass(Estado_Programa& estado, std::int16_t posicion_actual);
// Option "ON" (true) / "OFF" (false) of the pump, with Activa_Bomba's
// selection in Bomba_Marcha.
void Marcha_Bomba(Estado_Programa& estado, bool marcha);
// Change of HScroll1 (dragging or code): the value takes the position; the
// returned number is Text1's new text.
Valor_Caja Mueve_Escala_Bomba(Estado_Programa& estado, std::int16_t posicion);
Valor_Caja Mueve_Escala_Bypass(Estado_Programa& estado, std::int16_t posicion);
// Guarda_valor, with the text of Text1 and the scroll bar's position: no
// number gives Mensaje_No_Numerico; a number outside 0..100 does nothing;
// otherwise the scroll bar and the value take its whole number (halves to
// even), and Text1 is rewritten when the scroll bar moved.
Estado_Escala Guarda_Valor_Bomba(Estado_Programa& estado, std::string_view texto, char separador,
                                 std::int16_t posicion_actual);
Estado_Escala Guarda_Valor_Bypass(Estado_Programa& estado, std::string_view texto, char separador,
                                  std::int16_t posicion_actual);

// --- Ruido ("Ruido de Señal") ---------------------------------------------
// The opening exercise writes the label and the box (Abre_Ruido of the
// cascade and solids exercises; exercise 1: "LT1001" and Ruido_LT1001).

inline constexpr std::string_view Mensaje_Ruido_Maximo = "El % de ruido debe ser igual o menor del 10 % )";
inline constexpr double Ruido_Maximo = 10;

// Guarda_valor: no number gives Mensaje_No_Numerico; above 10 gives
// Mensaje_Ruido_Maximo; otherwise (held above -Tope_Nombre) the amplitude of
// the target of the moment is set: exercise 1 Ruido_LT1001; exercise 2
// Ruido_LT1001 or Ruido_FT1001 by Objetivo_Ruido (1 or 2, else nothing);
// exercise 3 the hopper noise; other exercises nothing.
Resultado_Entrada Guarda_Valor_Ruido(Estado_Programa& estado, std::string_view texto, char separador);
// The amplitude Guarda_Valor_Ruido sets now (nullptr: none).
double* Destino_Ruido(Estado_Programa& estado);

// --- Proceso3 ("Parámetros de Proceso"), belt transport time --------------

struct Apertura_Proceso3 {
    std::string_view Titulo;      // Label1
    std::string_view Indicacion;  // Label2
    double Valor = 0;             // Text1, whole seconds
};
// What exercise 3 writes before showing the dialog.
Apertura_Proceso3 Abre_Proceso3(const Estado_Programa& estado);
// Guarda_Valores: no number gives Mensaje_No_Numerico; otherwise the
// transport time is its whole number cut to 1..100. Text1 is not rewritten.
Resultado_Entrada Guarda_Valores_Proceso3(Estado_Programa& estado, std::string_view texto, char separador);

// --- Proceso5 ("Parámetros de proceso"), reactor -------------------------
// Text1(0..6): reaction time s, heat-line dead time s, heat-line lag s,
// steam temperature, water temperature, reaction factors I and II.

inline constexpr int Cajas_Proceso5 = 7;
using Textos_Proceso5 = std::array<std::string, Cajas_Proceso5>;

// What exercise 5 writes into the seven boxes before showing the dialog.
std::array<Valor_Caja, Cajas_Proceso5> Carga_Proceso5(const Estado_Programa& estado);

struct Resultado_Proceso5 {
    std::string_view Mensaje;  // Mensaje_Debe_Ser_Numerico, or empty
    // Boxes brought to their limits, with the limit they now show.
    std::array<std::optional<Valor_Caja>, Cajas_Proceso5> Caja{};
};
// Guarda_Valores: a box without a number refuses the whole store.
// Otherwise each row is brought to its limits (Limites_Reactor; a lag
// under 1 s becomes 0.2 s) and stored: reaction time 5 x its whole seconds,
// the heat line's counts, temperatures and factors as numbers.
Resultado_Proceso5 Guarda_Valores_Proceso5(Estado_Programa& estado, const Textos_Proceso5& textos, char separador);

// --- F_Llag ("Ajuste Llag y Multiplicador") -------------------------------
// Text1(0) T1, Text1(1) T2 of the exercise-4 lead-lag, Text1(2) the
// feedforward factor.

inline constexpr int Cajas_Llag = 3;
using Textos_Llag = std::array<std::string, Cajas_Llag>;

// Activate.
std::array<Valor_Caja, Cajas_Llag> Activa_Llag(const Estado_Programa& estado);
// Guarda_Valores: T1 and T2 take their numbers, then both are cut to 1..20
// (the boxes are not rewritten); the factor takes a number above 0 (held
// below Tope_Nombre) and ignores 0 or less. Each box without a number
// brings its own Mensaje_No_Numerico and the good boxes are still stored:
// the messages to show, in order (none, one, two or three).
std::vector<std::string_view> Guarda_Valores_Llag(Estado_Programa& estado, const Textos_Llag& textos, char separador);

}  // namespace talvek
