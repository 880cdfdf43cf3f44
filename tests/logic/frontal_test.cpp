// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/frontal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ayudas.h"
#include "corpus.h"

namespace talvek {
namespace {

using prueba::Mensajes_Guion;

// A faceplate bound to a record of its own, as a fresh window would be.
struct Fixture {
    // Seeds range 100, set point 55, measurement 50, band 400, reset 60 and derivative gain 10,
    // then activates so the boxes show them. Tests change c after construction and the faceplate
    // follows. c and p are declared before frontal, so they are destroyed after it.
    explicit Fixture(Tipo_Frontal t = Tipo_Frontal::LIC, std::int16_t ejercicio = 1, Formato_Numero f = {})
        : ejercicio_activo(ejercicio) {
        c.Rango = 100;
        c.Consigna = 55;
        c.Medida = 50;
        c.Banda_Proporcional = 400;
        c.Tiempo_Reajuste = 60;
        c.Ganancia_Derivada = 10;
        frontal = std::make_unique<Frontal>(t, c, p, ejercicio_activo, f);
        frontal->Activa();
    }
    Frontal& F() { return *frontal; }
    // Only types into the box; nothing is stored until Enter.
    void Escribe(int caja, const std::string& t) { frontal->Texto[static_cast<std::size_t>(caja)] = t; }
    // Enter as the window runs it: the problem returned is shown.
    void Enter(int caja) { mensajes.Informa(frontal->Enter(caja)); }
    void Enter_Muestreo(int caja) { mensajes.Informa(frontal->Enter_Muestreo(caja)); }

