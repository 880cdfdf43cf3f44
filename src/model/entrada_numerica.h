// SPDX-License-Identifier: GPL-3.0-or-later
// What a box typed on a diagram hands to the model: the text, read as a
// number, and what the screen does afterwards (a message, or a number to
// rewrite the box with). The screen formats and shows; the model decides.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/catalogo_mensajes.h"
#include "model/numero.h"

namespace talvek {

// The two messages for a box that holds no number: the second in the
// faceplates' set-point, output and tuning boxes and the process data,
// delays and reactor dialogs; the first everywhere else.
inline constexpr std::string_view Mensaje_No_Numerico = Texto_Fijo(Id_Mensaje::Valor_No_Numerico);
inline constexpr std::string_view Mensaje_Debe_Ser_Numerico = Texto_Fijo(Id_Mensaje::Debe_Ser_Numerico);

// The number written in `texto` with `separador` as the decimal separator,
// or nullopt if it holds none (see Lee_Numero in model/numero.h, the one
// reader of typed numbers).
inline std::optional<double> Lee_Numero(std::string_view texto, char separador = '.') {
    return Lee_Numero(texto, Formato_Numero{std::string(1, separador), {}});
}

// The outcome of Enter in a box.
struct Resultado_Entrada {
    // Empty when the entry was taken; otherwise the text of the message box
    // (OK button only) and nothing was stored.
    std::string_view Mensaje;
    // The number the box is rewritten with (as its shortest general text);
    // nullopt when the box keeps what was typed.
    std::optional<double> Caja;

    bool Aceptada() const { return Mensaje.empty(); }
};

// The same two messages for a number typed with '.' where the decimal
// separator is ','.
inline constexpr std::string_view Mensaje_No_Numerico_Coma = Texto_Fijo(Id_Mensaje::Valor_No_Numerico_Coma);
inline constexpr std::string_view Mensaje_Debe_Ser_Numerico_Coma = Texto_Fijo(Id_Mensaje::Debe_Ser_Numerico_Coma);

// The message for `texto`, which holds no number with `separador`:
// `mensaje` (Valor_No_Numerico or Debe_Ser_Numerico), or its version that
// says to use the comma when the separator is ',' and the text is a number
// written with '.'.
inline Id_Mensaje Id_Sin_Numero(Id_Mensaje mensaje, std::string_view texto, char separador) {
    if (separador != ',' || !Lee_Numero(texto, '.')) return mensaje;
    return mensaje == Id_Mensaje::Debe_Ser_Numerico ? Id_Mensaje::Debe_Ser_Numerico_Coma
                                                    : Id_Mensaje::Valor_No_Numerico_Coma;
}
inline std::string_view Mensaje_Sin_Numero(Id_Mensaje mensaje, std::string_view texto, char separador) {
    return Texto_Fijo(Id_Sin_Numero(mensaje, texto, separador));
}
// The same for one of the two texts above (Mensaje_Debe_Ser_Numerico picks
// its own variant, any other the first's).
inline std::string_view Mensaje_Sin_Numero(std::string_view mensaje, std::string_view texto, char separador) {
    return Mensaje_Sin_Numero(mensaje == Mensaje_Debe_Ser_Numerico ? Id_Mensaje::Debe_Ser_Numerico
                                                                   : Id_Mensaje::Valor_No_Numerico,
                              texto, separador);
}

inline Resultado_Entrada Entrada_No_Numerica(std::string_view texto, char separador) {
    return {Mensaje_Sin_Numero(Id_Mensaje::Valor_No_Numerico, texto, separador), std::nullopt};
}

}  // namespace talvek
