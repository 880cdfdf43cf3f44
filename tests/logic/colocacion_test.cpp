// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/colocacion.h"

#include <gtest/gtest.h>

namespace talvek {
namespace {

bool Dentro_De(const Rectangulo& r, const Rectangulo& p) {
    return r.X >= p.X && r.Y >= p.Y && r.Derecha() <= p.Derecha() && r.Abajo() <= p.Abajo();
}

// Opens windows of the given sizes one after another, each new one seeing
// those before it as open, as the exercise's faceplates do.
std::vector<Rectangulo> Abre_Varias(Sitio_Ventanas s, const std::vector<std::pair<int, int>>& tamanos) {
    for (const auto& [ancho, alto] : tamanos) {
        const Esquina e = Coloca_Ventana(s, ancho, alto);
        s.Abiertas.push_back({e.X, e.Y, ancho, alto});
    }
    return s.Abiertas;
}

// A 1280 x 1024 desktop with the exercise window centred, as the program
// opens it; and an 800 x 600 screen the exercise window nearly fills.
const Rectangulo Pantalla_Grande{0, 0, 1280, 1024}, Ejercicio_Grande{244, 236, 792, 552};
const Rectangulo Pantalla_Chica{0, 0, 800, 600}, Ejercicio_Chico{4, 24, 792, 552};

TEST(Colocacion, TheFirstGoesBesideTheDiagram) {
    // Beside the window at the diagram's height: the top panel stays in sight.
    const Rectangulo diagrama{Ejercicio_Grande.X + 6, Ejercicio_Grande.Y + 70, 620, 325};
    EXPECT_EQ(Coloca_Ventana({Pantalla_Grande, Ejercicio_Grande, diagrama, {}, {}, {}, {}}, 160, 260),
              (Esquina{Ejercicio_Grande.Derecha() + 6, diagrama.Y}));
}

TEST(Colocacion, TheFirstGoesBesideTheExerciseWindow) {
    const Esquina e = Coloca_Ventana({Pantalla_Grande, Ejercicio_Grande, {}, {}, {}, {}, {}}, 160, 260);
    EXPECT_EQ(e, (Esquina{Ejercicio_Grande.Derecha() + 6, Ejercicio_Grande.Y}));
    // Too wide for the room on the right: moved in, still on the screen.
    const Esquina ancha = Coloca_Ventana({Pantalla_Grande, Ejercicio_Grande, {}, {}, {}, {}, {}}, 420, 300);
    EXPECT_EQ(ancha.X, 1280 - 420);
}

TEST(Colocacion, NeverTwoInOnePlaceNorOnTheHotSpot) {
    const struct {
        const char* caso;
        Rectangulo pantalla, ejercicio, origen;
        int ventanas;
    } casos[] = {
        {"desktop, three faceplates", Pantalla_Grande, Ejercicio_Grande, {300, 300, 55, 52}, 3},
        {"desktop, eight windows", Pantalla_Grande, Ejercicio_Grande, {1000, 300, 55, 52}, 8},
        {"small screen, spot on the right", Pantalla_Chica, Ejercicio_Chico, {560, 80, 55, 52}, 3},
        {"small screen, spot on the left", Pantalla_Chica, Ejercicio_Chico, {20, 80, 55, 52}, 3},
        {"small screen, full: cascade", Pantalla_Chica, Ejercicio_Chico, {300, 250, 55, 52}, 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto v = Abre_Varias({c.pantalla, c.ejercicio, {}, c.origen, {}, {}, {}},
                                   std::vector<std::pair<int, int>>(static_cast<std::size_t>(c.ventanas), {170, 260}));
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_TRUE(Dentro_De(v[i], c.pantalla)) << i;
            EXPECT_FALSE(v[i].Corta(c.origen)) << i;
            for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(v[i].X == v[j].X && v[i].Y == v[j].Y) << i << " " << j;
        }
    }
}

TEST(Colocacion, WithRoomTheyDoNotOverlap) {
    // Three faceplates and a dialog fit beside the window on a desktop.
    const auto v = Abre_Varias({Pantalla_Grande, Ejercicio_Grande, {}, {}, {}, {}, {}}, {{170, 260}, {170, 260}, {170, 260}, {240, 180}});
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_FALSE(v[i].Corta(Ejercicio_Grande)) << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(v[i].Corta(v[j])) << i << " " << j;
    }
}

TEST(Colocacion, NothingOpensOverTheExercisesMenuToolbarOrTopPanel) {
    // 1024 x 768: the exercise window fills the screen, its controls are
    // the band above the diagram.
    const Rectangulo pantalla{0, 0, 1024, 740}, ejercicio{0, 0, 1020, 736};
    const Rectangulo diagrama{6, 104, 620, 325}, mandos{0, 0, 1020, 104};
    for (int alto : {260, 420, 600}) {
        SCOPED_TRACE(alto);
        Sitio_Ventanas s{pantalla, ejercicio, diagrama, {640, 200, 55, 52}, {}, mandos, {}};
        const auto v = Abre_Varias(s, std::vector<std::pair<int, int>>(6, {300, alto}));
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_TRUE(Dentro_De(v[i], pantalla)) << i;
            EXPECT_FALSE(v[i].Corta(mandos)) << i;
        }
    }
}

