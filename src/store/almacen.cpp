// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/almacen.h"

#include "store/almacen_sqlite.h"

namespace talvek {

Lectura_Uri Lee_Uri(std::string_view texto) {
    Lectura_Uri r;
    if (texto.empty()) {
        r.Error = "no nombra ningún almacén";
        return r;
    }
    // A scheme: a letter, then letters, digits, '+', '-' or '.', then ':'.
    std::size_t fin = 0;
    const auto letra = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digito = [](char c) { return c >= '0' && c <= '9'; };
    if (letra(texto[0])) {
        fin = 1;
        while (fin < texto.size() &&
               (letra(texto[fin]) || digito(texto[fin]) || texto[fin] == '+' || texto[fin] == '-' || texto[fin] == '.'))
            ++fin;
    }
    if (fin == 0 || fin >= texto.size() || texto[fin] != ':') {
        r.Uri = Uri_Almacen{std::string(Esquema_Sqlite), std::string(texto)};
        return r;
    }
    std::string esquema(texto.substr(0, fin));
    for (char& c : esquema) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const std::string_view resto = texto.substr(fin + 1);
    if (esquema != Esquema_Sqlite) {
        r.Error = "almacén desconocido '" + esquema + ":' (este programa conoce sqlite:RUTA o una RUTA sin más)";
        return r;
    }
    if (resto.empty()) {
        r.Error = "sqlite: no nombra ningún archivo";
        return r;
    }
    r.Uri = Uri_Almacen{esquema, std::string(resto)};
    return r;
}

std::unique_ptr<Almacen> Abre_Almacen(std::string_view uri, int espera_ms) {
    const Lectura_Uri l = Lee_Uri(uri);
    if (!l.Uri) throw Fallo_Base_Datos(uri, l.Error);
    return std::make_unique<Almacen_Sqlite>(l.Uri->Ruta, espera_ms);
}

}  // namespace talvek
