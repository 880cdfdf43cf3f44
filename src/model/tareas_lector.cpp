// SPDX-License-Identifier: GPL-3.0-or-later
// The task file reader: one statement a line, every name checked against
// the exercise's table, the whole file refused with its first fault.
#include "model/tareas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "model/archivo.h"
#include "model/catalogo.h"
#include "model/mensajes.h"
#include "model/numero.h"
#include "model/situacion.h"
#include "model/tareas_comun.h"

namespace talvek {
namespace {

// Upper bound in seconds for both "limite" and "final", checked after an optional unit word is
// dropped.
constexpr double Limite_Maximo = 86400;

std::optional<double> Numero(std::string_view t) { return Lee_Numero(t, Formato_Numero{}); }

// Lower case, and the accented vowels and eñe a keyword may be written with
// reduced to plain letters.
std::string Normaliza(std::string_view t) {
    // The table holds UTF-8 sequences, tried before single bytes, so "Título" becomes "titulo".
    // Only ASCII capitals are lowered otherwise, and any other byte passes through unchanged, so
    // other accented letters never match a keyword.
    static constexpr std::array<std::pair<std::string_view, char>, 12> Acentos{{
        {"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"ñ", 'n'},
        {"Á", 'a'}, {"É", 'e'}, {"Í", 'i'}, {"Ó", 'o'}, {"Ú", 'u'}, {"Ñ", 'n'},
    }};
    std::string r;
    for (std::size_t i = 0; i < t.size();) {
        bool hecho = false;
        for (const auto& [a, c] : Acentos) {
            if (t.substr(i).starts_with(a)) {
                r += c;
                i += a.size();
                hecho = true;
                break;
            }
        }
        if (hecho) continue;
        const char c = t[i++];
        r += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return r;
}

// Trims only spaces and tabs; a line of nothing but blanks gives an empty string.
std::string Recorta(std::string_view t) {
    const auto a = t.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    const auto b = t.find_last_not_of(" \t");
    return std::string(t.substr(a, b - a + 1));
}

// Splits on any whitespace through stream extraction, so runs of blanks never yield empty words.
std::vector<std::string> Palabras(std::string_view t) {
    std::istringstream in{std::string(t)};
    std::vector<std::string> w;
    for (std::string p; in >> p;) w.push_back(p);
    return w;
}

struct Nombre_Figura_Fila {
    std::string_view Clave;
    Figura_Tarea Figura;
};
// Keys are already normalised, and several spellings map to one figure. Busca_Figura normalises
// the word before comparing it.
constexpr std::array<Nombre_Figura_Fila, 19> Figuras_Conocidas{{
    {"iae", Figura_Tarea::IAE},
    {"ise", Figura_Tarea::ISE},
    {"itae", Figura_Tarea::ITAE},
    {"recorrido", Figura_Tarea::Recorrido},
    {"inversiones", Figura_Tarea::Inversiones},
    {"sobreimpulso", Figura_Tarea::Sobreimpulso},
    {"sobreoscilacion", Figura_Tarea::Sobreimpulso},
    {"subida", Figura_Tarea::Subida},
    {"tiempo_subida", Figura_Tarea::Subida},
    {"pico", Figura_Tarea::Pico},
    {"tiempo_pico", Figura_Tarea::Pico},
    {"establecimiento", Figura_Tarea::Establecimiento},
    {"tiempo_establecimiento", Figura_Tarea::Establecimiento},
    {"decaimiento", Figura_Tarea::Decaimiento},
    {"razon_decaimiento", Figura_Tarea::Decaimiento},
    {"error_remanente", Figura_Tarea::Error_Remanente},
    {"error", Figura_Tarea::Error_Remanente},
    {"remanente", Figura_Tarea::Error_Remanente},
    {"recorrido_salida", Figura_Tarea::Recorrido},
}};

std::optional<Figura_Tarea> Busca_Figura(std::string_view palabra) {
    const std::string n = Normaliza(palabra);
    for (const auto& f : Figuras_Conocidas) {
        if (f.Clave == n) return f.Figura;
    }
    return std::nullopt;
}

// Relies on the declaration order of Figura_Tarea: every figure declared from Sobreimpulso on is
// measured from a step. Reordering the enum changes which figures need a step.
bool Es_De_Escalon(Figura_Tarea f) { return f >= Figura_Tarea::Sobreimpulso; }

// Symbols must match exactly. Only "entre" is normalised, so "Entre" is accepted, and "=" and "=="
// both mean equality.
std::optional<Comparacion_Tarea> Busca_Op(std::string_view w) {
    if (w == "<") return Comparacion_Tarea::Menor;
    if (w == "<=") return Comparacion_Tarea::Menor_Igual;
    if (w == ">") return Comparacion_Tarea::Mayor;
    if (w == ">=") return Comparacion_Tarea::Mayor_Igual;
    if (w == "==" || w == "=") return Comparacion_Tarea::Igual;
    if (w == "!=") return Comparacion_Tarea::Distinto;
    if (Normaliza(w) == "entre") return Comparacion_Tarea::Entre;
    return std::nullopt;
}

// Thrown inside the reader with the whole message; caught once.
struct Error_Tarea {
    Mensaje Que;
};

class Lector {
public:
    Lector(const std::string& archivo, const Tablas_Ejercicios& tablas) : archivo_(archivo), tablas_(tablas) {}

    // Strips the CR of CRLF files, and drops the UTF-8 byte order mark only on the first line. A
    // line starting with '#' after trimming is a comment. numero_ counts every physical line,
    // skipped ones included, so messages name the real line; whole-file rules are checked by Final
    // at the end.
    Tarea Lee(std::istream& in) {
        t_.Archivo = archivo_;
        std::string linea;
        while (std::getline(in, linea)) {
            ++numero_;
            if (!linea.empty() && linea.back() == '\r') linea.pop_back();
            if (numero_ == 1 && linea.starts_with("\xEF\xBB\xBF")) linea.erase(0, 3);
            const std::string l = Recorta(linea);
            if (l.empty() || l.starts_with('#')) continue;
            Sentencia(l);
        }
        if (in.bad()) throw Error_Tarea{En_Archivo(archivo_, {Id_Mensaje::Tarea_No_Se_Lee})};
        Final();
        return std::move(t_);
    }

private:
    // Always throws, with the line now being read.
    [[noreturn]] void Falla(Id_Mensaje id, std::vector<std::string> argumentos = {}) const {
        Falla_En(numero_, {id, std::move(argumentos)});
    }
    [[noreturn]] void Falla_En(int linea, Mensaje que) const {
        throw Error_Tarea{En_Linea(archivo_, linea, std::move(que))};
    }

    // One paragraph of the lines; an empty line starts another.
    static void Parrafos(std::string& texto, const std::string& valor) {
        if (valor.empty()) {
            if (!texto.empty()) texto += '\n';
        } else {
            if (!texto.empty() && texto.back() != '\n') texto += ' ';
            texto += valor;
        }
    }

    // "poner" is recognised before any colon is looked for, so "poner NAME VALUE" needs none, and
    // the rest is taken after its five bytes. Keys are normalised, so "Título:" is accepted.
    // Single-valued keys refuse a repeat, while instrucciones and perturbacion lines add up.
    void Sentencia(const std::string& l) {
        const auto dos_puntos = l.find(':');
        const std::string primera = Normaliza(l.substr(0, l.find_first_of(" \t:")));
        if (primera == "poner") return Poner(l.substr(5));
        if (dos_puntos == std::string::npos) Falla(Id_Mensaje::Tarea_Sin_Clave);
        const std::string clave = Normaliza(Recorta(l.substr(0, dos_puntos)));
        const std::string valor = Recorta(l.substr(dos_puntos + 1));
        if (clave == "titulo") {
            if (vistos_titulo_) Falla(Id_Mensaje::Tarea_Repetida, {"titulo"});
            if (valor.empty()) Falla(Id_Mensaje::Tarea_Sin_Texto, {"titulo"});
            vistos_titulo_ = true;
            t_.Titulo = valor;
        } else if (clave == "titulo[en]") {
            if (!t_.Titulo_En.empty()) Falla(Id_Mensaje::Tarea_Repetida, {"titulo[en]"});
            if (valor.empty()) Falla(Id_Mensaje::Tarea_Sin_Texto, {"titulo[en]"});
            t_.Titulo_En = valor;
        } else if (clave == "ejercicio") {
            // The exercise must be an integer from 1 to the catalogue size and must have a table.
            // Any line that names a variable needs it first, since Tabla fails without it.
            if (t_.Ejercicio != 0) Falla(Id_Mensaje::Tarea_Repetida, {"ejercicio"});
            const auto n = Numero(valor);
            const std::vector<std::string> desconocido{valor, std::to_string(Catalogo_Ejercicios().size())};
            if (!n || *n != std::floor(*n) || *n < 1 || *n > static_cast<double>(Catalogo_Ejercicios().size()))
                Falla(Id_Mensaje::Tarea_Ejercicio_Desconocido, desconocido);
            t_.Ejercicio = static_cast<int>(*n);
            tabla_ = tablas_(t_.Ejercicio);
            if (!tabla_) Falla(Id_Mensaje::Tarea_Ejercicio_Desconocido, desconocido);
        } else if (clave == "limite") {
            if (linea_limite_ != 0) Falla(Id_Mensaje::Tarea_Repetida, {"limite"});
            std::string v = valor;
            const auto w = Palabras(valor);
            // An optional unit word may follow, "s" or "segundos", so "120 s" reads as 120.
            // Anything else with two words fails as a number.
            if (w.size() == 2 && (w[1] == "s" || w[1] == "segundos")) v = w[0];
            const auto n = Numero(v);
            if (!n || *n <= 0 || *n > Limite_Maximo) {
                Falla(Id_Mensaje::Tarea_Limite_No_Valido, {valor});
            }
            t_.Limite = *n;
            // The scan count comes from the number as written and must be at least 1, so a limit
            // too short for one scan is refused.
            t_.Ciclos = *Quintos(*Forma_C(v, Formato_Numero{}), false);
            if (t_.Ciclos < 1) Falla(Id_Mensaje::Tarea_Limite_Corto, {valor});
            // The line number doubles as the flag for "seen", since real lines start at 1.
            linea_limite_ = numero_;
        } else if (clave == "final") {
            if (linea_final_ != 0) Falla(Id_Mensaje::Tarea_Repetida, {"final"});
            std::string v = valor;
            const auto w = Palabras(valor);
            if (w.size() == 2 && (w[1] == "s" || w[1] == "segundos")) v = w[0];
            const auto n = Numero(v);
            if (!n || *n <= 0 || *n > Limite_Maximo) Falla(Id_Mensaje::Tarea_Final_No_Valido, {valor});
            // Whether it exceeds the limit is checked in Final, because the two keys may come in
            // either order.
            t_.Final = *n;
            linea_final_ = numero_;
        } else if (clave == "instrucciones") {
            Parrafos(t_.Instrucciones, valor);
        } else if (clave == "instrucciones[en]") {
            Parrafos(t_.Instrucciones_En, valor);
        } else if (clave == "inicio") {
            Inicio(valor);
        } else if (clave == "perturbacion") {
            Perturbacion(valor);
        } else if (clave == "perturbaciones") {
            Perturbaciones(valor);
        } else if (clave == "criterio") {
            Criterio(valor);
        } else {
            Falla(Id_Mensaje::Tarea_Clave_Desconocida, {Recorta(l.substr(0, dos_puntos))});
        }
    }

    const Tabla_Nombres& Tabla() const {
        if (!tabla_) Falla(Id_Mensaje::Tarea_Falta_Ejercicio);
        return *tabla_;
    }

    // The name's entry, or a message that says whose name it is.
    const Entrada_Nombre& Nombre(const std::string& n) const {
        const Tabla_Nombres& t = Tabla();
        if (const auto* e = t.Busca(n)) return *e;
        for (const Ficha_Ejercicio& f : Catalogo_Ejercicios()) {
            const int k = f.Numero;
            if (k == t_.Ejercicio) continue;
            const Tabla_Nombres* otra = tablas_(k);
            if (otra && otra->Busca(n)) {
                Falla(Id_Mensaje::Tarea_Nombre_De_Otro, {n, std::to_string(k), std::to_string(t_.Ejercicio)});
            }
        }
        Falla(Id_Mensaje::Tarea_Nombre_Desconocido, {n, std::to_string(t_.Ejercicio)});
    }

    // The value must be a number no larger in magnitude than Tope_Nombre; booleans accept only 0
    // or 1.
    double Valor(const std::string& w, const Entrada_Nombre& e) const {
        const auto v = Numero(w);
        if (!v) Falla(Id_Mensaje::Tarea_Valor_No_Numero, {w});
        if (std::fabs(*v) > Tope_Nombre) Falla(Id_Mensaje::Tarea_Valor_Fuera, {w});
        if (e.Tipo == Tipo_Nombre::Booleano && *v != 0 && *v != 1) Falla(Id_Mensaje::Tarea_Valor_No_Booleano, {w});
        return *v;
    }

    // Exactly two words, a name and a value. Buttons are refused, and the value is checked against
    // the name's type.
    void Poner(const std::string& resto) {
        const auto w = Palabras(resto);
        if (w.size() != 2) Falla(Id_Mensaje::Tarea_Se_Esperaba_Poner);
        const Entrada_Nombre& e = Nombre(w[0]);
        if (e.Tipo == Tipo_Nombre::Boton) Falla(Id_Mensaje::Tarea_Poner_Boton, {w[0]});
        t_.Poner.push_back({w[0], Valor(w[1], e)});
    }

    // A relative path is resolved against the task file's directory; for example "s.sit" in
    // "tareas/a.txt" becomes "tareas/s.sit".
    std::filesystem::path Relativo(const std::string& valor) const {
        std::filesystem::path p(valor);
        if (p.is_relative()) p = std::filesystem::path(archivo_).parent_path() / p;
        return p;
    }

    // The situation file is read now, so its faults show at load time, nested under this line. Its
    // exercise must equal the task's; the Tabla call refuses an "inicio" that comes before
    // "ejercicio".
    void Inicio(const std::string& valor) {
        if (t_.Inicio) Falla(Id_Mensaje::Tarea_Repetida, {"inicio"});
        if (valor.empty()) Falla(Id_Mensaje::Tarea_Sin_Archivo, {"inicio"});
        const std::string ruta = Relativo(valor).string();
        auto leida = Lee_Situacion_Archivo_Mensaje(ruta);
        if (auto* e = std::get_if<Mensaje>(&leida)) Falla_En(numero_, {Id_Mensaje::Tarea_Situacion_Inicio, {}, *e});
        const int n = std::get<Situacion>(leida).Ejercicio;
        Tabla();
        if (n != t_.Ejercicio) {
            Falla(Id_Mensaje::Tarea_Situacion_De_Otro, {valor, std::to_string(n), std::to_string(t_.Ejercicio)});
        }
        t_.Inicio = ruta;
    }

    // Checks one "TIME NAME [VALUE]" line: a button takes no value, and any other name needs a
    // valid one. The line is stored as written, with a newline, for the scenario reader.
    void Perturbacion(const std::string& valor) {
        const auto w = Palabras(valor);
        if (w.empty()) Falla(Id_Mensaje::Tarea_Se_Esperaba_Perturbacion);
        if (!Quintos(w[0], true)) Falla(Id_Mensaje::Tarea_Tiempo_No_Numero, {w[0]});
        if (w.size() < 2) Falla(Id_Mensaje::Tarea_Falta_Nombre_Tras_Tiempo, {w[0]});
        const Entrada_Nombre& e = Nombre(w[1]);
        if (e.Tipo == Tipo_Nombre::Boton) {
            if (w.size() > 3) Falla(Id_Mensaje::Tarea_Palabra_Inesperada, {w[3]});
        } else {
            if (w.size() < 3) Falla(Id_Mensaje::Tarea_Falta_Valor_De, {w[1]});
            Valor(w[2], e);
            if (w.size() > 3) Falla(Id_Mensaje::Tarea_Palabra_Inesperada, {w[3]});
        }
        t_.Perturbaciones += valor + '\n';
    }

    // The file is read within Limites_Escenario and parsed whole against the exercise's table, and
    // any error is nested under this line. The text is appended with a final newline, so inline
    // lines and files join in file order.
    void Perturbaciones(const std::string& valor) {
        if (valor.empty()) Falla(Id_Mensaje::Tarea_Sin_Archivo, {"perturbaciones"});
        const std::string ruta = Relativo(valor).string();
        std::string texto;
        if (auto e = Lee_Archivo_Seguro(ruta, Limites_Escenario, texto)) Falla_En(numero_, {Id_Mensaje::Tarea_Perturbaciones, {}, *e});
        std::istringstream in(texto);
        const Escenario_Leido l = Lee_Escenario(in, ruta, Tabla());
        if (!l.Error.empty()) Falla_En(numero_, {Id_Mensaje::Tarea_Perturbaciones, {}, l.Motivo});
        t_.Perturbaciones += texto;
        if (!t_.Perturbaciones.empty() && t_.Perturbaciones.back() != '\n') t_.Perturbaciones += '\n';
    }

    // Any number is accepted; ranges are checked by the caller where needed.
    double Limite_Numero(const std::string& w) const {
        const auto v = Numero(w);
        if (!v) Falla(Id_Mensaje::Tarea_No_Es_Numero, {w});
        return *v;
    }

    // The words of a criterion, read one after another.
    struct Palabras_Criterio {
        const Lector& L;
        std::vector<std::string> W;
        std::size_t I = 0;
        const std::string& Siguiente(Id_Mensaje falta) {
            if (I >= W.size()) L.Falla(falta);
            return W[I++];
        }
        // What is left, normalised, one space between words.
        std::string Resto() {
            std::string r;
            for (; I < W.size(); ++I) r += (r.empty() ? "" : " ") + Normaliza(W[I]);
            return r;
        }
    };

    // The weight and requirement words are stripped first. Then comes "nunca", then respuesta or
    // manual when that word is not itself a name in the table, then a figure when the second word
    // is a loop tag. Anything else is a plain name. For example, "iae X < 5" with no X.Medida is
    // refused as not a controller.
    void Criterio(const std::string& valor) {
        Criterio_Tarea c;
        c.Texto = valor;
        c.Linea = numero_;
        Palabras_Criterio p{*this, Palabras(valor)};
        if (p.W.empty()) Falla(Id_Mensaje::Tarea_Criterio_Vacio);
        Peso_Y_Requisito(p.W, c);
        const auto f = Busca_Figura(p.W[0]);
        const std::string primera = Normaliza(p.W[0]);
        if (primera == "nunca") {
            Nunca(p, c);
        } else if ((primera == "respuesta" || primera == "manual") && p.W.size() > 1 &&
                   !Tabla().Busca(p.W[0])) {
            Criterio_Falla_Lazo(p, primera == "respuesta", c);
        } else if (f && p.W.size() > 1 && Tabla().Busca(p.W[1] + ".Medida")) {
            Criterio_Figura(p, *f, c);
        } else {
            if (f && p.W.size() > 1 && !Tabla().Busca(p.W[0])) {
                Falla(Id_Mensaje::Tarea_No_Es_Controlador, {p.W[1], std::to_string(t_.Ejercicio)});
            }
            Criterio_Nombre(p, c);
        }
        t_.Criterios.push_back(std::move(c));
    }

    // "peso W" and "requiere N" at the end, in either order, taken off `w`.
    void Peso_Y_Requisito(std::vector<std::string>& w, Criterio_Tarea& c) const {
        for (bool peso = false, requiere = false;;) {
            if (!peso && w.size() >= 2 && Normaliza(w[w.size() - 2]) == "peso") {
                const auto p = Numero(w.back());
                if (!p || *p <= 0 || *p > 1000) Falla(Id_Mensaje::Tarea_Peso_No_Valido, {w.back()});
                c.Peso = *p;
                w.resize(w.size() - 2);
                peso = true;
            } else if (!requiere && w.size() >= 2 && Normaliza(w[w.size() - 2]) == "requiere") {
                const auto n = Numero(w.back());
                if (!n || *n != std::floor(*n) || *n < 1 || *n > 1000) {
                    Falla(Id_Mensaje::Tarea_Requiere_No_Valido, {w.back()});
                }
                c.Requiere = static_cast<int>(*n);
                w.resize(w.size() - 2);
                requiere = true;
            } else {
                break;
            }
            if (w.empty()) Falla(Id_Mensaje::Tarea_Criterio_Vacio);
        }
    }

    // OP VALUE, or entre A y B.
    void Cota(Palabras_Criterio& p, Criterio_Tarea& c) const {
        const std::string& op = p.Siguiente(Id_Mensaje::Tarea_Falta_Comparacion);
        const auto o = Busca_Op(op);
        if (!o) Falla(Id_Mensaje::Tarea_Comparacion_Desconocida, {op});
        c.Op = *o;
        c.A = Limite_Numero(p.Siguiente(Id_Mensaje::Tarea_Falta_Valor_Comparacion));
        if (c.Op == Comparacion_Tarea::Entre) {
            const std::string& y = p.Siguiente(Id_Mensaje::Tarea_Falta_Y);
            if (Normaliza(y) != "y") Falla(Id_Mensaje::Tarea_Se_Esperaba_Y, {y});
            c.B = Limite_Numero(p.Siguiente(Id_Mensaje::Tarea_Falta_Segundo_Valor));
            if (c.A > c.B) {
                Falla(Id_Mensaje::Tarea_Entre_Al_Reves, {p.W[p.I - 3], p.W[p.I - 1]});
            }
        }
    }

    // nunca NAME
    void Nunca(Palabras_Criterio& p, Criterio_Tarea& c) const {
        p.I = 1;
        c.Nombre = p.Siguiente(Id_Mensaje::Tarea_Falta_Nombre_Nunca);
        const Entrada_Nombre& e = Nombre(c.Nombre);
        if (e.Tipo == Tipo_Nombre::Boton) Falla(Id_Mensaje::Tarea_Boton_Sin_Valor, {c.Nombre});
        c.Op = Comparacion_Tarea::Igual;
        c.A = 0;
        c.Cuando = Cuando_Tarea::Siempre;
    }

    // FIGURE TAG OP VALUE [SINCE]
    void Criterio_Figura(Palabras_Criterio& p, Figura_Tarea f, Criterio_Tarea& c) const {
        c.Es_Figura = true;
        c.Figura = f;
        c.Nombre = p.W[1];
        p.I = 2;
        Cota(p, c);
        if (c.Op == Comparacion_Tarea::Igual || c.Op == Comparacion_Tarea::Distinto) {
            Falla(Id_Mensaje::Tarea_Cifra_Igual);
        }
        c.Desde_Escalon = Es_De_Escalon(c.Figura);
        if (p.I < p.W.size()) {
            const std::string resto = p.Resto();
            if (resto == "desde el inicio" || resto == "desde inicio") {
                if (Es_De_Escalon(c.Figura)) {
                    Falla(Id_Mensaje::Tarea_Solo_Tras_Escalon, {p.W[0]});
                }
                c.Desde_Escalon = false;
            } else if (resto == "desde el escalon" || resto == "desde escalon" || resto == "desde el ultimo escalon") {
                c.Desde_Escalon = true;
            } else {
                Falla(Id_Mensaje::Tarea_Se_Esperaba_Desde, {resto});
            }
        }
        if (c.Figura == Figura_Tarea::Sobreimpulso && c.Op != Comparacion_Tarea::Entre && c.A < 0 &&
            (c.Op == Comparacion_Tarea::Menor || c.Op == Comparacion_Tarea::Menor_Igual)) {
            Falla(Id_Mensaje::Tarea_Sobreimpulso_Negativo);
        }
    }

    // respuesta TAG OP SECONDS, manual TAG tras la falla
    void Criterio_Falla_Lazo(Palabras_Criterio& p, bool respuesta, Criterio_Tarea& c) const {
        c.Nombre = p.W[1];
        if (!Tabla().Busca(c.Nombre + ".Automatico") || !Tabla().Busca(c.Nombre + ".Medida")) {
            Falla(Id_Mensaje::Tarea_No_Es_Controlador, {c.Nombre, std::to_string(t_.Ejercicio)});
        }
        p.I = 2;
        if (respuesta) {
            c.Falla = Criterio_Falla::Respuesta;
            Cota(p, c);
            if (c.Op == Comparacion_Tarea::Igual || c.Op == Comparacion_Tarea::Distinto) {
                Falla(Id_Mensaje::Tarea_Cifra_Igual);
            }
            if (p.I < p.W.size()) Falla(Id_Mensaje::Tarea_Palabra_Inesperada, {p.W[p.I]});
        } else {
            c.Falla = Criterio_Falla::Manual;
            const std::string resto = p.Resto();
            if (resto != "tras la falla") Falla(Id_Mensaje::Tarea_Se_Esperaba_Tras_Falla, {resto});
        }
        c.Cuando = Cuando_Tarea::Tras_Falla;
    }

    // NAME OP VALUE WHEN
    void Criterio_Nombre(Palabras_Criterio& p, Criterio_Tarea& c) const {
        c.Nombre = p.Siguiente(Id_Mensaje::Tarea_Falta_Nombre);
        const Entrada_Nombre& e = Nombre(c.Nombre);
        if (e.Tipo == Tipo_Nombre::Boton) Falla(Id_Mensaje::Tarea_Boton_Sin_Valor, {c.Nombre});
        Cota(p, c);
        Cuando(p.Resto(), c);
        if (e.Tipo == Tipo_Nombre::Booleano && c.Op == Comparacion_Tarea::Igual && c.A != 0 && c.A != 1) {
            Falla(Id_Mensaje::Tarea_Solo_0_O_1, {c.Nombre});
        }
    }

    // WHEN: siempre, al final, alguna vez, durante los ultimos N s.
    void Cuando(const std::string& resto, Criterio_Tarea& c) const {
        const auto r = Palabras(resto);
        if (resto == "siempre") {
            c.Cuando = Cuando_Tarea::Siempre;
        } else if (resto == "al final") {
            c.Cuando = Cuando_Tarea::Al_Final;
        } else if (resto == "alguna vez") {
            c.Cuando = Cuando_Tarea::Alguna_Vez;
        } else if (resto == "tras la falla") {
            c.Cuando = Cuando_Tarea::Tras_Falla;
        } else if (r.size() == 5 && r[0] == "durante" && r[1] == "los" && r[2] == "ultimos" &&
                   (r[4] == "s" || r[4] == "segundos")) {
            const auto n = Numero(r[3]);
            if (!n || *n <= 0) Falla(Id_Mensaje::Tarea_Duracion_No_Valida, {r[3]});
            c.Cuando = Cuando_Tarea::Ultimos;
            c.Segundos = *n;
        } else {
            if (resto.empty()) Falla(Id_Mensaje::Tarea_Falta_Cuando);
            Falla(Id_Mensaje::Tarea_Se_Esperaba_Cuando, {resto});
        }
    }
    // Whole-file rules, in this order: required keys, criteria present, final within the limit,
    // requirement chains, and "ultimos" windows within the limit.
    void Final() {
        numero_ = 0;
        const auto falta = [this](Mensaje m) { throw Error_Tarea{En_Archivo(archivo_, std::move(m))}; };
        if (!vistos_titulo_) falta({Id_Mensaje::Tarea_Falta_Clave, {"titulo"}});
        if (t_.Ejercicio == 0) falta({Id_Mensaje::Tarea_Falta_Clave, {"ejercicio"}});
        if (linea_limite_ == 0) falta({Id_Mensaje::Tarea_Falta_Clave, {"limite"}});
        if (t_.Criterios.empty()) falta({Id_Mensaje::Tarea_Sin_Criterios});
        if (linea_final_ != 0 && t_.Final > t_.Limite) {
            Falla_En(linea_final_, {Id_Mensaje::Tarea_Final_Mayor, {Texto_Numero(t_.Final), Texto_Numero(t_.Limite)}});
        }
        const int n = static_cast<int>(t_.Criterios.size());
        for (int i = 0; i < n; ++i) {
            // A chain of requirements must end: walking it from any
            // criterion never comes back to it.
            const Criterio_Tarea& c = t_.Criterios[static_cast<std::size_t>(i)];
            if (c.Requiere == 0) continue;
            if (c.Requiere > n) {
                Falla_En(c.Linea, {Id_Mensaje::Tarea_Requiere_Mas, {std::to_string(c.Requiere), std::to_string(n)}});
            }
            // Follows the chain from criterion i+1. Reaching it again, or walking more than n
            // steps, is a circle. For example, 1 requires 2 and 2 requires 1: k = 2, then 1, which
            // equals i+1. The step count catches loops that do not pass through i, such as
            // 1→2→3→2.
            int k = c.Requiere;
            for (int pasos = 0; k != 0; ++pasos) {
                if (k == i + 1 || pasos > n) Falla_En(c.Linea, {Id_Mensaje::Tarea_Requiere_Circulo});
                k = t_.Criterios[static_cast<std::size_t>(k - 1)].Requiere;
            }
        }
        for (const auto& c : t_.Criterios) {
            if (c.Cuando == Cuando_Tarea::Ultimos && !c.Es_Figura && c.Segundos > t_.Limite) {
                Falla_En(c.Linea,
                         {Id_Mensaje::Tarea_Ultimos_Mayor, {Texto_Numero(c.Segundos), Texto_Numero(t_.Limite)}});
            }
        }
    }

    // Held by reference, so the Lector must not outlive the strings passed to Lee_Tarea; it lives
    // only during that call.
    const std::string& archivo_;
    const Tablas_Ejercicios& tablas_;
    // Set by "ejercicio"; null until then, and Tabla fails while it is null.
    const Tabla_Nombres* tabla_ = nullptr;
    Tarea t_;
    int numero_ = 0;
    int linea_limite_ = 0;
    int linea_final_ = 0;
    bool vistos_titulo_ = false;
};

// Every exercise's table on a state of its own, for reading a task before
// any exercise runs.
struct Tablas_Propias {
    Generador_Uniforme azar;
    Reloj_Sistema reloj;
    // Built after azar and reloj because it is declared after them and takes both.
    Estado_Programa estado{azar, reloj};
    std::vector<std::unique_ptr<Ejercicio>> ejercicios;
    std::vector<Tabla_Nombres> tablas;
    // Tables are indexed by Numero - 1, so the catalogue numbers must run from 1 to its size. Each
    // exercise is kept alongside the table it filled.
    Tablas_Propias() : tablas(Catalogo_Ejercicios().size()) {
        for (const Ficha_Ejercicio& f : Catalogo_Ejercicios()) {
            ejercicios.push_back(f.Crea(estado));
            ejercicios.back()->Nombres(tablas[static_cast<std::size_t>(f.Numero - 1)]);
        }
    }
    Tablas_Ejercicios Acceso() {
        // The function captures `this`, so it works only while this Tablas_Propias lives.
        return [this](int n) -> const Tabla_Nombres* {
            return Ficha(n) ? &tablas[static_cast<std::size_t>(n - 1)] : nullptr;
        };
    }
};

}  // namespace

// Only Error_Tarea is caught; it becomes no task, plus the message both as text and as structure.
Tarea_Leida Lee_Tarea(std::istream& in, const std::string& archivo, const Tablas_Ejercicios& tablas) {
    try {
        Lector l(archivo, tablas);
        return {l.Lee(in), {}, {}};
    } catch (const Error_Tarea& e) {
        return {std::nullopt, Texto(e.Que), e.Que};
    }
}

Tarea_Leida Lee_Tarea(const std::string& archivo, const Tablas_Ejercicios& tablas) {
    std::string texto;
    // The file is read within Limites_Tarea; a read fault is reported with no line number.
    if (auto e = Lee_Archivo_Seguro(archivo, Limites_Tarea, texto)) {
        return {std::nullopt, Texto(*e), *e};
    }
    std::istringstream f(std::move(texto));
    return Lee_Tarea(f, archivo, tablas);
}

Tarea_Leida Lee_Tarea(const std::string& archivo) {
    // Builds every exercise afresh on each call, so a task can be read before any exercise runs.
    Tablas_Propias t;
    return Lee_Tarea(archivo, t.Acceso());
}

Tarea_Leida Lee_Tarea(std::istream& in, const std::string& archivo) {
    Tablas_Propias t;
    return Lee_Tarea(in, archivo, t.Acceso());
}

// Names shown in messages. Each one, once normalised, is a key of Figuras_Conocidas, so it reads
// back as the same figure.
std::string_view Nombre_Figura(Figura_Tarea f) {
    switch (f) {
        case Figura_Tarea::IAE: return "IAE";
        case Figura_Tarea::ISE: return "ISE";
        case Figura_Tarea::ITAE: return "ITAE";
        case Figura_Tarea::Recorrido: return "recorrido";
        case Figura_Tarea::Inversiones: return "inversiones";
        case Figura_Tarea::Sobreimpulso: return "sobreimpulso";
        case Figura_Tarea::Subida: return "subida";
        case Figura_Tarea::Pico: return "pico";
        case Figura_Tarea::Establecimiento: return "establecimiento";
        case Figura_Tarea::Decaimiento: return "decaimiento";
        case Figura_Tarea::Error_Remanente: return "error_remanente";
    }
    return "";
}

const std::string& Titulo_En_Idioma(const Tarea& t, Idioma idioma) {
    // The English title only when English is asked for and one was given; otherwise the title
    // under "titulo".
    return idioma == Idioma::Ingles && !t.Titulo_En.empty() ? t.Titulo_En : t.Titulo;
}

const std::string& Instrucciones_En_Idioma(const Tarea& t, Idioma idioma) {
    return idioma == Idioma::Ingles && !t.Instrucciones_En.empty() ? t.Instrucciones_En : t.Instrucciones;
}

}  // namespace talvek
