// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/initdb.h"

#include <grp.h>
#include <sodium.h>
#include <sys/types.h>

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>

#include "store/claves_nuevas.h"
#include "store/crea_historia.h"
#include "store/revisa_historia.h"

namespace talvek {
namespace {

constexpr std::string_view Letras_Digitos = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

struct Error_Uso {
    std::string Texto;
};

std::string Sortea(std::string_view alfabeto, std::size_t n) {
    std::string t(n, ' ');
    for (char& c : t) c = alfabeto[randombytes_uniform(static_cast<std::uint32_t>(alfabeto.size()))];
    return t;
}

}  // namespace

int Ejecuta_Initdb(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string ruta;
    std::optional<std::string> clave, maestra, nombre_grupo;
    std::optional<gid_t> grupo;
    bool revisa = false, de_entrada = false;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--check") {
                revisa = true;
            } else if (a == "--passwords-from-stdin") {
                de_entrada = true;
            } else if (a == "--password" || a == "--master-password" || a == "--group") {
                if (i + 1 >= args.size()) throw Error_Uso{"option " + a + " needs a value"};
                (a == "--password" ? clave : a == "--group" ? nombre_grupo : maestra) = args[++i];
            } else if (a.starts_with("--")) {
                throw Error_Uso{"unknown option '" + a + "'"};
            } else if (ruta.empty()) {
                ruta = a;
            } else {
                throw Error_Uso{"more than one FILE given"};
            }
        }
        if (ruta.empty()) throw Error_Uso{std::string(Uso_Initdb)};
        if (revisa && (clave || maestra || de_entrada)) throw Error_Uso{"--check takes no password"};
        if (revisa && nombre_grupo) throw Error_Uso{"--check takes no --group"};
        if (de_entrada && (clave || maestra)) {
            throw Error_Uso{"--passwords-from-stdin takes no --password or --master-password"};
        }
        if (nombre_grupo) {
            std::vector<char> buf(16384);
            group g{};
            group* r = nullptr;
            if (getgrnam_r(nombre_grupo->c_str(), &g, buf.data(), buf.size(), &r) != 0 || !r) {
                throw Error_Uso{"unknown group '" + *nombre_grupo + "'"};
            }
            grupo = r->gr_gid;
        }
        if (de_entrada) {
            clave.emplace();
            maestra.emplace();
            if (!std::getline(in, *clave) || !std::getline(in, *maestra)) {
                throw Error_Uso{"--passwords-from-stdin needs two lines: the password, then the master password"};
            }
            // Lines ended by CRLF (a file from another system) are lines.
            for (std::string* l : {&*clave, &*maestra}) {
                if (l->ends_with('\r')) l->pop_back();
            }
            if (in.peek() != std::char_traits<char>::eof()) {
                throw Error_Uso{"--passwords-from-stdin takes two lines only: the password, then the master password"};
            }
        }
        if ((clave && !Utf8_Valido(*clave)) || (maestra && !Utf8_Valido(*maestra))) {
            throw Error_Uso{"a password is not valid UTF-8 text"};
        }
        // The messages name the rule, never the rejected text.
        if (clave && !Clave_Instalable(*clave)) {
            throw Error_Uso{"the password must have 4 to 8 characters, none of them a control character"};
        }
        if (maestra && !Maestra_Instalable(*maestra)) {
            throw Error_Uso{"the master password must be 5 letters (A-Z, a-z)"};
        }
    } catch (const Error_Uso& e) {
        err << "talvek-initdb: " << e.Texto << '\n';
        return 2;
    }
    if (revisa) return Revisa_Archivo(ruta, out, err);

    if (sodium_init() < 0) {
        err << "talvek-initdb: libsodium could not start\n";
        return 1;
    }
    const bool sorteada = !clave, sorteada_maestra = !maestra;
    if (sorteada) clave = Sortea(Letras_Digitos, 8);
    if (sorteada_maestra) maestra = Sortea(Letras_Maestra, 5);

    const std::string fallo = Crea_Base_Datos(ruta, *clave, *maestra, grupo);
    if (fallo.empty()) {
        if (sorteada) out << "password: " << *clave << '\n';
        if (sorteada_maestra) out << "master password: " << *maestra << '\n';
        if (sorteada || sorteada_maestra) out << "(shown only this once; keep it)\n";
        out.flush();
    } else {
        err << "talvek-initdb: " << fallo << '\n';
    }
    sodium_memzero(clave->data(), clave->size());
    sodium_memzero(maestra->data(), maestra->size());
    return fallo.empty() ? 0 : 1;
}

}  // namespace talvek
