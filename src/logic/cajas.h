// SPDX-License-Identifier: GPL-3.0-or-later
// What the parameter dialogs share: how a box shows its number, the
// messages, the whole-number conversion, the hold on typed reals and the
// seconds <-> sample counts of a dead-time-and-lag element.
//
// The dialogs here are logic only. A window lays out its widgets, hands
// the texts typed in its boxes (with the user's decimal separator) to the
// routines of its dialog, shows the message boxes they name and writes the
// numbers they return into its boxes with the user's locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/elementos.h"
#include "logic/texto_numero.h"
#include "model/entrada_numerica.h"

namespace talvek {

// How a box shows its number: the general text (the shortest text that
// gives the number back, at most 15 significant digits) or "0.00".
enum class Patron_Caja : std::uint8_t { General, Dos_Decimales };

struct Valor_Caja {
    double Valor = 0;
    Patron_Caja Patron = Patron_Caja::General;
    bool operator==(const Valor_Caja&) const = default;
};

// The whole number nearest to x, a half going to the even neighbour.
double Entero_Par(double x);

// A real typed into a dialog that sets no range of its own is held within
// +-Tope_Nombre, the same hold as a value set by name in the headless
// runner: far beyond any plant size, and near enough that no product of the
// models overflows. One nearer to 0 than 1 / Tope_Nombre is taken as 0: a
// range of 1e-320 would scale a controller's error by infinity, while a
// range of 0 leaves the controller holding.
double Real_Acotado(double x);

// Seconds shown for the counts of a Retardo: (Muestras_Retardo - 1) / 5 for
// the dead time, Muestras_Lag / 5 for the lag.
double Segundos_Muerto(const Retardo& r);
double Segundos_Lag(const Retardo& r);

// The counts one row of a delays box pair stores: a dead time of 0 s or
// more gives 5 x seconds + 1, a lag above 0 s gives 5 x seconds, both to
// the nearest whole number (halves to even). A count whose condition fails
// stays as it is (nullopt).
struct Cuentas_Retardo {
    std::optional<std::int16_t> Muestras_Retardo;
    std::optional<std::int16_t> Muestras_Lag;
};
// nullopt when a count would not fit a 16-bit integer: the dialog refuses
// such a row like a box that holds no number.
std::optional<Cuentas_Retardo> Cuentas_De_Segundos(double muerto, double lag);
// Writes the counts that are set. The element is not re-initialised: the
// next step takes the new counts (and cuts a dead-time count above 299).
void Aplica_Cuentas(Retardo& r, const Cuentas_Retardo& c);

// The text of a box's number in the user's conventions.
std::string Texto_Caja(const Valor_Caja& v, const Formato_Numero& f);
// The decimal separator the dialogs' routines read with: the user's when it
// is one plain character, '.' otherwise.
char Separador_Decimal(const Formato_Numero& f);

}  // namespace talvek
