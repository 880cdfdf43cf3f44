// SPDX-License-Identifier: GPL-3.0-or-later
// The store's services behind the screens' interfaces (logic/*_sink.h):
// the history, the action log, the task results and the stored passwords.
// Here the store meets the trainee: the question "Quiere iniciar una nueva
// historia ?" is asked, and a database failure is shown once (the file's
// path and SQLite's message), marks the service failed and calls
// `termina`, which ends the program with a non-zero status. After a
// failure nothing more is written.
#pragma once

#include <functional>
#include <string>

#include "logic/acceso_sink.h"
#include "logic/acciones_sink.h"
#include "logic/alarmas_sink.h"
#include "logic/grabaciones_sink.h"
#include "logic/historia_sink.h"
#include "logic/resultados_sink.h"
#include "model/plataforma.h"
#include "store/acceso.h"
#include "store/almacen.h"

namespace talvek {

// The failure rule every store service follows: a Fallo_Base_Datos is shown
// once, marks the service failed and calls `termina`; after it the service
// does nothing more.
class Guardia_Almacen {
public:
    Guardia_Almacen(Mensajes& mensajes, std::function<void()> termina)
        : mensajes_(mensajes), termina_(std::move(termina)) {}

    // Runs `f` unless the service has failed. When `f` throws, `al_fallar`
    // tidies up before the message. True when `f` ran to its end.
    template <class F, class G>
    bool Protege(F&& f, G&& al_fallar) {
        if (fallo_) return false;
        try {
            f();
            return true;
        } catch (const Fallo_Base_Datos& e) {
            fallo_ = true;
            al_fallar();
            mensajes_.Aviso(e.what());
            if (termina_) termina_();
            return false;
        }
    }
    template <class F>
    bool Protege(F&& f) {
        return Protege(std::forward<F>(f), [] {});
    }
    // A failure a window has already shown: marks it and ends.
    void Falla() {
        fallo_ = true;
        if (termina_) termina_();
    }
    bool Fallo() const { return fallo_; }

private:
    Mensajes& mensajes_;
    std::function<void()> termina_;
    bool fallo_ = false;
};

class Historia_Almacen final : public Historia_Sink {
public:
    Historia_Almacen(Escritor_Historia& historia, Mensajes& mensajes, std::function<void()> termina)
        : historia_(historia), mensajes_(mensajes), guardia_(mensajes, std::move(termina)) {}

    // The rows are the exercise's; no trainee is named in the desktop
    // program yet.
    void Abrir_Historia(int ejercicio) override;
    // The capture period is counted here (Toca_Captura), above the store.
    void Anotar_Historia(const std::array<double, 4>& valores, std::int32_t& Contador_Captura,
                         std::int16_t Periodo_Captura) override;
    void Cerrar_Historia() override;

    bool Fallo() const { return guardia_.Fallo(); }

private:
    template <class F>
    void Protege(F&& f);

    Escritor_Historia& historia_;
    Mensajes& mensajes_;
    Guardia_Almacen guardia_;
};

// The action log's writer. The file gets its table at the first action (a
// file made before the log existed); a failure is shown once and ends the
// program, as the history's does, and nothing more is recorded.
class Acciones_Almacen final : public Acciones_Sink {
public:
    Acciones_Almacen(Escritor_Acciones& diario, Mensajes& mensajes, std::function<void()> termina)
        : diario_(diario), guardia_(mensajes, std::move(termina)) {}

    void Anota_Accion(const Accion& a) override;
    bool Fallo() const { return guardia_.Fallo(); }

private:
    Escritor_Acciones& diario_;
    Guardia_Almacen guardia_;
};

// The alarm journal: each change of state committed at once; nothing with
// a store that keeps no journal.
class Alarmas_Almacen final : public Alarmas_Sink {
public:
    Alarmas_Almacen(Escritor_Alarmas* diario, Mensajes& mensajes, std::function<void()> termina)
        : diario_(diario), guardia_(mensajes, std::move(termina)) {}

    void Anota(int ejercicio, const Transicion_Alarma& t) override;
    bool Fallo() const { return guardia_.Fallo(); }

private:
    Escritor_Alarmas* diario_;
    Guardia_Almacen guardia_;
};

// The task results: each saved at once.
class Resultados_Almacen final : public Resultados_Sink {
public:
    Resultados_Almacen(Almacen_Resultados& almacen, Mensajes& mensajes, std::function<void()> termina)
        : almacen_(almacen), guardia_(mensajes, std::move(termina)) {}

    bool Disponible() const override { return !guardia_.Fallo(); }
    void Guarda(const Registro_Tarea& r) override;
    std::vector<Registro_Tarea> Lista(int n) override;
    bool Fallo() const { return guardia_.Fallo(); }

private:
    Almacen_Resultados& almacen_;
    Guardia_Almacen guardia_;
};

// The recorded sessions: each segment written as it starts and ends.
class Grabaciones_Almacen final : public Grabaciones_Sink {
public:
    Grabaciones_Almacen(Almacen_Sesiones& almacen, Reloj& reloj, Mensajes& mensajes, std::function<void()> termina)
        : almacen_(almacen), reloj_(reloj), guardia_(mensajes, std::move(termina)) {}

    bool Disponible() const override { return !guardia_.Fallo(); }
    std::int64_t Abre(int ejercicio, const std::string& alumno) override;
    void Segmento(std::int64_t id, std::int64_t numero, const std::string& situacion) override;
    void Fin_Segmento(std::int64_t id, std::int64_t numero, std::int64_t ciclos) override;
    void Cierra(std::int64_t id) override;
    std::vector<Sesion_Grabada> Lista(const Filtro_Sesiones& f, int n) override;
    std::optional<Grabacion> Carga(std::int64_t id) override;
    bool Fallo() const { return guardia_.Fallo(); }

private:
    Almacen_Sesiones& almacen_;
    Reloj& reloj_;
    Guardia_Almacen guardia_;
};

// The access service's store side: it holds the stored forms of the two
// passwords (loaded with the main menu), which are never part of the
// simulation's state, and writes a new password through the store.
class Acceso_Almacen : public Acceso_Sink {
public:
    Acceso_Almacen(Almacen_Claves& almacen, Mensajes& mensajes, std::function<void()> termina)
        : almacen_(almacen), guardia_(mensajes, std::move(termina)) {}

    void Carga_Clave() override;
    void Retira_Acceso(Estado_Programa& estado) override { talvek::Retira_Acceso(estado); }

    bool Fallo() const { return guardia_.Fallo(); }
    Claves& Hashes() { return claves_; }
    Almacen_Claves& Almacen_De_Claves() { return almacen_; }

private:
    Almacen_Claves& almacen_;
    Claves claves_;
    Guardia_Almacen guardia_;
};

}  // namespace talvek
