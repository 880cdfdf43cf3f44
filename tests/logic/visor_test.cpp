// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/visor.h"

#include <gtest/gtest.h>

#include <vector>

#include "../ayudas.h"

namespace talvek {
namespace {

// Rows 1..n in a vector, with the moves of a table cursor: past either end
// it stands before the first or after the last row, and goes no further.
class Lector_Falso final : public Lector_Historia {
public:
    void Mover_Ultimo() override {
        i_ = static_cast<long>(filas.size()) - 1;
        antes_ = despues_ = filas.empty();
    }
    void Mover_Anterior() override {
        if (antes_) return;
        i_ = despues_ ? static_cast<long>(filas.size()) - 1 : i_ - 1;
        despues_ = false;
        antes_ = i_ < 0;
    }
    void Mover_Siguiente() override {
        if (despues_) return;
        i_ = antes_ ? 0 : i_ + 1;
        antes_ = false;
        despues_ = i_ >= static_cast<long>(filas.size());
    }
    bool Antes_Del_Primero() const override { return antes_; }
    bool Despues_Del_Ultimo() const override { return despues_; }
    std::optional<Fila_Historia> Fila() const override {
        if (antes_ || despues_) return std::nullopt;
        return filas[static_cast<std::size_t>(i_)];
    }

    // Row r (1-based): time r seconds after 08:00:00, values r, -r, 2r, 50.
    void Llena(int n) {
        filas.clear();
        for (int r = 1; r <= n; ++r) filas.push_back(Fila_De(r));
        Mover_Ultimo();
        if (!filas.empty()) {
            antes_ = true;
            Mover_Siguiente();
        }
    }
    static Fila_Historia Fila_De(int r) {
        return {{2026, 3, 1, 8 + r / 3600, (r / 60) % 60, r % 60},
                {static_cast<double>(r), -static_cast<double>(r), 2.0 * r, 50}};
    }
    int Actual() const { return static_cast<int>(i_) + 1; }  // 1-based row the cursor stands on

    std::vector<Fila_Historia> filas;

private:
    long i_ = -1;
    bool antes_ = true, despues_ = true;
};

std::string Hora(int r) { return Texto_Hora(Lector_Falso::Fila_De(r).Fecha); }

struct Trazo {
    int pluma;
    double x1, y1, x2, y2;
};

class Lienzo_Registro final : public Lienzo_Visor {
public:
    void Reinicia(std::int16_t color_fondo) override {
        fondos.push_back(color_fondo);
        lineas.clear();
    }
    void Linea(int pluma, double x1, double y1, double x2, double y2) override {
        lineas.push_back({pluma, x1, y1, x2, y2});
    }
    std::vector<std::int16_t> fondos;
    std::vector<Trazo> lineas;
};

class Visor_Pagina : public ::testing::Test {
protected:
    Visor_Pagina() { prog.estado.Escala_Historia = {10000, 10000, 10000, 100}; }
    void Pagina(void (Visor_Historia::*orden)()) {
        (v.*orden)();
        v.Termina_Dibujo();
    }
    std::vector<std::optional<double>> Lecturas() const { return {v.Lecturas.begin(), v.Lecturas.end()}; }
    static std::vector<std::optional<double>> De_Fila(int r) {
        const auto f = Lector_Falso::Fila_De(r);
        return {f.Valor.begin(), f.Valor.end()};
    }

