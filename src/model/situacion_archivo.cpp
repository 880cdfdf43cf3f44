// SPDX-License-Identifier: GPL-3.0-or-later
// A situation's JSON file: the writer, and the strict reader.
#include "model/situacion.h"

#include "model/archivo.h"
#include "model/mensajes.h"
#include "model/situacion_propios.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <type_traits>
#include <utility>

namespace talvek {

namespace {

// The exact value "formato" must hold. The writer puts it first, and the reader refuses any other
// value as another format before it reads anything else.
constexpr std::string_view Nombre_Formato = "talvek-situacion";

// What a situation's numbers are held to, the ranges the program's own
// inputs keep them in (the limits in the records' field lists): a value set
// by name (a scenario, a task) is held within +-Tope_Nombre (Nombrado), and
// the dialogs and boxes keep theirs within that; the tuning fields keep to
// their faceplate ranges. Values the models work out from these stay far
// below Tope_Estado, and any product of two of them is still finite.
constexpr double Tope_Estado = 1e150;

// The whole situation after "formato", "version" and "Ejercicio", which
// the reader needs first: they say what follows.
template <class V>
void Campos(V& v, Situacion& s) {
    // The records to walk come from the exercise number, so it must be set before this call. The
    // writer copies it from the situation, and the reader reads and range-checks "Ejercicio"
    // first. Only that exercise's controllers and plants are then written or demanded.
    const Partes_Situacion p = Partes_De(s.Ejercicio);
    // Muestras has the same upper bound as Ciclos. After every field is read, the reader also
    // refuses a file whose Muestras is larger than its Ciclos.
    v.Campo("Ciclos", s.Ciclos, std::int64_t{0}, Ciclos_Maximos);
    v.Campo("Contador_Ciclos", s.Contador_Ciclos, std::int16_t{0}, std::int16_t{4});
    v.Campo("Muestras", s.Muestras, std::int64_t{0}, Ciclos_Maximos);
    v.Campo("Contador_Captura", s.Contador_Captura, std::int32_t{0}, std::int32_t{60});
    // The shared values sit in an object of their own, so the reader checks that object for extra
    // fields on its own.
    v.Objeto("Compartidos", [&] { Campos(v, static_cast<Valores_Compartidos&>(s)); });
    // The plant records go at this level rather than inside an object, and p decides which of them
    // are taken.
    Campos(v, static_cast<Registros_Planta&>(s), p);
    v.Objeto("Ejercicio_Propio", [&] { Propios(v, s); });
    v.Campo("Azar", s.Azar);
    v.Campo("Pantalla", s.Pantalla);
}

// ---------------------------------------------------------------------------
// Writer.

using Json = nlohmann::ordered_json;

// Walks the same Campos list as Lector, so one list sets both the file's field order and what the
// reader demands. Lee is false here and true in Lector, which lets a shared field list tell at
// compile time which way it runs.
class Escritor {
public:
    static constexpr bool Lee = false;
    explicit Escritor(Json& raiz) : j_(&raiz) {}

    template <class T>
    void Campo(const char* nombre, const T& x) {
        (*j_)[nombre] = x;
    }
    template <class T>
    void Campo(const char* nombre, const T& x, T, T) {
        // Limits are ignored when writing. An enum goes out as its underlying number, which
        // Lector's matching overload reads back within the same bounds.
        if constexpr (std::is_enum_v<T>) (*j_)[nombre] = static_cast<std::underlying_type_t<T>>(x);
        else (*j_)[nombre] = x;
    }
    template <class T>
    void Campo(const char* nombre, const T& x, Limites) {
        (*j_)[nombre] = x;
    }
    // A caption of a fixed table as its code: 0 none, k the table's k-th.
    void Titulo(const char* nombre, std::string_view t, Titulos_Fijos tabla) {
        // A caption that is empty, or not in the table, is written as 0 and reads back as none.
        // For example, with the table {"A","B"}, the caption "B" is written as 2.
        int codigo = 0;
        for (std::size_t i = 0; i < tabla.size() && !t.empty(); ++i) {
            if (tabla[i] == t) {
                codigo = static_cast<int>(i) + 1;
                break;
            }
        }
        (*j_)[nombre] = codigo;
    }
    template <class F>
    void Objeto(const char* nombre, F&& f) {
        // Each call keeps its own outer pointer, so nested objects restore the right parent when
        // they return.
        Json* fuera = j_;
        // The field becomes an empty object before f runs, so a record with no fields is still
        // written as {} and the reader finds it.
        Json& dentro = (*fuera)[nombre] = Json::object();
        j_ = &dentro;
        f();
        j_ = fuera;
    }

private:
    Json* j_;
};

// ---------------------------------------------------------------------------
// Reader: every field must be there with its type and range, and nothing
// else may be.

struct Mal {
    Mensaje Que;
};

// Each Campo looks a field up by name, marks it in vistos_, checks its type and range, and throws
// Mal naming its dotted path. Objeto and Sin_Sobrantes then refuse any field that no Campo took.
class Lector {
public:
    static constexpr bool Lee = true;
    explicit Lector(const nlohmann::json& raiz) : j_(&raiz) {}

