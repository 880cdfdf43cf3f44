// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as people read them on the screens: the fixed patterns "0.0" and
// "0.00" and the general text (the shortest text that gives the number
// back, at most 15 significant digits), with the user's decimal separator.
// The conversions go through std::to_chars, so the C locale that the
// toolkit switches never changes a result. Typed numbers are read by
// Lee_Numero (model/numero.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "model/numero.h"

namespace talvek {

// Fixed-point text with `decimales` digits after the separator ("0.0" is 1,
// "0.00" is 2). Never "-0.0": a value that rounds to zero is shown as zero.
std::string Texto_Fijo(double v, int decimales, const Formato_Numero& f);

// The shortest text that reads back as v, with at most 15 significant
// digits and no trailing zeros: 120, 0.45, 0.035, 1e-07.
std::string Texto_General(double v, const Formato_Numero& f);

// Whether a text fits the box it goes into.
using Cabe_En_Caja = std::function<bool(std::string_view)>;

// The text of v for a box that takes only what `cabe` accepts, so that it
// is never cut: the general text if it fits; else v rounded to fewer
// significant digits (plain, or with a power of ten beyond 1e15 and below
// 1e-5); else the power-of-ten form with fewer digits, down to one. What
// fits nowhere gets that last, shortest form.
std::string Texto_Que_Cabe(double v, const Formato_Numero& f, const Cabe_En_Caja& cabe);
// The same starting from `decimales` fixed decimals, then fewer, then as
// Texto_Que_Cabe.
std::string Texto_Fijo_Que_Cabe(double v, int decimales, const Formato_Numero& f, const Cabe_En_Caja& cabe);

}  // namespace talvek
