// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/almacen.h"

#include "store/almacen_pg.h"
#include "store/almacen_sqlite.h"
#include "store/pg.h"

namespace talvek {

Lectura_Uri Lee_Uri_Almacen(std::string_view texto) {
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
    // libpq knows its schemes in lower case only.
    const auto servidor = [&r](std::string uri) {
        if (const std::string p = pg::Problema_Uri(uri); !p.empty()) r.Error = p;
        else r.Uri = Uri_Almacen{std::string(Esquema_Postgresql), std::move(uri)};
        return r;
    };
    if (texto.starts_with("service=")) return servidor(std::string(texto));
    if (fin == 0 || fin >= texto.size() || texto[fin] != ':') {
        r.Uri = Uri_Almacen{std::string(Esquema_Sqlite), std::string(texto)};
        return r;
    }
    std::string esquema(texto.substr(0, fin));
    for (char& c : esquema) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const std::string_view resto = texto.substr(fin + 1);
    if (esquema == Esquema_Postgresql || esquema == "postgres") return servidor(esquema + ":" + std::string(resto));
    if (esquema != Esquema_Sqlite) {
        r.Error = "almacén desconocido '" + esquema +
                  ":' (este programa conoce sqlite:RUTA, una RUTA sin más y postgresql://SERVIDOR/BASE)";
        return r;
    }
    if (resto.empty()) {
        r.Error = "sqlite: no nombra ningún archivo";
        return r;
    }
    r.Uri = Uri_Almacen{esquema, std::string(resto)};
    return r;
}

Lectura_Uri Lee_Uri(std::string_view texto) {
    Lectura_Uri r = Lee_Uri_Almacen(texto);
    if (r.Uri && r.Uri->Esquema != Esquema_Sqlite) {
        r.Uri.reset();
        r.Error = "un servidor de clase no es un archivo (aquí sirve sqlite:RUTA o una RUTA sin más)";
    }
    return r;
}

std::unique_ptr<Almacen> Abre_Almacen(std::string_view uri, int espera_ms) {
    const Lectura_Uri l = Lee_Uri_Almacen(uri);
    // A refused server URI may carry a password: the message never repeats it.
    if (!l.Uri) throw Fallo_Base_Datos(pg::Nombre_Seguro(uri), l.Error);
    if (l.Uri->Esquema == Esquema_Postgresql) return std::make_unique<Almacen_Pg>(l.Uri->Ruta, espera_ms);
    return std::make_unique<Almacen_Sqlite>(l.Uri->Ruta, espera_ms);
}

}  // namespace talvek
