// SPDX-License-Identifier: GPL-3.0-or-later
// A running session: sessions side by side keep apart, a copy goes on as
// the original, a situation put back brings its counters, a task starts and
// ends on it, and its observers hear the scan.
#include "model/sesion.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace talvek {
namespace {

// What a CSV would hold: each sample with its second, and the capture
// counter as the history leaves it (it counts one per sample here).
struct Filas final : Observador_Sesion {
    explicit Filas(const Sesion& s) : s_(s) {}
    struct Fila {
        std::int64_t Segundo;
        std::array<double, 4> Valores;
        std::int32_t Captura;
        bool operator==(const Fila&) const = default;
    };
    void Anotar_Historia(const std::array<double, 4>& v, std::int32_t& contador, std::int16_t) override {
        ++contador;
        Datos.push_back({s_.Muestras(), v, contador});
    }
    std::vector<Fila> Datos;

private:
    const Sesion& s_;
};

// Exercise 1 with its pump running and noise on the level, a scenario whose
// actions fall before and after `ciclos` scans, run to that moment.
std::unique_ptr<Sesion> Nivel_En_Marcha(std::int64_t ciclos) {
    auto s = Sesion::Crea(1);
    s->Abre();
    s->Estado().Nivel.Ruido_LT1001 = 5;
    std::istringstream in("0 Bomba_Marcha 1\n10 LIC1001.Automatico 1\n60 LIC1001.Consigna 70\n"
                          "150 Velocidad_Bomba 30\n");
    const Escenario_Leido l = Lee_Escenario(in, "escenario", s->Nombres());
    EXPECT_TRUE(l.Error.empty()) << l.Error;
    s->Programa().Programa(l.Acciones, 0);
    for (std::int64_t k = 0; k < ciclos; ++k) s->Ciclo();
    return s;
}

std::vector<Filas::Fila> Corre(Sesion& s, std::int64_t ciclos) {
    Filas f(s);
    s.Observa(f);
    for (std::int64_t k = 0; k < ciclos; ++k) s.Ciclo();
    s.Deja(f);
    return f.Datos;
}

TEST(Sesion, TwoSessionsSideBySideStayIndependent) {
    // One run alone, and the same run with another session of the same
    // exercise scanning (and drawing noise) between its scans.
    const auto sola = Nivel_En_Marcha(0);
    const std::vector<Filas::Fila> esperadas = Corre(*sola, 1000);

    const auto a = Nivel_En_Marcha(0);
    const auto b = Nivel_En_Marcha(0);
    b->Estado().Nivel.Ruido_LT1001 = 20;
    b->Nombres().Busca("LIC1001.Consigna")->Escribe(20);
    Filas fa(*a), fb(*b);
    a->Observa(fa);
    b->Observa(fb);
    for (int k = 0; k < 1000; ++k) {
        a->Ciclo();
        b->Ciclo();
        b->Ciclo();
    }
    EXPECT_EQ(fa.Datos, esperadas);
    EXPECT_EQ(fb.Datos.size(), 400u);
    EXPECT_NE(b->Estado().Nivel.Nivel, a->Estado().Nivel.Nivel);
    EXPECT_EQ(a->Ciclos(), 1000);
    EXPECT_EQ(b->Ciclos(), 2000);
}

TEST(Sesion, ACopyGoesOnAsTheOriginal) {
    // Copied between two seconds, with scenario actions still pending.
    const auto original = Nivel_En_Marcha(503);
    ASSERT_FALSE(original->Programa().Pendientes().empty());
    const auto copia = original->Copia();
    EXPECT_EQ(copia->Ciclos(), 503);
    EXPECT_EQ(copia->Programa().Pendientes().size(), original->Programa().Pendientes().size());
    EXPECT_EQ(Escribe_Situacion(copia->Toma()), Escribe_Situacion(original->Toma()));
    const auto de_copia = Corre(*copia, 1500);
    EXPECT_EQ(de_copia, Corre(*original, 1500));
    EXPECT_EQ(copia->Estado().Nivel.Velocidad_Bomba, 30);
    // The copy's actions write its own state, never the original's.
    copia->Nombres().Busca("Velocidad_Bomba")->Escribe(5);
    EXPECT_EQ(original->Estado().Nivel.Velocidad_Bomba, 30);
}

TEST(Sesion, ASituationPutBackBringsItsCountersAndGoesOnAsTheRun) {
    const auto run = Nivel_En_Marcha(0);
    std::vector<Filas::Fila> antes = Corre(*run, 1203);
    const Situacion s = run->Toma();
    EXPECT_EQ(s.Ciclos, 1203);
    EXPECT_EQ(s.Muestras, 240);
    EXPECT_EQ(s.Contador_Captura, 240);
    EXPECT_EQ(s.Contador_Ciclos, 3);

    // Opened afresh, the situation put back, the scenario's later actions
    // scheduled as the runner schedules them for --load.
    const auto puesta = Sesion::Crea(1);
    puesta->Abre();
    puesta->Pon(s);
    EXPECT_EQ(puesta->Ciclos(), 1203);
    EXPECT_EQ(puesta->Muestras(), 240);
    EXPECT_EQ(puesta->Contador_Captura(), 240);
    EXPECT_EQ(Escribe_Situacion(puesta->Toma()), Escribe_Situacion(s));
    EXPECT_EQ(Corre(*puesta, 997), Corre(*run, 997));

    // Another exercise's situation is not this session's.
    const auto otra = Sesion::Crea(4);
    otra->Abre();
    EXPECT_THROW(otra->Pon(s), std::invalid_argument);
}

TEST(Sesion, OpeningStartsTheCountersAgainAndKeepsTheCaptureCounter) {
    const auto s = Nivel_En_Marcha(52);
    s->Contador_Captura() = 3;
    s->Abre();
    EXPECT_EQ(s->Ciclos(), 0);
    EXPECT_EQ(s->Muestras(), 0);
    EXPECT_EQ(s->Contador_Captura(), 3);
    EXPECT_TRUE(s->Programa().Pendientes().empty());
    EXPECT_TRUE(s->Estado().Ejercicio_Abierto);
    EXPECT_EQ(s->Estado().Ejercicio_Activo, 1);
    s->Cierra();
    EXPECT_FALSE(s->Estado().Ejercicio_Abierto);
    EXPECT_FALSE(Sesion::Crea(7));
}

// Tells each action with the scans run before it, and the scans' ends.
struct Oyente final : Observador_Sesion {
    explicit Oyente(const Sesion& s) : s_(s) {}
    void Accion_Aplicada(const Accion_Escenario& a, std::optional<double> antes,
                         std::optional<double> despues) override {
        std::ostringstream o;
        o << s_.Ciclos() << ' ' << a.Destino->Nombre << ' ' << antes.value_or(-1) << ' ' << despues.value_or(-1);
        Lineas.push_back(o.str());
    }
    void Tras_Ciclo() override { ++Ciclos; }
    void Restaurada() override { ++Restauradas; }
    std::vector<std::string> Lineas;
    int Ciclos = 0, Restauradas = 0;

private:
    const Sesion& s_;
};

TEST(Sesion, ObserversHearTheActionsAtTheStartOfTheirScanAndEachScansEnd) {
    const auto s = Nivel_En_Marcha(0);
    Oyente o(*s);
    s->Observa(o);
    for (int k = 0; k < 301; ++k) s->Ciclo();
    EXPECT_EQ(o.Lineas, (std::vector<std::string>{"0 Bomba_Marcha 0 1", "50 LIC1001.Automatico 0 1",
                                                   "300 LIC1001.Consigna 55 70"}));
    EXPECT_EQ(o.Ciclos, 301);
    s->Pon(s->Toma());
    EXPECT_EQ(o.Restauradas, 1);
    s->Deja(o);
    s->Ciclo();
    EXPECT_EQ(o.Ciclos, 301);
}

Tarea Tarea_Nivel(std::string_view criterio) {
    std::istringstream in("titulo: Prueba\nejercicio: 1\nlimite: 60\nperturbacion: 10 Velocidad_Bomba 25\n"
                          "poner LIC1001.Banda_Proporcional 80\ncriterio: " +
                          std::string(criterio) + "\ncriterio: IAE LIC1001 < 1000000\n");
    Tarea_Leida l = Lee_Tarea(in, "prueba.txt");
    EXPECT_TRUE(l.Que) << l.Error;
    return std::move(*l.Que);
}

TEST(Sesion, ATaskStartsFromItsStartAndEndsWithItsAssessment) {
    const auto s = Nivel_En_Marcha(100);
    const Situacion inicio = Situacion_Inicial(1);
    ASSERT_FALSE(s->Empieza_Tarea(Tarea_Nivel("LT1001 > 0 siempre"), &inicio));
    // The start is in place, the old scenario gone, the "poner" written,
    // the disturbance scheduled from the start.
    EXPECT_EQ(s->Ciclos(), 0);
    EXPECT_EQ(s->Estado().LIC1001.Banda_Proporcional, 80);
    ASSERT_EQ(s->Programa().Pendientes().size(), 1u);
    EXPECT_EQ(s->Programa().Pendientes()[0].Que.Destino->Nombre, "Velocidad_Bomba");
    for (int k = 0; k < 100; ++k) s->Ciclo();
    EXPECT_EQ(s->Evaluador()->Ciclos(), 100);
    // A copy mid-task assesses as the original.
    const auto copia = s->Copia();
    for (int k = 0; k < 200; ++k) {
        s->Ciclo();
        copia->Ciclo();
    }
    const auto fin = s->Termina_Tarea();
    const auto fin_copia = copia->Termina_Tarea();
    ASSERT_TRUE(fin && fin_copia);
    EXPECT_EQ(fin->Que.Titulo, "Prueba");
    EXPECT_DOUBLE_EQ(fin->Resultado.Segundos, 60);
    EXPECT_EQ(fin->Resultado.Puntuacion, 100);
    EXPECT_EQ(Json_Resultado(fin->Que, fin->Resultado), Json_Resultado(fin_copia->Que, fin_copia->Resultado));
    EXPECT_FALSE(s->Tarea_En_Curso());
    EXPECT_FALSE(s->Termina_Tarea());
}

TEST(Sesion, ATaskOfAnotherExerciseIsRefusedAndNothingChanges) {
    const auto s = Sesion::Crea(4);
    s->Abre();
    std::istringstream in("5 TIC1001.Consigna 40\n");
    s->Programa().Programa(Lee_Escenario(in, "e", s->Nombres()).Acciones, 0);
    for (int k = 0; k < 10; ++k) s->Ciclo();
    const std::string antes = Escribe_Situacion(s->Toma());
    const auto e = s->Empieza_Tarea(Tarea_Nivel("LT1001 > 0 siempre"), nullptr);
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("prueba.txt"), std::string::npos) << *e;
    EXPECT_FALSE(s->Tarea_En_Curso());
    EXPECT_EQ(s->Programa().Pendientes().size(), 1u);
    EXPECT_EQ(Escribe_Situacion(s->Toma()), antes);
}

}  // namespace
}  // namespace talvek
