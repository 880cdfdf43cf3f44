// SPDX-License-Identifier: GPL-3.0-or-later
// How the store fails, whatever holds the data. Every failure is thrown as
// Fallo_Base_Datos, with the store's identity (a file's path) and the
// database's own message; the store shows nothing itself. Whoever called the
// store (the desktop program's adapters, the runner, the installer) reports
// it once and ends with a non-zero status.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace talvek {

// what() is "<where>: <message>", the text every boundary reports.
class Fallo_Base_Datos : public std::runtime_error {
public:
    Fallo_Base_Datos(std::string_view ruta, std::string_view mensaje)
        : std::runtime_error(std::string(ruta) + ": " + std::string(mensaje)), ruta_(ruta), mensaje_(mensaje) {}
    const std::string& Ruta() const { return ruta_; }
    const std::string& Mensaje() const { return mensaje_; }

private:
    std::string ruta_, mensaje_;
};

// How long a statement waits for a lock held by another program before it
// fails with "database is locked".
inline constexpr int Espera_Bloqueo_ms = 3000;

inline constexpr std::string_view Mensaje_Archivo_Movido = "the file was deleted or moved while in use";
inline constexpr std::string_view Mensaje_Archivo_Danado = "the file is damaged";

}  // namespace talvek
