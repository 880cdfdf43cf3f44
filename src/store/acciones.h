// SPDX-License-Identifier: GPL-3.0-or-later
// The action log on SQLite: the table `acciones` of historia.mdb, one row
// per operator action, committed as it is recorded (see
// model/lector_acciones.h for what a row holds).
//
//   Diario_Acciones     the writer (Escritor_Acciones), on a connection of its own;
//   Cursor_Acciones     the log window's reader, paging by key;
//   Recorrido_Acciones  every row of a filter, oldest first, one at a time
//                       (the CSV export).
//
// The table is defined in store/esquema.cpp; a file made before the log
// existed gets it through the schema's migration when the writer or a
// reader first opens it. Failures are thrown as Fallo_Base_Datos, as the
// history's are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/lector_acciones.h"
#include "model/plataforma.h"
#include "store/almacen.h"

namespace talvek {

// "YYYY-MM-DD hh:mm:ss" bounds of a filter; the open ends are the smallest
// and greatest texts a stored date can have.
std::string Texto_Desde(const Filtro_Acciones& f);
std::string Texto_Hasta(const Filtro_Acciones& f);

// Where a page starts, whatever holds the log: the rows of Anteriores are
// those of the filter below the first key, newest first; the rows of
// Posteriores those above the second, oldest first.
Clave_Accion Tope_Anteriores(const Filtro_Acciones& f, const std::optional<Clave_Accion>& antes_de);
Clave_Accion Tope_Posteriores(const Filtro_Acciones& f, const Clave_Accion& despues_de);

class Diario_Acciones final : public Escritor_Acciones {
public:
    Diario_Acciones(std::string ruta, Reloj& reloj, int espera_ms = Espera_Bloqueo_ms);
    ~Diario_Acciones() override;
    Diario_Acciones(const Diario_Acciones&) = delete;
    Diario_Acciones& operator=(const Diario_Acciones&) = delete;

    // Opens the file (an open connection is replaced), migrating an older
    // schema.
    void Abrir();
    // Appends and commits one row stamped with the clock's local time
    // (opening the file first when it is not open). Before each row the file
    // must still be the one opened (Mensaje_Archivo_Movido). Non-finite
    // values are stored as missing.
    void Anota(const Accion& a) override;
    void Cerrar() override;
    bool Abierto() const { return a_ != nullptr; }
    const std::string& Ruta() const { return ruta_; }

private:
    struct Abierta;
    std::string ruta_;
    Reloj& reloj_;
    int espera_ms_;
    std::unique_ptr<Abierta> a_;
};

// The log window's reader on its own connection. Each call is one index
// seek and a walk of at most n rows, whatever the table's size. The
// connection opens read-only after an older file has been migrated.
class Cursor_Acciones final : public Lector_Acciones {
public:
    explicit Cursor_Acciones(std::string ruta, int espera_ms = Espera_Bloqueo_ms);
    ~Cursor_Acciones() override;
    Cursor_Acciones(const Cursor_Acciones&) = delete;
    Cursor_Acciones& operator=(const Cursor_Acciones&) = delete;

    std::vector<Fila_Accion> Anteriores(const Filtro_Acciones& f, const std::optional<Clave_Accion>& antes_de,
                                        int n) override;
    std::vector<Fila_Accion> Posteriores(const Filtro_Acciones& f, const Clave_Accion& despues_de, int n) override;

private:
    struct Abierto;
    std::unique_ptr<Abierto> a_;
};

// Every row of a filter, oldest first, read one at a time by one open
// statement; memory stays the same whatever the table's size.
class Recorrido_Acciones final : public Recorrido<Fila_Accion> {
public:
    Recorrido_Acciones(std::string ruta, const Filtro_Acciones& f, int espera_ms = Espera_Bloqueo_ms);
    ~Recorrido_Acciones() override;
    Recorrido_Acciones(const Recorrido_Acciones&) = delete;
    Recorrido_Acciones& operator=(const Recorrido_Acciones&) = delete;
    bool Siguiente(Fila_Accion& fila) override;
    std::int64_t Total() override;

private:
    struct Abierto;
    std::unique_ptr<Abierto> a_;
};

}  // namespace talvek
