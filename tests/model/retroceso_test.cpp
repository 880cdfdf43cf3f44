// SPDX-License-Identifier: GPL-3.0-or-later
// The screen's own situations for going back.
#include "model/retroceso.h"

#include <gtest/gtest.h>

namespace talvek {
namespace {

Situacion En(std::int64_t ciclos) {
    Situacion s;
    s.Ejercicio = 1;
    s.Ciclos = ciclos;
    return s;
}

TEST(Retroceso, OneEverySixtySimulatedSecondsTheLastThirtyKept) {
    Retroceso r;
    for (std::int64_t c = 0; c <= 40 * 300; ++c) {
        if (Retroceso::Toca(c)) r.Guarda(En(c));
    }
    ASSERT_EQ(r.Situaciones().size(), 30u);
    EXPECT_EQ(r.Situaciones().front().Ciclos, 11 * 300);
    EXPECT_EQ(r.Situaciones().back().Ciclos, 40 * 300);
    EXPECT_FALSE(Retroceso::Toca(299));
}

TEST(Retroceso, GoingBackDropsTheSituationsAfterTheMoment) {
    Retroceso r;
    for (int k = 1; k <= 5; ++k) r.Guarda(En(k * 300));
    r.Vuelve_A(600);
    ASSERT_EQ(r.Situaciones().size(), 2u);
    EXPECT_EQ(r.Situaciones().back().Ciclos, 600);
}

}  // namespace
}  // namespace talvek
