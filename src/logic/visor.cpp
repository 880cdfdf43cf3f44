// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/visor.h"

#include <algorithm>
#include <cmath>

namespace talvek {

double Altura_Pluma(double v, double escala) {
    if (escala == 0) return 0;
    const double h = Geometria_Visor::Alto * v / escala;
    if (std::isnan(h) || h < 0) return 0;
    if (h > Geometria_Visor::Alto) return Geometria_Visor::Alto;
    return h;
}

Visor_Historia::Visor_Historia(Estado_Programa& estado, Lector_Historia& lector, Lienzo_Visor& lienzo)
    : estado_(estado), lector_(lector), lienzo_(lienzo) {}

// The drawn chart disappears, and with it what its positions read out.
void Visor_Historia::Reinicia_Grafico() {
    dibujando_ = false;
    Reloj_Arena = false;
    lienzo_.Reinicia(estado_.Color_Fondo);
    lecturas_.fill(std::nullopt);
    fila_nueva_.reset();
}

void Visor_Historia::Activa() {
    Reinicia_Grafico();
    Iniciar();
}

void Visor_Historia::Iniciar() {
    Reinicia_Grafico();
    // Placing the cursor also takes in the rows appended since it was last
    // placed; an empty table leaves it before the first and after the last.
    lector_.Mover_Ultimo();
    if (lector_.Antes_Del_Primero() && lector_.Despues_Del_Ultimo()) return;
    Empieza_Pagina();
}

void Visor_Historia::Pagina_Anterior() {
    Reinicia_Grafico();
    Empieza_Pagina();
}

void Visor_Historia::Pagina_Siguiente() {
    Reinicia_Grafico();
    for (int i = 0; i < 2 * Geometria_Visor::Largo_Pagina; ++i) {
        lector_.Mover_Siguiente();
        if (lector_.Despues_Del_Ultimo()) {
            lector_.Mover_Anterior();
            break;
        }
    }
    Empieza_Pagina();
}

void Visor_Historia::Cambia_Fondo() {
    estado_.Color_Fondo = estado_.Color_Fondo == 0 ? 15 : 0;
    Iniciar();
}

void Visor_Historia::Detiene() {
    dibujando_ = false;
    Reloj_Arena = false;
}

// Steps 1 to 4 of a page: the newest row gives the pens' starting points and
// the right time label; the cursor then stands one row before it.
void Visor_Historia::Empieza_Pagina() {
    Reloj_Arena = true;
    Marco_Visible = false;
    Cursor_Visible = false;
    Texto_Derecha.clear();
    const auto fila = lector_.Antes_Del_Primero() ? std::nullopt : lector_.Fila();
    if (!fila) {
        Detiene();
        return;
    }
    for (std::size_t k = 0; k < 4; ++k) {
        ultimo_[k] = {Geometria_Visor::Derecha,
                      Geometria_Visor::Fondo - Altura_Pluma(fila->Valor[k], estado_.Escala_Historia[k])};
    }
    Texto_Derecha = Texto_Hora(fila->Fecha);
    fila_nueva_ = fila;
    lector_.Mover_Anterior();
    n_ = 1;
    dibujando_ = true;
}

bool Visor_Historia::Paso_Dibujo() {
    if (!dibujando_) return false;
    if (!lector_.Antes_Del_Primero() && !lector_.Despues_Del_Ultimo()) {
        if (const auto fila = lector_.Fila()) {
            Lectura_Cursor& l = lecturas_[static_cast<std::size_t>(n_)].emplace();
            l.Hora = Texto_Hora(fila->Fecha);
            l.Fecha = fila->Fecha;
            const Punto_Visor p{static_cast<double>(Geometria_Visor::Derecha - Geometria_Visor::Paso_X * n_), 0};
            for (std::size_t k = 0; k < 4; ++k) {
                l.Valor[k] = fila->Valor[k];
                const Punto_Visor q{p.X,
                                    Geometria_Visor::Fondo - Altura_Pluma(fila->Valor[k], estado_.Escala_Historia[k])};
                lienzo_.Linea(static_cast<int>(k), ultimo_[k].X, ultimo_[k].Y, q.X, q.Y);
                ultimo_[k] = q;
            }
        }
    }
    if (!lector_.Antes_Del_Primero()) lector_.Mover_Anterior();
    if (lector_.Antes_Del_Primero()) {
        // The table ran out: the frame, the line and the label stay hidden
        // and the left time label keeps its text.
        Detiene();
        return false;
    }
    if (++n_ <= Geometria_Visor::Largo_Pagina) return true;
    Acaba_Pagina();
    return false;
}

// Steps 6 to 8: the row the cursor stands on precedes the oldest row drawn.
void Visor_Historia::Acaba_Pagina() {
    const auto fila = lector_.Fila();
    Texto_Izquierda = fila ? Texto_Hora(fila->Fecha) : std::string();
    Marco_Visible = true;
    Cursor_Visible = true;
    Cursor_X = Geometria_Visor::X_Cursor_Pagina;
    Etiqueta_X = Geometria_Visor::X_Cursor_Pagina - Geometria_Visor::Desplazamiento_Etiqueta;
    const auto& l = Lectura(Geometria_Visor::Posicion_Inicial_Cursor);
    for (std::size_t k = 0; k < 4; ++k) Lecturas[k] = l ? std::optional<double>(l->Valor[k]) : std::nullopt;
    Texto_Etiqueta = l ? l->Hora : std::string();
    Detiene();
}

void Visor_Historia::Termina_Dibujo() {
    while (Paso_Dibujo()) {
    }
}

const std::optional<Lectura_Cursor>& Visor_Historia::Lectura(int n) const {
    static const std::optional<Lectura_Cursor> vacia;
    if (n < 1 || n > Geometria_Visor::Largo_Pagina) return vacia;
    return lecturas_[static_cast<std::size_t>(n)];
}

std::optional<Fecha_Hora> Visor_Historia::Fecha_Mas_Vieja() const {
    for (int n = Geometria_Visor::Largo_Pagina; n >= 1; --n)
        if (const auto& l = lecturas_[static_cast<std::size_t>(n)]) return l->Fecha;
    return Fecha_Mas_Nueva();
}

std::vector<Fila_Historia> Visor_Historia::Filas_Pagina() const {
    std::vector<Fila_Historia> filas;
    if (!fila_nueva_) return filas;
    for (int n = Geometria_Visor::Largo_Pagina; n >= 1; --n)
        if (const auto& l = lecturas_[static_cast<std::size_t>(n)]) filas.push_back({l->Fecha, l->Valor});
    filas.push_back(*fila_nueva_);
    return filas;
}

namespace {
// Mouse coordinates far outside the window change nothing more than the
// window's own edges would; holding them keeps the arithmetic in range.
int Acota_Twips(int v) { return std::clamp(v, -1000000, 1000000); }
}  // namespace

void Visor_Historia::Suelta_Raton(int x, int y) {
    x = Acota_Twips(x);
    y = Acota_Twips(y);
    Color_Cursor = estado_.Color_Fondo == 0 ? 15 : 0;
    // The row drawn at the nearest position at or right of x.
    const bool en_grafico = x < Geometria_Visor::Derecha;
    const int n = en_grafico ? (Geometria_Visor::Derecha - x) / Geometria_Visor::Paso_X : 0;
    const auto& l = Lectura(n);
    if (y < Geometria_Visor::Fondo) {
        Cursor_X = x;
        if (en_grafico) {
            for (std::size_t k = 0; k < 4; ++k) Lecturas[k] = l ? std::optional<double>(l->Valor[k]) : std::nullopt;
        }
    }
    if (en_grafico) Texto_Etiqueta = l ? l->Hora : std::string();
    Etiqueta_X = x - Geometria_Visor::Desplazamiento_Etiqueta;
    Cursor_Visible = true;
}

void Visor_Historia::Arrastra_Raton(int x) {
    x = Acota_Twips(x);
    Cursor_X = x;
    Etiqueta_X = x - Geometria_Visor::Desplazamiento_Etiqueta;
}

}  // namespace talvek
