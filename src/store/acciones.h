// SPDX-License-Identifier: GPL-3.0-or-later
// The action log: the table `acciones` of historia.mdb, one row per
// operator action, committed as it is recorded (see model/lector_acciones.h
// for what a row holds).
//
//   Diario_Acciones     the writer, on a connection of its own;
//   Cursor_Acciones     the log window's reader, paging by key;
//   Recorrido_Acciones  every row of a filter, oldest first, one at a time
//                       (the CSV export).
//
// talvek-initdb makes the table with the others. A file made before the
// log existed gets it on first use (Asegura_Tabla_Acciones): the table and
// its indexes are created if missing, nothing else in the file is touched.
// Failures are thrown as Fallo_Base_Datos, as the history's are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/lector_acciones.h"
#include "model/plataforma.h"
#include "store/base_datos.h"

namespace talvek {

// The table and its two indexes, each made only when missing, in the
// connection's current transaction (or its own).
void Crea_Tabla_Acciones(bd::Conexion& c);
// The same through a short connection of its own on `ruta`.
void Asegura_Tabla_Acciones(const std::string& ruta, int espera_ms = Espera_Bloqueo_ms);

// "YYYY-MM-DD hh:mm:ss" bounds of a filter; the open ends are the smallest
// and greatest texts a stored date can have.
std::string Texto_Desde(const Filtro_Acciones& f);
std::string Texto_Hasta(const Filtro_Acciones& f);

class Diario_Acciones {
public:
    Diario_Acciones(std::string ruta, Reloj& reloj, int espera_ms = Espera_Bloqueo_ms);
    ~Diario_Acciones();
    Diario_Acciones(const Diario_Acciones&) = delete;
    Diario_Acciones& operator=(const Diario_Acciones&) = delete;

    // Opens the file (an open connection is replaced) and makes the table
    // when the file has none.
    void Abrir();
    // Appends and commits one row stamped with the clock's local time
    // (opening the file first when it is not open). Before each row the file
    // must still be the one opened (Mensaje_Archivo_Movido). Non-finite
    // values are stored as missing.
    void Anota(const Accion& a);
    void Cerrar();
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
// connection opens read-only after the table has been made sure of.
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
class Recorrido_Acciones {
public:
    Recorrido_Acciones(std::string ruta, const Filtro_Acciones& f, int espera_ms = Espera_Bloqueo_ms);
    ~Recorrido_Acciones();
    Recorrido_Acciones(const Recorrido_Acciones&) = delete;
    Recorrido_Acciones& operator=(const Recorrido_Acciones&) = delete;
    // The next row; false after the last.
    bool Siguiente(Fila_Accion& fila);
    // How many rows the filter holds (a count; for a progress bar).
    std::int64_t Total();

private:
    struct Abierto;
    std::unique_ptr<Abierto> a_;
};

}  // namespace talvek
