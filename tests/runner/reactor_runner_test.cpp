// The batch reactor through the headless runner: its names, its buttons and
// the shared controller record behind TIC1001.*.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runner/simulador.h"

namespace talvek {
namespace {

struct Resultado {
    int estado;
    std::string out, err;
};

Resultado Corre(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int e = Ejecuta_Simulador(args, out, err);
    return {e, out.str(), err.str()};
}

std::vector<std::string> Lineas(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> v;
    std::istringstream in(linea);
    for (std::string c; std::getline(in, c, ',');) v.push_back(c);
    return v;
}

double Lee(const std::string& t) {
    double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

class Escenario {
public:
    explicit Escenario(const std::string& texto) {
        ruta_ = std::filesystem::temp_directory_path() /
                ("talvek-reactor-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(contador_++) + ".txt");
        std::ofstream(ruta_) << texto;
    }
    ~Escenario() { std::filesystem::remove(ruta_); }
    std::string Ruta() const { return ruta_.string(); }

private:
    static inline int contador_ = 0;
    std::filesystem::path ruta_;
};

TEST(Simulador_Reactor, HeaderListAndStartValues) {
    const auto r = Corre({"--exercise", "5", "--seconds", "1", "--probe", "Paso_Actual"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const auto l = Lineas(r.out);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "t,TT1001,TIC1001.Consigna,TIC1001.Salida,pen4,Paso_Actual");
    EXPECT_EQ(l[1], "1,25,160,100,0,0");

    const auto lista = Lineas(Corre({"--exercise", "5", "--list"}).out);
    for (const char* esperado : {"TIC1001.Banda_Proporcional 80", "TIC1001.Rango 300", "TT1001 25", "Paso_Actual 0",
                                 "Nivel_Reactor 0", "Temperatura_Vapor 300", "Temperatura_Agua 30",
                                 "Tiempo_Reaccion 7500", "Factor_Reaccion_I 1100", "Factor_Reaccion_II 1800",
                                 "Apertura_TICV_A 0", "Apertura_TICV_B 0", "Iniciar_Proceso button",
                                 "Catalizador button", "Situacion_Inicial button"}) {
        EXPECT_NE(std::find(lista.begin(), lista.end(), esperado), lista.end()) << esperado;
    }
}

TEST(Simulador_Reactor, ButtonsDriveTheSequenceAndADisabledOneDoesNothing) {
    Escenario f("0 Catalizador\n0 Iniciar_Proceso\n0.2 Iniciar_Proceso\n20 Situacion_Inicial\n");
    const auto r = Corre({"--exercise", "5", "--seconds", "22", "--scenario", f.Ruta(), "--probe", "Paso_Actual",
                          "--probe", "Nivel_Reactor", "--probe", "Catalizador.Habilitado"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const auto l = Lineas(r.out);
    ASSERT_EQ(l.size(), 23u);
    // Second 1 is scan 5: "Catalizador" did nothing, the second start neither.
    EXPECT_EQ(Campos(l[1])[5], "1");
    EXPECT_EQ(Campos(l[1])[6], "4");
    EXPECT_EQ(Campos(l[1])[7], "0");
    EXPECT_EQ(Campos(l[17])[5], "2");  // filled after 80 scans
    EXPECT_EQ(Campos(l[17])[6], "80");
    EXPECT_EQ(Campos(l[21])[5], "0");  // back to rest
    EXPECT_EQ(Campos(l[21])[6], "0");
}

TEST(Simulador_Reactor, TicNamesAddressTheSharedRecord) {
    // The reactor's TIC-1001 is the record of exercise 4's TIC-2001: setting
    // it by name moves this exercise's pen.
    Escenario f("0 TIC1001.Automatico 0\n0 TIC1001.Salida 25\n0 TIC1001.Consigna 150\n");
    const auto r = Corre({"--exercise", "5", "--seconds", "2", "--scenario", f.Ruta(), "--probe",
                          "Apertura_TICV_B", "--probe", "Apertura_TICV_A"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const auto c = Campos(Lineas(r.out)[2]);
    EXPECT_EQ(c[2], "150");
    EXPECT_EQ(c[3], "25");
    EXPECT_EQ(c[5], "50");
    EXPECT_EQ(c[6], "0");
}

TEST(Simulador_Reactor, ExtremeValuesAreHeldAndTheRunStaysFinite) {
    Escenario f(
        "0 Temperatura_Vapor 1e300\n0 Paso_Actual 99\n0 Situacion_Inicial\n0 Iniciar_Proceso\n"
        "0 Tiempo_Reaccion 750\n60 Catalizador\n");
    const auto r = Corre({"--exercise", "5", "--seconds", "600", "--scenario", f.Ruta(), "--probe",
                          "Temperatura_Vapor", "--probe", "Paso_Actual"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const auto l = Lineas(r.out);
    EXPECT_EQ(Campos(l[1])[5], "1000000");
    for (std::size_t i = 1; i < l.size(); ++i) {
        for (const auto& campo : Campos(l[i])) {
            ASSERT_TRUE(std::isfinite(Lee(campo))) << l[i];
            ASSERT_EQ(campo.find_first_of("ni"), std::string::npos) << l[i];
        }
    }
}

}  // namespace
}  // namespace talvek
