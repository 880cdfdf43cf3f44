// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/equipos.h"

#include <gtest/gtest.h>

#include "ayudas_dialogos.h"
#include "model/cascade/model.h"

namespace talvek {
namespace {

using prueba::Texto;

// Fixture over one prueba::Programa_Dialogos. e() and nivel() reach into the program state behind
// it, so each test can seed and read the plant fields that the dialog functions change.
class Equipos : public ::testing::Test {
protected:
    Estado_Programa& e() { return p.estado(); }
    Planta_Nivel& nivel() { return e().Nivel; }
    prueba::Programa_Dialogos p;
};

// --- f_Bomba / f_bypass -----------------------------------------------------

TEST_F(Equipos, PumpBoxTakesWholeNumbersHalvesToEvenWithinZeroToHundred) {
    p.Abre(1);
    struct Caso {
        const char* texto;
        double velocidad;
    };
    // Halves go to the even whole number: 45.5 gives 46, 44.5 gives 44, 0.5 gives 0 and 99.5 gives
    // 100. Other values go to the nearest one, so 12.49 gives 12. Each accepted value then appears
    // alike in the plant, the bar position and the box.
    for (const auto& k : {Caso{"45.5", 46}, Caso{"44.5", 44}, Caso{"0.5", 0}, Caso{"99.5", 100}, Caso{"100", 100},
                          Caso{"-0", 0}, Caso{"12.49", 12}}) {
        // Each case starts from 7, the same bar position passed in. Every accepted value here
        // therefore moves the bar and rewrites the box, while a refused one would leave 7 in
        // sight.
        nivel().Velocidad_Bomba = 7;
        const Estado_Escala r = Guarda_Valor_Bomba(e(), k.texto, '.', 7);
        EXPECT_TRUE(r.Mensaje.empty()) << k.texto;
        EXPECT_EQ(nivel().Velocidad_Bomba, k.velocidad) << k.texto;
        EXPECT_EQ(r.Posicion, k.velocidad) << k.texto;
        EXPECT_EQ(r.Caja, Valor_Caja{k.velocidad}) << k.texto;
    }
    // The range is checked on the typed value before rounding. 100.2 and -0.2 are refused even
    // though they would round to 100 and 0. A refusal is silent: no message, no box rewrite, and
    // the bar and plant stay at 7.
    for (const char* fuera : {"101", "100.2", "-1", "-0.2"}) {
        nivel().Velocidad_Bomba = 7;
        const Estado_Escala r = Guarda_Valor_Bomba(e(), fuera, '.', 7);
        EXPECT_TRUE(r.Mensaje.empty()) << fuera;
        EXPECT_FALSE(r.Caja) << fuera;
        EXPECT_EQ(r.Posicion, 7) << fuera;
        EXPECT_EQ(nivel().Velocidad_Bomba, 7) << fuera;
    }
    // Only text that is not a number brings a message.
    EXPECT_EQ(Guarda_Valor_Bomba(e(), "cuarenta", '.', 7).Mensaje, Mensaje_No_Numerico);
    // The separator argument decides the decimal mark, so with ',' the text "45,5" reads as 45.5
    // and rounds to 46.
    EXPECT_EQ(Guarda_Valor_Bomba(e(), "45,5", ',', 7).Posicion, 46);
}

TEST_F(Equipos, TheBoxIsRewrittenOnlyWhenTheScrollBarMoves) {
    p.Abre(1);
    // The bar already stands at 46: no Change event, the typed text stays.
    nivel().Velocidad_Bomba = 46;
    const Estado_Escala r = Guarda_Valor_Bomba(e(), "45.6", '.', 46);
    // An empty Caja means the window leaves the box as typed.
    EXPECT_FALSE(r.Caja);
    EXPECT_EQ(nivel().Velocidad_Bomba, 46);
}

TEST_F(Equipos, ActivationBringsTheScrollBarToTheValue) {
    p.Abre(1);
    nivel().Velocidad_Bomba = 45.3;
    nivel().Bomba_Marcha = true;
    // Bar already at 45: the box shows the value as it is.
    const Activacion_Bomba a = Activa_Bomba(e(), 45);
    EXPECT_TRUE(a.Marcha);
    // Activacion_Bomba converts to Estado_Escala, so its bar and box parts are checked the same
    // way as Guarda_Valor_Bomba's result.
    Estado_Escala r = a;
    EXPECT_EQ(r.Posicion, 45);
    // With the bar already at the rounded value, both the plant and the box keep the unrounded
    // 45.3.
    EXPECT_EQ(r.Caja, Valor_Caja{45.3});
    EXPECT_EQ(nivel().Velocidad_Bomba, 45.3);
    // Bar elsewhere: its Change handler writes the whole number back.
    r = Activa_Bomba(e(), 0);
    EXPECT_EQ(r.Posicion, 45);
    EXPECT_EQ(r.Caja, Valor_Caja{45});
    // Once the bar moves, the plant value is rounded to 45 as well.
    EXPECT_EQ(nivel().Velocidad_Bomba, 45);
    nivel().Bomba_Marcha = false;
    // Marcha mirrors Bomba_Marcha as it stands when the dialog opens.
    EXPECT_FALSE(Activa_Bomba(e(), 45).Marcha);
    // A value set past the bar's ends puts the bar at the end.
    nivel().Apertura_Bypass = 250;
    r = Activa_Bypass(e(), 3);
    EXPECT_EQ(r.Posicion, 100);
    // The cut is stored back into the plant, not only used for the bar.
    EXPECT_EQ(nivel().Apertura_Bypass, 100);
    nivel().Apertura_Bypass = -4;
    EXPECT_EQ(Activa_Bypass(e(), 3).Posicion, 0);
}

TEST_F(Equipos, ScrollBarsAndOptionsActAtOnce) {
    p.Abre(1);
    // Moving a bar stores at once and returns the number the box then shows.
    EXPECT_EQ(Mueve_Escala_Bypass(e(), 37), Valor_Caja{37});
    EXPECT_EQ(nivel().Apertura_Bypass, 37);  // "Cancelar" afterwards keeps it
    EXPECT_EQ(Mueve_Escala_Bomba(e(), 80), Valor_Caja{80});
    EXPECT_EQ(nivel().Velocidad_Bomba, 80);
    Marcha_Bomba(e(), true);
    EXPECT_TRUE(nivel().Bomba_Marcha);
    Marcha_Bomba(e(), false);
    EXPECT_FALSE(nivel().Bomba_Marcha);
    // The bypass box rounds halves to even like the pump box: 12.5 gives 12.
    EXPECT_EQ(Guarda_Valor_Bypass(e(), "12.5", '.', 37).Posicion, 12);
    EXPECT_EQ(nivel().Apertura_Bypass, 12);
}

TEST_F(Equipos, ThePumpSwitchedOnFromItsDialogEmptiesTheTank) {
    p.Abre(1);
    // Thirty scans with the pump off give a level to compare against, with no outflow yet.
    p.Ciclos(30);
    const double antes = nivel().LT1001;
    EXPECT_EQ(nivel().FT1002, 0);
    Marcha_Bomba(e(), true);
    // Bar position 0 differs from 60, so the value is stored as a bar move.
    Guarda_Valor_Bomba(e(), "60", '.', 0);
    p.Ciclos(20);
    // Twenty scans later there is outflow and the level has fallen.
    EXPECT_GT(nivel().FT1002, 10);
    EXPECT_LT(nivel().LT1001, antes);
}

// --- Ruido ------------------------------------------------------------------

TEST_F(Equipos, NoiseGoesToTheTargetOfTheMoment) {
    struct Caso {
        int ejercicio;
        std::int16_t objetivo;
        double* destino;  // nullptr: stored nowhere
    };
    // The noise target depends on both the exercise and Objetivo_Ruido. Exercise 2 sends target 1
    // to LT1001, target 2 to the cascade's FT1001 and target 0 nowhere. Exercise 3 with target 2
    // reaches the hopper. Exercises 4 and 5 with target 1 store nothing, yet the entry is still
    // accepted.
    for (const auto& k :
         {Caso{1, 0, &nivel().Ruido_LT1001}, Caso{2, 1, &nivel().Ruido_LT1001}, Caso{2, 2, &e().Cascada.Ruido_FT1001},
          Caso{2, 0, nullptr}, Caso{3, 2, &e().Solidos.Ruido_Tolva}, Caso{4, 1, nullptr}, Caso{5, 1, nullptr}}) {
        p.Abre(k.ejercicio);
        e().Objetivo_Ruido = k.objetivo;
        // All three candidates start at 1, so a write to the wrong one shows up as a 4.
        nivel().Ruido_LT1001 = 1;
        e().Cascada.Ruido_FT1001 = 1;
        e().Solidos.Ruido_Tolva = 1;
        EXPECT_TRUE(Guarda_Valor_Ruido(e(), "4", '.').Aceptada());
        for (double* v : {&nivel().Ruido_LT1001, &e().Cascada.Ruido_FT1001, &e().Solidos.Ruido_Tolva}) {
            EXPECT_EQ(*v, v == k.destino ? 4 : 1) << "exercise " << k.ejercicio << " target " << k.objetivo;
        }
    }
}

TEST_F(Equipos, NoiseUpToTenWithNoLowerLimit) {
    p.Abre(1);
    EXPECT_TRUE(Guarda_Valor_Ruido(e(), "10", '.').Aceptada());
    EXPECT_EQ(nivel().Ruido_LT1001, 10);
    // Above 10 the entry is refused with its own message and the stored 10 stays.
    EXPECT_EQ(Guarda_Valor_Ruido(e(), "10.5", '.').Mensaje, Mensaje_Ruido_Maximo);
    EXPECT_EQ(Guarda_Valor_Ruido(e(), "1e300", '.').Mensaje, Mensaje_Ruido_Maximo);
    EXPECT_EQ(nivel().Ruido_LT1001, 10);
    EXPECT_TRUE(Guarda_Valor_Ruido(e(), "-3", '.').Aceptada());
    EXPECT_EQ(nivel().Ruido_LT1001, -3);
    // A huge negative value is accepted but stored cut to -1e6.
    EXPECT_TRUE(Guarda_Valor_Ruido(e(), "-1e300", '.').Aceptada());
    EXPECT_EQ(nivel().Ruido_LT1001, -1e6);
    // With '.' as the separator, a comma makes the text not a number.
    EXPECT_EQ(Guarda_Valor_Ruido(e(), "2,5", '.').Mensaje, Mensaje_No_Numerico);
    EXPECT_EQ(nivel().Ruido_LT1001, -1e6);
    // Fifty scans with noise of -1e6 must still leave every value finite.
    p.Ciclos(50);
    EXPECT_TRUE(prueba::Todo_Finito(p));
}

// --- Proceso3 ---------------------------------------------------------------

TEST_F(Equipos, TransportTimeIsAWholeNumberOfSecondsFromOneToHundred) {
    p.Abre(3);
    const Apertura_Proceso3 a = Abre_Proceso3(e());
    EXPECT_EQ(a.Titulo, "Velocidad de la Cinta");
    EXPECT_EQ(a.Indicacion, "Entrar el tiempo en segundos que tarda la cinta en realizar el transporte");
    // The dialog opens showing the current transport time, 30.
    EXPECT_EQ(a.Valor, 30);
    struct Caso {
        const char* texto;
        std::int16_t tiempo;
    };
    // The time is rounded half to even and cut to 1..100 seconds. 30.5 gives 30, 31.5 gives 32,
    // 1.5 gives 2. Both 0 and -7 become 1, and 1e300 becomes 100.
    for (const auto& k : {Caso{"0", 1}, Caso{"250", 100}, Caso{"30.5", 30}, Caso{"31.5", 32}, Caso{"-7", 1},
                          Caso{"1e300", 100}, Caso{"0.5", 1}, Caso{"1.5", 2}}) {
        const Resultado_Entrada r = Guarda_Valores_Proceso3(e(), k.texto, '.');
        EXPECT_TRUE(r.Aceptada()) << k.texto;
        // The box is never rewritten, even when the stored value was cut.
        EXPECT_FALSE(r.Caja) << k.texto;
        EXPECT_EQ(e().Solidos.Tiempo_Transporte, k.tiempo) << k.texto;
    }
    EXPECT_EQ(Guarda_Valores_Proceso3(e(), "treinta", '.').Mensaje, Mensaje_No_Numerico);
    // A refused text keeps the last stored time, the 2 from "1.5".
    EXPECT_EQ(e().Solidos.Tiempo_Transporte, 2);
}

// --- Proceso5 ---------------------------------------------------------------

class Reactor : public Equipos {
protected:
    // Opens exercise 5 and copies the seven box texts the dialog loads. Tests call it again to
    // start each case fresh.
    void SetUp() override {
        p.Abre(5);
        for (std::size_t i = 0; i < textos.size(); ++i) textos[i] = Texto(Carga_Proceso5(e())[i]);
    }
    Planta_Reactor& r() { return e().Reactor; }
    Textos_Proceso5 textos;
};

TEST_F(Reactor, OpensWithTheReactorsParameters) {
    EXPECT_EQ(textos, (Textos_Proceso5{"1500", "3", "5", "300", "30", "1100", "1800"}));
}

TEST_F(Reactor, EachRowIsBroughtToItsLimitsAndStored) {
    struct Caso {
        int caja;
        const char* texto;
        std::optional<double> caja_nueva;  // the limit the box then shows
    };
    // Limits read off these cases: box 0 takes 150..5000, box 1 0..20, box 3 200..300, box 4
    // 1..40, box 5 700..2500 and box 6 900..3500. A value inside its limits, such as 200.9 or
    // 2000.5, leaves its box unrewritten. Box 2 shows 0.2 for both 0.5 and -3, while 1 stays as
    // typed.
    for (const auto& k :
         {Caso{0, "100", 150}, Caso{0, "200.9", {}}, Caso{0, "6000", 5000}, Caso{1, "-1", 0}, Caso{1, "25", 20},
          Caso{1, "0.5", {}}, Caso{2, "0.5", 0.2}, Caso{2, "-3", 0.2}, Caso{2, "25", 20}, Caso{2, "1", {}},
          Caso{3, "150", 200}, Caso{3, "301", 300}, Caso{4, "0", 1}, Caso{4, "41", 40}, Caso{5, "100", 700},
          Caso{5, "3000", 2500}, Caso{6, "800", 900}, Caso{6, "1e300", 3500}, Caso{6, "2000.5", {}}}) {
        SetUp();
        textos[static_cast<std::size_t>(k.caja)] = k.texto;
        const Resultado_Proceso5 res = Guarda_Valores_Proceso5(e(), textos, '.');
        // Values outside the limits are cut without any message.
        EXPECT_TRUE(res.Mensaje.empty());
        for (int i = 0; i < Cajas_Proceso5; ++i) {
            const auto& c = res.Caja[static_cast<std::size_t>(i)];
            // Only the edited box may be rewritten, and only when its value was cut.
            if (i == k.caja && k.caja_nueva) {
                EXPECT_EQ(c, Valor_Caja{*k.caja_nueva}) << k.texto;
            } else {
                EXPECT_FALSE(c) << k.texto << " rewrote box " << i;
            }
        }
    }
}

TEST_F(Reactor, StoredCounts) {
    struct Caso {
        int caja;
        const char* texto;
        std::int16_t cuenta;
    };
    // Seconds are stored as counts: box 0's 100, cut to 150, stores 750, and 5000 stores 25000.
    // Box 2's 25, cut to 20, stores 100.
    for (const auto& k :
         {Caso{0, "100", 750}, Caso{0, "200.9", 1000}, Caso{0, "5000", 25000}, Caso{1, "0", 1}, Caso{1, "0.3", 2},
          Caso{1, "25", 101}, Caso{2, "0.5", 1}, Caso{2, "25", 100}, Caso{2, "1.5", 8}}) {
        SetUp();
        textos[static_cast<std::size_t>(k.caja)] = k.texto;
        EXPECT_TRUE(Guarda_Valores_Proceso5(e(), textos, '.').Mensaje.empty());
        // Box 0 is the reaction time, box 1 the heat line's delay and box 2 its lag.
        const std::int16_t guardada = k.caja == 0   ? r().Tiempo_Reaccion
                                      : k.caja == 1 ? r().Linea_Calor.Muestras_Retardo
                                                    : r().Linea_Calor.Muestras_Lag;
        EXPECT_EQ(guardada, k.cuenta) << k.texto << " in box " << k.caja;
    }
    textos[3] = "250.5";
    textos[4] = "12";
    textos[5] = "2000";
    textos[6] = "3000";
    Guarda_Valores_Proceso5(e(), textos, '.');
    // The other rows are stored as typed, without rounding.
    EXPECT_EQ(r().Temperatura_Vapor, 250.5);
    EXPECT_EQ(r().Temperatura_Agua, 12);
    EXPECT_EQ(r().Factor_Reaccion_I, 2000);
    EXPECT_EQ(r().Factor_Reaccion_II, 3000);
    // Shown again from what was stored: 1.5 s, 7.5 samples, stored 8.
    EXPECT_EQ(Texto(Carga_Proceso5(e())[2]), "1.6");
}

TEST_F(Reactor, ABadBoxBlocksEveryRow) {
    for (int caja = 0; caja < Cajas_Proceso5; ++caja) {
        SetUp();
        // This entry alone would be cut and stored, so the snapshot proves that it was not.
        textos[0] = "100";  // would be brought to 150
        textos[static_cast<std::size_t>(caja)] = "x";
        // The snapshot is taken before saving. Igual() then shows that no row reached the state
        // while one box was not a number.
        const prueba::Foto f(e());
        const Resultado_Proceso5 res = Guarda_Valores_Proceso5(e(), textos, '.');
        // This dialog uses the "must be numeric" message, not Mensaje_No_Numerico.
        EXPECT_EQ(res.Mensaje, Mensaje_Debe_Ser_Numerico);
        for (const auto& c : res.Caja) EXPECT_FALSE(c);
        EXPECT_TRUE(f.Igual()) << caja;
    }
}

// --- F_Llag -----------------------------------------------------------------

class Adelanto : public Equipos {
protected:
    void SetUp() override { p.Abre(4); }
    // Passes the two times and the feedforward factor, and returns one message per refused box.
    std::vector<std::string_view> Guarda(const char* t1, const char* t2, const char* f) {
        return Guarda_Valores_Llag(e(), {t1, t2, f}, '.');
    }
    Planta_Intercambiador& q() { return e().Intercambiador; }
};

TEST_F(Adelanto, ActivationShowsTheLeadLagAndTheFactor) {
    // The dialog opens with both times at 6 and the factor at 0.0054.
    const auto c = Activa_Llag(e());
    EXPECT_EQ(Texto(c[0]), "6");
    EXPECT_EQ(Texto(c[1]), "6");
    EXPECT_EQ(Texto(c[2]), "0.0054");
}

TEST_F(Adelanto, TimesAreCutToOneToTwentyAndAFactorOfZeroIsIgnored) {
    // Times are cut to 1..20: 0.5 gives 1 and 30 gives 20. A factor of 0 is not stored.
    EXPECT_TRUE(Guarda("0.5", "30", "0").empty());
    EXPECT_EQ(q().Llag_Caudal.T1, 1);
    EXPECT_EQ(q().Llag_Caudal.T2, 20);
    EXPECT_EQ(q().Factor_Feedforward, 0.0054);
    // A negative factor is not stored either.
    EXPECT_TRUE(Guarda("7.5", "-3", "-1").empty());
    EXPECT_EQ(q().Llag_Caudal.T1, 7.5);
    EXPECT_EQ(q().Llag_Caudal.T2, 1);
    EXPECT_EQ(q().Factor_Feedforward, 0.0054);
    EXPECT_TRUE(Guarda("3", "4", "0.01").empty());
    EXPECT_EQ(q().Factor_Feedforward, 0.01);
    // A huge factor is stored cut to 1e6.
    EXPECT_TRUE(Guarda("3", "4", "1e300").empty());
    EXPECT_EQ(q().Factor_Feedforward, 1e6);
}

TEST_F(Adelanto, EachBadBoxBringsItsOwnMessageAndTheGoodOnesAreStored) {
    // Boxes are judged one by one. T2 holds a number and is stored while T1 and the factor keep
    // their values.
    EXPECT_EQ(Guarda("x", "5", "y"), (std::vector<std::string_view>{Mensaje_No_Numerico, Mensaje_No_Numerico}));
    EXPECT_EQ(q().Llag_Caudal.T1, 6);
    EXPECT_EQ(q().Llag_Caudal.T2, 5);
    EXPECT_EQ(q().Factor_Feedforward, 0.0054);
    // Three empty boxes bring three messages.
    EXPECT_EQ(Guarda("", "", "").size(), 3u);
    // T1 and the factor are stored although T2 is refused.
    EXPECT_EQ(Guarda("2", "", "0.02"), std::vector<std::string_view>{Mensaje_No_Numerico});
    EXPECT_EQ(q().Llag_Caudal.T1, 2);
    EXPECT_EQ(q().Factor_Feedforward, 0.02);
}

}  // namespace
}  // namespace talvek
