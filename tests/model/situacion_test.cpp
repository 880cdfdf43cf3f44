// SPDX-License-Identifier: GPL-3.0-or-later
// Situations read back strictly: every way a file can be wrong gets one
// message naming the file and the fault, and a good one comes back whole.
#include "model/situacion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <nlohmann/json.hpp>

#include "model/catalogo.h"
#include "model/ciclo.h"

namespace talvek {
namespace {

struct Nada final : Consumidor_Muestras {
    void Registro_Tendencia(const std::array<std::int16_t, 4>&, bool) override {}
    void Registro(const std::array<std::int16_t, 4>&, bool) override {}
    void Anotar_Historia(const std::array<double, 4>&) override {}
};

struct Reloj_Fijo final : Reloj {
    Fecha_Hora Ahora() override { return {}; }
};

// Exercise n run for some scans with noise on, so the generator has moved.
struct Programa {
    Generador_Uniforme azar;
    Reloj_Fijo reloj;
    Estado_Programa estado{azar, reloj};
    std::unique_ptr<Ejercicio> e;
    Nada c;
    explicit Programa(int n, int ciclos) : e(Crea_Ejercicio(n, estado)) {
        Abre_Ejercicio(estado, *e, c);
        estado.Nivel.Ruido_LT1001 = 5;
        estado.Cascada.Ruido_FT1001 = 3;
        for (int k = 0; k < ciclos; ++k) Ejecuta_Ciclo(*e, c);
    }
    Situacion Toma() const { return Toma_Situacion(estado, *e, {ciclos_hechos, 12, 7}); }
    std::int64_t ciclos_hechos = 63;
};

TEST(Generador_Uniforme, StateTextPutsTheSequenceBack) {
    Generador_Uniforme g;
    g.Uniforme();
    const std::string estado = g.Estado_Texto();
    const double a = g.Uniforme(), b = g.Uniforme();
    EXPECT_FALSE(g.Pon_Estado_Texto("1 2 3"));
    EXPECT_FALSE(g.Pon_Estado_Texto(estado + " x"));
    ASSERT_TRUE(g.Pon_Estado_Texto(estado));
    EXPECT_EQ(g.Uniforme(), a);
    EXPECT_EQ(g.Uniforme(), b);
}

TEST(Situacion, PutBackIntoAFreshProgramItRunsOnAsTheFirst) {
    Programa uno(2, 63);
    const std::string texto = Escribe_Situacion(uno.Toma());
    auto leida = Lee_Situacion(texto);
    ASSERT_TRUE(std::holds_alternative<Situacion>(leida)) << std::get<std::string>(leida);
    Programa dos(2, 0);
    Pon_Situacion(std::get<Situacion>(leida), dos.estado, *dos.e);
    EXPECT_EQ(Escribe_Situacion(dos.Toma()), texto);
    for (int k = 0; k < 40; ++k) {
        Ejecuta_Ciclo(*uno.e, uno.c);
        Ejecuta_Ciclo(*dos.e, dos.c);
    }
    EXPECT_EQ(Escribe_Situacion(dos.Toma()), Escribe_Situacion(uno.Toma()));
}

TEST(Situacion, DoublesKeepTheirBits) {
    Programa p(1, 0);
    Situacion s = p.Toma();
    const double raros[] = {0.1, -0.0, 5e-324, 1.2345678901234567e149, 2.0 / 3.0, -1e-300};
    for (std::size_t i = 0; i < std::size(raros); ++i) s.Nivel.Retardo_Valvula.Linea_Fisica[i] = raros[i];
    s.LIC1001.Medida = std::nextafter(1.0, 2.0);
    const auto r = Lee_Situacion(Escribe_Situacion(s));
    ASSERT_TRUE(std::holds_alternative<Situacion>(r)) << std::get<std::string>(r);
    const Situacion& t = std::get<Situacion>(r);
    for (std::size_t i = 0; i < std::size(raros); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(t.Nivel.Retardo_Valvula.Linea_Fisica[i]),
                  std::bit_cast<std::uint64_t>(raros[i]));
    }
    EXPECT_EQ(t.LIC1001.Medida, s.LIC1001.Medida);
}

class Archivo final {
public:
    explicit Archivo(const std::string& texto) {
        std::string plantilla = (std::filesystem::temp_directory_path() / "talvek-sit-XXXXXX").string();
        const int fd = mkstemp(plantilla.data());
        close(fd);
        ruta_ = plantilla;
        std::ofstream(ruta_, std::ios::binary) << texto;
    }
    ~Archivo() {
        std::error_code ec;
        std::filesystem::remove(ruta_, ec);
    }
    const std::string& Ruta() const { return ruta_; }

private:
    std::string ruta_;
};

TEST(Situacion, EveryBadFileGetsOneMessageNamingFileAndFault) {
    Programa p(1, 63);
    const std::string bueno = Escribe_Situacion(p.Toma());
    using J = nlohmann::ordered_json;
    auto cambia = [&bueno](const std::function<void(J&)>& f) {
        J j = J::parse(bueno);
        f(j);
        return j.dump(1);
    };
    struct Caso {
        const char* que;
        std::string texto;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"not JSON", "hola", "no es un archivo de situación (no es JSON"},
        {"truncated", bueno.substr(0, bueno.size() / 2), "no es un archivo de situación (termina antes de tiempo"},
        {"another JSON", "[1, 2]", "no es un archivo de situación (no hay un registro arriba)"},
        {"another format", cambia([](J& j) { j["formato"] = "otro"; }), "'formato' no es \"talvek-situacion\""},
        {"newer version", cambia([](J& j) { j["version"] = Version_Situacion + 1; }), "hecha por una versión más nueva"},
        {"missing field", cambia([](J& j) { j["Plantas"]["Nivel"].erase("Presion_2"); }),
         "falta el campo 'Plantas.Nivel.Presion_2'"},
        {"extra field", cambia([](J& j) { j["Controladores"]["LIC1001"]["Sobra"] = 1; }),
         "campo inesperado 'Controladores.LIC1001.Sobra'"},
        {"record of another exercise", cambia([](J& j) { j["Plantas"]["Reactor"] = J::object(); }),
         "campo inesperado 'Plantas.Reactor'"},
        {"exercise out of range", cambia([](J& j) { j["Ejercicio"] = 7; }), "'Ejercicio' está fuera de su rango (de 1 a 6)"},
        {"ring index out of range",
         cambia([](J& j) { j["Plantas"]["Nivel"]["Retardo_Valvula"]["Inicio"] = 300; }),
         "'Plantas.Nivel.Retardo_Valvula.Inicio' está fuera de su rango (de 0 a "},
        {"16-bit overflow", cambia([](J& j) { j["Compartidos"]["Objetivo_Ruido"] = 40000; }), "fuera de su rango"},
        {"infinity", cambia([](J& j) { j["Plantas"]["Nivel"]["Nivel"] = 1.0; }), ""},  // patched below
        {"NaN", "", "no es un archivo de situación (no es JSON"},                                   // patched below
        {"wrong type", cambia([](J& j) { j["Controladores"]["LIC1001"]["Automatico"] = 1; }),
         "'Controladores.LIC1001.Automatico' no es true ni false"},
        {"line too short",
         cambia([](J& j) { j["Plantas"]["Nivel"]["Retardo_Entrada"]["Linea_Fisica"].erase(0); }),
         "'Plantas.Nivel.Retardo_Entrada.Linea_Fisica' tiene 300 valores en lugar de 301"},
        {"bad generator state", cambia([](J& j) { j["Azar"] = "1 2 3"; }), "'Azar' no es un estado del generador aleatorio"},
        {"screen value not a text", cambia([](J& j) { j["Pantalla"] = {{"x", 1}}; }), "'Pantalla.x' no es un texto"},
        // Values no accepted input gives: each refused with its field.
        {"bypass beyond what a name takes", cambia([](J& j) { j["Plantas"]["Nivel"]["Apertura_Bypass"] = 1e308; }),
         "'Plantas.Nivel.Apertura_Bypass' está fuera de su rango (de -1e+06 a 1e+06): 1e+308"},
        {"diameter beyond what a name takes", cambia([](J& j) { j["Plantas"]["Nivel"]["Diametro"] = -1e20; }),
         "'Plantas.Nivel.Diametro' está fuera de su rango"},
        {"band below the faceplate's", cambia([](J& j) { j["Controladores"]["LIC1001"]["Banda_Proporcional"] = -5; }),
         "'Controladores.LIC1001.Banda_Proporcional' está fuera de su rango (de 0.1 a 1000): -5"},
        {"reset of 0", cambia([](J& j) { j["Controladores"]["LIC1001"]["Tiempo_Reajuste"] = 0; }),
         "'Controladores.LIC1001.Tiempo_Reajuste' está fuera de su rango (de 0.02 a 60): 0"},
        {"a line slot beyond any state", cambia([](J& j) { j["Plantas"]["Nivel"]["Retardo_Valvula"]["Linea_Fisica"][7] = -1e300; }),
         "'Plantas.Nivel.Retardo_Valvula.Linea_Fisica[7]' está fuera de su rango"},
        {"more scans than ten years", cambia([](J& j) { j["Ciclos"] = std::int64_t{1} << 50; }),
         "'Ciclos' está fuera de su rango (de 0 a 1576800000)"},
        {"capture counter beyond its period", cambia([](J& j) { j["Contador_Captura"] = 1000; }),
         "'Contador_Captura' está fuera de su rango (de 0 a 60)"},
        {"an unexpected name is quoted short", cambia([](J& j) { j[std::string(5000, 'k')] = 1; }),
         "campo inesperado 'kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...'"},
    };
    for (Caso c : casos) {
        if (std::string_view(c.que) == "infinity") {
            const auto pos = bueno.find("\"Nivel\": ", bueno.find("\"Nivel\": {") + 10);
            c.texto = bueno.substr(0, pos) + "\"Nivel\": 1e999" + bueno.substr(bueno.find(',', pos));
            c.mensaje = "tiene un número que no es finito (number overflow parsing '1e999')";
        } else if (std::string_view(c.que) == "NaN") {
            const auto pos = bueno.find("\"Nivel\": ", bueno.find("\"Nivel\": {") + 10);
            c.texto = bueno.substr(0, pos) + "\"Nivel\": NaN" + bueno.substr(bueno.find(',', pos));
        }
        Archivo f(c.texto);
        const auto r = Lee_Situacion_Archivo(f.Ruta());
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.que;
        const std::string& m = std::get<std::string>(r);
        EXPECT_EQ(m.rfind(f.Ruta() + ": ", 0), 0u) << c.que << ": " << m;
        EXPECT_NE(m.find(c.mensaje), std::string::npos) << c.que << ": " << m;
        EXPECT_EQ(m.find('\n'), std::string::npos) << c.que;
    }
    Archivo f(bueno);
    EXPECT_TRUE(std::holds_alternative<Situacion>(Lee_Situacion_Archivo(f.Ruta())));
}

