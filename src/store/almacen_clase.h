// SPDX-License-Identifier: GPL-3.0-or-later
// The store of a trainee in a class: the class's server (store/almacen_pg.h)
// for everything read, and for the history and the action log a writer that
// never waits for the server: rows go to the link's outbox and on from there
// (store/enlace_clase.h). The history is the trainee's own on the server and
// goes on from one run to the next: opening it asks nothing and never
// empties it.
#pragma once

#include <memory>
#include <string>

#include "store/almacen.h"
#include "store/enlace_clase.h"

namespace talvek {

// Where a trainee's outbox lives: $XDG_DATA_HOME/talvek (or
// ~/.local/share/talvek) /buzon-NOMBRE.sqlite; empty when neither is known.
std::string Ruta_Buzon(const char* xdg_data_home, const char* home, const std::string& alumno);

// Where a trainee joins: the server's URI as the trainee's role and the
// outbox's path (`buzon`, or Ruta_Buzon's when empty); or why not (a URI
// that libpq cannot read or that carries a password, a name that is no
// trainee's role, a URI naming another user, no home for the outbox).
struct Lugar_Alumno {
    std::string Uri, Buzon, Error;
};
Lugar_Alumno Prepara_Alumno(const std::string& url, const std::string& alumno, std::string buzon,
                            const char* xdg_data_home, const char* home);

class Almacen_Clase final : public Almacen {
public:
    // `uri` and `buzon` as Prepara_Alumno gives them; the outbox's folder is
    // made when missing.
    Almacen_Clase(std::string uri, std::string buzon, int espera_ms = Espera_Bloqueo_ms);
    ~Almacen_Clase() override;

    Enlace_Clase& Enlace() { return *enlace_; }

    const std::string& Identidad() const override;
    std::unique_ptr<Escritor_Historia> Nuevo_Escritor_Historia(Reloj& reloj) override;
    std::unique_ptr<Lector_Historia> Nuevo_Cursor_Historia() override;
    std::unique_ptr<Recorrido<Fila_Historia>> Nuevo_Recorrido_Historia(std::optional<Fecha_Hora> desde,
                                                                        std::optional<Fecha_Hora> hasta) override;
    std::unique_ptr<Escritor_Acciones> Nuevo_Diario(Reloj& reloj) override;
    std::unique_ptr<Lector_Acciones> Nuevo_Cursor_Acciones() override;
    std::unique_ptr<Recorrido<Fila_Accion>> Nuevo_Recorrido_Acciones(const Filtro_Acciones& f) override;
    Almacen_Resultados& Resultados() override;
    Almacen_Claves& Acceso() override;
    Almacen_Sesiones& Sesiones() override;

private:
    std::unique_ptr<Almacen> servidor_;
    std::unique_ptr<Enlace_Clase> enlace_;
};

}  // namespace talvek
