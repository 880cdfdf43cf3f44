// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a situation with --save-at and going on from it with --load gives,
// bit for bit, the rows the uninterrupted run gives, for every exercise,
// with scenario actions before and after the moment saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ayudas_runner.h"

namespace talvek::prueba {
namespace {

// A file name of its own in the temporary directory, removed with the object.
class Archivo_Temporal {
public:
    Archivo_Temporal() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "talvek-situacion-XXXXXX").string();
        const int fd = mkstemp(plantilla.data());
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        close(fd);
        ruta_ = plantilla;
    }
    ~Archivo_Temporal() {
        std::error_code ec;
        std::filesystem::remove(ruta_, ec);
    }
    Archivo_Temporal(const Archivo_Temporal&) = delete;
    Archivo_Temporal& operator=(const Archivo_Temporal&) = delete;
    std::string Ruta() const { return ruta_; }
    std::string Texto() const {
        std::ifstream f(ruta_, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

private:
    std::string ruta_;
};

struct Caso {
    int Ejercicio;
    std::string Antes;    // actions timed before the moment saved
    std::string Despues;  // actions at or after its moment, 97.4 s
    std::vector<std::string> Sondas;
};

void PrintTo(const Caso& c, std::ostream* o) { *o << "exercise " << c.Ejercicio; }

// 97.3 s lies inside a second and between two scans: the situation is
// taken before the scan that begins at 97.4 s, with the once-a-second
// counter half way (487 scans, 97 rows).
constexpr const char* Momento = "97.3";
constexpr int Filas_Antes = 97;
constexpr const char* Final = "200";

const Caso Casos[] = {
    {1,
     "0 Ruido_LT1001 5\n1 LIC1001.Banda_Proporcional 150\n1 LIC1001.Tiempo_Reajuste 1\n2 LIC1001.Automatico 1\n"
     "10 Bomba_Marcha 1\n10 Velocidad_Bomba 10\n30 LIC1001.Consigna 70\n",
     "97.4 LIC1001.Consigna 40\n150 Velocidad_Bomba 60\n",
     {"LIC1001.Realimentacion", "Nivel"}},
    {2,
     "0 Ruido_FT1001 4\n0 Ruido_LT1001 3\n0 Bomba_Marcha 1\n0 Velocidad_Bomba 40\n2 FIC1001.Banda_Proporcional 150\n"
     "2 FIC1001.Tiempo_Reajuste 0.1\n2 FIC1001.Automatico 1\n2 FIC1001.Remoto 1\n5 LIC1001.Banda_Proporcional 100\n"
     "5 LIC1001.Tiempo_Reajuste 2\n5 LIC1001.Automatico 1\n",
     "97.4 Velocidad_Bomba 60\n150 LIC1001.Consigna 60\n",
     {"Volumen", "FIC1001.Realimentacion"}},
    {3,
     "0 Ruido_Tolva 3\n0 WIC1001.Banda_Proporcional 550\n0 WIC1001.Tiempo_Reajuste 0.02\n0 WIC1001.Tiempo_Ciclo 40\n"
     "0 WIC1001.Tiempo_On 25\n0 WIC1001.Automatico 1\n",
     "97.4 Slider1 20\n150 WIC1001.Consigna 40\n",
     {"S(0)", "Contador_Cinta"}},
    {4,
     "5 TIC2001.Automatico 1\n5 FIC1001.Automatico 1\n5 FIC1001.Remoto 1\n8 TIC1001.Automatico 1\n",
     "97.4 FT1002 80\n150 TT1002 30\n",
     {"Llag.Salida_Llag", "Consigna_Feedforward"}},
    {5, "0 Iniciar_Proceso\n40 Temperatura_Agua 20\n", "97.4 TIC1001.Consigna 150\n180 Situacion_Inicial\n",
     {"Paso_Actual", "Contenido_Calor", "Contador_Paso"}},
    {6, "1 C1001.Automatico 1\n20 Perturbacion 15\n", "97.4 Algoritmo 1\n150 Perturbacion -20\n",
     {"Entrada_Proceso", "C1001.Realimentacion"}},
};

std::vector<std::string> Con_Sondas(std::vector<std::string> args, const std::vector<std::string>& sondas) {
    for (const auto& s : sondas) {
        args.push_back("--probe");
        args.push_back(s);
    }
    return args;
}

class Situacion_Runner : public ::testing::TestWithParam<Caso> {};

TEST_P(Situacion_Runner, LoadingTheSavedSituationGoesOnBitForBit) {
    const Caso& c = GetParam();
    const std::string n = std::to_string(c.Ejercicio);
    Escenario todo(c.Antes + c.Despues), despues(c.Despues);
    Archivo_Temporal situacion, otra;

    const Resultado seguido =
        Corre(Con_Sondas({"--exercise", n, "--seconds", Final, "--scenario", todo.Ruta()}, c.Sondas));
    ASSERT_EQ(seguido.estado, 0) << seguido.err;
    const Resultado guardando = Corre(Con_Sondas(
        {"--exercise", n, "--seconds", Final, "--scenario", todo.Ruta(), "--save-at", Momento, situacion.Ruta()},
        c.Sondas));
    ASSERT_EQ(guardando.estado, 0) << guardando.err;
    EXPECT_EQ(guardando.out, seguido.out) << "saving changed the run";

    const Resultado cargado = Corre(
        Con_Sondas({"--load", situacion.Ruta(), "--seconds", Final, "--scenario", despues.Ruta()}, c.Sondas));
    ASSERT_EQ(cargado.estado, 0) << cargado.err;
    const auto a = Lineas(seguido.out);
    const auto b = Lineas(cargado.out);
    ASSERT_EQ(b.size(), a.size() - Filas_Antes);
    EXPECT_EQ(b[0], a[0]);
    for (std::size_t i = 1; i < b.size(); ++i) ASSERT_EQ(b[i], a[i + Filas_Antes]) << "row " << i;

    // Read back and written again at once, the situation is the same text.
    const Resultado otra_vez =
        Corre({"--load", situacion.Ruta(), "--seconds", "97.4", "--save-at", "97.4", otra.Ruta()});
    ASSERT_EQ(otra_vez.estado, 0) << otra_vez.err;
    EXPECT_EQ(otra.Texto(), situacion.Texto());
}

INSTANTIATE_TEST_SUITE_P(Seis_Ejercicios, Situacion_Runner, ::testing::ValuesIn(Casos),
                         [](const auto& i) { return "Ejercicio" + std::to_string(i.param.Ejercicio); });

TEST(Situacion_Runner, SavedAtTheEndOfTheRunWhenTheMomentIsItsLast) {
    Archivo_Temporal f;
    ASSERT_EQ(Corre({"--exercise", "6", "--seconds", "10", "--save-at", "10", f.Ruta()}).estado, 0);
    const Resultado r = Corre({"--load", f.Ruta(), "--seconds", "12"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const auto l = Lineas(r.out);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(Campos(l[1])[0], "11");
    EXPECT_EQ(Campos(l[2])[0], "12");
}

TEST(Situacion_Runner, MisuseExitsTwoWithOneMessageAndNoRows) {
    Archivo_Temporal f, nada;
    ASSERT_EQ(Corre({"--exercise", "1", "--seconds", "30", "--save-at", "20", f.Ruta()}).estado, 0);
    Escenario temprano("19.9 LIC1001.Consigna 60\n"), justo("20 LIC1001.Consigna 60\n");
    EXPECT_EQ(Corre({"--load", f.Ruta(), "--seconds", "30", "--scenario", justo.Ruta()}).estado, 0);
    struct Mal {
        std::vector<std::string> Args;
        std::string Mensaje;
    };
    const Mal casos[] = {
        {{"--load", f.Ruta(), "--scenario", temprano.Ruta()}, "una acción tiene un tiempo anterior al momento de la situación cargada (20 s)"},
        {{"--load", f.Ruta(), "--seconds", "19"}, "termina antes del momento de la situación cargada"},
        {{"--load", f.Ruta(), "--exercise", "2"}, "es una situación del ejercicio 1, no del ejercicio 2"},
        {{"--load", f.Ruta(), "--seconds", "40", "--save-at", "10", nada.Ruta()}, "el tiempo '10' de --save-at no es un momento de la ejecución"},
        {{"--exercise", "1", "--seconds", "5", "--save-at", "6", nada.Ruta()}, "no es un momento de la ejecución"},
        {{"--exercise", "1", "--save-at", "-1", nada.Ruta()}, "no es un momento de la ejecución"},
        {{"--exercise", "1", "--save-at", "5"}, "la opción --save-at necesita un tiempo y un archivo"},
        {{"--load", nada.Ruta()}, nada.Ruta() + ": no es un archivo de situación"},
        {{"--load", "/nonexistent/x.json"}, "/nonexistent/x.json: no se puede abrir (no existe)"},
    };
    for (const auto& m : casos) {
        const Resultado r = Corre(m.Args);
        EXPECT_EQ(r.estado, 2) << m.Mensaje;
        EXPECT_EQ(r.out, "") << m.Mensaje;
        EXPECT_NE(r.err.find(m.Mensaje), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(Situacion_Runner, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    const Resultado r = Corre({"--exercise", "1", "--seconds", "2", "--save-at", "1", "/nonexistent/dir/s.json"});
    EXPECT_EQ(r.estado, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "talvek-sim: /nonexistent/dir/s.json: no se puede escribir (no existe)\n");
}

}  // namespace
}  // namespace talvek::prueba
