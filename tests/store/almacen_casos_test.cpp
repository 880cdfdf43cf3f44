// SPDX-License-Identifier: GPL-3.0-or-later
// The store's interfaces on both back ends: the same cases on a SQLite file
// and on the class database of a PostgreSQL server (as the trainee ana).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../ayudas.h"
#include "ayudas_historia.h"
#include "ayudas_pg.h"
#include "store/acceso.h"
#include "store/almacen.h"

namespace talvek {
namespace {

// Each case runs twice, once per back end.
struct Ambos : ::testing::TestWithParam<std::string> {
    void SetUp() override {
        // The hashes are static, so they are computed once per test program rather than once per
        // case.
        static const std::string hash = prueba::Hash_Rapido(prueba::Clave_Prueba);
        static const std::string hash_maestra = prueba::Hash_Rapido(prueba::Maestra_Prueba);
        if (GetParam() == "postgresql") {
            TALVEK_CON_SERVIDOR();
            // The class database is emptied and given the test passwords, so every case starts
            // from the same state as a new SQLite file. The store then connects as the trainee
            // ana.
            prueba::Vacia_Base_Pg(hash, hash_maestra);
            almacen = Abre_Almacen(prueba::Servidor_Pg::De_Prueba().Uri("ana"));
        } else {
            prueba::Nueva_Base(dir / "historia.mdb");
            almacen = Abre_Almacen("sqlite:" + dir / "historia.mdb");
        }
    }
    // Where the cursor stands: "BOF", "EOF", "BOF+EOF" or the row's first value.
    static std::string Donde(const Lector_Historia& c) {
        // A "?" marks a state that should not occur: a row at BOF or EOF, or no row in between.
        if (c.Antes_Del_Primero() && c.Despues_Del_Ultimo()) return "BOF+EOF";
        if (c.Antes_Del_Primero()) return c.Fila() ? "?" : "BOF";
        if (c.Despues_Del_Ultimo()) return c.Fila() ? "?" : "EOF";
        // The first value is truncated to an int, so 96.379103567 reads as "96".
        return c.Fila() ? std::to_string(int(c.Fila()->Valor[0])) : "?";
    }