TEST(Colocacion, TheDiagramsOtherHotSpotsStayClearWhenThereIsRoom) {
    const Rectangulo diagrama{Ejercicio_Grande.X + 6, Ejercicio_Grande.Y + 70, 620, 325};
    // A hot spot where the first window would go: the next place is taken.
    const Rectangulo zona{Ejercicio_Grande.Derecha() + 20, diagrama.Y + 10, 50, 50};
    const Esquina e =
        Coloca_Ventana({Pantalla_Grande, Ejercicio_Grande, diagrama, {}, {}, {}, {zona}}, 160, 260);
    EXPECT_FALSE((Rectangulo{e.X, e.Y, 160, 260}.Corta(zona)));
    // No room clear of it: the window still opens.
    const Rectangulo todo{0, 0, 1280, 1024};
    const Esquina f = Coloca_Ventana({Pantalla_Grande, Ejercicio_Grande, diagrama, {}, {}, {}, {todo}}, 160, 260);
    EXPECT_EQ(f, (Esquina{Ejercicio_Grande.Derecha() + 6, diagrama.Y}));
}

// A window too tall for the room is cut to it: below the controls when it
// is too wide to stand beside them, the whole screen's height when a
// column beside them takes it; a window that fits keeps its size.
TEST(Colocacion, AWindowTooTallForTheRoomIsCutToIt) {
    const Rectangulo pantalla{0, 0, 1024, 768}, ejercicio{116, 97, 792, 597}, mandos{116, 97, 792, 106};
    const Sitio_Ventanas s{pantalla, ejercicio, {}, {}, {}, mandos, {}};
    struct Caso {
        int ancho, alto;
        Medida cabe;
    };
    for (const Caso& c : {Caso{900, 640, {900, 768 - 203 - 6}}, Caso{900, 500, {900, 500}},
                          Caso{1200, 900, {1024, 768 - 203 - 6}}, Caso{110, 900, {110, 768}}}) {
        SCOPED_TRACE(c.ancho);
        EXPECT_EQ(Cabe_Ventana(s, c.ancho, c.alto), c.cabe);
        // And the window so cut is placed whole on the screen, off the controls.
        const Medida m = Cabe_Ventana(s, c.ancho, c.alto);
        const Esquina e = Coloca_Ventana(s, m.Ancho, m.Alto);
        EXPECT_TRUE(Dentro_De({e.X, e.Y, m.Ancho, m.Alto}, pantalla));
        EXPECT_FALSE((Rectangulo{e.X, e.Y, m.Ancho, m.Alto}.Corta(mandos)));
    }
    // Without controls to keep clear, the screen's height.
    EXPECT_EQ(Cabe_Ventana({pantalla, ejercicio, {}, {}, {}, {}, {}}, 900, 900), (Medida{900, 768}));
}

}  // namespace
}  // namespace talvek
