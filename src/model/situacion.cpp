// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/situacion.h"

#include "model/archivo.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <type_traits>
#include <utility>

namespace talvek {

namespace {

constexpr std::string_view Nombre_Formato = "talvek-situacion";

// What a situation's numbers are held to, the ranges the program's own
// inputs keep them in (the limits in the records' field lists): a value set
// by name (a scenario, a task) is held within +-Tope_Nombre (Nombrado), and
// the dialogs and boxes keep theirs within that; the tuning fields keep to
// their faceplate ranges. Values the models work out from these stay far
// below Tope_Estado, and any product of two of them is still finite.
constexpr double Tope_Estado = 1e150;

// ---------------------------------------------------------------------------
// An exercise's own records, which only the exercise knows, walked through
// its Campos_Propios: copied out field by field into the situation's values
// and back.

class Toma_Propios final : public Visitante_Campos {
public:
    explicit Toma_Propios(std::vector<Valor_Propio>& v) : v_(v) {}
    void Campo(const char*, double& x) override { v_.emplace_back(x); }
    void Campo(const char*, double& x, Limites) override { v_.emplace_back(x); }
    void Campo(const char*, bool& x) override { v_.emplace_back(x); }
    void Campo(const char*, std::int16_t& x) override { v_.emplace_back(x); }
    void Campo(const char*, std::int16_t& x, std::int16_t, std::int16_t) override { v_.emplace_back(x); }
    void Campo(const char*, std::string& x) override { v_.emplace_back(x); }
    void Campo(const char*, std::vector<std::string>& x) override { v_.emplace_back(x); }
    void Titulo(const char*, std::string_view& x, Busca_Titulo) override { v_.emplace_back(x); }
    void Objeto(const char*, const std::function<void()>& f) override { f(); }

private:
    std::vector<Valor_Propio>& v_;
};

// Puts the values back in the same walk; values that do not fit the walk
// (none that Toma_Propios or the reader gave) are left out.
class Pon_Propios final : public Visitante_Campos {
public:
    explicit Pon_Propios(const std::vector<Valor_Propio>& v) : v_(v) {}
    void Campo(const char*, double& x) override { Pon(x); }
    void Campo(const char*, double& x, Limites) override { Pon(x); }
    void Campo(const char*, bool& x) override { Pon(x); }
    void Campo(const char*, std::int16_t& x) override { Pon(x); }
    void Campo(const char*, std::int16_t& x, std::int16_t, std::int16_t) override { Pon(x); }
    void Campo(const char*, std::string& x) override { Pon(x); }
    void Campo(const char*, std::vector<std::string>& x) override { Pon(x); }
    void Titulo(const char*, std::string_view& x, Busca_Titulo) override { Pon(x); }
    void Objeto(const char*, const std::function<void()>& f) override { f(); }

private:
    template <class T>
    void Pon(T& x) {
        if (i_ >= v_.size()) return;
        if (const T* valor = std::get_if<T>(&v_[i_])) x = *valor;
        ++i_;
    }
    const std::vector<Valor_Propio>& v_;
    std::size_t i_ = 0;
};

std::vector<Valor_Propio> Propios_De(Ejercicio& e) {
    std::vector<Valor_Propio> v;
    Toma_Propios t(v);
    e.Campos_Propios(t);
    return v;
}

void Pon_Propios_En(Ejercicio& e, const std::vector<Valor_Propio>& v) {
    Pon_Propios p(v);
    e.Campos_Propios(p);
}

// An exercise of the catalogue on a state of its own, for the field names
// and types of its own records when a situation is written or read.
struct Borrador {
    explicit Borrador(int n) : e(Crea_Ejercicio(n, estado)) {}
    Generador_Uniforme azar;
    Reloj_Sistema reloj;
    Estado_Programa estado{azar, reloj};
    std::unique_ptr<Ejercicio> e;
};

// The own records through the writer (the situation's values) or the reader
// (into the situation's values).
template <class V>
void Propios(V& v, Situacion& s) {
    Borrador b(s.Ejercicio);
    if (!b.e) return;
    if constexpr (!V::Lee) Pon_Propios_En(*b.e, s.Propios);
    Visitante_De<V> w(v);
    b.e->Campos_Propios(w);
    if constexpr (V::Lee) s.Propios = Propios_De(*b.e);
}

// The whole situation after "formato", "version" and "Ejercicio", which
// the reader needs first: they say what follows.
template <class V>
void Campos(V& v, Situacion& s) {
    const Partes_Situacion p = Partes_De(s.Ejercicio);
    v.Campo("Ciclos", s.Ciclos, std::int64_t{0}, Ciclos_Maximos);
    v.Campo("Contador_Ciclos", s.Contador_Ciclos, std::int16_t{0}, std::int16_t{4});
    v.Campo("Muestras", s.Muestras, std::int64_t{0}, Ciclos_Maximos);
    v.Campo("Contador_Captura", s.Contador_Captura, std::int32_t{0}, std::int32_t{60});
    v.Objeto("Compartidos", [&] {
        v.Campo("Estado_Alarma", s.Estado_Alarma, std::int16_t{0}, std::int16_t{2});
        v.Campo("Periodo_Captura", s.Periodo_Captura, std::int16_t{1}, std::int16_t{60});
        v.Campo("Escala_Historia", s.Escala_Historia);
        v.Campo("Objetivo_Ruido", s.Objetivo_Ruido);
    });
    Campos(v, static_cast<Registros_Planta&>(s), p);
    v.Objeto("Ejercicio_Propio", [&] { Propios(v, s); });
    v.Campo("Azar", s.Azar);
    v.Campo("Pantalla", s.Pantalla);
}

// ---------------------------------------------------------------------------
// Writer.

using Json = nlohmann::ordered_json;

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
        if constexpr (std::is_enum_v<T>) (*j_)[nombre] = static_cast<std::underlying_type_t<T>>(x);
        else (*j_)[nombre] = x;
    }
    template <class T>
    void Campo(const char* nombre, const T& x, Limites) {
        (*j_)[nombre] = x;
    }
    void Titulo(const char* nombre, std::string_view t, Busca_Titulo) { (*j_)[nombre] = std::string(t); }
    template <class F>
    void Objeto(const char* nombre, F&& f) {
        Json* fuera = j_;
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
    std::string Texto;
};

class Lector {
public:
    static constexpr bool Lee = true;
    explicit Lector(const nlohmann::json& raiz) : j_(&raiz) {}