    prueba::Directorio_Temporal dir;
    prueba::Reloj_Fijo reloj;
    std::unique_ptr<Almacen> almacen;
};

INSTANTIATE_TEST_SUITE_P(Almacenes, Ambos, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST_P(Ambos, HistoryRowsReadBackExactlyAndTheCursorWalksBothWays) {
    auto h = almacen->Nuevo_Escritor_Historia(reloj);
    h->Pon_Autor(1, "Ana");
    // Abrir_Historia returns false on an empty history and true once rows exist (see the second
    // call below). Appends work either way.
    EXPECT_FALSE(h->Abrir_Historia());
    // Extreme values: a negative, 1e300 and NaN. Only NaN is changed on the way back.
    ASSERT_TRUE(h->Anota({96.379103567, -0.5, 1e300, std::numeric_limits<double>::quiet_NaN()}));
    for (double v : {2.0, 3.0, 4.0}) ASSERT_TRUE(h->Anota({v, 0, 0, 0}));
    auto c = almacen->Nuevo_Cursor_Historia();
    ASSERT_TRUE(c->Fila());
    // A value that is not a number is stored as missing and reads as 0.
    EXPECT_EQ(c->Fila()->Valor, (std::array<double, 4>{96.379103567, -0.5, 1e300, 0}));
    EXPECT_EQ(Texto_Fecha(c->Fila()->Fecha), "2026-12-15 09:05:07");
    std::vector<std::string> camino{Donde(*c)};
    c->Mover_Ultimo();
    camino.push_back(Donde(*c));
    // Trace: from the first row "96", Mover_Ultimo gives "4". Four steps back give 3, 2, 96 and
    // BOF. Five steps forward give 96, 2, 3, 4 and EOF. One step back from EOF gives 4 again.
    for (int i = 0; i < 4; ++i) {
        c->Mover_Anterior();
        camino.push_back(Donde(*c));
    }
    for (int i = 0; i < 5; ++i) {
        c->Mover_Siguiente();
        camino.push_back(Donde(*c));
    }
    c->Mover_Anterior();
    camino.push_back(Donde(*c));
    EXPECT_EQ(camino, (std::vector<std::string>{"96", "4", "3", "2", "96", "BOF", "96", "2", "3", "4", "EOF", "4"}));

    // Opened again the rows are there; a new history empties it.
    EXPECT_TRUE(h->Abrir_Historia());
    h->Nueva_Historia();
    // After Nueva_Historia a new cursor is at both ends at once.
    EXPECT_EQ(Donde(*almacen->Nuevo_Cursor_Historia()), "BOF+EOF");
    h->Cerrar_Historia();
    // A closed history refuses appends and reports it as false.
    EXPECT_FALSE(h->Anota({1, 2, 3, 4}));
}

TEST_P(Ambos, TheCursorSeesRowsAppendedLaterWhenPlacedAgain) {
    auto h = almacen->Nuevo_Escritor_Historia(reloj);
    h->Abrir_Historia();
    for (double v : {1.0, 2.0, 3.0}) h->Anota({v, 0, 0, 0});
    auto c = almacen->Nuevo_Cursor_Historia();
    // Mover_Ultimo then Mover_Anterior leaves the cursor on value 2.
    c->Mover_Ultimo();
    c->Mover_Anterior();
    for (double v : {4.0, 5.0}) h->Anota({v, 0, 0, 0});
    // Two steps forward reach EOF after 3, even though 4 and 5 now exist. Stepping does not pick
    // up the rows appended since.
    c->Mover_Siguiente();
    c->Mover_Siguiente();
    EXPECT_EQ(Donde(*c), "EOF");
    c->Mover_Ultimo();
    // Placing the cursor again picks up the appended rows.
    EXPECT_EQ(Donde(*c), "5");
}

// More rows than one page of the server's walk.
TEST_P(Ambos, TheHistoryWalkGivesASpanInAppendOrderWithItsTotal) {
    auto h = almacen->Nuevo_Escritor_Historia(reloj);
    h->Abrir_Historia();
    for (int i = 0; i < 1200; ++i) {
        // Minute i / 60 and second i % 60: i = 100 is 10:01:40 and i = 1199 is 10:19:59. The span
        // below therefore holds rows 100 to 1199, 1100 rows, with both ends included.
        reloj.hora = {2026, 12, 15, 10, i / 60, i % 60};
        ASSERT_TRUE(h->Anota({double(i), 0, 0, 0}));
    }
    auto todo = almacen->Nuevo_Recorrido_Historia({}, {});
    EXPECT_EQ(todo->Total(), 1200);
    auto w = almacen->Nuevo_Recorrido_Historia(Fecha_Hora{2026, 12, 15, 10, 1, 40}, Fecha_Hora{2026, 12, 15, 10, 19, 59});
    EXPECT_EQ(w->Total(), 1100);
    Fila_Historia f;
    int esperado = 100;
    while (w->Siguiente(f)) {
        ASSERT_EQ(f.Valor[0], esperado);
        ++esperado;
    }
    EXPECT_EQ(esperado, 1200);
    EXPECT_FALSE(w->Siguiente(f));
}

// Unlike the SQLite-only helper, Antes and Despues may be missing here, and the simulated time is
// fixed at 12.5.
Accion Cambio(int ejercicio, std::string nombre, std::optional<double> antes, std::optional<double> despues) {
    Accion a;
    a.Tiempo_Simulado = 12.5;
    a.Ejercicio = ejercicio;
    a.Ventana = "f_LIC";
    a.Nombre = std::move(nombre);
    a.Antes = antes;
    a.Despues = despues;
    return a;
}

TEST_P(Ambos, ActionPagesAndTheWalkKeepTheLogsOrder) {
    auto d = almacen->Nuevo_Diario(reloj);
    // Rows 0..9, two per second, exercises 1 and 2 in turn.
    for (int i = 0; i < 10; ++i) {
        // Segundo = i / 2 gives seconds 0, 0, 1, 1, ... 4, 4 on top of the fixed clock's minute.
        reloj.hora.Segundo = i / 2;
        Accion a = Cambio(1 + i % 2, "N" + std::to_string(i), i, i + 0.25);
        // Row 3 carries every awkward case at once: non-finite values, quotes, apostrophes, a
        // non-ASCII letter, a newline and the scenario origin.
        if (i == 3) {
            a.Antes = std::numeric_limits<double>::quiet_NaN();
            a.Despues = INFINITY;
            a.Ventana = "ventana, con \"comillas\" y 'apóstrofos'\n";
            a.Origen = Origen_Accion::Escenario;
        }
        d->Anota(a);
    }
    auto c = almacen->Nuevo_Cursor_Acciones();
    const auto nombres = [](const std::vector<Fila_Accion>& v) {
        std::string t;
        for (const auto& f : v) t += f.Datos.Nombre + " ";
        return t;
    };
    const auto p1 = c->Anteriores({}, std::nullopt, 4);
    EXPECT_EQ(nombres(p1), "N9 N8 N7 N6 ");
    // The key of N6, the oldest row on the first page, anchors the next older page.
    EXPECT_EQ(nombres(c->Anteriores({}, p1.back().Clave, 4)), "N5 N4 N3 N2 ");
    // Posteriores from N6 takes the two rows just above it, still listed newest first.
    EXPECT_EQ(nombres(c->Posteriores({}, p1.back().Clave, 2)), "N8 N7 ");
    Filtro_Acciones dos;
    dos.Ejercicio = 2;
    dos.Hasta = Fecha_Hora{2026, 12, 15, 9, 5, 3};
    // Exercise 2 is the odd rows. Hasta at second 3 keeps N7, stamped at second 3, and drops N9,
    // stamped at second 4.
    EXPECT_EQ(nombres(c->Anteriores(dos, std::nullopt, 10)), "N7 N5 N3 N1 ");
    // Index 2 of that page is N3, the row with the awkward values.
    const auto tres = c->Anteriores(dos, std::nullopt, 10)[2].Datos;
    EXPECT_EQ(tres.Ventana, "ventana, con \"comillas\" y 'apóstrofos'\n");
    EXPECT_EQ(tres.Antes, std::nullopt);  // not finite: stored as missing
    EXPECT_EQ(tres.Despues, std::nullopt);
    EXPECT_EQ(tres.Origen, Origen_Accion::Escenario);
    EXPECT_EQ(tres.Tiempo_Simulado, 12.5);
    const auto uno = c->Anteriores({}, std::nullopt, 10).back().Datos;
    // The oldest row, N0, keeps Antes = 0 as a value; zero is not treated as missing.
    EXPECT_EQ(uno.Antes, 0.0);
    EXPECT_EQ(uno.Despues, 0.25);

    Filtro_Acciones desde;
    // Desde at second 2 keeps rows 4 to 9, six rows, walked oldest first.
    desde.Desde = Fecha_Hora{2026, 12, 15, 9, 5, 2};
    auto w = almacen->Nuevo_Recorrido_Acciones(desde);
    EXPECT_EQ(w->Total(), 6);
    std::vector<Fila_Accion> v;
    Fila_Accion f;
    while (w->Siguiente(f)) v.push_back(f);
    EXPECT_EQ(nombres(v), "N4 N5 N6 N7 N8 N9 ");
}

Registro_Tarea Resultado(int segundo, double puntuacion) {
    Registro_Tarea r;
    r.Alumno = "ana";
    r.Ejercicio = 2;
    r.Titulo = "Puesta en marcha de la cascada";
    r.Archivo = "/usr/share/talvek/tareas/cascada-sintonia.txt";
    r.Inicio = {2026, 12, 15, 10, 0, segundo};
    r.Fin = {2026, 12, 15, 10, 10, segundo};
    r.Segundos = 600;
    r.Puntuacion = puntuacion;
    // The report holds SQL-like text that must be stored and read back as plain text.
    r.Informe = "{\"puntuacion\": 50.0, \"nota\": \"'; DROP TABLE datos; --\"}";
    return r;
}

TEST_P(Ambos, ResultsReadBackNewestFirst) {
    almacen->Resultados().Guarda(Resultado(1, 50));
    // The second result starts one second later, so it lists first. Its NaN score is stored as 0.
    almacen->Resultados().Guarda(Resultado(2, std::numeric_limits<double>::quiet_NaN()));
    const auto v = almacen->Resultados().Lista(10);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].Inicio.Segundo, 2);
    EXPECT_EQ(v[0].Puntuacion, 0);  // not a number: stored as 0
    EXPECT_EQ(v[1].Puntuacion, 50);
    EXPECT_EQ(v[1].Informe, Resultado(1, 50).Informe);
    EXPECT_EQ(v[1].Titulo, "Puesta en marcha de la cascada");
    EXPECT_EQ(v[1].Fin.Minuto, 10);
    // Lista's argument is a row limit.
    EXPECT_EQ(almacen->Resultados().Lista(1).size(), 1u);
}

TEST_P(Ambos, SessionsOpenAndCloseAndAnUnknownOneIsAFailure) {
    const std::int64_t a = almacen->Sesiones().Abre(2, "ana", reloj);
    const std::int64_t b = almacen->Sesiones().Abre(5, "ana", reloj);
    EXPECT_NE(a, b);
    almacen->Sesiones().Cierra(a, reloj);
    // Closing an id that was never opened is a failure, not a silent no-op.
    EXPECT_THROW(almacen->Sesiones().Cierra(b + 100, reloj), Fallo_Base_Datos);
}

TEST_P(Ambos, ThePasswordsLoad) {
    const Claves k = almacen->Acceso().Carga();
    // Both stored hashes match the passwords the fixture set.
    EXPECT_TRUE(Clave_Coincide(k.Actual, prueba::Clave_Prueba));
    EXPECT_TRUE(Clave_Coincide(k.Maestra, prueba::Maestra_Prueba));
}

}  // namespace
}  // namespace talvek
