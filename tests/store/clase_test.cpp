// SPDX-License-Identifier: GPL-3.0-or-later
// A trainee's program in a class: the outbox when the server is away, the
// same row forwarded twice, the live row, the instructor's orders carried
// out and marked, who may read and write them, and talvek-clase's
// instructor commands.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "../ayudas.h"
#include "ayudas_historia.h"
#include "ayudas_pg.h"
#include "model/sesion.h"
#include "store/almacen_clase.h"
#include "store/alumno_clase.h"
#include "store/clase.h"
#include "store/enlace_clase.h"
#include "store/ordenes_clase.h"

namespace talvek {
namespace {

using prueba::Servidor_Pg;
using namespace std::chrono_literals;

struct Aula : ::testing::Test {
    void SetUp() override {
        TALVEK_CON_SERVIDOR();
        pg::Conexion c(Servidor_Pg::De_Prueba().Admin());
        c.Ejecuta("TRUNCATE datos, acciones, vivo, ordenes RESTART IDENTITY");
    }
    static std::string Uri(std::string_view rol) { return Servidor_Pg::De_Prueba().Uri(rol); }
    std::string Buzon(const std::string& nombre) const { return (dir.Ruta() / nombre).string(); }
    static std::string Una(const char* sql) {
        pg::Conexion c(Servidor_Pg::De_Prueba().Admin());
        return c.Ejecuta(sql).Texto(0, 0);
    }
    static void Control(const char* que) {
        const char* ctl = std::getenv("TALVEK_PG_CTL");
        ASSERT_NE(ctl, nullptr);
        ASSERT_EQ(std::system((std::string(ctl) + " " + que).c_str()), 0) << que;
    }
    prueba::Directorio_Temporal dir;
};

Accion Accion_De(double v) {
    Accion a;
    a.Ejercicio = 1;
    a.Ventana = "f_LIC";
    a.Nombre = "LIC1001.Consigna";
    a.Despues = v;
    return a;
}

std::string Serie(int desde, int hasta) {
    std::string t;
    for (int i = desde; i <= hasta; ++i) t += (t.empty() ? "" : " ") + std::to_string(i);
    return t;
}

// The server stopped in the middle: the program writes on, says it is
// alone, and once the server is back every row is there once, in order.
TEST_F(Aula, AnOutageLosesNothingAndWritesNothingTwice) {
    Enlace_Clase e(Uri("ana"), Buzon("b.sqlite"), 2000);
    for (int i = 1; i <= 20; ++i) e.Historia("2026-12-16 08:00:00", {double(i), 0, 0, 0}, 1);
    e.Accion("2026-12-16 08:00:00", Accion_De(1));
    ASSERT_TRUE(e.Espera_Envio(20s));
    EXPECT_TRUE(e.Estado().Conectado);

    Control("para");
    for (int i = 21; i <= 40; ++i) e.Historia("2026-12-16 08:00:01", {double(i), 0, 0, 0}, 1);
    e.Accion("2026-12-16 08:00:01", Accion_De(2));
    const auto hasta = std::chrono::steady_clock::now() + 10s;
    while (e.Estado().Error.empty() && std::chrono::steady_clock::now() < hasta) std::this_thread::sleep_for(50ms);
    const Estado_Enlace solo = e.Estado();
    EXPECT_FALSE(solo.Conectado);
    EXPECT_EQ(solo.Pendientes, 21);
    EXPECT_FALSE(solo.Error.empty());
    Control("arranca");

    ASSERT_TRUE(e.Espera_Envio(30s)) << e.Estado().Error;
    EXPECT_EQ(Una("SELECT string_agg(valor1::int::text, ' ' ORDER BY id) FROM datos WHERE alumno = 'ana'"),
              Serie(1, 40));
    EXPECT_EQ(Una("SELECT string_agg(despues::int::text, ' ' ORDER BY id) FROM acciones"), "1 2");
    EXPECT_EQ(Una("SELECT count(DISTINCT (sesion, n)) FROM datos"), "40");
}

// Rows left in an outbox go at the next start; the same rows sent again
// (an answer lost after the server committed) are written once.
TEST_F(Aula, RowsLeftInTheOutboxGoAtTheNextStartAndASecondSendingChangesNothing) {
    prueba::Directorio_Temporal nadie;
    const std::string lejos = "postgresql:///talvek?host=" + nadie.Ruta().string() + "&user=ana";
    {
        Enlace_Clase e(lejos, Buzon("a.sqlite"), 2000);
        for (int i = 1; i <= 5; ++i) e.Historia("2026-12-16 08:00:00", {double(i), 0, 0, 0}, 1);
        e.Accion("2026-12-16 08:00:00", Accion_De(7));
        EXPECT_FALSE(e.Espera_Envio(300ms));
        EXPECT_EQ(e.Estado().Pendientes, 6);
    }
    std::filesystem::copy_file(Buzon("a.sqlite"), Buzon("copia.sqlite"));
    for (const char* b : {"a.sqlite", "copia.sqlite"}) {
        Enlace_Clase e(Uri("ana"), Buzon(b), 2000);
        ASSERT_TRUE(e.Espera_Envio(20s)) << b << ": " << e.Estado().Error;
    }
    EXPECT_EQ(Una("SELECT string_agg(valor1::int::text, ' ' ORDER BY id) FROM datos"), Serie(1, 5));
    EXPECT_EQ(Una("SELECT count(*) FROM acciones WHERE alumno = 'ana'"), "1");
}

class Mandos_Prueba final : public Mandos_Clase {
public:
    void Congela(bool c) override { congelado = c; }
    void Velocidad(double f) override { factor = f; }
    void Mensaje(const std::string& t) override { mensaje = t; }
    bool Congelado() const override { return congelado; }
    double Factor() const override { return factor; }
    bool congelado = false;
    double factor = 1;
    std::string mensaje;
};

// Orders reach the running session: a scenario line through its action
// schedule at the next scan, the program's own controls for the rest; each
// is marked, so the instructor sees it taken or refused.
TEST_F(Aula, OrdersAreCarriedOutAtTheNextScanAndMarkedDone) {
    pg::Conexion profe(Uri("profe"));
    {
        pg::Conexion ana(Uri("ana"));
        ana.Ejecuta("INSERT INTO vivo (ejercicio, tiempo_sim, datos, muestra) VALUES (1, 0, '{}', now())");
    }
    Da_Orden(profe, "ana", "congelar");  // given before the program joined: not for it

    prueba::Reloj_Fijo reloj;
    Almacen_Clase almacen(Uri("ana"), Buzon("o.sqlite"), 2000);
    Mandos_Prueba mandos;
    auto s = Sesion::Crea(1, &reloj);
    Alumno_Clase alumno(almacen.Enlace(), *s, mandos);
    s->Observa(alumno);
    s->Abre();
    for (int i = 0; i < 5; ++i) s->Ciclo();
    ASSERT_TRUE(almacen.Enlace().Espera_Envio(20s));

    const std::vector<std::pair<std::string, std::string>> casos = {
        {"LIC1001.Consigna 70", "hecha"},
        {"velocidad 4", "hecha"},
        {"mensaje Revise la bomba", "hecha"},
        {"congelar", "hecha"},
        {"NO.EXISTE 1", "rechazada: orden:1: "},
        {"velocidad 0", "rechazada: velocidad no válida"},
        {"LIC1001.Consigna 60,5", "rechazada: orden:1: '60,5' no es un número"},
    };
    for (const auto& [linea, _] : casos) ASSERT_EQ(Da_Orden(profe, "ana", linea).size(), 1u) << linea;
    const Entrada_Nombre* consigna = s->Nombres().Busca("LIC1001.Consigna");
    ASSERT_NE(consigna, nullptr);
    const auto hasta = std::chrono::steady_clock::now() + 20s;
    while (Una("SELECT count(*) FROM ordenes WHERE hecha IS NULL") != "0" && std::chrono::steady_clock::now() < hasta) {
        s->Ciclo();
        almacen.Enlace().Espera_Envio(1s);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_DOUBLE_EQ(consigna->Lee(), 70);
    EXPECT_TRUE(mandos.congelado);
    EXPECT_EQ(mandos.factor, 4);
    EXPECT_EQ(mandos.mensaje, "Revise la bomba");
    const pg::Resultado r = profe.Ejecuta("SELECT linea, resultado FROM ordenes ORDER BY id");
    ASSERT_EQ(r.Filas(), int(casos.size()) + 1);
    EXPECT_EQ(r.Texto(0, 1), "caducada");
    for (std::size_t k = 0; k < casos.size(); ++k) {
        EXPECT_TRUE(r.Texto(int(k) + 1, 1).starts_with(casos[k].second)) << casos[k].first << ": " << r.Texto(int(k) + 1, 1);
    }

    // The live row says where the run stands (one more simulated second).
    for (int i = 0; i < 5; ++i) s->Ciclo();
    ASSERT_TRUE(almacen.Enlace().Espera_Envio(20s));
    const auto vivos = Lee_Vivos(profe);
    ASSERT_EQ(vivos.size(), 1u);
    EXPECT_EQ(vivos[0].Alumno, "ana");
    EXPECT_EQ(vivos[0].Ejercicio, 1);
    EXPECT_GT(vivos[0].Tiempo_Simulado, 0);
    const auto j = nlohmann::json::parse(vivos[0].Datos);
    ASSERT_FALSE(j["lazos"].empty());
    EXPECT_EQ(j["lazos"][0]["tag"], "LIC1001");
    EXPECT_EQ(j["lazos"][0]["consigna"], 70);
}

// Row-level security on the live rows and the orders.
TEST_F(Aula, ATraineeSeesOnlyTheTraineesOwnLiveRowAndOrdersAndGivesNone) {
    pg::Conexion profe(Uri("profe")), ana(Uri("ana")), luis(Uri("luis"));
    ana.Ejecuta("INSERT INTO vivo (ejercicio, tiempo_sim, datos, muestra) VALUES (1, 0, '{}', now())");
    luis.Ejecuta("INSERT INTO vivo (ejercicio, tiempo_sim, datos, muestra) VALUES (2, 0, '{}', now())");
    ASSERT_EQ(Da_Orden(profe, "todos", "congelar").size(), 2u);
    EXPECT_EQ(luis.Ejecuta("SELECT string_agg(alumno, ' ') FROM vivo").Texto(0, 0), "luis");
    EXPECT_EQ(luis.Ejecuta("SELECT string_agg(alumno, ' ') FROM ordenes").Texto(0, 0), "luis");
    EXPECT_EQ(luis.Ejecuta("UPDATE ordenes SET hecha = now() WHERE alumno = 'ana'").Cambios(), 0);
    EXPECT_EQ(luis.Ejecuta("UPDATE vivo SET ejercicio = 6 WHERE alumno = 'ana'").Cambios(), 0);
    for (pg::Conexion* c : {&ana, &luis}) {
        EXPECT_THROW(c->Ejecuta("INSERT INTO ordenes (alumno, linea) VALUES ('ana', 'congelar')"), Fallo_Base_Datos);
        EXPECT_THROW(c->Ejecuta("UPDATE ordenes SET linea = 'x'"), Fallo_Base_Datos);
        EXPECT_THROW(c->Ejecuta("INSERT INTO vivo (alumno, ejercicio, tiempo_sim, datos, muestra) "
                                "VALUES ('otro', 1, 0, '{}', now())"),
                     Fallo_Base_Datos);
    }
    EXPECT_THROW(profe.Ejecuta("UPDATE vivo SET ejercicio = 6"), Fallo_Base_Datos);
    EXPECT_EQ(Lee_Vivos(profe).size(), 2u);
}

// talvek-clase's instructor commands on the command line.
TEST_F(Aula, TheInstructorsCommandsReadTheLiveRowsGiveOrdersAndExport) {
    Formatos_Clase f;
    f.Historia = [](const std::array<std::string, 4>& plumas, const std::function<bool(Fila_Historia&)>& sig,
                    std::ostream& out) {
        out << plumas[0];
        Fila_Historia h;
        while (sig(h)) out << ' ' << h.Valor[0];
        out << '\n';
    };
    f.Resultados = [](const std::vector<Registro_Tarea>& v, std::ostream& out) { out << v.size() << '\n'; };
    const auto clase = [&](std::vector<std::string> args, std::string* out_texto = nullptr) {
        std::istringstream in;
        std::ostringstream out, err;
        const int r = Ejecuta_Clase(args, in, out, err, false, &f);
        if (out_texto) *out_texto = out.str() + err.str();
        return r;
    };
    const std::string profe = Uri("profe");
    std::string t;
    EXPECT_EQ(clase({profe, "orden", "todos", "congelar"}, &t), 1) << t;  // nobody joined yet
    EXPECT_NE(t.find("ningún alumno"), std::string::npos) << t;
    {
        Enlace_Clase e(Uri("ana"), Buzon("c.sqlite"), 2000);
        for (int i = 1; i <= 3; ++i) e.Historia("2026-12-16 08:00:00", {double(i), 0, 0, 0}, 1);
        e.Vivo({1, 12.4, "{\"velocidad\":1}"});
        ASSERT_TRUE(e.Espera_Envio(20s));
    }
    ASSERT_EQ(clase({profe, "alumnos"}, &t), 0) << t;
    const auto j = nlohmann::json::parse(t);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0]["alumno"], "ana");
    EXPECT_EQ(j[0]["tiempo_simulado"], 12.4);
    EXPECT_EQ(j[0]["datos"]["velocidad"], 1);
    EXPECT_EQ(clase({profe, "orden", "ana", "LIC1001.Consigna", "70"}, &t), 0) << t;
    EXPECT_EQ(Una("SELECT linea FROM ordenes"), "LIC1001.Consigna 70");
    ASSERT_EQ(clase({profe, "exporta", "ana"}, &t), 0) << t;
    EXPECT_EQ(t, "LT1001 1 2 3\n");
    ASSERT_EQ(clase({profe, "resultados"}, &t), 0) << t;
    EXPECT_EQ(t, "0\n");
    // Refused: a trainee giving orders, a line with a control character,
    // a name that is no role's.
    EXPECT_EQ(clase({Uri("ana"), "orden", "luis", "congelar"}, &t), 1) << t;
    EXPECT_EQ(clase({profe, "orden", "ana", "a\x01"}, &t), 1) << t;
    EXPECT_EQ(clase({profe, "exporta", "Ana; DROP"}, &t), 2) << t;
    EXPECT_EQ(clase({profe, "orden", "ana"}, &t), 2) << t;
}

// A live row that is not what a program writes shows the defaults, never a
// crash or a number that is not finite.
TEST(Lee_Datos_Vivo, AnyTextGivesFiniteValues) {
    for (const char* t : {"", "[]", "nul", "{\"velocidad\":\"x\"}", "{\"lazos\":[1,{\"tag\":3,\"medida\":1e999}]}",
                          "{\"progreso\":7,\"alarmas\":-4,\"pendientes\":1e300}", "{\"tarea\":{}}"}) {
        const Datos_Leidos d = Lee_Datos_Vivo(t);
        EXPECT_TRUE(std::isfinite(d.Velocidad)) << t;
        EXPECT_GE(d.Progreso, 0) << t;
        EXPECT_LE(d.Progreso, 1) << t;
        EXPECT_GE(d.Alarmas, 0) << t;
        EXPECT_TRUE(d.Tarea.empty()) << t;
        for (const auto& l : d.Lazos) EXPECT_TRUE(std::isfinite(l.Medida)) << t;
    }
}

}  // namespace
}  // namespace talvek