// The writers' rule: whatever value a scenario may give a name, the run
// saves a situation that loads, and the loaded run goes on with finite
// values.
TEST(Situacion, EveryNameAtAnExtremeSavesASituationThatLoadsAndRuns) {
    const double extremos[] = {Tope_Nombre, -Tope_Nombre, 0, 1e-6, -1, 65535, 1e300, -1e300};
    int casos = 0;
    for (int n = 1; n <= 6; ++n) {
        Tabla_Nombres nombres;
        Programa(n, 0).e->Nombres(nombres);
        for (std::size_t i = 0; i < nombres.Todas().size(); ++i) {
            const Tipo_Nombre tipo = nombres.Todas()[i].Tipo;
            if (tipo == Tipo_Nombre::Boton) continue;
            const std::vector<double> valores = tipo == Tipo_Nombre::Booleano
                                                    ? std::vector<double>{0, 1}
                                                    : std::vector<double>(std::begin(extremos), std::end(extremos));
            for (double v : valores) {
                Programa uno(n, 5);
                Tabla_Nombres t;
                uno.e->Nombres(t);
                const Entrada_Nombre& e = t.Todas()[i];
                e.Escribe(v);  // what a scenario's action does
                for (int k = 0; k < 25; ++k) Ejecuta_Ciclo(*uno.e, uno.c);
                uno.ciclos_hechos = 30;
                std::string texto;
                const auto error = Texto_Para_Guardar(uno.Toma(), texto);
                ASSERT_FALSE(error) << n << " " << e.Nombre << " " << v << ": " << *error;
                Programa dos(n, 0);
                Pon_Situacion(std::get<Situacion>(Lee_Situacion(texto)), dos.estado, *dos.e);
                for (int k = 0; k < 25; ++k) Ejecuta_Ciclo(*dos.e, dos.c);
                Tabla_Nombres despues;
                dos.e->Nombres(despues);
                for (const auto& x : despues.Todas()) {
                    if (x.Tipo == Tipo_Nombre::Boton) continue;
                    EXPECT_TRUE(std::isfinite(x.Lee())) << e.Nombre << " " << v << ": " << x.Nombre;
                }
                ++casos;
            }
        }
    }
    EXPECT_GT(casos, 1000);
}

TEST(Situacion, AHugeFileIsRefusedUnread) {
    Archivo f(std::string(Tamano_Maximo_Situacion + 1, ' '));
    const auto r = Lee_Situacion_Archivo(f.Ruta());
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_NE(std::get<std::string>(r).find("demasiado grande para un archivo de situación (más de 8 MB)"), std::string::npos);
}

}  // namespace
}  // namespace talvek