    void Campo(const char* nombre, double& x) { Campo(nombre, x, Limites{-Tope_Estado, Tope_Estado}); }
    void Campo(const char* nombre, double& x, Limites l) { x = Numero(Toma(nombre), Ruta(nombre), l); }
    void Campo(const char* nombre, bool& x) {
        const auto& v = Toma(nombre);
        if (!v.is_boolean()) throw Mal{Ruta(nombre) + " no es true ni false"};
        x = v.get<bool>();
    }
    void Campo(const char* nombre, std::string& x) {
        const auto& v = Toma(nombre);
        if (!v.is_string()) throw Mal{Ruta(nombre) + " no es un texto"};
        x = v.get<std::string>();
    }
    template <class T>
        requires std::is_integral_v<T>
    void Campo(const char* nombre, T& x) {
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
            if (!v.is_number_integer()) throw Mal{Ruta(nombre) + " no es un número entero"};
            const bool dentro = v.is_number_unsigned()
                                    ? std::cmp_greater_equal(v.get<std::uint64_t>(), minimo) &&
                                          std::cmp_less_equal(v.get<std::uint64_t>(), maximo)
                                    : std::cmp_greater_equal(v.get<std::int64_t>(), minimo) &&
                                          std::cmp_less_equal(v.get<std::int64_t>(), maximo);
            if (!dentro) {
                throw Mal{Ruta(nombre) + " está fuera de su rango (de " + std::to_string(minimo) + " a " +
                          std::to_string(maximo) + ")"};
            }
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
        if (!v.is_array()) throw Mal{Ruta(nombre) + " no es una lista"};
        if (v.size() != N) {
            throw Mal{Ruta(nombre) + " tiene " + std::to_string(v.size()) + " valores en lugar de " +
                      std::to_string(N)};
        }
        const std::string ruta = Ruta(nombre);
        for (std::size_t i = 0; i < N; ++i) {
            x[i] = Numero(v[i], ruta.substr(0, ruta.size() - 1) + "[" + std::to_string(i) + "]'", l);
        }
    }
    void Campo(const char* nombre, std::vector<std::string>& x) {
        const auto& v = Toma(nombre);
        if (!v.is_array()) throw Mal{Ruta(nombre) + " no es una lista"};
        std::vector<std::string> r;
        for (const auto& e : v) {
            if (!e.is_string()) throw Mal{Ruta(nombre) + " contiene algo que no es un texto"};
            r.push_back(e.get<std::string>());
        }
        x = std::move(r);
    }
    void Campo(const char* nombre, std::map<std::string, std::string>& x) {
        const auto& v = Toma(nombre);
        if (!v.is_object()) throw Mal{Ruta(nombre) + " no es un registro"};
        std::map<std::string, std::string> r;
        for (const auto& [k, e] : v.items()) {
            if (!e.is_string()) throw Mal{Ruta((std::string(nombre) + "." + k).c_str()) + " no es un texto"};
            r[k] = e.get<std::string>();
        }
        x = std::move(r);
    }
    void Titulo(const char* nombre, std::string_view& x, Busca_Titulo busca) {
        std::string t;
        Campo(nombre, t);
        const auto titulo = busca(t);
        if (!titulo) throw Mal{Ruta(nombre) + " no es un paso de la secuencia"};
        x = *titulo;
    }
    template <class F>
    void Objeto(const char* nombre, F&& f) {
        const auto& v = Toma(nombre);
        if (!v.is_object()) throw Mal{Ruta(nombre) + " no es un registro"};
        const nlohmann::json* fuera = j_;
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
        if (j_->contains(nombre)) Objeto(nombre, std::forward<F>(f));
    }
    // No field the lists do not name.
    void Sin_Sobrantes() const {
        for (const auto& [k, e] : j_->items()) {
            if (!vistos_.contains(k)) throw Mal{"campo inesperado " + Ruta(Extracto(k).c_str())};
        }
    }

private:
    // A finite number within `l`; `ruta` names it in the message.
    static double Numero(const nlohmann::json& v, const std::string& ruta, Limites l) {
        if (!v.is_number()) throw Mal{ruta + " no es un número"};
        const double d = v.get<double>();
        if (!std::isfinite(d)) throw Mal{ruta + " no es un número finito"};
        if (!(d >= l.Minimo && d <= l.Maximo)) {
            throw Mal{ruta + " está fuera de su rango (de " + Corto(l.Minimo) + " a " + Corto(l.Maximo) + "): " +
                      Corto(d)};
        }
        return d;
    }
    static std::string Corto(double v) {
        char b[32];
        const auto r = std::to_chars(b, b + sizeof b, v);
        return std::string(b, r.ptr);
    }
    const nlohmann::json& Toma(const char* nombre) {
        const auto it = j_->find(nombre);
        if (it == j_->end()) throw Mal{"falta el campo " + Ruta(nombre)};
        vistos_.insert(nombre);
        return *it;
    }
    std::string Ruta(const char* nombre) const { return "'" + (ruta_.empty() ? "" : ruta_ + ".") + nombre + "'"; }

