// SPDX-License-Identifier: GPL-3.0-or-later
// The message catalogue in both languages, the language pick, a task result
// stored as codes read back as the same words, the reactor's step caption
// kept in a situation by its code, and a task's English title and
// instructions.
#include "model/catalogo_mensajes.h"
#include "model/mensajes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "model/catalogo.h"
#include "model/ciclo.h"
#include "model/comun/alarmas.h"
#include "model/idioma.h"
#include "model/reactor/model.h"
#include "model/situacion.h"
#include "model/tareas.h"

namespace talvek {
namespace {

// For every catalogue row the test checks four things. The code is non-empty, used once and found
// both ways. The Spanish placeholders are only {1} to {9} or {*}, and none is left once nine
// arguments and a cause are put in. The English text has the same placeholders, the same number of
// times.
TEST(Catalogo_Mensajes, EveryIdentifierHasACodeAndATextWithOnlyKnownPlaceholders) {
    std::set<std::string_view> codigos;
    // This matches any braced group, so a malformed one such as {10} or {x} reaches the stricter
    // match inside the loop and fails there.
    const std::regex marca(R"(\{[^}]*\})");
    const std::vector<std::string> nueve{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"};
    for (const Fila_Mensaje& f : Catalogo_Mensajes) {
        const std::string cual(f.Codigo);
        EXPECT_FALSE(f.Codigo.empty());
        // insert returns false as its second member for a code already in the set.
        EXPECT_TRUE(codigos.insert(f.Codigo).second) << "code used twice: " << cual;
        EXPECT_EQ(Busca_Codigo(f.Codigo), f.Id) << cual;
        EXPECT_EQ(Codigo(f.Id), f.Codigo);
        EXPECT_FALSE(f.Es.empty()) << cual;
        const std::string es(f.Es);
        for (auto i = std::sregex_iterator(es.begin(), es.end(), marca); i != std::sregex_iterator(); ++i) {
            EXPECT_TRUE(std::regex_match(i->str(), std::regex(R"(\{[1-9*]\})"))) << cual << ": " << i->str();
        }
        // Everything put in: no placeholder is left.
        const std::string t = Texto(Mensaje{f.Id, nueve, Mensaje{Id_Mensaje::Tarea_Criterio_Vacio}});
        EXPECT_EQ(t.find("{"), std::string::npos) << cual << ": " << t;
        // The English text holds the very same placeholders, as often.
        EXPECT_FALSE(f.En.empty()) << cual;
        const std::string en(f.En);
        // Counting each placeholder lets the two languages place them in a different order, but
        // not drop one or repeat one.
        std::map<std::string, int> marcas_es, marcas_en;
        for (auto i = std::sregex_iterator(es.begin(), es.end(), marca); i != std::sregex_iterator(); ++i) ++marcas_es[i->str()];
        for (auto i = std::sregex_iterator(en.begin(), en.end(), marca); i != std::sregex_iterator(); ++i) ++marcas_en[i->str()];
        EXPECT_EQ(marcas_es, marcas_en) << cual;
        const std::string t_en = Texto(Mensaje{f.Id, nueve, Mensaje{Id_Mensaje::Tarea_Criterio_Vacio}}, Idioma::Ingles);
        EXPECT_EQ(t_en.find("{"), std::string::npos) << cual << ": " << t_en;
    }
    // A code that is not in the catalogue gives an empty result.
    EXPECT_FALSE(Busca_Codigo("no.existe"));
}

// Each case pairs a message with its whole Spanish text. En_Linea prefixes the file and line,
// En_Archivo only the file.
TEST(Catalogo_Mensajes, PutsTheArgumentsAndTheWrappedMessageIn) {
    const struct {
        Mensaje m;
        std::string texto;
    } casos[] = {
        {En_Linea("t.txt", 3, {Id_Mensaje::Tarea_Repetida, {"titulo"}}), "t.txt:3: 'titulo:' repetido"},
        {En_Archivo("t.txt", {Id_Mensaje::Tarea_Falta_Clave, {"limite"}}), "t.txt: falta 'limite:'"},
        {{Id_Mensaje::Tarea_Nombre_De_Otro, {"X", "2", "1"}}, "'X' es un nombre del ejercicio 2, no del ejercicio 1"},
        // An argument is put in as it is, braces and all.
        {{Id_Mensaje::Texto_Libre, {"{1} {*}"}}, "{1} {*}"},
        // Missing arguments and cause give nothing, never a placeholder.
        {{Id_Mensaje::Detalle_Roto, {"4.2"}}, "no se cumplió en t = 4.2 s ( = )"},
        {{Id_Mensaje::Detalle_Espera, {"2"}, {Id_Mensaje::Detalle_Nunca}}, "a la espera del criterio 2 (no se cumplió nunca)"},
    };
    for (const auto& c : casos) EXPECT_EQ(Texto(c.m), c.texto);
    // A message with no arguments, read through Texto_Fijo.
    EXPECT_EQ(Texto_Fijo(Id_Mensaje::Valor_No_Numerico), "Error, el valor debe ser numérico");
}

// In English only the words change, at every depth of the chain; file names, line numbers and the
// argument '1,5' stay as they are.
TEST(Catalogo_Mensajes, AWrappedChainIsSaidWholeInOneLanguage) {
    // A scenario's line inside a task file, the hint inside the line.
    const Mensaje m = En_Linea("t.txt", 4,
                               {Id_Mensaje::Tarea_Perturbaciones, {},
                                En_Linea("p.txt", 2, {Id_Mensaje::Esc_No_Es_Numero, {"1,5"}, Mensaje{Id_Mensaje::Esc_Pista_Punto}})});
    EXPECT_EQ(Texto(m), "t.txt:4: perturbaciones: p.txt:2: '1,5' no es un número: use el punto decimal en los escenarios");
    EXPECT_EQ(Texto(m, Idioma::Ingles), "t.txt:4: disturbances: p.txt:2: '1,5' is not a number: use the decimal point in scenarios");
}

// Only a variable whose language part is exactly en gives English. A null or empty variable is
// skipped in favour of the next one, and with none set the pick is Spanish.
TEST(Idioma, EnglishOnlyWhenTheLocaleNamesEnglish) {
    const struct {
        const char *lc_all, *lc_messages, *lang;
        Idioma idioma;
    } casos[] = {
        {nullptr, nullptr, nullptr, Idioma::Espanol},
        {nullptr, nullptr, "en_US.UTF-8", Idioma::Ingles},
        {nullptr, nullptr, "es_ES.UTF-8", Idioma::Espanol},
        {nullptr, nullptr, "C.UTF-8", Idioma::Espanol},
        {nullptr, nullptr, "en", Idioma::Ingles},
        {nullptr, nullptr, "en@quot", Idioma::Ingles},
        {nullptr, nullptr, "eng", Idioma::Espanol},  // not a locale of English
        {nullptr, nullptr, "fr_FR.UTF-8", Idioma::Espanol},
        // POSIX order: LC_ALL over LC_MESSAGES over LANG; an empty one is unset.
        {nullptr, "en_GB.UTF-8", "es_ES.UTF-8", Idioma::Ingles},
        {nullptr, "es_ES.UTF-8", "en_GB.UTF-8", Idioma::Espanol},
        {"C", "en_GB.UTF-8", "en_GB.UTF-8", Idioma::Espanol},
        {"", "", "en_IE.UTF-8", Idioma::Ingles},
        {"en_AU.UTF-8", "es_ES.UTF-8", nullptr, Idioma::Ingles},
    };
    for (const auto& c : casos) {
        // A null variable prints as "-", so failing cases can be told apart.
        EXPECT_EQ(Idioma_De_Locale(c.lc_all, c.lc_messages, c.lang), c.idioma)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

// --idioma and its value, given after a space or after '=', are taken out, and the other arguments
// stay in order. When the option is repeated, the last one wins. A missing value, a value in
// capitals or an empty value is an error.
TEST(Idioma, TheOptionIsTakenOutOfTheArgumentsAndTheLastOneDecides) {
    const struct {
        std::vector<std::string> args, resto;
        Idioma idioma;
        std::string error;
    } casos[] = {
        {{"--exercise", "1"}, {"--exercise", "1"}, Idioma::Espanol, ""},
        {{"--idioma", "en", "--help"}, {"--help"}, Idioma::Ingles, ""},
        {{"--help", "--idioma=en"}, {"--help"}, Idioma::Ingles, ""},
        {{"--idioma", "en", "x", "--idioma", "es"}, {"x"}, Idioma::Espanol, ""},
        {{"--idioma"}, {}, Idioma::Espanol, "la opción --idioma necesita un valor"},
        {{"--idioma", "EN"}, {}, Idioma::Espanol, "--idioma 'EN': se esperaba es o en"},
        {{"--idioma="}, {}, Idioma::Espanol, "--idioma '': se esperaba es o en"},
    };
    for (const auto& c : casos) {
        std::vector<std::string> args = c.args;
        // Spanish is the starting pick, so an error case leaves it unchanged. The remaining
        // arguments are compared only when there is no error.
        Idioma idioma = Idioma::Espanol;
        const auto e = Toma_Opcion_Idioma(args, idioma);
        // No error compares as an empty text.
        EXPECT_EQ(e ? Texto(*e) : "", c.error) << c.args.front();
        EXPECT_EQ(idioma, c.idioma) << c.args.front();
        if (!e) {
            EXPECT_EQ(args, c.resto);
        }
    }
}

// A made-up exercise of one value.
struct Una_X {
    double x = 0;
    Tabla_Nombres t;
    // Binds the name X to x, so writing u.x changes what the task reads on the next cycle.
    Una_X() { t.Real("X", x); }
    Tarea_Leida Lee(const std::string& criterios) {
        std::istringstream in("titulo: T\nejercicio: 1\nlimite: 10\nfinal: 2\n" + criterios);
        // Only exercise 1 has a table; any other number gets nullptr.
        return Lee_Tarea(in, "t.txt", [this](int n) { return n == 1 ? &t : nullptr; });
    }
};

TEST(Informe_Tarea, AStoredResultReadsBackWithTheWordsOfTheLiveOne) {
    Una_X u;
    const auto l = u.Lee("criterio: X < 5 siempre\n"
                         "criterio: X > 5 alguna vez requiere 1\n"
                         "criterio: X entre 1 y 3 al final\n"
                         "criterio: X entre 1 y 3 durante los ultimos 2 s\n"
                         "criterio: X > 100 alguna vez\n"
                         "criterio: X < 100 siempre requiere 5\n");
    ASSERT_TRUE(l.Que) << l.Error;
    std::string error;
    auto ev = Evaluador_Tarea::Crea(*l.Que, u.t, error);
    ASSERT_TRUE(ev) << error;
    // x is 2 on every cycle but the 21st, where it is 6. The failure time of 4.2 s in the expected
    // text fits 0.2 s per cycle: 21 × 0.2 = 4.2.
    for (int k = 1; k <= 50; ++k) {
        u.x = k == 21 ? 6 : 2;
        ev->Ciclo();
    }
    const Resultado_Tarea r = ev->Final();
    // The default form keeps codes and the Texto form keeps words. Read back, both must give the
    // same detail as the live result.
    const std::string guardado = Json_Resultado(*l.Que, r);
    // The store keeps codes and numbers, not the words.
    EXPECT_EQ(guardado.find("no se cumplió"), std::string::npos) << guardado;
    const Informe_Tarea i = Lee_Informe(guardado);
    const Informe_Tarea t = Lee_Informe(Json_Resultado(*l.Que, r, nullptr, Forma_Resultado::Texto));
    ASSERT_EQ(i.Criterios.size(), r.Criterios.size());
    ASSERT_EQ(t.Criterios.size(), r.Criterios.size());
    for (std::size_t k = 0; k < r.Criterios.size(); ++k) {
        EXPECT_FALSE(r.Criterios[k].Detalle.empty());
        EXPECT_EQ(i.Criterios[k].Detalle, r.Criterios[k].Detalle) << k;
        EXPECT_EQ(t.Criterios[k].Detalle, r.Criterios[k].Detalle) << k;
    }
    EXPECT_EQ(r.Criterios[0].Detalle, "no se cumplió en t = 4.2 s (X = 6)");
    // The second criterion was met at 4.2 s, yet the text says it does not count and names
    // criterion 1, which it requires.
    EXPECT_EQ(r.Criterios[1].Detalle, "no cuenta: requiere el criterio 1 (se cumplió en t = 4.2 s)");
}

TEST(Informe_Tarea, RowsStoredAsTextOrAsCodesGiveTheSameWords) {
    // Builds a one-row report with d as its detail. "(none)" marks a row that was dropped, so it
    // can be told apart from an empty detail.
    const auto detalle = [](const std::string& d) {
        const Informe_Tarea i = Lee_Informe(R"({"criterios": [{"criterio": "X < 5 siempre", "cumplido": false, "detalle": )" +
                                            d + "}]}");
        return i.Criterios.empty() ? std::string("(none)") : i.Criterios[0].Detalle;
    };
    const std::string antes = "no se cumplió en t = 4.2 s (X = 6)";
    EXPECT_EQ(detalle("\"" + antes + "\""), antes);
    // A code with its arguments gives the same words as the stored text.
    EXPECT_EQ(detalle(R"({"codigo": "detalle.roto", "argumentos": ["4.2", "X", "6"]})"), antes);
    EXPECT_EQ(detalle(R"({"codigo": "detalle.no_cuenta", "argumentos": ["1"], "causa": {"codigo": "detalle.nunca", "argumentos": []}})"),
              "no cuenta: requiere el criterio 1 (no se cumplió nunca)");
    // A code this program does not know, or a broken one: no words, no crash.
    EXPECT_EQ(detalle(R"({"codigo": "detalle.futuro", "argumentos": []})"), "");
    // Numeric arguments where strings are expected give no words, and so does a bare number as the
    // whole detail.
    EXPECT_EQ(detalle(R"({"codigo": "detalle.roto", "argumentos": [1, 2]})"), "");
    EXPECT_EQ(detalle("7"), "");
}

// A clock that always returns a default Fecha_Hora, and below it a consumer that throws every
// sample away.
struct Reloj_Fijo final : Reloj {
    Fecha_Hora Ahora() override { return {}; }
};
struct Nada final : Consumidor_Muestras {
    void Registro_Tendencia(const std::array<std::int16_t, 4>&, bool) override {}
    void Registro(const std::array<std::int16_t, 4>&, bool) override {}
    void Anotar_Historia(const std::array<double, 4>&) override {}
};

// The reactor's stopped state is saved as a situation, and the caption must be written as an
// integer code. Reading back works from that code, and from text when the file says version 1.
TEST(Situacion, TheReactorsStepCaptionIsKeptByItsCodeAndOldFilesWithItsTextStillLoad) {
    Generador_Uniforme azar;
    Reloj_Fijo reloj;
    Estado_Programa estado{azar, reloj};
    Nada c;
    auto e = Crea_Ejercicio(5, estado);
    Abre_Ejercicio(estado, *e, c);
    for (int k = 0; k < 20; ++k) Ejecuta_Ciclo(*e, c);
    // After 20 cycles from opening, the reactor is still at rest.
    const std::string_view paso = static_cast<Ejercicio_Reactor&>(*e).Display().Texto_Paso;
    ASSERT_EQ(paso, "Sistema parado");
    auto j = nlohmann::ordered_json::parse(Escribe_Situacion(Toma_Situacion(estado, *e, {20, 4, 0})));
    auto& campo = j["Ejercicio_Propio"]["Display"]["Texto_Paso"];
    ASSERT_TRUE(campo.is_number_integer()) << campo.dump();
    EXPECT_EQ(campo, 1);
    // Each read loads the JSON into a fresh state and exercise, so nothing left in estado can
    // supply the caption. A parse error comes back prefixed with "error: ".
    const auto paso_leido = [](const nlohmann::ordered_json& x) -> std::string {
        auto r = Lee_Situacion(x.dump());
        if (auto* m = std::get_if<std::string>(&r)) return "error: " + *m;
        Generador_Uniforme a;
        Reloj_Fijo h;
        Estado_Programa otro{a, h};
        auto e2 = Crea_Ejercicio(5, otro);
        Pon_Situacion(std::get<Situacion>(r), otro, *e2);
        return std::string(static_cast<Ejercicio_Reactor&>(*e2).Display().Texto_Paso);
    };
    EXPECT_EQ(paso_leido(j), "Sistema parado");
    // Codes 1 and 9 give the captions that the reactor tests show for steps 0 and 8.
    campo = 9;
    EXPECT_EQ(paso_leido(j), "Reacción");
    // A file of version 1 holds the caption's text.
    j["version"] = 1;
    campo = "Enfriando";
    EXPECT_EQ(paso_leido(j), "Enfriando");
    // An empty text in a version 1 file loads as an empty caption.
    campo = "";
    EXPECT_EQ(paso_leido(j), "");
    // Text that is not a caption, and the numbers 12, -1 and 1.5, each give the same error naming
    // the field's path.
    for (const nlohmann::ordered_json& malo : {nlohmann::ordered_json("Otra cosa"), nlohmann::ordered_json(12),
                                               nlohmann::ordered_json(-1), nlohmann::ordered_json(1.5)}) {
        campo = malo;
        EXPECT_EQ(paso_leido(j), "error: 'Ejercicio_Propio.Display.Texto_Paso' no es un paso de la secuencia") << malo.dump();
    }
}

// A line is written as time, code and argument, replacing whatever the string held before.
// Texto_Linea_Alarma turns it into words in the language asked for.
TEST(Linea_Alarma, KeptAsACodeAndSaidInTheUsersLanguageAnOldTextLineAsItIs) {
    std::string linea = "una línea anterior, más larga que la nueva";
    Escribe_Linea_Alarma(linea, "09:05:07", Id_Mensaje::Alarma_Valvula_Cerrada, "LV-1001");
    EXPECT_EQ(linea, "09:05:07 alarma.valvula_cerrada LV-1001");
    EXPECT_EQ(Texto_Linea_Alarma(linea), "09:05:07 LV-1001 0%");
    Escribe_Linea_Alarma(linea, "09:05:08", Id_Mensaje::Alarma_Nivel_Alto);
    EXPECT_EQ(Texto_Linea_Alarma(linea, Idioma::Ingles), "09:05:08 High Level");
    // Lines a situation of an older program holds, and nonsense.
    for (const char* tal_cual : {"09:05:07 Nivel Alto", "09:05:07 detalle.nunca", "", "09:05:07", "x alarma.no_existe"})
        EXPECT_EQ(Texto_Linea_Alarma(tal_cual, Idioma::Ingles), tal_cual);
}

// instrucciones lines are joined with spaces, and an empty one becomes a line break: "Suba" and
// "el nivel." give "Suba el nivel.", then "\n", then "Sin alarma.".
TEST(Lee_Tarea, TheEnglishTitleAndInstructionsAreReadAndSpanishStandsInWhereTheyAreMissing) {
    Una_X u;
    std::istringstream in("titulo: Nivel nuevo\ntitulo[en]: New level\nejercicio: 1\nlimite: 10\n"
                          "instrucciones: Suba\ninstrucciones: el nivel.\ninstrucciones:\ninstrucciones: Sin alarma.\n"
                          "instrucciones[en]: Raise\ninstrucciones[en]: the level.\ncriterio: X < 5 siempre\n");
    const auto l = Lee_Tarea(in, "t.txt", [&u](int n) { return n == 1 ? &u.t : nullptr; });
    ASSERT_TRUE(l.Que) << l.Error;
    EXPECT_EQ(Titulo_En_Idioma(*l.Que, Idioma::Espanol), "Nivel nuevo");
    EXPECT_EQ(Titulo_En_Idioma(*l.Que, Idioma::Ingles), "New level");
    EXPECT_EQ(Instrucciones_En_Idioma(*l.Que, Idioma::Espanol), "Suba el nivel.\nSin alarma.");
    EXPECT_EQ(Instrucciones_En_Idioma(*l.Que, Idioma::Ingles), "Raise the level.");

    const auto sin = u.Lee("criterio: X < 5 siempre\n");  // no translation: the Spanish
    ASSERT_TRUE(sin.Que) << sin.Error;
    EXPECT_EQ(Titulo_En_Idioma(*sin.Que, Idioma::Ingles), "T");

    // A second titulo[en] is an error at its own line, worded in both languages. A language tag
    // other than en is an unknown key.
    const auto dos = u.Lee("titulo[en]: A\ntitulo[en]: B\ncriterio: X < 5 siempre\n");
    EXPECT_EQ(dos.Error, "t.txt:6: 'titulo[en]:' repetido");
    EXPECT_EQ(Texto(dos.Motivo, Idioma::Ingles), "t.txt:6: 'titulo[en]:' given twice");
    EXPECT_EQ(u.Lee("titulo[fr]: X\ncriterio: X < 5 siempre\n").Error, "t.txt:5: clave 'titulo[fr]' desconocida");
}

TEST(Lee_Tarea, EveryShippedTaskHasItsTitleAndInstructionsInEnglish) {
    // The folder is found from the TALVEK_DATOS_PRUEBA macro; only .txt files are counted.
    const std::filesystem::path dir = std::filesystem::path(TALVEK_DATOS_PRUEBA) / "../../data/tareas";
    int vistas = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".txt") continue;
        ++vistas;
        const auto l = Lee_Tarea(e.path().string());
        ASSERT_TRUE(l.Que) << l.Error;
        EXPECT_FALSE(l.Que->Titulo_En.empty()) << e.path();
        EXPECT_FALSE(l.Que->Instrucciones_En.empty()) << e.path();
    }
    // The test fails if no task was found, so an empty or wrong folder cannot pass it.
    EXPECT_GT(vistas, 0);
}

}  // namespace
}  // namespace talvek
