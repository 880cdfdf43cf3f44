// SPDX-License-Identifier: GPL-3.0-or-later
// The history viewer's logic on the store's own cursor.
#include <gtest/gtest.h>

#include "../ayudas.h"
#include "ayudas_historia.h"
#include "logic/visor.h"
#include "store/historia.h"

namespace talvek {
namespace {

class Lienzo_Lineas final : public Lienzo_Visor {
public:
    void Reinicia(std::int16_t) override { lineas = 0; }
    void Linea(int, double, double, double, double) override { ++lineas; }
    std::size_t lineas = 0;
};

// On the real store: a row the exercise appends shows after "Iniciar".
TEST(Visor_Almacen, ARowWrittenByTheExerciseAppearsAfterIniciar) {
    prueba::Directorio_Temporal dir;
    const std::string ruta = dir / "historia.mdb";
    prueba::Nueva_Base(ruta);
    prueba::Programa prog;
    prog.estado.Escala_Historia = {100, 100, 100, 100};
    prueba::Mensajes_Guion mensajes;
    Historia h(ruta, prog.reloj);
    h.Abrir_Historia();
    std::int32_t contador = 1;  // a row at every call
    for (int s = 0; s < 3; ++s) {
        prog.reloj.hora.Segundo = s;
        prueba::Anotar_Historia(h, contador, 1, {1.0 * s, 2, 3, 4});
    }
    Cursor_Historia cursor(ruta);
    Lienzo_Lineas lienzo;
    Visor_Historia v(prog.estado, cursor, lienzo);
    v.Activa();
    v.Termina_Dibujo();
    EXPECT_EQ(v.Texto_Derecha, "09:05:02");
    EXPECT_EQ(lienzo.lineas, 8u);

    prog.reloj.hora.Segundo = 30;
    prueba::Anotar_Historia(h, contador, 1, {7, 2, 3, 4});
    v.Iniciar();
    v.Termina_Dibujo();
    EXPECT_EQ(v.Texto_Derecha, "09:05:30");
    EXPECT_EQ(lienzo.lineas, 12u);
    EXPECT_EQ(v.Lectura(1)->Valor[0], 2);
    EXPECT_EQ(v.Lectura(3)->Hora, "09:05:00");
    h.Cerrar_Historia();
}

}  // namespace
}  // namespace talvek