    const nlohmann::json* j_;
    std::set<std::string> vistos_;
    std::string ruta_;  // the records around, "Plantas.Nivel"
};

// The shared values and the exercise's records, both ways: the state's
// into the situation (poner false) or back.
template <class A, class B>
void Pasa(A& a, B& b, bool poner) {
    if (poner) a = b;
    else b = a;
}

void Registros(Estado_Programa& estado, Situacion& s, bool poner) {
    const Partes_Situacion p = Partes_De(s.Ejercicio);
    if (poner) Copia_Registros(s, estado, p);
    else Copia_Registros(estado, s, p);
    Pasa(estado.Estado_Alarma, s.Estado_Alarma, poner);
    Pasa(estado.Periodo_Captura, s.Periodo_Captura, poner);
    Pasa(estado.Escala_Historia, s.Escala_Historia, poner);
    Pasa(estado.Objetivo_Ruido, s.Objetivo_Ruido, poner);
}

}  // namespace

Partes_Situacion Partes_De(int ejercicio) {
    const Ficha_Ejercicio* f = Ficha(ejercicio);
    return f ? f->Partes : Partes_Situacion{};
}

Situacion Toma_Situacion(const Estado_Programa& estado, const Ejercicio& e, const Contadores_Situacion& c) {
    Situacion s;
    s.Ejercicio = e.Numero();
    s.Ciclos = c.Ciclos;
    s.Contador_Ciclos = e.Contador_Ciclos;
    s.Muestras = c.Muestras;
    s.Contador_Captura = c.Contador_Captura;
    // Only reads: the state and the exercise are not changed.
    Registros(const_cast<Estado_Programa&>(estado), s, false);
    s.Propios = Propios_De(const_cast<Ejercicio&>(e));
    s.Azar = estado.Azar.Estado_Texto();
    return s;
}

