// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/colocacion.h"

#include <algorithm>

namespace talvek {

namespace {

// Gap between the exercise window and a window beside it, and between two
// windows; the step of the search and of the cascade.
constexpr int Separacion = 6;
constexpr int Paso = 8;
constexpr int Cascada = 28;

int Dentro(int v, int minimo, int maximo) { return maximo < minimo ? minimo : std::clamp(v, minimo, maximo); }

bool Libre(const Rectangulo& r, const Sitio_Ventanas& s) {
    if (r.Corta(s.Origen) || r.Corta(s.Mandos)) return false;
    const Rectangulo holgado{r.X - Separacion / 2, r.Y - Separacion / 2, r.Ancho + Separacion, r.Alto + Separacion};
    return std::none_of(s.Abiertas.begin(), s.Abiertas.end(), [&](const Rectangulo& a) { return holgado.Corta(a); });
}

}  // namespace

Esquina Coloca_Ventana(const Sitio_Ventanas& s, int ancho, int alto) {
    const Rectangulo& p = s.Pantalla;
    const int x_max = p.Derecha() - ancho, y_max = p.Abajo() - alto;
    const int columnas[2] = {Dentro(s.Ejercicio.Derecha() + Separacion, p.X, x_max),
                             Dentro(s.Ejercicio.X - Separacion - ancho, p.X, x_max)};
    const int y0 = Dentro(s.Diagrama.Vacio() ? s.Ejercicio.Y : s.Diagrama.Y, p.Y, y_max);
    const auto sin_zonas = [&s](const Rectangulo& r) {
        return std::none_of(s.Zonas.begin(), s.Zonas.end(), [&r](const Rectangulo& z) { return r.Corta(z); });
    };
    for (const bool zonas : {true, false})
        for (int x : columnas) {
            for (int y = y0; y <= y_max; y += Paso)
                if (Libre({x, y, ancho, alto}, s) && (!zonas || sin_zonas({x, y, ancho, alto}))) return {x, y};
            for (int y = y0 - Paso; y >= p.Y; y -= Paso)
                if (Libre({x, y, ancho, alto}, s) && (!zonas || sin_zonas({x, y, ancho, alto}))) return {x, y};
        }
    // No free place: a cascade from the last window open, starting again
    // at the screen's top left when it runs off the screen.
    const Esquina base = s.Abiertas.empty() ? Esquina{columnas[0], y0}
                                            : Esquina{s.Abiertas.back().X, s.Abiertas.back().Y};
    for (int k = 0; k < 64; ++k) {
        int x = base.X + k * Cascada, y = base.Y + k * Cascada;
        if (x > x_max || y > y_max) {
            x = p.X + (k % 8) * Cascada;
            y = p.Y + (k % 8) * Cascada + (k / 8) * Paso;
        }
        Esquina e{Dentro(x, p.X, x_max), Dentro(y, p.Y, y_max)};
        // Below the exercise's controls when it would cover them.
        if (Rectangulo{e.X, e.Y, ancho, alto}.Corta(s.Mandos)) e.Y = Dentro(s.Mandos.Abajo() + Separacion, p.Y, y_max);
        const bool en_esquina = std::any_of(s.Abiertas.begin(), s.Abiertas.end(),
                                            [&](const Rectangulo& a) { return a.X == e.X && a.Y == e.Y; });
        if (!Rectangulo{e.X, e.Y, ancho, alto}.Corta(s.Origen) && !en_esquina) return e;
    }
    return {Dentro(base.X, p.X, x_max), Dentro(base.Y, p.Y, y_max)};
}

Medida Cabe_Ventana(const Sitio_Ventanas& s, int ancho, int alto) {
    const Rectangulo& p = s.Pantalla;
    Medida m{std::min(ancho, p.Ancho), alto};
    // Beside the controls, left or right of them, the whole height is free.
    const bool al_lado = !s.Mandos.Vacio() && (s.Mandos.X - p.X >= m.Ancho || p.Derecha() - s.Mandos.Derecha() >= m.Ancho);
    const bool debajo = !s.Mandos.Vacio() && s.Mandos.Abajo() > p.Y && !al_lado;
    const int arriba = debajo ? std::min(s.Mandos.Abajo() + Separacion, p.Abajo()) : p.Y;
    m.Alto = std::min(alto, std::max(p.Abajo() - arriba, 0));
    return m;
}

}  // namespace talvek
