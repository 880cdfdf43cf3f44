// SPDX-License-Identifier: GPL-3.0-or-later
// Start values of a controller, checked field by field through the names
// table, which reaches every field of the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/controlador.h"
#include "model/nombres.h"

namespace talvek {
namespace {

// A start value given is written; every field left empty keeps what the
// record held. One case per field, so a value wired to the wrong field shows.
struct Caso_Inicial {
    const char* campo;  // nullptr: nothing given
    Valores_Iniciales valores;
    double esperado;
};

TEST(Valores_Iniciales, WritesOnlyTheFieldsGiven) {
    const Caso_Inicial casos[] = {
        {nullptr, {}, 0},
        {"Rango", {.Rango = 7}, 7},
        {"Consigna", {.Consigna = 7}, 7},
        {"Salida", {.Salida = 7}, 7},
        {"Automatico", {.Automatico = false}, 0},
        {"Remoto", {.Remoto = false}, 0},
        {"Banda_Proporcional", {.Banda_Proporcional = 7}, 7},
        {"Tiempo_Reajuste", {.Tiempo_Reajuste = 7}, 7},
        {"Tiempo_Avance", {.Tiempo_Avance = 7}, 7},
        {"Accion", {.Accion = false}, 0},
        {"Tiempo_Ciclo", {.Tiempo_Ciclo = 7}, 7},
        {"Tiempo_On", {.Tiempo_On = 7}, 7},
        {"Precarga", {.Precarga = 7}, 7},
        {"Realimentacion", {.Realimentacion = 7}, 7},
        {"Ganancia_Derivada", {.Ganancia_Derivada = 7}, 7},
        {"Valor_Tracking", {.Valor_Tracking = 7}, 7},
        {"Tracking", {.Tracking = false}, 0},
        {"Tracking_Consigna", {.Tracking_Consigna = false}, 0},
    };
    for (const auto& k : casos) {
        Controlador c;
        Tabla_Nombres t;
        t.Controlador_Completo("C", c);
        // Every field marked with its own value: booleans on, numbers 1.5, 3, 4.5 ...
        std::vector<double> antes;
        double marca = 0;
        for (const auto& e : t.Todas()) {
            e.Escribe(e.Tipo == Tipo_Nombre::Booleano ? 1 : (marca += 1.5));
            antes.push_back(e.Lee());
        }
        Aplica_Valores_Iniciales(c, k.valores);
        const std::string nombre = k.campo ? std::string("C.") + k.campo : std::string();
        for (std::size_t i = 0; i < antes.size(); ++i) {
            const Entrada_Nombre& e = t.Todas()[i];
            EXPECT_EQ(e.Lee(), e.Nombre == nombre ? k.esperado : antes[i]) << "given " << nombre << ", read " << e.Nombre;
        }
    }
}

}  // namespace
}  // namespace talvek
