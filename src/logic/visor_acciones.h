// SPDX-License-Identifier: GPL-3.0-or-later
// The logic of the window "Registro de acciones": the log, newest first,
// one exercise or all, in a wall-clock span, a page at a time. Every move
// asks the reader for one page (one index seek) plus one row, which tells
// whether there is more in that direction.
//
// And the marks the history viewer puts on its time axis: where the
// actions of the page's span fall among the rows drawn.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "logic/texto_numero.h"
#include "logic/visor.h"
#include "model/lector_acciones.h"

namespace talvek {

inline constexpr int Filas_Pagina_Acciones = 50;

class Visor_Acciones {
public:
    explicit Visor_Acciones(Lector_Acciones& lector, int filas_pagina = Filas_Pagina_Acciones);

    // A new filter shows its newest page.
    void Filtra(const Filtro_Acciones& f);
    const Filtro_Acciones& Filtro() const { return filtro_; }
    // The newest page ("Recientes").
    void Primera();
    // The page of older rows ("Anteriores"), and of newer rows
    // ("Posteriores"). At either end nothing changes.
    void Mas_Antiguas();
    void Mas_Recientes();

    const std::vector<Fila_Accion>& Pagina() const { return pagina_; }
    bool Hay_Mas_Antiguas() const { return antiguas_; }
    bool Hay_Mas_Recientes() const { return recientes_; }

private:
    Lector_Acciones& lector_;
    int filas_;
    Filtro_Acciones filtro_;
    std::vector<Fila_Accion> pagina_;
    bool antiguas_ = false, recientes_ = false;
};

// The columns the list shows for a row: "Fecha" (dd/mm/yyyy hh:mm:ss),
// "T. sim." (seconds, 0.0), "Ejercicio", "Ventana", "Nombre", "Antes",
// "Después" (as the faceplates show numbers), "Botón/Evento", "Origen".
inline constexpr std::array<std::string_view, 9> Columnas_Acciones{
    "Fecha", "T. sim.", "Ejercicio", "Ventana", "Nombre", "Antes", "Después", "Botón/Evento", "Origen"};
std::array<std::string, 9> Textos_Accion(const Fila_Accion& f, const Formato_Numero& formato);
// One line saying all of a row (the text shown for a mark clicked).
std::string Describe_Accion(const Fila_Accion& f, const Formato_Numero& formato);

// Whether a is earlier than b.
bool Antes_Que(const Fecha_Hora& a, const Fecha_Hora& b);

// Where an action stands on the viewer's page: x in twips, and its index
// in the list the marks were made from.
struct Marca_Accion {
    int X = 0;
    std::size_t Indice = 0;
};
// Each action of `acciones` that falls within the rows the page drew goes
// at the newest row not later than it. Actions outside the page get no mark.
std::vector<Marca_Accion> Marcas_Acciones(const Visor_Historia& visor, const std::vector<Fila_Accion>& acciones);
// Whether the action is a fault's: a name "Falla.*" written, or the
// instructor arming or disarming one.
bool Es_Falla(const Accion& a);
// The mark nearest to x (within `tolerancia` twips), if any.
std::optional<std::size_t> Marca_En(const std::vector<Marca_Accion>& marcas, int x, int tolerancia);

}  // namespace talvek
