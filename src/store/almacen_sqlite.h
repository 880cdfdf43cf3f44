// SPDX-License-Identifier: GPL-3.0-or-later
// The store on one SQLite database file (historia.mdb): the history
// (store/historia.h), the action log (store/acciones.h), the task results
// (store/resultados.h), the stored passwords and the sessions, each opening
// connections of its own on the file, set up by store/esquema.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/almacen.h"
#include "store/resultados.h"

namespace talvek {

// Start-up, when the main menu loads: the first field of the first record of
// `codes` (the password in force) and of `clave_maestra`. A missing file,
// table or record is a failure; a file of at most Tamano_Revision_Rapida
// bytes is checked whole first.
Claves Carga_Claves(const std::string& ruta, int espera_ms = Espera_Bloqueo_ms);
// Writes `hash` into the first field of the first record of `codes`.
void Guarda_Clave(const std::string& ruta, std::string_view hash, int espera_ms = Espera_Bloqueo_ms);

class Claves_Sqlite final : public Almacen_Claves {
public:
    explicit Claves_Sqlite(std::string ruta, int espera_ms = Espera_Bloqueo_ms)
        : ruta_(std::move(ruta)), espera_ms_(espera_ms) {}
    Claves Carga() override { return Carga_Claves(ruta_, espera_ms_); }
    void Guarda_Clave(std::string_view hash) override { talvek::Guarda_Clave(ruta_, hash, espera_ms_); }

private:
    std::string ruta_;
    int espera_ms_;
};

// The table `sesiones`: one row per session, its opening and closing stamps.
class Sesiones_Sqlite final : public Almacen_Sesiones {
public:
    explicit Sesiones_Sqlite(std::string ruta, int espera_ms = Espera_Bloqueo_ms)
        : ruta_(std::move(ruta)), espera_ms_(espera_ms) {}
    std::int64_t Abre(int ejercicio, std::string_view alumno, Reloj& reloj) override;
    void Cierra(std::int64_t id, Reloj& reloj) override;
    // store/grabaciones.cpp
    std::int64_t Abre_Grabada(int ejercicio, std::string_view alumno, std::uint64_t semilla,
                              const std::vector<std::string>& sondas, Reloj& reloj) override;
    void Segmento(std::int64_t sesion, std::int64_t numero, std::string_view situacion) override;
    void Fin_Segmento(std::int64_t sesion, std::int64_t numero, std::int64_t ciclos) override;
    std::vector<Sesion_Grabada> Lista(const Filtro_Sesiones& f, int n) override;
    std::optional<Grabacion> Carga(std::int64_t id) override;

private:
    std::string ruta_;
    int espera_ms_;
};

class Almacen_Sqlite final : public Almacen {
public:
    explicit Almacen_Sqlite(std::string ruta, int espera_ms = Espera_Bloqueo_ms);

    const std::string& Identidad() const override { return ruta_; }
    std::unique_ptr<Escritor_Historia> Nuevo_Escritor_Historia(Reloj& reloj) override;
    std::unique_ptr<Lector_Historia> Nuevo_Cursor_Historia() override;
    std::unique_ptr<Recorrido<Fila_Historia>> Nuevo_Recorrido_Historia(std::optional<Fecha_Hora> desde,
                                                                        std::optional<Fecha_Hora> hasta) override;
    std::unique_ptr<Escritor_Acciones> Nuevo_Diario(Reloj& reloj) override;
    std::unique_ptr<Lector_Acciones> Nuevo_Cursor_Acciones() override;
    std::unique_ptr<Recorrido<Fila_Accion>> Nuevo_Recorrido_Acciones(const Filtro_Acciones& f) override;
    Almacen_Resultados& Resultados() override { return resultados_; }
    Almacen_Claves& Acceso() override { return claves_; }
    Almacen_Sesiones& Sesiones() override { return sesiones_; }
    std::unique_ptr<Escritor_Alarmas> Nuevo_Diario_Alarmas(Reloj& reloj) override;
    std::vector<Fila_Alarma> Lee_Alarmas(int ejercicio, int n) override;

private:
    std::string ruta_;
    int espera_ms_;
    Resultados_Sqlite resultados_;
    Claves_Sqlite claves_;
    Sesiones_Sqlite sesiones_;
};

}  // namespace talvek
