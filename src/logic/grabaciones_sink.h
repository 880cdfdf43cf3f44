// SPDX-License-Identifier: GPL-3.0-or-later
// Where recorded sessions go and come from: the store behind a small
// interface. The desktop program plugs the store in; the default (a screen
// tested alone) keeps nothing and lists nothing. A sink never throws: the
// store's adapter reports a failure itself and ends the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/grabacion.h"

namespace talvek {

class Grabaciones_Sink {
public:
    virtual ~Grabaciones_Sink() = default;
    virtual bool Disponible() const { return false; }
    // A session of exercise `ejercicio` opens: its key, 0 when nothing is kept.
    virtual std::int64_t Abre(int /*ejercicio*/, const std::string& /*alumno*/) { return 0; }
    virtual void Segmento(std::int64_t /*id*/, std::int64_t /*numero*/, const std::string& /*situacion*/) {}
    virtual void Fin_Segmento(std::int64_t /*id*/, std::int64_t /*numero*/, std::int64_t /*ciclos*/) {}
    virtual void Cierra(std::int64_t /*id*/) {}
    virtual std::vector<Sesion_Grabada> Lista(const Filtro_Sesiones& /*f*/, int /*n*/) { return {}; }
    virtual std::optional<Grabacion> Carga(std::int64_t /*id*/) { return std::nullopt; }
};

// A desktop session recorded through a sink while it runs. The actions are
// the action log's own rows, linked through Enlaza.
class Grabacion_En_Curso final : public Destino_Grabacion {
public:
    Grabacion_En_Curso(Grabaciones_Sink& sink, Sesion& s, const std::string& alumno)
        : sink_(sink), s_(s), id_(sink.Abre(s.Numero(), alumno)), grabador_(s, id_, *this, false) {
        if (id_ == 0) return;
        s_.Observa(grabador_);
        grabador_.Segmento();
    }
    ~Grabacion_En_Curso() override { s_.Deja(grabador_); }
    Grabacion_En_Curso(const Grabacion_En_Curso&) = delete;
    Grabacion_En_Curso& operator=(const Grabacion_En_Curso&) = delete;

    // A segment from the session as it stands (a task's start, once its
    // values are written).
    void Segmento() {
        if (id_ != 0) grabador_.Segmento();
    }
    // The session ends (once).
    void Termina() {
        if (id_ == 0) return;
        grabador_.Termina();
        sink_.Cierra(id_);
        s_.Deja(grabador_);
        id_ = 0;
    }
    void Enlaza(Accion& a) const {
        if (id_ != 0) grabador_.Enlaza(a);
    }
    std::int64_t Id() const { return id_; }
    std::int64_t Numero_Segmento() const { return grabador_.Numero_Segmento(); }

    void Segmento(std::int64_t numero, const std::string& situacion) override { sink_.Segmento(id_, numero, situacion); }
    void Fin_Segmento(std::int64_t numero, std::int64_t ciclos) override { sink_.Fin_Segmento(id_, numero, ciclos); }
    void Anota(const Accion& /*a*/) override {}

private:
    Grabaciones_Sink& sink_;
    Sesion& s_;
    std::int64_t id_;
    Grabador_Sesion grabador_;
};

}  // namespace talvek
