// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/resultados_clase.h"

#include <gtest/gtest.h>

namespace talvek {
namespace {

Registro_Tarea Intento(std::string alumno, std::string archivo, int minuto, double puntos) {
    Registro_Tarea r;
    r.Alumno = std::move(alumno);
    r.Archivo = archivo;
    r.Titulo = "Tarea " + archivo;
    r.Inicio = {2026, 12, 16, 9, minuto, 0};
    r.Puntuacion = puntos;
    return r;
}

// Best is the highest score, last the latest start, whatever the order the
// rows come in; a task is told by its file.
TEST(Resume_Resultados, BestAndLastPerTraineeAndTask) {
    const auto v = Resume_Resultados({
        Intento("luis", "a.txt", 5, 40),
        Intento("ana", "a.txt", 30, 55),
        Intento("ana", "a.txt", 10, 90),
        Intento("ana", "b.txt", 12, 70),
        Intento("ana", "a.txt", 20, 60),
    });
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].Alumno, "ana");
    EXPECT_EQ(v[0].Archivo, "a.txt");
    EXPECT_EQ(v[0].Intentos, 3);
    EXPECT_EQ(v[0].Mejor, 90);
    EXPECT_EQ(v[0].Ultima, 55);
    EXPECT_EQ(v[1].Archivo, "b.txt");
    EXPECT_EQ(v[2].Alumno, "luis");
    EXPECT_EQ(Csv_Resumen({v[2]}),
              "alumno,tarea,archivo,intentos,mejor,ultima,fecha_ultima\r\n"
              "luis,Tarea a.txt,a.txt,1,40,40,2026-12-16T09:05:00\r\n");
}

}  // namespace
}  // namespace talvek
