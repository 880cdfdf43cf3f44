// SPDX-License-Identifier: GPL-3.0-or-later
// The history store and the stored password behind the screens' services.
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
#include "logic/historia_sink.h"
#include "store/acceso.h"
#include "store/acciones.h"
#include "store/historia.h"

namespace talvek {

class Historia_Almacen final : public Historia_Sink {
public:
    Historia_Almacen(Historia& historia, Mensajes& mensajes, std::function<void()> termina)
        : historia_(historia), mensajes_(mensajes), termina_(std::move(termina)) {}

    void Abrir_Historia() override;
    void Anotar_Historia(const std::array<double, 4>& valores, std::int32_t& Contador_Captura,
                         std::int16_t Periodo_Captura) override;
    void Cerrar_Historia() override;

    bool Fallo() const { return fallo_; }

private:
    template <class F>
    void Protege(F&& f);

    Historia& historia_;
    Mensajes& mensajes_;
    std::function<void()> termina_;
    bool fallo_ = false;
};

// The action log's writer. The file gets its table at the first action (a
// file made before the log existed); a failure is shown once and ends the
// program, as the history's does, and nothing more is recorded.
class Acciones_Almacen final : public Acciones_Sink {
public:
    Acciones_Almacen(Diario_Acciones& diario, Mensajes& mensajes, std::function<void()> termina)
        : diario_(diario), mensajes_(mensajes), termina_(std::move(termina)) {}

    void Anota_Accion(const Accion& a) override;
    bool Fallo() const { return fallo_; }

private:
    Diario_Acciones& diario_;
    Mensajes& mensajes_;
    std::function<void()> termina_;
    bool fallo_ = false;
};

class Acceso_Almacen : public Acceso_Sink {
public:
    Acceso_Almacen(std::string ruta, Mensajes& mensajes, std::function<void()> termina)
        : ruta_(std::move(ruta)), mensajes_(mensajes), termina_(std::move(termina)) {}

    void Carga_Clave(Estado_Programa& estado) override;
    void Retira_Acceso(Estado_Programa& estado) override { talvek::Retira_Acceso(estado); }

    bool Fallo() const { return fallo_; }

private:
    std::string ruta_;
    Mensajes& mensajes_;
    std::function<void()> termina_;
    bool fallo_ = false;
};

}  // namespace talvek
