// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop session recorded through the action log's hooks: the trainee's
// rows linked to the session, segment and scan, a restore starting a
// segment, and the recording replaying to the values the history saw.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "logic/anotador_acciones.h"
#include "logic/grabaciones_sink.h"
#include "model/repeticion.h"
#include "model/sesion.h"

namespace talvek {
namespace {

// The store, in memory.
class Grabaciones_Memoria final : public Grabaciones_Sink, public Acciones_Sink {
public:
    std::int64_t Abre(int ejercicio, const std::string&) override {
        g.Datos = {};
        g.Datos.Id = 7;
        g.Datos.Ejercicio = ejercicio;
        g.Datos.Semilla = Semilla_Generador;
        return 7;
    }
    void Segmento(std::int64_t, std::int64_t numero, const std::string& situacion) override {
        g.Segmentos.push_back({numero, situacion, std::nullopt});
    }
    void Fin_Segmento(std::int64_t, std::int64_t numero, std::int64_t ciclos) override {
        g.Segmentos.at(static_cast<std::size_t>(numero)).Ciclos_Fin = ciclos;
    }
    void Cierra(std::int64_t) override { cerrada = true; }
    void Anota_Accion(const Accion& a) override {
        if (a.Sesion != 0) g.Acciones.push_back(a);
    }
    Grabacion g;
    bool cerrada = false;
};

// What the history is handed, once a second.
struct Historia_Vista final : Observador_Sesion {
    void Anotar_Historia(const std::array<double, 4>& v, std::int32_t&, std::int16_t) override { filas.push_back(v); }
    std::vector<std::array<double, 4>> filas;
};

TEST(Grabacion_En_Curso, TheTraineesActionsAndARestoreReplayToTheValuesTheHistorySaw) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        Grabaciones_Memoria almacen;
        Anotador_Acciones anotador(almacen);
        const auto s = Sesion::Crea(n);
        Historia_Vista vivo;
        s->Observa(vivo);
        s->Abre();
        anotador.Abre_Ejercicio(s->Modelo(), [&s] { return 0.2 * static_cast<double>(s->Ciclos()); });
        Grabacion_En_Curso grabacion(almacen, *s, "");
        anotador.Pon_Enlace([&grabacion](Accion& a) { grabacion.Enlaza(a); });
        // A set point typed at a faceplate between two scans, and a noise
        // fault armed; then going back 10 s and on with another set point.
        const Entrada_Nombre* consigna = nullptr;
        for (const auto& e : s->Nombres().Todas()) {
            if (!consigna && e.Nombre.ends_with(".Consigna") && e.Lee() != 0) consigna = &e;
        }
        ASSERT_TRUE(consigna);
        const Entrada_Nombre* ruido = nullptr;
        for (const auto& e : s->Nombres().Todas()) {
            if (!ruido && e.Nombre.starts_with("Falla.") && e.Nombre.ends_with(".Ruido")) ruido = &e;
        }
        ASSERT_TRUE(ruido);
        for (int k = 0; k < 30; ++k) s->Ciclo();
        anotador.Observa("f_Frontal", [&] { consigna->Escribe(consigna->Lee() * 0.9); });
        anotador.Observa("Fallas", [&] { ruido->Escribe(1.5); });
        for (int k = 0; k < 50; ++k) s->Ciclo();
        const Situacion atras = s->Toma();
        for (int k = 0; k < 50; ++k) s->Ciclo();
        s->Pon(atras);
        anotador.Observa("f_Frontal", [&] { consigna->Escribe(consigna->Lee() * 1.1); });
        for (int k = 0; k < 60; ++k) s->Ciclo();
        grabacion.Termina();
        EXPECT_TRUE(almacen.cerrada);

        ASSERT_EQ(almacen.g.Segmentos.size(), 2u);
        const auto& acciones = almacen.g.Acciones;
        ASSERT_GE(acciones.size(), 3u);
        const std::size_t ultima = acciones.size() - 1;
        EXPECT_EQ(acciones[0].Segmento, 0);
        EXPECT_EQ(acciones[0].Ciclo, 31);
        EXPECT_EQ(acciones[ultima].Segmento, 1);
        EXPECT_EQ(acciones[ultima].Ciclo, 81);

        auto r = Repeticion::Prepara(almacen.g);
        ASSERT_TRUE(std::holds_alternative<Repeticion>(r)) << std::get<std::string>(r);
        Repeticion& rep = std::get<Repeticion>(r);
        EXPECT_EQ(rep.Total(), 190);
        EXPECT_EQ(rep.Posicion_De(ultima), 130);
        const auto otra = Sesion::Crea(n);
        Historia_Vista repetida;
        otra->Observa(repetida);
        otra->Abre();
        rep.Empieza(*otra);
        while (rep.Ciclo(*otra)) {
        }
        EXPECT_EQ(repetida.filas, vivo.filas);
        // Going to a scan replays up to it: the action before it is the current one.
        rep.Ve_A(*otra, 131);
        EXPECT_EQ(rep.Accion_En(rep.Hechos()), ultima);
        EXPECT_EQ(otra->Ciclos(), 81);
    }
}

TEST(Grabacion_En_Curso, WithoutAStoreNothingIsLinked) {
    Grabaciones_Sink nada;
    const auto s = Sesion::Crea(1);
    s->Abre();
    Grabacion_En_Curso g(nada, *s, "");
    Accion a;
    g.Enlaza(a);
    EXPECT_EQ(a.Sesion, 0);
    g.Termina();
}

}  // namespace
}  // namespace talvek
