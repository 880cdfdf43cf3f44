// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/mensajes.h"

#include "model/catalogo_mensajes.h"

namespace talvek {

std::string Texto(const Mensaje& m, Idioma idioma) {
    const std::string_view plantilla = Texto_Fijo(m.Id, idioma);
    std::string r;
    r.reserve(plantilla.size() + 32);
    for (std::size_t i = 0; i < plantilla.size(); ++i) {
        const char c = plantilla[i];
        if (c == '{' && i + 2 < plantilla.size() && plantilla[i + 2] == '}') {
            const char k = plantilla[i + 1];
            if (k >= '1' && k <= '9') {
                const auto n = static_cast<std::size_t>(k - '1');
                if (n < m.Argumentos.size()) r += m.Argumentos[n];
                i += 2;
                continue;
            }
            if (k == '*') {
                if (!m.Causa.empty()) r += Texto(m.Causa.front(), idioma);
                i += 2;
                continue;
            }
        }
        r += c;
    }
    return r;
}

std::string_view Codigo(Id_Mensaje id) { return Catalogo_Mensajes[static_cast<std::size_t>(id)].Codigo; }

std::optional<Id_Mensaje> Busca_Codigo(std::string_view codigo) {
    for (const Fila_Mensaje& f : Catalogo_Mensajes) {
        if (f.Codigo == codigo) return f.Id;
    }
    return std::nullopt;
}

}  // namespace talvek
