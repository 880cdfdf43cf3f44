// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/fallas_alarmas.h"

#include <gtest/gtest.h>

#include "model/sesion.h"

namespace talvek {
namespace {

TEST(Fallas_Alarmas, TheBoxesMakeARequestOrSayWhyNot) {
    auto s = Sesion::Crea(1);
    s->Abre();
    struct Caso {
        Cajas_Falla C;
        std::optional<Id_Mensaje> Error;
    };
    // Builds the boxes with empty from, to and seed texts unless they are given.
    const auto cajas = [](std::string nombre, std::string valor, Momento_Falla m, std::string desde = {},
                          std::string hasta = {}, std::string semilla = {}) {
        return Cajas_Falla{std::move(nombre), std::move(valor), m, std::move(desde), std::move(hasta), std::move(semilla)};
    };
    // Among these cases, "2,5" is not a number for this reader. A name outside the fault set is
    // refused. A timed fault with an empty time is not numeric. The seed accepts up to
    // 18446744073709551615, the largest 64-bit unsigned value, and refuses one more or trailing
    // letters.
    for (const Caso& c : {
             Caso{cajas("Falla.LT1001.Sesgo", "2.5", Momento_Falla::Ahora), std::nullopt},
             // A 0/1 fault arms with 1 whatever the box holds.
             Caso{cajas("Falla.LT1001.Congelada", "xyz", Momento_Falla::Ahora), std::nullopt},
             Caso{cajas("Falla.LT1001.Sesgo", "2,5", Momento_Falla::Ahora), Id_Mensaje::Valor_No_Numerico},
             Caso{cajas("LIC1001.Consigna", "1", Momento_Falla::Ahora), Id_Mensaje::Falla_No_Es_Falla},
             Caso{cajas("Falla.LT1001.Sesgo", "1", Momento_Falla::En_Tiempo, ""), Id_Mensaje::Valor_No_Numerico},
             Caso{cajas("Falla.LT1001.Sesgo", "1", Momento_Falla::Al_Azar, "10", "20", "18446744073709551615"),
                  std::nullopt},
             Caso{cajas("Falla.LT1001.Sesgo", "1", Momento_Falla::Al_Azar, "10", "20", "18446744073709551616"),
                  Id_Mensaje::Falla_Semilla_No_Valida},
             Caso{cajas("Falla.LT1001.Sesgo", "1", Momento_Falla::Al_Azar, "10", "20", "12a"),
                  Id_Mensaje::Falla_Semilla_No_Valida},
         }) {
        // The session's names supply the set a fault name is checked against.
        const auto r = Lee_Cajas_Falla(c.C, s->Nombres());
        if (c.Error) {
            ASSERT_TRUE(std::holds_alternative<Mensaje>(r)) << c.C.Nombre << " " << c.C.Valor;
            EXPECT_EQ(std::get<Mensaje>(r).Id, *c.Error) << Texto(std::get<Mensaje>(r));
        } else {
            ASSERT_TRUE(std::holds_alternative<Pedido_Falla>(r)) << Texto(std::get<Mensaje>(r));
        }
    }
    // Scheduled on the session, or nothing at all.
    EXPECT_TRUE(std::holds_alternative<Mensaje>(
        Programa_Falla(cajas("Falla.LT1001.Sesgo", "1", Momento_Falla::Al_Azar, "20", "10", "1"), *s)));
    EXPECT_TRUE(s->Programa().Pendientes().empty());
    EXPECT_TRUE(std::holds_alternative<Accion_Escenario>(
        Programa_Falla(cajas("Falla.LT1001.Sesgo", "1", Momento_Falla::En_Tiempo, "3"), *s)));
    ASSERT_EQ(s->Programa().Pendientes().size(), 1u);
    // A fault timed at 3 lands as one pending action on cycle 16.
    EXPECT_EQ(s->Programa().Pendientes()[0].Que.Ciclo, 16);
}

TEST(Fallas_Alarmas, ColourOnlyWhileAbnormalBlinkOnlyWhileUnacknowledged) {
    using E = Estado_Isa;
    struct Caso {
        E Estado;
        int Prioridad;
        Color_Alarma Color;
        bool Parpadea;
    };
    // Colour follows priority (1 high, 2 medium, 3 low) only in UNACK and ACKED. RTNUN blinks
    // without colour. NORM, SHLVD, DSUPR and OOSRV neither colour nor blink.
    for (const Caso& c : {Caso{E::UNACK, 1, Color_Alarma::Alta, true}, Caso{E::ACKED, 2, Color_Alarma::Media, false},
                          Caso{E::UNACK, 3, Color_Alarma::Baja, true}, Caso{E::RTNUN, 1, Color_Alarma::Ninguno, true},
                          Caso{E::NORM, 1, Color_Alarma::Ninguno, false}, Caso{E::SHLVD, 1, Color_Alarma::Ninguno, false},
                          Caso{E::DSUPR, 1, Color_Alarma::Ninguno, false},
                          Caso{E::OOSRV, 1, Color_Alarma::Ninguno, false}}) {
        EXPECT_EQ(Color_De(c.Estado, c.Prioridad), c.Color) << Codigo_Isa(c.Estado);
        EXPECT_EQ(Parpadea(c.Estado), c.Parpadea) << Codigo_Isa(c.Estado);
    }
}

TEST(Fallas_Alarmas, TheSummaryListsNewestFirstAndNormalOnesOnlyWhenAsked) {
    double a = 0, b = 0, c = 0;
    Alarmas_Isa t;
    t.Define({.Nombre = "A.ALTO", .Prioridad = 1, .Valor_En = &a, .Limite_Inicial = 10});
    t.Define({.Nombre = "B.ALTO", .Prioridad = 2, .Valor_En = &b, .Limite_Inicial = 10});
    t.Define({.Nombre = "C.ALTO", .Prioridad = 3, .Valor_En = &c, .Limite_Inicial = 10});
    t.Reinicia();
    // Five counted cycles then one evaluation make one second of alarm scanning.
    const auto segundo = [&t] {
        for (int k = 0; k < 5; ++k) t.Cuenta_Ciclo();
        t.Evalua();
    };
    // B goes high a second before A, so the summary lists A first. C stays normal and is left out
    // unless asked for.
    b = 20;
    segundo();
    a = 20;
    segundo();
    auto f = Filas_Resumen(t);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].Alarma, "A.ALTO");
    EXPECT_EQ(f[1].Alarma, "B.ALTO");
    EXPECT_EQ(f[0].Color, Color_Alarma::Alta);
    EXPECT_TRUE(f[0].Parpadea);
    // Acknowledging B records who did it and stops its blinking.
    t.Reconoce("B.ALTO", "Ana");
    // Passing true also lists normal alarms, so C appears last.
    f = Filas_Resumen(t, true);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1].Reconocida_Por, "Ana");
    EXPECT_FALSE(f[1].Parpadea);
    EXPECT_EQ(f[2].Alarma, "C.ALTO");
    EXPECT_EQ(f[2].Estado, Estado_Isa::NORM);
}