    // A double with no limits in the list is held to plus or minus Tope_Estado.
    void Campo(const char* nombre, double& x) { Campo(nombre, x, Limites{-Tope_Estado, Tope_Estado}); }
    void Campo(const char* nombre, double& x, Limites l) { x = Numero(Toma(nombre), Ruta(nombre), l); }
    void Campo(const char* nombre, bool& x) {
        const auto& v = Toma(nombre);
        if (!v.is_boolean()) throw Mal{{Id_Mensaje::Sit_No_Booleano, {Ruta(nombre)}}};
        x = v.get<bool>();
    }
    void Campo(const char* nombre, std::string& x) {
        const auto& v = Toma(nombre);
        if (!v.is_string()) throw Mal{{Id_Mensaje::Sit_No_Texto, {Ruta(nombre)}}};
        x = v.get<std::string>();
    }
    template <class T>
        requires std::is_integral_v<T>
    void Campo(const char* nombre, T& x) {
        // An integer with no stated bounds takes its type's whole range, so a value that does not
        // fit is refused rather than wrapped.
        Campo(nombre, x, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }
    template <class T>
    void Campo(const char* nombre, T& x, T minimo, T maximo) {
        if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            U u{};
            Campo(nombre, u, static_cast<U>(minimo), static_cast<U>(maximo));
            x = static_cast<T>(u);
        } else {
            const auto& v = Toma(nombre);
            if (!v.is_number_integer()) throw Mal{{Id_Mensaje::Sit_No_Entero, {Ruta(nombre)}}};
            // The library stores non-negative integers as unsigned, so the getter has to match the
            // stored kind. The cmp_ functions compare across signedness without converting. For
            // example, 70000 read into an int16_t fails because it is above 32767.
            const bool dentro = v.is_number_unsigned()
                                    ? std::cmp_greater_equal(v.get<std::uint64_t>(), minimo) &&
                                          std::cmp_less_equal(v.get<std::uint64_t>(), maximo)
                                    : std::cmp_greater_equal(v.get<std::int64_t>(), minimo) &&
                                          std::cmp_less_equal(v.get<std::int64_t>(), maximo);
            if (!dentro) {
                throw Mal{{Id_Mensaje::Sit_Fuera_De_Rango,
                           {Ruta(nombre), std::to_string(minimo), std::to_string(maximo)}}};
            }
            // The conversion happens only after the range check, so it cannot wrap.
            x = v.get<T>();
        }
    }
    template <std::size_t N>
    void Campo(const char* nombre, std::array<double, N>& x) {
        Campo(nombre, x, Limites{-Tope_Estado, Tope_Estado});
    }
    template <std::size_t N>
    void Campo(const char* nombre, std::array<double, N>& x, Limites l) {
        const auto& v = Toma(nombre);
        if (!v.is_array()) throw Mal{{Id_Mensaje::Sit_No_Lista, {Ruta(nombre)}}};
        if (v.size() != N) {
            throw Mal{{Id_Mensaje::Sit_Valores, {Ruta(nombre), std::to_string(v.size()), std::to_string(N)}}};
        }
        // The path looks like 'Plantas.Nivel.X'. Dropping its closing quote lets element 2 be
        // named 'Plantas.Nivel.X[2]'.
        const std::string ruta = Ruta(nombre);
        for (std::size_t i = 0; i < N; ++i) {
            x[i] = Numero(v[i], ruta.substr(0, ruta.size() - 1) + "[" + std::to_string(i) + "]'", l);
        }
    }
    void Campo(const char* nombre, std::vector<std::string>& x) {
        const auto& v = Toma(nombre);
        if (!v.is_array()) throw Mal{{Id_Mensaje::Sit_No_Lista, {Ruta(nombre)}}};
        std::vector<std::string> r;
        for (const auto& e : v) {
            if (!e.is_string()) throw Mal{{Id_Mensaje::Sit_Lista_Sin_Texto, {Ruta(nombre)}}};
            r.push_back(e.get<std::string>());
        }
        x = std::move(r);
    }
    void Campo(const char* nombre, std::map<std::string, std::string>& x) {
        const auto& v = Toma(nombre);
        if (!v.is_object()) throw Mal{{Id_Mensaje::Sit_No_Registro, {Ruta(nombre)}}};
        std::map<std::string, std::string> r;
        for (const auto& [k, e] : v.items()) {
            // A value that is not text is reported under the map's path with its key appended.
            if (!e.is_string()) throw Mal{{Id_Mensaje::Sit_No_Texto, {Ruta((std::string(nombre) + "." + k).c_str())}}};
            r[k] = e.get<std::string>();
        }
        x = std::move(r);
    }
    // Its code, or (files of version 1) the caption's own text.
    void Titulo(const char* nombre, std::string_view& x, Titulos_Fijos tabla) {
        const auto& v = Toma(nombre);
        // Version 1 files hold the caption text, which must be empty or exactly one of the table's
        // entries. x is then pointed at the table's own entry, because t is a local string that
        // ends at return.
        if (v.is_string()) {
            const std::string t = v.get<std::string>();
            if (t.empty()) {
                x = {};
                return;
            }
            for (std::string_view c : tabla) {
                if (c == t) {
                    x = c;
                    return;
                }
            }
            throw Mal{{Id_Mensaje::Sit_No_Paso, {Ruta(nombre)}}};
        }
        // Anything that is not an integer keeps -1 and is refused. Codes 0 through the table's
        // size are accepted, and 0 means none.
        std::int64_t codigo = -1;
        if (v.is_number_integer()) codigo = v.get<std::int64_t>();
        if (codigo < 0 || std::cmp_greater(codigo, tabla.size())) throw Mal{{Id_Mensaje::Sit_No_Paso, {Ruta(nombre)}}};
        x = codigo == 0 ? std::string_view{} : tabla[static_cast<std::size_t>(codigo - 1)];
    }
    template <class F>
    void Objeto(const char* nombre, F&& f) {
        const auto& v = Toma(nombre);
        if (!v.is_object()) throw Mal{{Id_Mensaje::Sit_No_Registro, {Ruta(nombre)}}};
        const nlohmann::json* fuera = j_;
        // The outer set of seen fields and the outer path are put aside, and the inner fields are
        // checked on their own. Toma has already marked nombre in the outer set before the move,
        // so the outer object's own Sin_Sobrantes still counts this record.
        std::set<std::string> vistos_fuera = std::move(vistos_);
        const std::string ruta_fuera = ruta_;
        vistos_.clear();
        ruta_ = ruta_.empty() ? std::string(nombre) : ruta_ + "." + nombre;
        j_ = &v;
        f();
        Sin_Sobrantes();
        j_ = fuera;
        ruta_ = ruta_fuera;
        vistos_ = std::move(vistos_fuera);
    }
    // A record an older file may lack (Visitante_Campos::Objeto_Opcional).
    template <class F>
    void Objeto_Opcional(const char* nombre, F&& f) {
        // A missing record leaves the situation's default values as they are. A present record is
        // checked in full, extra fields included.
        if (j_->contains(nombre)) Objeto(nombre, std::forward<F>(f));
    }
    // No field the lists do not name.
    void Sin_Sobrantes() const {
        // Runs at the end of every object and once at the root, after all reads. The unexpected
        // key is shortened with Extracto before it goes into the message.
        for (const auto& [k, e] : j_->items()) {
            if (!vistos_.contains(k)) throw Mal{{Id_Mensaje::Sit_Campo_Inesperado, {Ruta(Extracto(k).c_str())}}};
        }
    }

private:
    // A finite number within `l`; `ruta` names it in the message.
    static double Numero(const nlohmann::json& v, const std::string& ruta, Limites l) {
        // The checks run in a fixed order: it must be a number, then finite, then within the
        // limits, both inclusive. For example, with Limites{0, 100}, the value 100.5 is refused
        // and the message gives both bounds and the value.
        if (!v.is_number()) throw Mal{{Id_Mensaje::Sit_No_Numero, {ruta}}};
        const double d = v.get<double>();
        if (!std::isfinite(d)) throw Mal{{Id_Mensaje::Sit_No_Finito, {ruta}}};
        if (!(d >= l.Minimo && d <= l.Maximo)) {
            throw Mal{{Id_Mensaje::Sit_Valor_Fuera_De_Rango, {ruta, Corto(l.Minimo), Corto(l.Maximo), Corto(d)}}};
        }
        return d;
    }
    static std::string Corto(double v) {
        char b[32];
        // Gives the shortest text that reads back to the same double, and that always fits in 32
        // characters.
        const auto r = std::to_chars(b, b + sizeof b, v);
        return std::string(b, r.ptr);
    }
    const nlohmann::json& Toma(const char* nombre) {
        const auto it = j_->find(nombre);
        if (it == j_->end()) throw Mal{{Id_Mensaje::Sit_Falta_Campo, {Ruta(nombre)}}};
        vistos_.insert(nombre);
        return *it;
    }
    // Ciclos at the top is named 'Ciclos'; inside Plantas.Nivel the same field is named
    // 'Plantas.Nivel.Ciclos'.
    std::string Ruta(const char* nombre) const { return "'" + (ruta_.empty() ? "" : ruta_ + ".") + nombre + "'"; }

