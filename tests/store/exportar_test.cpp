// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export end to end: the store's walk, the streaming loop and the
// file written whole or not at all.
#include "logic/exportar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ayudas_historia.h"
#include "store/acciones.h"
#include "store/historia.h"

namespace talvek {
namespace {

std::string Lee(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The names in `dir`, sorted.
std::vector<std::string> Archivos(const std::filesystem::path& dir) {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

struct Exportacion : ::testing::Test {
    Exportacion() {
        prueba::Nueva_Base(ruta);
        // Row i (0..9999) i seconds after 10:00:00.
        prueba::Sql(ruta).Ejecuta(
            "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 9999) "
            "INSERT INTO datos (fecha, valor1, valor2, valor3, valor4) SELECT printf('2026-12-15 %02d:%02d:%02d', 10 + i / 3600, i / 60 % 60, i % 60), i + 0.5, -0.125, 1e-7, "
            "100 FROM c");
    }
    Fin_Exportacion Exporta(Salida_Texto& salida, const Progreso_Exportacion& progreso,
                            std::optional<Fecha_Hora> desde = {}, std::optional<Fecha_Hora> hasta = {}) {
        Recorrido_Historia r(ruta, desde, hasta);
        return Exporta_Historia([&r](Fila_Historia& f) { return r.Siguiente(f); }, r.Total(), plumas, salida,
                                progreso);
    }
    prueba::Directorio_Temporal dir;
    prueba::Directorio_Temporal salida_dir;
    std::string ruta = dir / "historia.mdb";
    std::string destino = salida_dir / "historia.csv";
    std::array<std::string, 4> plumas{"LT1001", "SP, \"LIC\"", "Salida", ""};
};

TEST_F(Exportacion, WritesEveryRowWithTheHeader) {
    std::int64_t ultimo = -1, total = -1;
    {
        Archivo_Atomico a(destino);
        ASSERT_EQ(Exporta(a, [&](std::int64_t h, std::int64_t t) { ultimo = h, total = t; return true; }),
                  Fin_Exportacion::Hecha);
        a.Confirma();
    }
    EXPECT_EQ(ultimo, 10000);
    EXPECT_EQ(total, 10000);
    const std::string t = Lee(destino);
    EXPECT_TRUE(t.starts_with("fecha,LT1001,\"SP, \"\"LIC\"\"\",Salida,valor4\r\n"
                              "2026-12-15T10:00:00,0.5,-0.125,1e-07,100\r\n"
                              "2026-12-15T10:00:01,1.5,-0.125,1e-07,100\r\n"));
    EXPECT_TRUE(t.ends_with("2026-12-15T12:46:39,9999.5,-0.125,1e-07,100\r\n"));
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 10001);
    EXPECT_EQ(Archivos(salida_dir.Ruta()), std::vector<std::string>{"historia.csv"});
}

TEST_F(Exportacion, ASpanTakesItsRowsOnly) {
    Archivo_Atomico a(destino);
    ASSERT_EQ(Exporta(a, {}, Fecha_Hora{2026, 12, 15, 10, 0, 58}, Fecha_Hora{2026, 12, 15, 10, 1, 1}),
              Fin_Exportacion::Hecha);
    a.Confirma();
    EXPECT_EQ(Lee(destino),
              "fecha,LT1001,\"SP, \"\"LIC\"\"\",Salida,valor4\r\n"
              "2026-12-15T10:00:58,58.5,-0.125,1e-07,100\r\n"
              "2026-12-15T10:00:59,59.5,-0.125,1e-07,100\r\n"
              "2026-12-15T10:01:00,60.5,-0.125,1e-07,100\r\n"
              "2026-12-15T10:01:01,61.5,-0.125,1e-07,100\r\n");
}

TEST_F(Exportacion, ACancelLeavesNoFileAndTheOldOneAsItWas) {
    for (bool habia : {false, true}) {
        if (habia) std::ofstream(destino) << "antes";
        {
            Archivo_Atomico a(destino);
            // Cancelled after the first buffers went to the temporary file.
            EXPECT_EQ(Exporta(a, [](std::int64_t h, std::int64_t) { return h < 8192; }), Fin_Exportacion::Cancelada);
            EXPECT_GT(std::filesystem::file_size(a.Temporal()), 0u);
        }
        EXPECT_EQ(Archivos(salida_dir.Ruta()), habia ? std::vector<std::string>{"historia.csv"}
                                                     : std::vector<std::string>{});
        if (habia) {
            EXPECT_EQ(Lee(destino), "antes");
        }
    }
}

// An output that fails after some bytes, as a full disk does.
class Salida_Llena final : public Salida_Texto {
public:
    explicit Salida_Llena(Archivo_Atomico& a) : a_(a) {}
    void Escribe(std::string_view t) override {
        if ((escritos_ += t.size()) > 100000) throw Fallo_Exportacion("disco lleno");
        a_.Escribe(t);
    }

private:
    Archivo_Atomico& a_;
    std::size_t escritos_ = 0;
};

TEST_F(Exportacion, AFailureLeavesNoFile) {
    {
        Archivo_Atomico a(destino);
        Salida_Llena llena(a);
        EXPECT_THROW(Exporta(llena, {}), Fallo_Exportacion);
    }
    EXPECT_TRUE(Archivos(salida_dir.Ruta()).empty());
    // A directory that is not there: the message names the file.
    try {
        Archivo_Atomico a(salida_dir / "no/hay/historia.csv");
        FAIL();
    } catch (const Fallo_Exportacion& e) {
        EXPECT_NE(std::string(e.what()).find("no/hay/historia.csv"), std::string::npos);
    }
}

}  // namespace
}  // namespace talvek