    Controlador c;
    Display_Controlador p;
    std::int16_t ejercicio_activo;
    // Collects every message shown, so tests can require none or exactly one.
    Mensajes_Guion mensajes;
    std::unique_ptr<Frontal> frontal;
};

TEST(Frontal, ActivationLoadsTheRecord) {
    Fixture x;
    x.c.Automatico = true;
    x.c.Remoto = false;
    x.c.Tracking = false;
    x.c.Salida = 37.25;
    x.c.Accion = true;
    x.c.Precarga = 12.5;
    x.c.Consigna = 130;  // unscaled gauges cut to 100
    x.F().Activa();
    // Automatic, local and no tracking show as A, L and Not.
    EXPECT_EQ(x.F().Rotulo_AM, "A");
    EXPECT_EQ(x.F().Rotulo_RL, "L");
    EXPECT_EQ(x.F().Rotulo_Tracking, "Not.");
    // Measurement and set point show one decimal: 130 is shown whole even though its bar is cut to
    // 100.
    EXPECT_EQ(x.F().Texto[Caja_Medida], "50.0");
    EXPECT_EQ(x.F().Texto[Caja_Consigna], "130.0");
    // 37.25 shows as 37.2. Band, reset and derivative show as whole numbers.
    EXPECT_EQ(x.F().Texto[Caja_Salida], "37.2");
    EXPECT_EQ(x.F().Texto[Caja_Banda], "400");
    EXPECT_EQ(x.F().Texto[Caja_Reajuste], "60");
    EXPECT_EQ(x.F().Texto[Caja_Avance], "0");
    EXPECT_EQ(x.F().Texto[Caja_Precarga], "12.5");
    EXPECT_TRUE(x.F().Opcion_Directa);
    // The set-point bar is cut to 100, while the output bar keeps 37.25.
    EXPECT_EQ(x.F().Barra_Consigna, 100);
    EXPECT_EQ(x.F().Barra_Salida, 37.25);
}

TEST(Frontal, ARefreshRewritesOnlyWhatTheStepWrote) {
    Fixture x;
    x.Escribe(Caja_Consigna, "70");  // typed, not entered
    x.Escribe(Caja_Salida, "12");
    x.c.Medida = 51;
    // In manual, local and no tracking, the step writes only the measurement. The typed set point
    // and output survive the refresh.
    Pid_Posicional(x.c, x.p);  // manual, local, no tracking: only the measurement box
    x.F().Refresca();
    EXPECT_EQ(x.F().Texto[Caja_Medida], "51.0");
    EXPECT_EQ(x.F().Texto[Caja_Consigna], "70");
    EXPECT_EQ(x.F().Texto[Caja_Salida], "12");
    EXPECT_DOUBLE_EQ(x.F().Barra_Medida, 51);
    x.c.Automatico = true;
    Pid_Posicional(x.c, x.p);
    x.F().Refresca();
    // In automatic the step writes the output, so the refresh rewrites its box with one decimal.
    EXPECT_EQ(x.F().Texto[Caja_Salida], Texto_Fijo(x.c.Salida, 1, {}));
}

TEST(Frontal, AutoManualRemoteLocalAndTracking) {
    Fixture x;
    x.F().Pulsa_AM();  // manual -> automatic
    EXPECT_TRUE(x.c.Automatico);
    EXPECT_EQ(x.F().Rotulo_AM, "A");
    // Minus and plus are enabled only in manual.
    EXPECT_FALSE(x.F().Menos_Mas_Habilitados);
    x.F().Pulsa_AM();
    EXPECT_FALSE(x.c.Automatico);
    EXPECT_EQ(x.F().Rotulo_AM, "M");
    EXPECT_TRUE(x.F().Menos_Mas_Habilitados);

    x.F().Pulsa_RL();
    EXPECT_TRUE(x.c.Remoto);
    EXPECT_EQ(x.F().Rotulo_RL, "R");

    x.F().Pulsa_Tracking();
    EXPECT_TRUE(x.c.Tracking);
    EXPECT_EQ(x.F().Rotulo_Tracking, "Trk.");
    x.F().Pulsa_Tracking();
    // Switching tracking off by the button shows NoT., while a fresh activation shows Not.
    EXPECT_EQ(x.F().Rotulo_Tracking, "NoT.");
    x.F().Activa();
    EXPECT_EQ(x.F().Rotulo_Tracking, "Not.");

    // Exercise 1 disables R/L and hides the tracking button.
    x.F().Configura(*Configuracion_Para(Tipo_Frontal::LIC, 1));
    x.F().Pulsa_RL();
    x.F().Pulsa_Tracking();
    EXPECT_TRUE(x.c.Remoto);
    EXPECT_FALSE(x.c.Tracking);
}

TEST(Frontal, AjustTogglesTheView) {
    Fixture x;
    // Without a configuration the width is the design width. Exercise 1's LIC starts compact, and
    // Ajust toggles between compact and extended.
    EXPECT_EQ(x.F().Ancho, Ancho_Diseno);
    x.F().Configura(*Configuracion_Para(Tipo_Frontal::LIC, 1));
    EXPECT_EQ(x.F().Ancho, Ancho_Compacto);
    x.F().Pulsa_Ajust();
    EXPECT_EQ(x.F().Ancho, Ancho_Extendido);
    x.F().Pulsa_Ajust();
    EXPECT_EQ(x.F().Ancho, Ancho_Compacto);
}

TEST(Frontal, MinusAndPlus) {
    const struct {
        const char* caja;
        bool automatico;
        int veces_mas;
        double salida;
        const char* texto;
    } casos[] = {
        {"99.5", false, 1, 100, "100"},
        {"99.5", false, 2, 100, "100"},
        {"0.5", false, -1, 0, "0"},
        {"150", false, 1, 100, "100"},
        {"41", false, -1, 40, "40"},
        {"40", true, 1, 7, "40"},     // automatic: nothing
        {"abc", false, 1, 7, "abc"},  // no number: nothing
        {"", false, -1, 7, ""},
    };
    for (const auto& c : casos) {
        Fixture x;
        x.c.Salida = 7;
        x.c.Automatico = c.automatico;
        x.Escribe(Caja_Salida, c.caja);
        // The step starts from the number in the box, not from the stored 7, and the result is cut
        // to 0..100. 99.5 plus one gives 100, as does 150. 41 minus one gives 40. In automatic, or
        // with no number, nothing changes and no message appears.
        for (int i = 0; i < std::abs(c.veces_mas); ++i) c.veces_mas > 0 ? x.F().Pulsa_Mas() : x.F().Pulsa_Menos();
        EXPECT_DOUBLE_EQ(x.c.Salida, c.salida) << c.caja;
        EXPECT_EQ(x.F().Texto[Caja_Salida], c.texto) << c.caja;
        EXPECT_TRUE(x.mensajes.textos.empty());
    }
}

// The set point is cut to 0..100 and its box rewritten only when cut, so "62.50" stays as typed.
// The output is stored cut while its box keeps the text. In automatic the output is not stored.
TEST(Frontal, EnterInSetPointAndOutput) {
    const struct {
        int caja;
        const char* texto;
        bool automatico;
        double consigna, salida;
        const char* queda;
    } casos[] = {
        {Caja_Consigna, "130", false, 100, 7, "100"},
        {Caja_Consigna, "-4", false, 0, 7, "0"},
        {Caja_Consigna, "62.50", false, 62.5, 7, "62.50"},
        {Caja_Salida, "150", false, 55, 100, "150"},  // stored cut, box keeps the text
        {Caja_Salida, "-3", false, 55, 0, "-3"},
        {Caja_Salida, "42", true, 55, 7, "42"},  // automatic: nothing
    };
    for (const auto& c : casos) {
        Fixture x;
        x.c.Salida = 7;
        x.c.Automatico = c.automatico;
        x.F().Activa();
        x.Escribe(c.caja, c.texto);
        x.Enter(c.caja);
        EXPECT_DOUBLE_EQ(x.c.Consigna, c.consigna) << c.texto;
        EXPECT_DOUBLE_EQ(x.c.Salida, c.salida) << c.texto;
        EXPECT_EQ(x.F().Texto[static_cast<std::size_t>(c.caja)], c.queda) << c.texto;
        EXPECT_TRUE(x.mensajes.textos.empty()) << c.texto;
    }
}

TEST(Frontal, AnyEnterNeedsANumericSetPointAndOutput) {
    // Every box's Enter first needs numbers in both the set point and the output. With "x" in the
    // output, even an Enter in the band box stores nothing.
    for (int caja = 0; caja < Num_Cajas; ++caja) {
        Fixture x;
        x.Escribe(Caja_Salida, "x");
        x.Escribe(Caja_Banda, "100");
        x.Enter(caja);
        ASSERT_EQ(x.mensajes.textos, std::vector<std::string>{std::string(Mensaje_Debe_Ser_Numerico)}) << caja;
        EXPECT_EQ(x.c.Banda_Proporcional, 400);
        EXPECT_EQ(x.F().Texto[Caja_Salida], "x");  // the typed text stays
    }
}

TEST(Frontal, WithADecimalCommaAPointSaysSo) {
    // The faceplate of a ',' locale: "45.5" is refused with the hint, the
    // other boxes' rules unchanged.
    const struct {
        int caja;
        const char* texto;
        std::string_view mensaje;
    } casos[] = {{Caja_Consigna, "45.5", Mensaje_Debe_Ser_Numerico_Coma},
                 {Caja_Consigna, "abc", Mensaje_Debe_Ser_Numerico},
                 {Caja_Banda, "12.5", Mensaje_Debe_Ser_Numerico_Coma}};
    for (const auto& c : casos) {
        Fixture x(Tipo_Frontal::LIC, 1, Formato_Numero::De(",", "."));
        x.Escribe(c.caja, c.texto);
        x.Enter(c.caja);
        // Only a text that would be a number with a point gets the comma hint; "abc" gets the
        // plain message.
        ASSERT_EQ(x.mensajes.textos, std::vector<std::string>{std::string(c.mensaje)}) << c.texto;
    }
    Fixture x(Tipo_Frontal::WIC, 3, Formato_Numero::De(",", "."));
    x.F().Texto_Muestreo = {"2.5", "50"};
    x.Enter_Muestreo(0);
    // The sampling boxes have their own comma-hint message.
    EXPECT_EQ(x.mensajes.textos, std::vector<std::string>{std::string(Mensaje_No_Numerico_Coma)});
}

// Update_Bandas through Enter in a tuning box, for each window's rules.
TEST(Frontal, TuningBoxesPerWindow) {
    // Cases per window: LIC cuts the band to 0.1..1000, the reset to 0.02..60 and a negative
    // derivative to 0, but keeps the typed text. FIC turns a bias of 0.5 into 1 and 250 into 100.
    // XIC and X2IC rewrite their boxes with the cut values. WIC accepts a reset of 0.5.
    const struct {
        Tipo_Frontal tipo;
        const char *bp, *ti, *td, *bias;
        double e_bp, e_ti, e_td, e_bias;
        const char *caja_bp, *caja_bias;  // what the boxes show afterwards
    } casos[] = {
        {Tipo_Frontal::LIC, "0.05", "0", "12", "-3", 0.1, 0.02, 12, 0, "0.05", "-3"},
        {Tipo_Frontal::LIC, "5000", "90", "0", "50", 1000, 60, 0, 50, "5000", "50"},
        {Tipo_Frontal::LIC, "2000", "1", "-1", "0", 1000, 1, 0, 0, "2000", "0"},  // negative rate: 0
        {Tipo_Frontal::FIC, "100", "1", "0", "0.5", 100, 1, 0, 1, "100", "0.5"},
        {Tipo_Frontal::FIC, "100", "1", "0", "250", 100, 1, 0, 100, "100", "250"},
        {Tipo_Frontal::XIC, "2000", "1", "0", "0", 1000, 1, 0, 1, "1000", "1"},
        {Tipo_Frontal::X2IC, "0.01", "100", "0", "300", 0.1, 60, 0, 100, "0.1", "100"},
        {Tipo_Frontal::WIC, "50", "0.5", "0", "0", 50, 0.5, 0, 0, "50", "0"},
    };
    for (const auto& c : casos) {
        Fixture x(c.tipo);
        x.c.Precarga = 33;
        x.Escribe(Caja_Banda, c.bp);
        x.Escribe(Caja_Reajuste, c.ti);
        x.Escribe(Caja_Avance, c.td);
        x.Escribe(Caja_Precarga, c.bias);
        x.F().Elige_Accion(false);
        x.F().Opcion_Directa = true;  // the option shown is what Update_Bandas stores
        x.Enter(Caja_Reajuste);
        const std::string nombre(Rasgos(c.tipo).Ventana);
        EXPECT_DOUBLE_EQ(x.c.Banda_Proporcional, c.e_bp) << nombre << " " << c.bp;
        EXPECT_DOUBLE_EQ(x.c.Tiempo_Reajuste, c.e_ti) << nombre;
        EXPECT_DOUBLE_EQ(x.c.Tiempo_Avance, c.e_td) << nombre;
        EXPECT_DOUBLE_EQ(x.c.Precarga, c.e_bias) << nombre;
        EXPECT_TRUE(x.c.Accion) << nombre;
        EXPECT_EQ(x.F().Texto[Caja_Banda], c.caja_bp) << nombre;
        EXPECT_EQ(x.F().Texto[Caja_Precarga], c.caja_bias) << nombre;
        EXPECT_TRUE(x.mensajes.textos.empty()) << nombre;
    }
}

TEST(Frontal, TuningWithoutANumberStoresOnlyTheActionAndASeparatePreload) {
    // For every faceplate, a band that is not a number stores neither band nor reset, but the
    // action still follows the option.
    for (Tipo_Frontal t : Todos_Los_Frontales) {
        Fixture x(t);
        x.c.Precarga = 33;
        x.c.Accion = false;
        x.Escribe(Caja_Banda, "abc");
        x.Escribe(Caja_Reajuste, "2");
        x.Escribe(Caja_Precarga, "44");
        x.F().Opcion_Directa = true;
        x.Enter(Caja_Banda);
        const std::string nombre(Rasgos(t).Ventana);
        EXPECT_EQ(x.mensajes.textos, std::vector<std::string>{std::string(Mensaje_Debe_Ser_Numerico)}) << nombre;
        EXPECT_EQ(x.c.Banda_Proporcional, 400) << nombre;
        EXPECT_EQ(x.c.Tiempo_Reajuste, 60) << nombre;
        EXPECT_TRUE(x.c.Accion) << nombre;
        // f_LIC and f_WIC store their bias apart from the check.
        EXPECT_EQ(x.c.Precarga, Rasgos(t).Precarga_Aparte ? 44 : 33) << nombre;
    }
}

TEST(Frontal, Presets) {
    const struct {
        Tipo_Frontal tipo;
        int ejercicio, set;
        double bp, ti, td, bias;
    } casos[] = {
        {Tipo_Frontal::LIC, 1, 1, 10, 0.2, 0, 33},     {Tipo_Frontal::LIC, 1, 2, 120, 0.45, 0.3, 33},
        {Tipo_Frontal::LIC, 2, 1, 10, 0.3, 0, 33},     {Tipo_Frontal::LIC, 2, 2, 100, 0.22, 0.1, 33},
        {Tipo_Frontal::FIC, 2, 1, 15, 0.6, 0, 33},     {Tipo_Frontal::FIC, 2, 2, 120, 0.035, 0, 33},
        {Tipo_Frontal::FIC, 4, 1, 50, 0.02, 0, 33},    {Tipo_Frontal::FIC, 4, 2, 80, 0.05, 0, 33},
        {Tipo_Frontal::X2IC, 4, 1, 60, 0.23, 0.25, 33}, {Tipo_Frontal::X2IC, 4, 2, 80, 0.23, 0.06, 33},
        {Tipo_Frontal::XIC, 4, 1, 125, 0.1, 0.2, 33},  {Tipo_Frontal::XIC, 4, 2, 180, 0.24, 0.1, 33},
        {Tipo_Frontal::XIC, 5, 1, 10, 2, 0.5, 100},    {Tipo_Frontal::XIC, 5, 2, 17, 2, 0.1, 30},
        {Tipo_Frontal::XIC, 6, 1, 20, 0.15, 0.25, 33}, {Tipo_Frontal::XIC, 6, 2, 45, 0.2, 0.11, 33},
    };
    // Each set stores band, reset and derivative, and rewrites the boxes in general format. Bias
    // stays 33 except for XIC in exercise 5, whose sets give 100 and 30.
    for (const auto& c : casos) {
        Fixture x(c.tipo, static_cast<std::int16_t>(c.ejercicio));
        x.c.Precarga = 33;
        x.F().Pulsa_Set(c.set);
        const std::string nombre = std::string(Rasgos(c.tipo).Ventana) + " ej" + std::to_string(c.ejercicio) +
                                   " set" + std::to_string(c.set);
        EXPECT_EQ(x.c.Banda_Proporcional, c.bp) << nombre;
        EXPECT_EQ(x.c.Tiempo_Reajuste, c.ti) << nombre;
        EXPECT_EQ(x.c.Tiempo_Avance, c.td) << nombre;
        EXPECT_EQ(x.c.Precarga, c.bias) << nombre;
        EXPECT_EQ(x.F().Texto[Caja_Banda], Texto_General(c.bp, {})) << nombre;
        EXPECT_EQ(x.F().Texto[Caja_Reajuste], Texto_General(c.ti, {})) << nombre;
        EXPECT_EQ(x.F().Texto[Caja_Avance], Texto_General(c.td, {})) << nombre;
        EXPECT_EQ(x.F().Texto[Caja_Precarga], Texto_General(c.bias, {})) << nombre;
    }
}

TEST(Frontal, PresetsOutsideTheTable) {
    // f_LIC and f_FIC rewrite their boxes; f_XIC and f_x2ic leave everything.
    for (Tipo_Frontal t : {Tipo_Frontal::LIC, Tipo_Frontal::FIC, Tipo_Frontal::XIC, Tipo_Frontal::X2IC}) {
        Fixture x(t, 3);
        x.Escribe(Caja_Banda, "777");
        x.F().Pulsa_Set(1);
        const bool reescribe = t == Tipo_Frontal::LIC || t == Tipo_Frontal::FIC;
        // Exercise 3 has no preset for these windows, so the record keeps its band of 400.
        EXPECT_EQ(x.c.Banda_Proporcional, 400);
        EXPECT_EQ(x.F().Texto[Caja_Banda], reescribe ? "400" : "777") << Rasgos(t).Ventana;
    }
}

TEST(Frontal, PresetsAndSamplingOfWIC) {
    Fixture x(Tipo_Frontal::WIC, 3);
    x.c.Tiempo_On = 25;
    x.c.Tiempo_Ciclo = 10;
    // Set 2 also sets the cycle time to 40 and leaves the on time at 25.
    x.F().Pulsa_Set(2);
    EXPECT_EQ(x.c.Banda_Proporcional, 550);
    EXPECT_EQ(x.c.Tiempo_Reajuste, 0.02);
    EXPECT_EQ(x.c.Tiempo_Ciclo, 40);
    EXPECT_EQ(x.c.Tiempo_On, 25);
    EXPECT_EQ(x.F().Texto_Muestreo[0], "40");
    x.F().Pulsa_Set(1);
    EXPECT_EQ(x.c.Banda_Proporcional, 200);
    EXPECT_EQ(x.c.Tiempo_On, 100);
    // Set 2 pressed again after Set 1 yields 250 and 0.22, not 550 and 0.02, so the preset depends
    // on what was pressed before.
    x.F().Pulsa_Set(2);
    EXPECT_EQ(x.c.Banda_Proporcional, 250);
    EXPECT_EQ(x.c.Tiempo_Reajuste, 0.22);
    EXPECT_EQ(x.c.Tiempo_On, 100);

    x.F().Texto_Muestreo = {"12", "60"};
    // One sampling Enter stores both boxes together.
    x.Enter_Muestreo(1);
    EXPECT_EQ(x.c.Tiempo_Ciclo, 12);
    EXPECT_EQ(x.c.Tiempo_On, 60);
    x.F().Texto_Muestreo = {"abc", "30"};
    // The cycle box holds no number, so the on time stays 60.
    x.Enter_Muestreo(1);  // the other box holds no number
    EXPECT_EQ(x.c.Tiempo_On, 60);
    EXPECT_EQ(x.mensajes.textos, std::vector<std::string>{std::string(Mensaje_No_Numerico)});
}

TEST(Frontal, SettingsPerExercise) {
    const auto lic1 = Configuracion_Para(Tipo_Frontal::LIC, 1);
    ASSERT_TRUE(lic1);
    EXPECT_EQ(lic1->Titulo, "LIC-1001");
    // Exercise 1's LIC has a title, hides tracking, bias and check, disables R/L and is compact.
    EXPECT_FALSE(lic1->Tracking_Visible || lic1->Precarga_Visible || lic1->Check_Visible || lic1->RL_Habilitado);
    EXPECT_EQ(lic1->Ancho, Ancho_Compacto);
    const auto xic6 = Configuracion_Para(Tipo_Frontal::XIC, 6);
    ASSERT_TRUE(xic6);
    EXPECT_EQ(xic6->Titulo, "C-1001");
    EXPECT_TRUE(xic6->Tracking_Visible && xic6->Precarga_Visible && xic6->Check_Visible);
    // Exercise 6's XIC shows everything and sets no width.
    EXPECT_FALSE(xic6->Ancho);
    // LIC has a configuration in exercise 2 but no title, and WIC has none in exercise 1.
    EXPECT_FALSE(Configuracion_Para(Tipo_Frontal::LIC, 2)->Titulo);
    EXPECT_FALSE(Configuracion_Para(Tipo_Frontal::WIC, 1));
}

// No entry of the corpus, in any box, leaves NaN or infinity in the record.
TEST(Frontal, TheCorpusOfBadEntries) {
    auto entradas = prueba::Entradas_Malas();
    // Ten thousand sevens are too large for a double.
    entradas.push_back(std::string(10000, '7'));
    // Each entry is tried in both a point locale and a comma locale.
    for (const Formato_Numero& f : {Formato_Numero::De(".", ","), Formato_Numero::De(",", ".")}) {
        for (const std::string& e : entradas) {
            for (int caja = 0; caja < Num_Cajas; ++caja) {
                Fixture x(Tipo_Frontal::WIC, 3, f);
                x.Escribe(caja, e);
                // Enter, then plus, then a sampling Enter, all on the same entry, before the
                // record is checked.
                x.Enter(caja);
                x.F().Pulsa_Mas();
                x.F().Texto_Muestreo = {e, "5"};
                x.Enter_Muestreo(0);
                for (double v : {x.c.Consigna, x.c.Salida, x.c.Banda_Proporcional, x.c.Tiempo_Reajuste,
                                 x.c.Tiempo_Avance, x.c.Precarga, x.c.Tiempo_Ciclo, x.c.Tiempo_On})
                    ASSERT_TRUE(std::isfinite(v)) << e;
                // Whatever was entered, the derivative time is never negative and the band never
                // drops below 0.1.
                EXPECT_GE(x.c.Tiempo_Avance, 0);
                EXPECT_GE(x.c.Banda_Proporcional, 0.1);
            }
        }
    }
}

}  // namespace
}  // namespace talvek
