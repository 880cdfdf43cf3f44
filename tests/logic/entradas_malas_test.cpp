// SPDX-License-Identifier: GPL-3.0-or-later
// The corpus of nasty entries typed into every box of every parameter
// dialog, with both decimal separators: a text that holds no number brings
// the box's message and stores nothing; a number is stored within its
// box's rules; either way no value of the program is NaN or infinite, also
// after the exercise has run on what was stored.
#include "../model/entradas_malas.h"

#include <gtest/gtest.h>

#include <functional>

#include "ayudas_dialogos.h"
#include "logic/equipos.h"
#include "logic/proceso_datos.h"
#include "logic/retardos.h"

namespace talvek {
namespace {

using prueba::Texto;

// One box of one dialog: Entra types `texto` into box `caja` (the other
// boxes hold what the dialog loaded), presses Enter and returns the
// messages shown.
struct Caja_Dialogo {
    std::string nombre;
    int ejercicio;
    std::int16_t objetivo_ruido;
    int cajas;
    std::string_view mensaje;  // what a text without a number brings
    std::function<std::vector<std::string_view>(Estado_Programa&, int caja, const std::string& texto, char sep)> entra;
};

std::vector<std::string_view> Uno(std::string_view m) {
    if (m.empty()) return {};
    return {m};
}

std::vector<Caja_Dialogo> Dialogos() {
    auto proceso = [](Estado_Programa& e, int caja, const std::string& t, char sep) {
        const Datos_Proceso d = Carga_Datos_Proceso(e);
        Textos_Proceso textos;
        for (std::size_t i = 0; i < textos.size(); ++i) textos[i] = Texto(*d.Caja[i], sep);
        textos[static_cast<std::size_t>(caja)] = t;
        return Uno(Guarda_Valores_Proceso(e, textos, *d.Iso, sep));
    };
    auto retardos = [](Estado_Programa& e, int caja, const std::string& t, char sep) {
        const Datos_Retardos d = Carga_Retardos(e);
        Textos_Retardos textos;
        for (std::size_t i = 0; i < textos.size(); ++i) textos[i] = Texto(d.Caja[i], sep);
        textos[static_cast<std::size_t>(caja)] = t;
        return Uno(Guarda_Valores_Retardos(e, textos, sep));
    };
    auto bomba = [](Estado_Programa& e, int, const std::string& t, char sep) {
        return Uno(Guarda_Valor_Bomba(e, t, sep, Activa_Bomba(e, 0).Posicion).Mensaje);
    };
    auto bypass = [](Estado_Programa& e, int, const std::string& t, char sep) {
        return Uno(Guarda_Valor_Bypass(e, t, sep, Activa_Bypass(e, 0).Posicion).Mensaje);
    };
    auto ruido = [](Estado_Programa& e, int, const std::string& t, char sep) {
        return Uno(Guarda_Valor_Ruido(e, t, sep).Mensaje);
    };
    auto proceso3 = [](Estado_Programa& e, int, const std::string& t, char sep) {
        return Uno(Guarda_Valores_Proceso3(e, t, sep).Mensaje);
    };
    auto proceso5 = [](Estado_Programa& e, int caja, const std::string& t, char sep) {
        Textos_Proceso5 textos;
        const auto c = Carga_Proceso5(e);
        for (std::size_t i = 0; i < textos.size(); ++i) textos[i] = Texto(c[i], sep);
        textos[static_cast<std::size_t>(caja)] = t;
        return Uno(Guarda_Valores_Proceso5(e, textos, sep).Mensaje);
    };
    auto llag = [](Estado_Programa& e, int caja, const std::string& t, char sep) {
        Textos_Llag textos;
        const auto c = Activa_Llag(e);
        for (std::size_t i = 0; i < textos.size(); ++i) textos[i] = Texto(c[i], sep);
        textos[static_cast<std::size_t>(caja)] = t;
        return Guarda_Valores_Llag(e, textos, sep);
    };
    return {
        {"f_Proceso, exercise 1", 1, 0, Cajas_Proceso, Mensaje_Debe_Ser_Numerico, proceso},
        {"f_Proceso, exercise 2", 2, 0, Cajas_Proceso, Mensaje_Debe_Ser_Numerico, proceso},
        {"Form1", 4, 0, Cajas_Retardos, Mensaje_Debe_Ser_Numerico, retardos},
        {"f_Bomba", 1, 0, 1, Mensaje_No_Numerico, bomba},
        {"f_bypass", 2, 0, 1, Mensaje_No_Numerico, bypass},
        {"Ruido LT1001", 1, 0, 1, Mensaje_No_Numerico, ruido},
        {"Ruido FT1001", 2, 2, 1, Mensaje_No_Numerico, ruido},
        {"Ruido Tolva", 3, 0, 1, Mensaje_No_Numerico, ruido},
        {"Proceso3", 3, 0, 1, Mensaje_No_Numerico, proceso3},
        {"Proceso5", 5, 0, Cajas_Proceso5, Mensaje_Debe_Ser_Numerico, proceso5},
        {"F_Llag", 4, 0, Cajas_Llag, Mensaje_No_Numerico, llag},
    };
}

TEST(Entradas_Malas, EveryBoxOfEveryDialogRefusesOrStoresWithinItsRules) {
    const auto malas = prueba::Entradas_Malas();
    ASSERT_GT(malas.size(), 50u) << "the corpus tests/data/bad-entries.txt was not read";
    for (const Caja_Dialogo& d : Dialogos()) {
        prueba::Programa_Dialogos p;
        for (int caja = 0; caja < d.cajas; ++caja) {
            for (const std::string& t : malas) {
                for (char sep : {'.', ','}) {
                    p.Abre(d.ejercicio);
                    p.estado().Objetivo_Ruido = d.objetivo_ruido;
                    const std::string donde = d.nombre + ", box " + std::to_string(caja) + ", separator " + sep +
                                              ", entry \"" + t.substr(0, 40) + "\"";
                    const prueba::Foto antes(p.estado());
                    const auto mensajes = d.entra(p.estado(), caja, t, sep);
                    if (!Lee_Numero(t, sep)) {
                        // A number written with '.' where ',' is the separator
                        // gets the message that says to use the comma.
                        ASSERT_EQ(mensajes, Uno(Mensaje_Sin_Numero(d.mensaje, t, sep))) << donde;
                        ASSERT_TRUE(antes.Igual()) << donde;
                        continue;
                    }
                    // A number: stored, or refused with a message and nothing stored.
                    if (!mensajes.empty()) {
                        ASSERT_TRUE(antes.Igual()) << donde;
                    }
                    ASSERT_TRUE(prueba::Todo_Finito(p)) << donde;
                    p.Ciclos(25);
                    ASSERT_TRUE(prueba::Todo_Finito(p)) << donde << ", after running";
                }
            }
        }
    }
}

}  // namespace
}  // namespace talvek
