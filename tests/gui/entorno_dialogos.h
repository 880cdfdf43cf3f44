// SPDX-License-Identifier: GPL-3.0-or-later
// A program for the screens that open equipment dialogs and the process
// parameters: it records what the dialogs were asked to show, and its
// access gate grants or refuses as the test says.
#pragma once

#include <string>
#include <vector>

#include "entorno.h"

namespace talvek::prueba {

struct Dialogos_Grabados final : Dialogos_Sink {
    void Bomba() override { abiertos.emplace_back("Bomba"); }
    void Bypass() override { abiertos.emplace_back("Bypass"); }
    void Ruido(std::string_view etiqueta, double valor) override {
        abiertos.emplace_back("Ruido");
        ruido_etiqueta = std::string(etiqueta);
        ruido_valor = valor;
    }
    std::vector<std::string> abiertos;
    std::string ruido_etiqueta;
    double ruido_valor = -1;
};

struct Acceso_Guion final : Acceso_Sink {
    bool Disponible() const override { return true; }
    void Pide_Acceso(Estado_Programa& estado) override {
        ++peticiones;
        estado.Acceso_Concedido = concede;
    }
    void Muestra_Parametros(Estado_Programa&) override { ++parametros; }
    bool concede = false;
    int peticiones = 0, parametros = 0;
};

struct Entorno_Dialogos {
    Programa prog;
    Mensajes_Guion mensajes;
    Historia_Contada historia;
    Visor_Historia_Sink visor;
    Acceso_Guion acceso;
    Dialogos_Grabados dialogos;
    Escritorio escritorio{prog.estado, mensajes, Servicios{historia, visor, acceso, dialogos}};
    Estado_Programa& estado = prog.estado;
};

}  // namespace talvek::prueba
