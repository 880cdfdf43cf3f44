// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/alarmas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../ayudas.h"
#include "ayudas_historia.h"
#include "model/sesion.h"

namespace talvek {
namespace {

struct Alarmas_Sqlite : ::testing::Test {
    prueba::Directorio_Temporal dir;
    std::string ruta = dir / "historia.mdb";
    prueba::Reloj_Fijo reloj;
};

// An exercise's alarms through the observer to the store and back: each
// change of state a row, newest first, by exercise.
TEST_F(Alarmas_Sqlite, TransitionsOfARunReadBackNewestFirst) {
    prueba::Nueva_Base(ruta);
    auto almacen = Abre_Almacen("sqlite:" + ruta);
    auto escritor = almacen->Nuevo_Diario_Alarmas(reloj);
    ASSERT_NE(escritor, nullptr);
    Anotador_Alarmas anotador(*escritor, 1, "Ana");
    Registro_Alarmas memoria;
    auto s = Sesion::Crea(1);
    s->Abre();
    s->Modelo().Alarmas_Control().Observa(anotador);
    s->Modelo().Alarmas_Control().Observa(memoria);
    // The level loop in manual at 0 %: the valve's closed alarm at once.
    for (int k = 0; k < 50; ++k) s->Ciclo();
    s->Modelo().Alarmas_Control().Reconoce_Todas("Luis");
    s->Modelo().Alarmas_Control().Deja(anotador);
    ASSERT_FALSE(memoria.Filas().empty());
    const auto filas = almacen->Lee_Alarmas(1, 100);
    ASSERT_EQ(filas.size(), memoria.Filas().size());
    EXPECT_EQ(filas.front().Estado, "ACKED");
    EXPECT_EQ(filas.front().Detalle, "Luis");
    EXPECT_EQ(filas.front().Alumno, "Ana");
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const auto& m = memoria.Filas()[filas.size() - 1 - i];
        EXPECT_EQ(filas[i].Alarma, m.Alarma);
        EXPECT_EQ(filas[i].Estado, Codigo_Isa(m.Estado));
        EXPECT_DOUBLE_EQ(filas[i].Tiempo_Simulado, m.T);
        EXPECT_EQ(filas[i].Ejercicio, 1);
    }
    EXPECT_TRUE(almacen->Lee_Alarmas(2, 100).empty());
    EXPECT_EQ(almacen->Lee_Alarmas(0, 1).size(), 1u);
}

// A value that is no number is stored missing, and read back as 0.
TEST_F(Alarmas_Sqlite, ANonFiniteValueIsStoredMissing) {
    prueba::Nueva_Base(ruta);
    Diario_Alarmas_Sqlite d(ruta, reloj);
    Fila_Alarma f;
    f.Alarma = "LIC1001.ALTO";
    f.Estado = "UNACK";
    f.Valor = std::nan("");
    f.Tiempo_Simulado = INFINITY;
    d.Anota(f);
    d.Cerrar();
    EXPECT_EQ(prueba::Sql(ruta).Uno("SELECT count(*) FROM alarmas WHERE valor IS NULL AND tiempo_sim = 0"), "1");
    const auto v = Lee_Alarmas(ruta, 0, 10);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Valor, 0);
}

}  // namespace
}  // namespace talvek