    prueba::Programa prog;
    Lector_Falso lector;
    Lienzo_Registro lienzo;
    Visor_Historia v{prog.estado, lector, lienzo};
};

TEST_F(Visor_Pagina, AnEmptyTableOnlyRestartsTheChart) {
    lector.Llena(0);
    Pagina(&Visor_Historia::Activa);
    EXPECT_EQ(lienzo.fondos.size(), 2u);
    EXPECT_TRUE(lienzo.lineas.empty());
    EXPECT_EQ(v.Texto_Derecha, "00:00:00");
    EXPECT_EQ(v.Texto_Izquierda, "00:00:00");
    EXPECT_TRUE(v.Cursor_Visible);
    EXPECT_TRUE(v.Marco_Visible);
    EXPECT_FALSE(v.Reloj_Arena);
    EXPECT_EQ(v.Cursor_X, 1530);
}

TEST_F(Visor_Pagina, AFullPageNeedsTwoRowsMoreThanItDraws) {
    lector.Llena(1002);
    Pagina(&Visor_Historia::Activa);
    EXPECT_EQ(lienzo.lineas.size(), 4000u);
    EXPECT_EQ(v.Texto_Derecha, Hora(1002));
    EXPECT_EQ(v.Texto_Izquierda, Hora(1));
    EXPECT_EQ(lector.Actual(), 1);
    EXPECT_TRUE(v.Marco_Visible);
    EXPECT_TRUE(v.Cursor_Visible);
    EXPECT_FALSE(v.Reloj_Arena);
    EXPECT_EQ(v.Cursor_X, 2500);
    EXPECT_EQ(v.Etiqueta_X, 2100);
    // The cursor reads position 755: the row 755 before the newest.
    EXPECT_EQ(Lecturas(), De_Fila(1002 - 755));
    EXPECT_EQ(v.Texto_Etiqueta, Hora(1002 - 755));
    // Pens go right to left, 10 twips per row, from the newest row's point.
    const Trazo& primera = lienzo.lineas[0];
    EXPECT_EQ(primera.pluma, 0);
    EXPECT_EQ(primera.x1, 10050);
    EXPECT_EQ(primera.y1, 5100 - 5000 * 1002 / 10000.0);
    EXPECT_EQ(primera.x2, 10040);
    EXPECT_EQ(primera.y2, 5100 - 5000 * 1001 / 10000.0);
    EXPECT_EQ(lienzo.lineas.back().x2, 50);
    EXPECT_EQ(lienzo.lineas.back().pluma, 3);
}

TEST_F(Visor_Pagina, ExactlyOnePageOfRowsIsDrawnButLeavesTheCursorHidden) {
    lector.Llena(1001);
    Pagina(&Visor_Historia::Activa);
    EXPECT_EQ(lienzo.lineas.size(), 4000u);
    EXPECT_EQ(v.Texto_Derecha, Hora(1001));
    EXPECT_EQ(v.Texto_Izquierda, "00:00:00");
    EXPECT_FALSE(v.Marco_Visible);
    EXPECT_FALSE(v.Cursor_Visible);
    EXPECT_FALSE(v.Reloj_Arena);
    EXPECT_FALSE(v.Dibujando());
    // The older page then starts before the first row: nothing at all.
    Pagina(&Visor_Historia::Pagina_Anterior);
    EXPECT_TRUE(lienzo.lineas.empty());
    EXPECT_EQ(v.Texto_Derecha, "");
    EXPECT_EQ(lienzo.fondos.size(), 3u);
}

TEST_F(Visor_Pagina, AShortPageDrawsWhatThereIsAndReadsNothingBeyond) {
    lector.Llena(1002);
    Pagina(&Visor_Historia::Iniciar);
    ASSERT_TRUE(v.Lectura(500));
    // Older: its newest row is row 1, alone; the old readings go with the
    // old chart.
    Pagina(&Visor_Historia::Pagina_Anterior);
    EXPECT_EQ(v.Texto_Derecha, Hora(1));
    EXPECT_TRUE(lienzo.lineas.empty());
    EXPECT_EQ(v.Texto_Izquierda, Hora(1)) << "kept from the page before";
    v.Suelta_Raton(5050, 1000);
    EXPECT_EQ(Lecturas(), std::vector<std::optional<double>>(4));
    EXPECT_EQ(v.Texto_Etiqueta, "");

    lector.Llena(10);
    Pagina(&Visor_Historia::Iniciar);
    EXPECT_EQ(lienzo.lineas.size(), 4u * 9);
    EXPECT_TRUE(v.Lectura(9));
    EXPECT_FALSE(v.Lectura(10));
    v.Suelta_Raton(10050 - 10 * 9, 1000);
    EXPECT_EQ(Lecturas(), De_Fila(1));
    v.Suelta_Raton(10050 - 10 * 10, 1000);
    EXPECT_EQ(Lecturas(), std::vector<std::optional<double>>(4));
}

TEST_F(Visor_Pagina, OlderPagesFollowWithoutGapAndNewerRepeatsTwoRows) {
    lector.Llena(3500);
    Pagina(&Visor_Historia::Iniciar);
    EXPECT_EQ(v.Texto_Derecha, Hora(3500));
    EXPECT_EQ(v.Texto_Izquierda, Hora(2499));
    Pagina(&Visor_Historia::Pagina_Anterior);
    EXPECT_EQ(v.Texto_Derecha, Hora(2499));
    EXPECT_EQ(v.Texto_Izquierda, Hora(1498));
    EXPECT_EQ(v.Lectura(1000)->Valor[0], 1499);
    // Newer, from t = 2499: the cursor on row 1498 moves 2000 forward.
    Pagina(&Visor_Historia::Pagina_Siguiente);
    EXPECT_EQ(v.Texto_Derecha, Hora(3498));
    EXPECT_EQ(v.Lectura(1000)->Valor[0], 2498) << "two rows of the page before";
    // Fewer than 2000 rows ahead: the newest page.
    Pagina(&Visor_Historia::Pagina_Siguiente);
    EXPECT_EQ(v.Texto_Derecha, Hora(3500));
    Pagina(&Visor_Historia::Pagina_Siguiente);
    EXPECT_EQ(v.Texto_Derecha, Hora(3500)) << "newer on the newest page redraws it";
}

TEST_F(Visor_Pagina, NewerAfterAShortPageGoesToTheNewest) {
    lector.Llena(1500);
    Pagina(&Visor_Historia::Iniciar);
    Pagina(&Visor_Historia::Pagina_Anterior);  // rows 499..1, runs out
    EXPECT_FALSE(v.Cursor_Visible);
    Pagina(&Visor_Historia::Pagina_Siguiente);
    EXPECT_EQ(v.Texto_Derecha, Hora(1500));
}

TEST_F(Visor_Pagina, CursorClicks) {
    lector.Llena(2000);
    Pagina(&Visor_Historia::Activa);
    const auto pagina = Lecturas();
    const std::string etiqueta = v.Texto_Etiqueta;
    EXPECT_FALSE(v.Color_Cursor);

    // Right of the plot: the line and the label move, texts stay.
    v.Suelta_Raton(10055, 300);
    EXPECT_EQ(v.Color_Cursor, 15);
    EXPECT_EQ(v.Cursor_X, 10055);
    EXPECT_EQ(v.Etiqueta_X, 9655);
    EXPECT_EQ(Lecturas(), pagina);
    EXPECT_EQ(v.Texto_Etiqueta, etiqueta);

    // Below the plot: line and readouts stay, the label reads the row at x.
    v.Suelta_Raton(5055, 5100);
    EXPECT_EQ(v.Cursor_X, 10055);
    EXPECT_EQ(Lecturas(), pagina);
    EXPECT_EQ(v.Texto_Etiqueta, Hora(2000 - 499));
    EXPECT_EQ(v.Etiqueta_X, 4655);

    // On the plot: the row drawn at the nearest position at or right of x.
    v.Suelta_Raton(5055, 5099);
    EXPECT_EQ(v.Cursor_X, 5055);
    EXPECT_EQ(Lecturas(), De_Fila(2000 - 499));
    v.Suelta_Raton(10040, 100);
    EXPECT_EQ(Lecturas(), De_Fila(1999));
    EXPECT_EQ(v.Texto_Etiqueta, Hora(1999));

    // Position 0 is never written: empty readouts and label.
    v.Suelta_Raton(10045, 100);
    EXPECT_EQ(Lecturas(), std::vector<std::optional<double>>(4));
    EXPECT_EQ(v.Texto_Etiqueta, "");
    // Left of the plot: positions above 1000, never written.
    v.Suelta_Raton(0, 100);
    EXPECT_EQ(Lecturas(), std::vector<std::optional<double>>(4));
    v.Suelta_Raton(-2147483647, 100);
    EXPECT_EQ(Lecturas(), std::vector<std::optional<double>>(4));

    // Dragging moves only the line and the label.
    v.Suelta_Raton(6000, 100);
    const auto lecturas = Lecturas();
    v.Arrastra_Raton(7000);
    EXPECT_EQ(v.Cursor_X, 7000);
    EXPECT_EQ(v.Etiqueta_X, 6600);
    EXPECT_EQ(Lecturas(), lecturas);
}

TEST_F(Visor_Pagina, TheBackgroundSwitchRedrawsTheNewestPageAndTheCursorContrasts) {
    lector.Llena(50);
    prog.estado.Color_Fondo = 0;
    Pagina(&Visor_Historia::Cambia_Fondo);
    EXPECT_EQ(prog.estado.Color_Fondo, 15);
    EXPECT_EQ(lienzo.fondos.back(), 15);
    EXPECT_EQ(lienzo.lineas.size(), 4u * 49);
    v.Suelta_Raton(5000, 100);
    EXPECT_EQ(v.Color_Cursor, 0);
    Pagina(&Visor_Historia::Cambia_Fondo);
    EXPECT_EQ(prog.estado.Color_Fondo, 0);
    EXPECT_EQ(lienzo.fondos.back(), 0);
}

TEST_F(Visor_Pagina, PensAreHeldOnTheChartAndAZeroFullScaleLiesOnTheBottom) {
    EXPECT_EQ(Altura_Pluma(50, 100), 2500);
    EXPECT_EQ(Altura_Pluma(150, 100), 5000);
    EXPECT_EQ(Altura_Pluma(-5, 100), 0);
    EXPECT_EQ(Altura_Pluma(5, 0), 0);
    EXPECT_EQ(Altura_Pluma(0, 0), 0);
    EXPECT_EQ(Altura_Pluma(5, -100), 0);
    EXPECT_EQ(Altura_Pluma(1e308, 1e-308), 5000);

    prog.estado.Escala_Historia = {0, 100, 1, 100};
    lector.Llena(1002);
    Pagina(&Visor_Historia::Iniciar);
    for (const Trazo& l : lienzo.lineas) {
        const double esperado = l.pluma == 0   ? 5100   // full scale 0
                                : l.pluma == 1 ? 5100   // negative values
                                : l.pluma == 2 ? 100    // above full scale
                                               : 2600;  // 50 on a full scale of 100
        EXPECT_EQ(l.y2, esperado) << "pen " << l.pluma;
    }
    // The readouts show the true values.
    EXPECT_EQ(Lecturas(), De_Fila(1002 - 755));
}

TEST_F(Visor_Pagina, APageIsDrawnRowByRowAndACommandStartsAfresh) {
    lector.Llena(1500);
    v.Iniciar();
    EXPECT_TRUE(v.Dibujando());
    EXPECT_TRUE(v.Reloj_Arena);
    EXPECT_FALSE(v.Marco_Visible);
    EXPECT_FALSE(v.Cursor_Visible);
    EXPECT_EQ(v.Texto_Derecha, Hora(1500));
    int pasos = 1;
    bool reiniciado = false;
    while (v.Paso_Dibujo()) {
        ++pasos;
        if (pasos == 300 && !reiniciado) {
            reiniciado = true;
            EXPECT_EQ(lienzo.lineas.size(), 4u * 299);
            lector.filas.push_back(Lector_Falso::Fila_De(1501));  // the exercise appends meanwhile
            v.Iniciar();                                          // abandons this page
            EXPECT_TRUE(lienzo.lineas.empty());
            EXPECT_EQ(v.Texto_Derecha, Hora(1501));
            pasos = 1;
        }
    }
    EXPECT_EQ(pasos, 1000);
    EXPECT_FALSE(v.Paso_Dibujo());
    EXPECT_FALSE(v.Reloj_Arena);
    EXPECT_EQ(v.Texto_Izquierda, Hora(500));
}

}  // namespace
}  // namespace talvek