    const nlohmann::json* j_;
    std::set<std::string> vistos_;
    std::string ruta_;  // the records around, "Plantas.Nivel"
};

}  // namespace

std::string Escribe_Situacion(const Situacion& s) {
    // ordered_json keeps insertion order, so the header fields come first and Campos's order
    // follows. Campos takes a non-const situation only because Lector fills it.
    Json j = Json::object();
    j["formato"] = Nombre_Formato;
    j["version"] = Version_Situacion;
    j["Ejercicio"] = s.Ejercicio;
    Escritor w(j);
    Campos(w, const_cast<Situacion&>(s));  // the writer only reads
    // Written with one tab per level and a closing newline.
    std::string texto = j.dump(1, '\t');
    texto += '\n';
    return texto;
}

std::variant<Situacion, Mensaje> Lee_Situacion_Mensaje(std::string_view texto) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(texto.begin(), texto.end());
    } catch (const nlohmann::json::parse_error& e) {
        // An error at or past the end of the text means it ended too early; any other position
        // means it is not JSON. Either way, the byte offset goes into the message.
        return Mensaje{e.byte >= texto.size() ? Id_Mensaje::Sit_Termina : Id_Mensaje::Sit_No_Json,
                       {std::to_string(e.byte)}};
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e999"): the library quotes it
        // after its bracketed code.
        const std::string_view w = e.what();
        const auto fin = w.find("] ");
        return Mensaje{Id_Mensaje::Sit_Numero_Infinito,
                       {Extracto(fin == std::string_view::npos ? w : w.substr(fin + 2), 80)}};
    }
    try {
        if (!j.is_object()) throw Mal{{Id_Mensaje::Sit_Sin_Registro}};
        const auto f = j.find("formato");
        // The format and version are checked by hand before anything else, since the version
        // decides whether the rest can be read at all.
        if (f == j.end() || !f->is_string() || f->get<std::string>() != Nombre_Formato) {
            throw Mal{{Id_Mensaje::Sit_Formato, {std::string(Nombre_Formato)}}};
        }
        const auto v = j.find("version");
        if (v == j.end() || !v->is_number_integer()) throw Mal{{Id_Mensaje::Sit_Falta_Campo, {"'version'"}}};
        if (v->get<std::int64_t>() > Version_Situacion) {
            throw Mal{{Id_Mensaje::Sit_Mas_Nueva,
                       {std::to_string(v->get<std::int64_t>()), std::to_string(Version_Situacion)}}};
        }
        if (v->get<std::int64_t>() < 1) throw Mal{{Id_Mensaje::Sit_Version_Fuera}};
        Situacion s;
        Lector r(j);
        // These are read again through Lector only so they count as seen for Sin_Sobrantes; their
        // values were already checked above.
        std::string formato;
        std::int32_t version = 0;
        r.Campo("formato", formato);
        r.Campo("version", version);
        // Read before Campos because Partes_De depends on it. It must lie between 1 and the number
        // of catalogue entries.
        r.Campo("Ejercicio", s.Ejercicio, std::int16_t{1}, static_cast<std::int16_t>(Catalogo_Ejercicios().size()));
        Campos(r, s);
        r.Sin_Sobrantes();
        // The state text is tried on a throwaway generator. The situation keeps the text as read,
        // and an empty text skips this check.
        Generador_Uniforme prueba;
        // "" comes from a source without a state (a test's fixed numbers).
        if (!s.Azar.empty() && !prueba.Pon_Estado_Texto(s.Azar)) throw Mal{{Id_Mensaje::Sit_Azar}};
        if (s.Muestras > s.Ciclos) throw Mal{{Id_Mensaje::Sit_Muestras}};
        return s;
    } catch (const Mal& m) {
        return m.Que;
    }
}

