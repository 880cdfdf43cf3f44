// SPDX-License-Identifier: GPL-3.0-or-later
// The store on a PostgreSQL server, a class's shared database: the history,
// the action log, the task results, the stored passwords and the sessions
// behind the interfaces of store/almacen.h, on the tables store/esquema_pg.h
// describes. Every service opens a connection of its own when it is first
// used (its version checked), and opens it again when the server went away
// and answers again; a server that does not answer is a failure after at
// most pg::Espera_Conexion_s seconds, never a hang.
//
// The rows a trainee writes carry the trainee's role, which the server
// stamps (the name the program gives is not used), and a trainee reads only
// those; an instructor reads every row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "store/almacen.h"
#include "store/pg.h"

namespace talvek {

// A connection opened when first asked for, checked against the schema's
// version, and opened again once the server went away.
class Enlace_Pg {
public:
    Enlace_Pg(std::string uri, int espera_ms) : uri_(std::move(uri)), espera_ms_(espera_ms) {}
    // The open connection; `nueva` tells whether it was opened just now.
    pg::Conexion& Abre(bool* nueva = nullptr);
    void Cierra() { c_.reset(); }
    bool Abierto() const { return c_ != nullptr; }

private:
    std::string uri_;
    int espera_ms_;
    std::unique_ptr<pg::Conexion> c_;
};

class Almacen_Pg final : public Almacen {
public:
    explicit Almacen_Pg(std::string uri, int espera_ms = Espera_Bloqueo_ms);
    ~Almacen_Pg() override;

    const std::string& Identidad() const override { return uri_; }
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
    std::string uri_;
    int espera_ms_;
    struct Servicios;
    std::unique_ptr<Servicios> s_;
};

// The task results of a SELECT of resultados_tareas's columns alumno,
// ejercicio, titulo, archivo, inicio, fin, segundos, puntuacion, informe.
std::vector<Registro_Tarea> Registros_Tarea_Pg(const pg::Resultado& f);

}  // namespace talvek
