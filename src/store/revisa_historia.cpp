// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/revisa_historia.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "model/archivo.h"
#include "store/base_datos.h"
#include "store/esquema.h"
#include "store/fallo.h"

namespace talvek {
namespace {

// The tables of a TALVEK database and the columns each must have; the
// action log and the task results come with use and may be missing.
std::optional<Mensaje> Falta_En_Esquema(bd::Conexion& c) {
    const std::pair<const char*, std::vector<std::string>> tablas[] = {
        {"datos", {"fecha", "valor1", "valor2", "valor3", "valor4"}},
        {"codes", {"clave"}},
        {"clave_maestra", {"clave"}},
    };
    for (const auto& [tabla, columnas] : tablas) {
        bd::Sentencia s(c, ("PRAGMA table_info(" + std::string(tabla) + ")").c_str());
        std::vector<std::string> vistas;
        while (s.Paso()) vistas.push_back(s.Texto(1));
        s.Reinicia();
        if (vistas.empty()) return Mensaje{Id_Mensaje::Initdb_No_Es_Base, {tabla}};
        for (const auto& col : columnas) {
            if (std::find(vistas.begin(), vistas.end(), col) == vistas.end()) {
                return Mensaje{Id_Mensaje::Initdb_Sin_Columna, {tabla, col}};
            }
        }
    }
    const std::int64_t version = bd::Version(c);
    if (version < 0 || version > Version_Esquema) return Version_Ajena(version);
    return std::nullopt;
}

}  // namespace

int Revisa_Archivo(const std::string& ruta, std::ostream& out, std::ostream& err, Idioma idioma) {
    // Only a regular file, opened without blocking: a FIFO or a device is
    // refused before SQLite looks at it.
    Mensaje no_normal;
    const int fd = Abre_Lectura_Segura(ruta, no_normal);
    if (fd < 0) {
        err << "talvek-initdb: " << Texto(no_normal, idioma) << '\n';
        return 1;
    }
    ::close(fd);
    try {
        // Read-write where the file allows it (nothing is written): the last
        // connection to close then removes the journals SQLite makes beside
        // the file, which a read-only one would leave behind.
        std::optional<bd::Conexion> c;
        try {
            c.emplace(ruta, bd::Modo::Lectura_Escritura);
        } catch (const Fallo_Base_Datos&) {
            c.emplace(ruta, bd::Modo::Lectura);
        }
        const auto lineas = c->Revisa_Integridad(true);
        if (lineas.size() != 1 || lineas[0] != "ok") {
            err << "talvek-initdb: " << ruta << ": " << Texto(Mensaje{Id_Mensaje::Bd_Danado}, idioma) << '\n';
            for (const auto& l : lineas) err << "  " << Extracto(l, 200) << '\n';
            return 1;
        }
        if (const auto falta = Falta_En_Esquema(*c)) {
            err << "talvek-initdb: " << ruta << ": " << Texto(*falta, idioma) << '\n';
            return 1;
        }
        out << ruta << ": ok\n";
        return 0;
    } catch (const Fallo_Base_Datos& e) {
        err << "talvek-initdb: " << e.Texto(idioma) << '\n';
        return 1;
    }
}

}  // namespace talvek