std::variant<Situacion, Mensaje> Lee_Situacion_Archivo_Mensaje(const std::string& archivo) {
    std::string texto;
    // A refusal from Lee_Archivo_Seguro is returned as it is. Only the parser's messages are
    // wrapped here with the file's name.
    if (auto e = Lee_Archivo_Seguro(archivo, Limites_Situacion, texto)) return *e;
    auto r = Lee_Situacion_Mensaje(texto);
    if (auto* e = std::get_if<Mensaje>(&r)) return En_Archivo(archivo, std::move(*e));
    return r;
}

namespace {

// The variant with the message's text.
std::variant<Situacion, std::string> Con_Texto(std::variant<Situacion, Mensaje>&& r) {
    // Keeps the Situacion by moving it, and turns a Mensaje into its text.
    if (auto* e = std::get_if<Mensaje>(&r)) return Texto(*e);
    return std::move(std::get<Situacion>(r));
}

}  // namespace

std::variant<Situacion, std::string> Lee_Situacion(std::string_view texto) {
    return Con_Texto(Lee_Situacion_Mensaje(texto));
}

std::variant<Situacion, std::string> Lee_Situacion_Archivo(const std::string& archivo) {
    return Con_Texto(Lee_Situacion_Archivo_Mensaje(archivo));
}

