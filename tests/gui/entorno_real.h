// SPDX-License-Identifier: GPL-3.0-or-later
// A program with the real Qt equipment dialogs and access service, on a
// history file of its own made as the installer does.
#pragma once

#include <string>

#include "../store/ayudas_historia.h"
#include "entorno.h"
#include "gui/dialogs/ventana_acceso.h"
#include "gui/dialogs/ventanas_equipos.h"
#include "store/almacen_sqlite.h"

namespace talvek::prueba {

struct Entorno_Real {
    Directorio_Temporal dir;
    std::string ruta = [this] {
        const std::string r = dir / "historia.mdb";
        Nueva_Base(r);
        return r;
    }();
    Programa prog;
    Mensajes_Guion mensajes;
    Historia_Contada historia;
    Almacen_Sqlite almacen{ruta};
    Visor_Historia_Sink visor;
    Ventanas_Ejercicio ventanas;
    Acceso_Qt acceso{almacen.Acceso(), mensajes, [] {}, ventanas};
    Dialogos_Qt dialogos{prog.estado, mensajes, ventanas};
    Escritorio escritorio{prog.estado, mensajes, Servicios{historia, visor, acceso, dialogos}, ventanas};
    Estado_Programa& estado = prog.estado;
};

}  // namespace talvek::prueba
