// Plant quantities of this exercise, part of the program-wide state.
#pragma once

namespace talvek {

struct Planta_Intercambiador {};

}  // namespace talvek