std::optional<Mensaje> Motivo_Para_Guardar(const Situacion& s, std::string& texto) {
    // The situation is written, then read back through the full reader, so a text that would be
    // refused on load is never handed out. A failure wraps the reader's message in
    // Sit_No_Se_Guarda, and texto is set only on success.
    std::string t = Escribe_Situacion(s);
    auto r = Lee_Situacion_Mensaje(t);
    if (auto* e = std::get_if<Mensaje>(&r)) return Mensaje{Id_Mensaje::Sit_No_Se_Guarda, {}, std::move(*e)};
    texto = std::move(t);
    return std::nullopt;
}

std::optional<std::string> Texto_Para_Guardar(const Situacion& s, std::string& texto) {
    if (auto e = Motivo_Para_Guardar(s, texto)) return Texto(*e);
    return std::nullopt;
}

std::optional<std::string> Guarda_Situacion_Archivo(const std::string& archivo, const Situacion& s) {
    std::string texto;
    // Nothing is written when the check fails. Otherwise the atomic writer's result, nullopt or
    // its reason, is returned.
    if (auto e = Motivo_Para_Guardar(s, texto)) return Texto(En_Archivo(archivo, std::move(*e)));
    return Escribe_Archivo_Atomico(archivo, texto);
}

}  // namespace talvek
