// SPDX-License-Identifier: GPL-3.0-or-later
// How the store fails, whatever holds the data. Every failure is thrown as
// Fallo_Base_Datos, with the store's identity (a file's path) and the
// database's own message, or one of the store's own (a Mensaje of the
// catalogue); the store shows nothing itself. Whoever called the
// store (the desktop program's adapters, the runner, the installer) reports
// it once and ends with a non-zero status.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/mensajes.h"

namespace talvek {

// what() is "<where>: <message>" in the database engine's own words (its
// messages are English, and so are the store's own ones in what()); Texto
// gives the same in the user's language, the engine's words put in as they
// come.
class Fallo_Base_Datos : public std::runtime_error {
public:
    // The database's own message.
    Fallo_Base_Datos(std::string_view ruta, std::string_view mensaje)
        : Fallo_Base_Datos(ruta, talvek::Mensaje{Id_Mensaje::Texto_Libre, {std::string(mensaje)}}) {}
    // One of the store's own messages.
    Fallo_Base_Datos(std::string_view ruta, talvek::Mensaje motivo)
        : std::runtime_error(std::string(ruta) + ": " + talvek::Texto(motivo, Idioma::Ingles)),
          ruta_(ruta),
          mensaje_(talvek::Texto(motivo, Idioma::Ingles)),
          motivo_(std::move(motivo)) {}
    const std::string& Ruta() const { return ruta_; }
    const std::string& Mensaje() const { return mensaje_; }
    // The reason without the path, as a message.
    const talvek::Mensaje& Motivo() const { return motivo_; }
    // "<where>: <message>" in `idioma`.
    std::string Texto(Idioma idioma) const { return ruta_ + ": " + talvek::Texto(motivo_, idioma); }

private:
    std::string ruta_, mensaje_;
    talvek::Mensaje motivo_;
};

// How long a statement waits for a lock held by another program before it
// fails with "database is locked".
inline constexpr int Espera_Bloqueo_ms = 3000;

inline constexpr std::string_view Mensaje_Archivo_Movido = "the file was deleted or moved while in use";
inline constexpr std::string_view Mensaje_Archivo_Danado = "the file is damaged";

// The file failed SQLite's check; the first line of the check's report.
inline Mensaje Archivo_Danado(const std::vector<std::string>& lineas) {
    if (lineas.empty()) return Mensaje{Id_Mensaje::Bd_Danado};
    return {Id_Mensaje::Bd_Danado_Linea, {lineas[0]}};
}

}  // namespace talvek