void Pon_Situacion(const Situacion& s, Estado_Programa& estado, Ejercicio& e) {
    Situacion& fuente = const_cast<Situacion&>(s);  // only read (poner true)
    Registros(estado, fuente, true);
    Pon_Propios_En(e, s.Propios);
    e.Contador_Ciclos = s.Contador_Ciclos;
    estado.Ejercicio_Abierto = true;
    estado.Ejercicio_Activo = s.Ejercicio;
    estado.Azar.Pon_Estado_Texto(s.Azar);
}

std::string Escribe_Situacion(const Situacion& s) {
    Json j = Json::object();
    j["formato"] = Nombre_Formato;
    j["version"] = Version_Situacion;
    j["Ejercicio"] = s.Ejercicio;
    Escritor w(j);
    Campos(w, const_cast<Situacion&>(s));  // the writer only reads
    std::string texto = j.dump(1, '\t');
    texto += '\n';
    return texto;
}

std::variant<Situacion, std::string> Lee_Situacion(std::string_view texto) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(texto.begin(), texto.end());
    } catch (const nlohmann::json::parse_error& e) {
        return "no es un archivo de situación (" +
               std::string(e.byte >= texto.size() ? "termina antes de tiempo" : "no es JSON") + ", byte " +
               std::to_string(e.byte) + ")";
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e999"): the library quotes it
        // after its bracketed code.
        const std::string_view w = e.what();
        const auto fin = w.find("] ");
        return "tiene un número que no es finito (" +
               Extracto(fin == std::string_view::npos ? w : w.substr(fin + 2), 80) + ")";
    }
    try {
        if (!j.is_object()) throw Mal{"no es un archivo de situación (no hay un registro arriba)"};
        const auto f = j.find("formato");
        if (f == j.end() || !f->is_string() || f->get<std::string>() != Nombre_Formato) {
            throw Mal{"no es un archivo de situación ('formato' no es \"" + std::string(Nombre_Formato) + "\")"};
        }
        const auto v = j.find("version");
        if (v == j.end() || !v->is_number_integer()) throw Mal{"falta el campo 'version'"};
        if (v->get<std::int64_t>() > Version_Situacion) {
            throw Mal{"hecha por una versión más nueva del programa (situación de versión " +
                      std::to_string(v->get<std::int64_t>()) + ", este programa lee hasta la " +
                      std::to_string(Version_Situacion) + ")"};
        }
        if (v->get<std::int64_t>() < 1) throw Mal{"'version' está fuera de su rango"};
        Situacion s;
        Lector r(j);
        std::string formato;
        std::int32_t version = 0;
        r.Campo("formato", formato);
        r.Campo("version", version);
        r.Campo("Ejercicio", s.Ejercicio, std::int16_t{1}, static_cast<std::int16_t>(Catalogo_Ejercicios().size()));
        Campos(r, s);
        r.Sin_Sobrantes();
        Generador_Uniforme prueba;
        // "" comes from a source without a state (a test's fixed numbers).
        if (!s.Azar.empty() && !prueba.Pon_Estado_Texto(s.Azar)) throw Mal{"'Azar' no es un estado del generador aleatorio"};
        if (s.Muestras > s.Ciclos) throw Mal{"'Muestras' es mayor que 'Ciclos'"};
        return s;
    } catch (const Mal& m) {
        return m.Texto;
    }
}

std::variant<Situacion, std::string> Lee_Situacion_Archivo(const std::string& archivo) {
    std::string texto;
    if (auto e = Lee_Archivo_Seguro(archivo, Limites_Situacion, texto)) return *e;
    auto r = Lee_Situacion(texto);
    if (auto* e = std::get_if<std::string>(&r)) return archivo + ": " + *e;
    return r;
}

std::optional<std::string> Texto_Para_Guardar(const Situacion& s, std::string& texto) {
    std::string t = Escribe_Situacion(s);
    auto r = Lee_Situacion(t);
    if (auto* e = std::get_if<std::string>(&r)) return "no se guarda una situación que no se podría cargar: " + *e;
    texto = std::move(t);
    return std::nullopt;
}

std::optional<std::string> Guarda_Situacion_Archivo(const std::string& archivo, const Situacion& s) {
    std::string texto;
    if (auto e = Texto_Para_Guardar(s, texto)) return archivo + ": " + *e;
    return Escribe_Archivo_Atomico(archivo, texto);
}

}  // namespace talvek
