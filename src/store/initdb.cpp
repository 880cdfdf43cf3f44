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

// The 62 characters that a drawn password is made of.
constexpr std::string_view Letras_Digitos = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Thrown only by the command-line checks below and caught there, where its message is printed and
// the status is 2.
struct Error_Uso {
    Mensaje Que;
};

// randombytes_uniform returns an unbiased index below the alphabet's size. It is called only after
// sodium_init has succeeded.
std::string Sortea(std::string_view alfabeto, std::size_t n) {
    std::string t(n, ' ');
    for (char& c : t) c = alfabeto[randombytes_uniform(static_cast<std::uint32_t>(alfabeto.size()))];
    return t;
}

}  // namespace

int Ejecuta_Initdb(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                   Idioma idioma) {
    std::string ruta;
    std::optional<std::string> clave, maestra, nombre_grupo;
    std::optional<gid_t> grupo;
    bool revisa = false, de_entrada = false;
    try {
        // Options may come in any order. The first argument that is not an option is the file, and
        // a second one is refused. If a value option is given twice, the last value wins.
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--check") {
                revisa = true;
            } else if (a == "--passwords-from-stdin") {
                de_entrada = true;
            } else if (a == "--password" || a == "--master-password" || a == "--group") {
                if (i + 1 >= args.size()) throw Error_Uso{{Id_Mensaje::Opcion_Sin_Valor, {a}}};
                (a == "--password" ? clave : a == "--group" ? nombre_grupo : maestra) = args[++i];
            } else if (a.starts_with("--")) {
                throw Error_Uso{{Id_Mensaje::Opcion_Desconocida, {a}}};
            } else if (ruta.empty()) {
                ruta = a;
            } else {
                throw Error_Uso{Mensaje{Id_Mensaje::Initdb_Dos_Archivos}};
            }
        }
        if (ruta.empty()) throw Error_Uso{Mensaje{Id_Mensaje::Initdb_Uso}};
        // --check takes neither passwords nor a group, and these checks run before any file is
        // touched.
        if (revisa && (clave || maestra || de_entrada)) throw Error_Uso{Mensaje{Id_Mensaje::Initdb_Check_Sin_Clave}};
        if (revisa && nombre_grupo) throw Error_Uso{Mensaje{Id_Mensaje::Initdb_Check_Sin_Grupo}};
        if (de_entrada && (clave || maestra)) {
            throw Error_Uso{Mensaje{Id_Mensaje::Initdb_Stdin_Sin_Clave}};
        }
        if (nombre_grupo) {
            // The entry is read into a fixed 16 KiB buffer. A lookup error, including an entry too
            // large for the buffer, is reported the same way as a group that does not exist.
            std::vector<char> buf(16384);
            group g{};
            group* r = nullptr;
            if (getgrnam_r(nombre_grupo->c_str(), &g, buf.data(), buf.size(), &r) != 0 || !r) {
                throw Error_Uso{{Id_Mensaje::Initdb_Grupo_Desconocido, {*nombre_grupo}}};
            }
            grupo = r->gr_gid;
        }
        // Exactly two lines are accepted. A second line without a final newline is allowed, but
        // any byte after the second line's newline is refused.
        if (de_entrada) {
            clave.emplace();
            maestra.emplace();
            if (!std::getline(in, *clave) || !std::getline(in, *maestra)) {
                throw Error_Uso{Mensaje{Id_Mensaje::Initdb_Stdin_Dos_Lineas}};
            }
            // Lines ended by CRLF (a file from another system) are lines.
            for (std::string* l : {&*clave, &*maestra}) {
                if (l->ends_with('\r')) l->pop_back();
            }
            if (in.peek() != std::char_traits<char>::eof()) {
                throw Error_Uso{Mensaje{Id_Mensaje::Initdb_Stdin_Solo_Dos}};
            }
        }
        // UTF-8 validity is checked before the password rules are applied.
        if ((clave && !Utf8_Valido(*clave)) || (maestra && !Utf8_Valido(*maestra))) {
            throw Error_Uso{Mensaje{Id_Mensaje::Initdb_Clave_Utf8}};
        }
        // The messages name the rule, never the rejected text.
        if (clave && !Clave_Instalable(*clave)) {
            throw Error_Uso{Mensaje{Id_Mensaje::Initdb_Clave_No_Valida}};
        }
        if (maestra && !Maestra_Instalable(*maestra)) {
            throw Error_Uso{Mensaje{Id_Mensaje::Initdb_Maestra_No_Valida}};
        }
    } catch (const Error_Uso& e) {
        err << "talvek-initdb: " << Texto(e.Que, idioma) << '\n';
        return 2;
    }
    // --check returns Revisa_Archivo's own status without initializing sodium.
    if (revisa) return Revisa_Archivo(ruta, out, err, idioma);

    if (sodium_init() < 0) {
        err << "talvek-initdb: " << Texto(Mensaje{Id_Mensaje::Inst_Sodium}, idioma) << '\n';
        return 1;
    }
    // These flags record which passwords were drawn, so that only those are printed.
    const bool sorteada = !clave, sorteada_maestra = !maestra;
    if (sorteada) clave = Sortea(Letras_Digitos, 8);
    if (sorteada_maestra) maestra = Sortea(Letras_Maestra, 5);

    // Crea_Base_Datos returns nothing on success and a message on failure.
    const std::optional<Mensaje> fallo = Crea_Base_Datos(ruta, *clave, *maestra, grupo);
    if (!fallo) {
        if (sorteada) out << Texto({Id_Mensaje::Initdb_Clave_Sorteada, {*clave}}, idioma) << '\n';
        if (sorteada_maestra) out << Texto({Id_Mensaje::Initdb_Maestra_Sorteada, {*maestra}}, idioma) << '\n';
        if (sorteada || sorteada_maestra) out << Texto(Mensaje{Id_Mensaje::Initdb_Solo_Una_Vez}, idioma) << '\n';
        out.flush();
    } else {
        err << "talvek-initdb: " << Texto(*fallo, idioma) << '\n';
    }
    // Both passwords are always set here and are wiped whether or not the file was made.
    sodium_memzero(clave->data(), clave->size());
    sodium_memzero(maestra->data(), maestra->size());
    return fallo ? 1 : 0;
}

}  // namespace talvek