TEST(Fallas_Alarmas, ShelvingNeedsMinutesAndAReason) {
    // The minutes are read with the spaces trimmed, and 30 minutes is returned as 1800 seconds.
    EXPECT_EQ(std::get<double>(Lee_Archivo(" 30 ", "mantenimiento")), 1800);
    // Zero, 1441, NaN and negative minutes are refused. A reason made only of spaces counts as
    // none.
    for (const auto& [minutos, motivo, id] :
         {std::tuple{"0", "x", Id_Mensaje::Archivo_Tiempo_No_Valido}, {"1441", "x", Id_Mensaje::Archivo_Tiempo_No_Valido},
          {"nan", "x", Id_Mensaje::Archivo_Tiempo_No_Valido}, {"-5", "x", Id_Mensaje::Archivo_Tiempo_No_Valido},
          {"10", "   ", Id_Mensaje::Archivo_Sin_Motivo}}) {
        const auto r = Lee_Archivo(minutos, motivo);
        ASSERT_TRUE(std::holds_alternative<Mensaje>(r)) << minutos;
        EXPECT_EQ(std::get<Mensaje>(r).Id, id) << minutos;
    }
    // 3725.9 seconds drops the fraction and shows 01:02:05. Negative time shows nothing.
    EXPECT_EQ(Texto_Tiempo_Sim(3725.9), "01:02:05");
    EXPECT_EQ(Texto_Tiempo_Sim(-1), "");
}

}  // namespace
}  // namespace talvek
