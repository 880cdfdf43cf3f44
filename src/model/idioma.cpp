// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/idioma.h"

#include <cstdlib>

#include "model/archivo.h"

namespace talvek {

namespace {

// A locale name "en", "en_GB.UTF-8", "en@euro", "en-US" ... names English.
bool Es_Ingles(std::string_view nombre) {
    if (!nombre.starts_with("en")) return false;
    return nombre.size() == 2 || nombre[2] == '_' || nombre[2] == '.' || nombre[2] == '@' || nombre[2] == '-';
}

}  // namespace

Idioma Idioma_De_Locale(const char* lc_all, const char* lc_messages, const char* lang) {
    for (const char* v : {lc_all, lc_messages, lang}) {
        if (v && *v) return Es_Ingles(v) ? Idioma::Ingles : Idioma::Espanol;
    }
    return Idioma::Espanol;
}

Idioma Idioma_Del_Entorno() {
    // Read once at a program's start, before any thread runs.
    return Idioma_De_Locale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),  // NOLINT(concurrency-mt-unsafe)
                            std::getenv("LANG"));                               // NOLINT(concurrency-mt-unsafe)
}

std::optional<Idioma> Lee_Idioma(std::string_view codigo) {
    if (codigo == "es") return Idioma::Espanol;
    if (codigo == "en") return Idioma::Ingles;
    return std::nullopt;
}

std::optional<Mensaje> Toma_Opcion_Idioma(std::vector<std::string>& args, Idioma& idioma) {
    constexpr std::string_view opcion = "--idioma";
    std::optional<Idioma> elegido;
    std::vector<std::string> resto;
    resto.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string valor;
        if (a == opcion) {
            if (i + 1 >= args.size()) return Mensaje{Id_Mensaje::Opcion_Sin_Valor, {a}};
            valor = args[++i];
        } else if (a.starts_with("--idioma=")) {
            valor = a.substr(opcion.size() + 1);
        } else {
            resto.push_back(a);
            continue;
        }
        elegido = Lee_Idioma(valor);
        if (!elegido) return Mensaje{Id_Mensaje::Idioma_No_Valido, {"'" + Extracto(valor) + "'"}};
    }
    args = std::move(resto);
    if (elegido) idioma = *elegido;
    return std::nullopt;
}

}  // namespace talvek
