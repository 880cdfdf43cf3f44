// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever number a faceplate box takes, the exercise behind it stays
// finite: every faceplate of every exercise, every box, extreme entries,
// the controller in automatic, then 15 s of scans.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ayudas.h"
#include "core/elementos.h"
#include "logic/frontal.h"
#include "model/catalogo.h"
#include "model/ciclo.h"
#include "model/comparison/model.h"

namespace talvek {
namespace {

// True only when all nine listed record fields are finite.
bool Finito(const Controlador& c) {
    for (double v : {c.Medida, c.Consigna, c.Salida, c.Error_Actual, c.Medida_Filtrada, c.Realimentacion,
                     c.Entrada_Reajuste, c.Medida_Anterior, c.Medida_Anterior2}) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// One box to try: an index into Texto, or into Texto_Muestreo when muestreo is set.
struct Caja_Extrema {
    int caja;
    bool muestreo;  // Text2 of f_WIC
};

TEST(Frontal_Extremos, NoTypedNumberPutsNaNOrInfinityIntoTheExercise) {
    // The six tuning and value boxes of Text1, plus both sampling boxes.
    const Caja_Extrema cajas[] = {{Caja_Consigna, false}, {Caja_Salida, false}, {Caja_Avance, false},
                                  {Caja_Reajuste, false}, {Caja_Banda, false},  {Caja_Precarga, false},
                                  {0, true},              {1, true}};
    // The smallest subnormal, a tiny value, values near the largest double, and plus and minus one
    // million.
    const char* textos[] = {"5e-324", "1e-300", "1e308", "-1e308", "1e6", "-1e6"};
    for (int n = 1; n <= 6; ++n) {
        for (Tipo_Frontal t : Todos_Los_Frontales) {
            // Faceplates that the exercise does not configure are skipped.
            if (!Configuracion_Para(t, n)) continue;
            // Exercise 6 is tried with each of its three algorithms; other exercises with one.
            for (int algoritmo = 1; algoritmo <= (n == 6 ? 3 : 1); ++algoritmo) {
                for (const auto& k : cajas) {
                    if (k.muestreo && !Rasgos(t).Muestreo) continue;
                    for (const char* texto : textos) {
                        // A fixed clock and a fixed random source make each case repeatable.
                        prueba::Reloj_Fijo reloj;
                        prueba::Azar_Fijo azar;
                        Estado_Programa estado(azar, reloj);
                        const auto e = Crea_Ejercicio(n, estado);
                        prueba::Consumidor_Registro consumidor;
                        Abre_Ejercicio(estado, *e, consumidor);
                        if (auto* c = dynamic_cast<Ejercicio_Comparacion*>(e.get())) {
                            c->Selecciona_Algoritmo(static_cast<Algoritmo>(algoritmo));
                        }
                        Controlador& registro = Controlador_De(estado, t);
                        Frontal f(t, registro, Display_De(estado, t), estado.Ejercicio_Activo, {});
                        f.Activa();
                        // Switching to automatic lets the entered tuning drive the output during
                        // the scans.
                        if (!registro.Automatico) f.Pulsa_AM();
                        // The count of stopped non-finite values taken before the entry must be
                        // the same after the scans.
                        const auto guardas = No_Finitos_Detenidos();
                        if (k.muestreo) {
                            f.Texto_Muestreo[static_cast<std::size_t>(k.caja)] = texto;
                            (void)f.Enter_Muestreo(k.caja);
                        } else {
                            f.Texto[static_cast<std::size_t>(k.caja)] = texto;
                            (void)f.Enter(k.caja);
                        }
                        const std::string caso = "exercise " + std::to_string(n) + " " +
                                                 std::string(Rasgos(t).Ventana) + " algorithm " +
                                                 std::to_string(algoritmo) + (k.muestreo ? " Text2(" : " Text1(") +
                                                 std::to_string(k.caja) + ") = " + texto;
                        // Each scan is followed by Refresca, as the open window would do.
                        for (int i = 0; i < 75; ++i) {
                            Ejecuta_Ciclo(*e, consumidor);
                            f.Refresca();
                        }
                        EXPECT_TRUE(Finito(registro)) << caso;
                        // Every value the consumer recorded must be finite, not only the final
                        // record.
                        for (const auto& h : consumidor.historia) {
                            for (double v : h) ASSERT_TRUE(std::isfinite(v)) << caso;
                        }
                        EXPECT_EQ(No_Finitos_Detenidos(), guardas) << caso;
                        // Whatever was typed, the band stays at least 0.1 and the derivative time
                        // at most 60.
                        EXPECT_GE(registro.Banda_Proporcional, 0.1) << caso;
                        EXPECT_LE(registro.Tiempo_Avance, 60) << caso;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace talvek
