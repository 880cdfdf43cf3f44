// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/alarmas_isa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/sesion.h"

namespace talvek {
namespace {

using S = Estado_Isa;
using E = Evento_Isa;

// Each row gives a start state, an event and whether the alarm condition is active, then the state
// expected; for Desarchiva, Libera and En_Servicio the activity alone decides the outcome, true
// giving UNACK and false NORM.
TEST(Transicion_Isa, FollowsTheStateDiagram) {
    struct Fila {
        S De;
        E Evento;
        bool Activa;
        S A;
    };
    // While shelved (SHLVD), suppressed (DSUPR) or out of service (OOSRV), activation and
    // acknowledgement leave the state as it is. An unacknowledged alarm that clears goes to RTNUN,
    // and from there acknowledgement reaches NORM. The last row shows that putting an alarm in
    // service that was never out of it changes nothing.
    const std::vector<Fila> tabla = {
        {S::NORM, E::Activa, true, S::UNACK},
        {S::NORM, E::Normal, false, S::NORM},
        {S::NORM, E::Reconoce, false, S::NORM},
        {S::UNACK, E::Reconoce, true, S::ACKED},
        {S::UNACK, E::Normal, false, S::RTNUN},
        {S::UNACK, E::Activa, true, S::UNACK},
        {S::ACKED, E::Normal, false, S::NORM},
        {S::ACKED, E::Activa, true, S::ACKED},
        {S::ACKED, E::Reconoce, true, S::ACKED},
        {S::RTNUN, E::Reconoce, false, S::NORM},
        {S::RTNUN, E::Activa, true, S::UNACK},
        {S::NORM, E::Archiva, false, S::SHLVD},
        {S::UNACK, E::Archiva, true, S::SHLVD},
        {S::ACKED, E::Archiva, true, S::SHLVD},
        {S::RTNUN, E::Archiva, false, S::SHLVD},
        {S::SHLVD, E::Activa, true, S::SHLVD},
        {S::SHLVD, E::Reconoce, true, S::SHLVD},
        {S::SHLVD, E::Desarchiva, true, S::UNACK},
        {S::SHLVD, E::Desarchiva, false, S::NORM},
        {S::SHLVD, E::Suprime, true, S::SHLVD},
        {S::NORM, E::Suprime, false, S::DSUPR},
        {S::UNACK, E::Suprime, true, S::DSUPR},
        {S::DSUPR, E::Activa, true, S::DSUPR},
        {S::DSUPR, E::Archiva, true, S::DSUPR},
        {S::DSUPR, E::Libera, true, S::UNACK},
        {S::DSUPR, E::Libera, false, S::NORM},
        {S::NORM, E::Fuera_Servicio, false, S::OOSRV},
        {S::SHLVD, E::Fuera_Servicio, true, S::OOSRV},
        {S::DSUPR, E::Fuera_Servicio, true, S::OOSRV},
        {S::OOSRV, E::Activa, true, S::OOSRV},
        {S::OOSRV, E::Archiva, true, S::OOSRV},
        {S::OOSRV, E::Libera, true, S::OOSRV},
        {S::OOSRV, E::En_Servicio, true, S::UNACK},
        {S::OOSRV, E::En_Servicio, false, S::NORM},
        {S::NORM, E::En_Servicio, false, S::NORM},
    };
    // On a mismatch the message names the start state by its code and the event by its integer
    // value, with the activity flag in brackets.
    for (const Fila& f : tabla) {
        EXPECT_EQ(Transicion_Isa(f.De, f.Evento, f.Activa), f.A)
            << Codigo_Isa(f.De) << " + " << static_cast<int>(f.Evento) << " (" << f.Activa << ")";
    }
}

// The journal as CSV-like text rows "t alarma estado".
struct Diario final : Diario_Alarmas {
    // One entry per journaled transition, in the order Anota received them.
    std::vector<std::string> Filas;
    // The time is T times ten, truncated to an int, so a transition at 6 s reads "60". The detail,
    // such as who acknowledged or why the alarm was shelved, is appended only when non-empty.
    void Anota(const Transicion_Alarma& t) override {
        Filas.push_back(std::to_string(static_cast<int>(t.T * 10)) + " " + std::string(t.Alarma) + " " +
                        std::string(Codigo_Isa(t.Estado)) + (t.Detalle.empty() ? "" : " " + std::string(t.Detalle)));
    }
};

// One high alarm on a value the test moves, checked once a second.
struct Banco {
    // The limit is fixed at 50; the value and the suppression flag are read through lambdas
    // holding this, so they follow the fields the test changes, and a copy of a Banco would still
    // read the original's fields.
    Banco(double retardo, double banda) {
        a.Define({.Nombre = "X.ALTO", .Prioridad = 1, .Alta = true, .Valor = [this] { return valor; },
                  .Limite = [] { return 50.0; }, .Banda_Muerta = banda, .Retardo_s = retardo,
                  .Suprimida = [this] { return parado; }});
        a.Observa(d);
    }
    // One simulated second is five scans counted, then one evaluation, so alarm times land on
    // whole seconds.
    void Segundos(int n) {
        for (int k = 0; k < n; ++k) {
            for (int c = 0; c < 5; ++c) a.Cuenta_Ciclo();
            a.Evalua();
        }
    }
    double valor = 0;
    bool parado = false;
    Alarmas_Isa a;
    Diario d;
};

// Traced: 2 s at 60 stays under the 3 s on-delay, and the drop to 40 restarts it. Held 3 s more,
// the alarm comes in at 6 s. With limit 50 and band 5 it clears only below 45, so 48 keeps it in
// and 44 sends it out at 9 s, unacknowledged.
TEST(Alarmas_Isa, OnDelayAndDeadBandStopChattering) {
    Banco b(3, 5);
    b.valor = 60;
    b.Segundos(2);  // under the on-delay
    b.valor = 40;
    b.Segundos(1);
    b.valor = 60;
    b.Segundos(3);  // held 3 s: in
    b.valor = 48;   // within the band: still in
    b.Segundos(2);
    b.valor = 44;   // below limit - band: out
    b.Segundos(1);
    EXPECT_EQ(b.d.Filas, (std::vector<std::string>{"60 X.ALTO UNACK", "90 X.ALTO RTNUN"}));
}

// Traced: in at 1 s and acknowledged at once, then shelved for 10 s. At 11 s the shelf runs out
// with the value still high, so it returns as UNACK. Taken out of service, it stays OOSRV though
// the value falls. Back in service at 13 s with the value at 0, it goes to NORM. The plant flag
// then suppresses it, even once the value rises again, until the flag drops at 16 s. Commands are
// journaled with the time of the last evaluation.
TEST(Alarmas_Isa, AcknowledgeShelveOutOfServiceAndSuppression) {
    Banco b(0, 0);
    b.valor = 60;
    b.Segundos(1);
    EXPECT_TRUE(b.a.Reconoce("X.ALTO", "operador"));
    // An unknown alarm name is not acknowledged and returns false.
    EXPECT_FALSE(b.a.Reconoce("Y.ALTO"));
    EXPECT_EQ(b.a.Alarmas()[0].Reconocida_Por, "operador");
    b.a.Archiva("X.ALTO", 10, "mantenimiento del transmisor");
    b.Segundos(5);
    EXPECT_EQ(b.a.Estado(0), S::SHLVD);
    b.Segundos(5);  // its time is up, still active
    EXPECT_EQ(b.a.Estado(0), S::UNACK);
    b.a.Fuera_De_Servicio("X.ALTO", true);
    b.valor = 0;
    b.Segundos(2);
    EXPECT_EQ(b.a.Estado(0), S::OOSRV);
    b.a.Fuera_De_Servicio("X.ALTO", false);
    b.parado = true;
    b.Segundos(1);
    EXPECT_EQ(b.a.Estado(0), S::DSUPR);
    b.valor = 60;
    b.Segundos(1);
    EXPECT_EQ(b.a.Estado(0), S::DSUPR);  // the plant makes it meaningless
    b.parado = false;
    b.Segundos(1);
    EXPECT_EQ(b.d.Filas, (std::vector<std::string>{"10 X.ALTO UNACK", "10 X.ALTO ACKED operador",
                                                    "10 X.ALTO SHLVD mantenimiento del transmisor",
                                                    "110 X.ALTO UNACK", "110 X.ALTO OOSRV", "130 X.ALTO NORM",
                                                    "140 X.ALTO DSUPR", "160 X.ALTO UNACK"}));
}

// Runs the level exercise's own alarms through a full session and acknowledges them by writing
// named values, as an operator screen would.
TEST(Alarmas_Isa, TheLevelExerciseJournalsItsAlarmsAndTakesAckByName) {
    auto s = Sesion::Crea(1);
    s->Abre();
    Diario d;
    s->Modelo().Alarmas_Control().Observa(d);
    s->Nombres().Busca("Alarma_Alto")->Escribe(40);  // the level rests at 50 %
    // Twenty scans make 4 s at five scans a second.
    for (int k = 0; k < 5 * 4; ++k) s->Ciclo();
    ASSERT_FALSE(d.Filas.empty());
    // The valve at 0 % says so at once; the level after its 2 s on-delay.
    EXPECT_EQ(d.Filas[0], "10 LV1001.CERRADA UNACK");
    EXPECT_EQ(d.Filas[1], "10 LIC1001.DESV DSUPR");  // in manual
    EXPECT_EQ(d.Filas[2], "20 LIC1001.ALTO UNACK");
    // Writing to ACK followed by an alarm's name acknowledges that alarm; the bare ACK that
    // follows then acknowledges the valve's alarm too.
    s->Nombres().Busca("ACK.LIC1001.ALTO")->Escribe(1);
    EXPECT_EQ(d.Filas.back(), "40 LIC1001.ALTO ACKED");
    s->Nombres().Busca("ACK")->Escribe(1);
    EXPECT_EQ(d.Filas.back(), "40 LV1001.CERRADA ACKED");
    // The screen's own lamp and lines are those they always were.
    EXPECT_EQ(s->Estado().Estado_Alarma, 2);
}

// Expected values traced: 12 A, 3 B, 3 C and 1 D annunciations make 19. Over two days there are
// 288 ten-minute intervals, and all twelve A's fall between 700 s and 711 s, giving the peak of 12
// and the one flood. Only B's three returns within a minute count as chattering. D, annunciated at
// 2500 s and still in at the end, is standing; its acknowledgement does not end that.
TEST(Calcula_Carga, FloodsChatteringAndStandingAlarms) {
    std::vector<Registro_Alarmas::Fila> f;
    // A flood: 12 alarms within the second interval.
    for (int k = 0; k < 12; ++k) {
        f.push_back({700.0 + k, "A" + std::to_string(k), S::UNACK});
        f.push_back({701.0 + k, "A" + std::to_string(k), S::RTNUN});
    }
    // Chattering: B in three times within a minute, C three times over two.
    for (double t : {2000.0, 2020.0, 2050.0}) {
        f.push_back({t, "B", S::UNACK});
        f.push_back({t + 5, "B", S::RTNUN});
    }
    for (double t : {2000.0, 2060.0, 2120.0}) {
        f.push_back({t, "C", S::UNACK});
        f.push_back({t + 5, "C", S::RTNUN});
    }
    // Standing: D in from 2500 s to the end, past a day.
    f.push_back({2500, "D", S::UNACK});
    f.push_back({2600, "D", S::ACKED});
    // The rows are pushed alarm by alarm, so they are sorted into time order before being counted.
    std::sort(f.begin(), f.end(), [](const auto& a, const auto& b) { return a.T < b.T; });
    const Carga_Alarmas c = Calcula_Carga(f, 0, 2 * 86400);
    EXPECT_EQ(c.Anunciadas, 19);
    EXPECT_DOUBLE_EQ(c.Por_10_Min_Media, 19 / (2 * 86400 / 600.0));
    EXPECT_EQ(c.Por_10_Min_Pico, 12);
    EXPECT_EQ(c.Avalanchas, 1);
    EXPECT_EQ(c.Repetitivas, 1);
    EXPECT_EQ(c.Permanentes, 1);
    // Over a span ending at 3000 s, D has been in for only 500 s, too short to count as standing.
    EXPECT_EQ(Calcula_Carga(f, 0, 3000).Permanentes, 0);
    EXPECT_EQ(Calcula_Carga(f, 5, 5).Anunciadas, 0);  // an empty span
}

}  // namespace
}  // namespace talvek
