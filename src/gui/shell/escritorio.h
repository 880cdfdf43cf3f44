// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's windows share: the program-wide state, the message
// boxes, the history and access services, the faceplates, and the windows
// there is one of (the real-time graph, the cover screen, the help). Each
// exercise's session lives here too, on the shared state, so its scan
// counter and capture counter outlast its screen being closed and opened
// again.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "gui/base/ventanas_ejercicio.h"
#include "gui/faceplates/gestor_frontales.h"
#include "logic/acceso_sink.h"
#include "logic/acciones_sink.h"
#include "logic/alarmas_sink.h"
#include "logic/anotador_acciones.h"
#include "logic/dialogos_sink.h"
#include "logic/grabaciones_sink.h"
#include "logic/historia_sink.h"
#include "logic/resultados_sink.h"
#include "logic/ritmo.h"
#include "model/catalogo.h"
#include "model/ejercicio.h"
#include "model/estado.h"
#include "model/sesion.h"

namespace talvek {

class Ventana_Grafico;
class Caratula;
class Ventana_Ayuda;

class Pantalla_Ejercicio;

struct Servicios {
    Historia_Sink& Historia;
    Visor_Historia_Sink& Visor;
    Acceso_Sink& Acceso;
    Dialogos_Sink& Dialogos;
    // The clock the history store stamps its rows with; the open exercise
    // moves it with its simulated time. Without one the desktop keeps its
    // own, read by nothing.
    Reloj_Simulacion* Reloj_Historia = nullptr;
};

class Escritorio {
public:
    // `ventanas` are the open exercise's windows, shared with the services
    // that open some of them; without it the desktop keeps its own.
    Escritorio(Estado_Programa& estado, Mensajes& mensajes, Servicios servicios);
    Escritorio(Estado_Programa& estado, Mensajes& mensajes, Servicios servicios, Ventanas_Ejercicio& ventanas);
    ~Escritorio();
    Escritorio(const Escritorio&) = delete;
    Escritorio& operator=(const Escritorio&) = delete;

    Estado_Programa& Estado() { return estado_; }
    Mensajes& Avisos() { return mensajes_; }
    Historia_Sink& Historia() { return servicios_.Historia; }
    Visor_Historia_Sink& Visor() { return servicios_.Visor; }
    Acceso_Sink& Acceso() { return servicios_.Acceso; }
    Dialogos_Sink& Dialogos() { return servicios_.Dialogos; }
    Gestor_Frontales& Frontales() { return frontales_; }
    // The action log: the hooks every window records through, and the
    // window "Registro de acciones". Until the program plugs the store in,
    // the hooks keep nothing and the window is not available.
    Anotador_Acciones& Acciones() { return anotador_; }
    Visor_Acciones_Sink& Visor_Acciones() { return *visor_acciones_; }
    void Pon_Acciones(Acciones_Sink& escritor, Visor_Acciones_Sink& visor) {
        anotador_.Pon_Sink(escritor);
        visor_acciones_ = &visor;
    }
    // The task results; until the program plugs the store in, nothing is
    // kept.
    Resultados_Sink& Resultados() { return *resultados_; }
    void Pon_Resultados(Resultados_Sink& r) { resultados_ = &r; }
    // The alarm journal; until the program plugs the store in, nothing is kept.
    Alarmas_Sink& Alarmas() { return *alarmas_; }
    void Pon_Alarmas(Alarmas_Sink& a) { alarmas_ = &a; }
    // The recorded sessions; until the program plugs the store in, nothing
    // is kept.
    Grabaciones_Sink& Grabaciones() { return *grabaciones_; }
    void Pon_Grabaciones(Grabaciones_Sink& g) { grabaciones_ = &g; }
    Ventanas_Ejercicio& Ventanas() { return ventanas_; }
    Reloj_Simulacion& Reloj_Historia() { return servicios_.Reloj_Historia ? *servicios_.Reloj_Historia : reloj_propio_; }

    // The real-time graph, created (hidden) the first time it is needed.
    Ventana_Grafico& Grafico();
    bool Hay_Grafico() const { return grafico_ != nullptr; }
    // The cover screen and the help.
    void Muestra_Caratula();
    Caratula* Ventana_Caratula() const { return caratula_.get(); }
    void Abre_Ayuda();
    Ventana_Ayuda* Ayuda() const { return ayuda_.get(); }

    // Exercise n's session (a number of the catalogue) on the shared state, created the first
    // time; nullptr for a number with no exercise.
    Sesion* Sesion_Ejercicio(int n);

    // Opens exercise n as the main menu's button does and gives its screen
    // (nullptr if it did not open); set by the main menu.
    std::function<Pantalla_Ejercicio*(int)> Abre_Otro_Ejercicio;

    // The maker's links on the cover screen.
    static QString Web();
    static QString Correo();

private:
    Estado_Programa& estado_;
    Mensajes& mensajes_;
    Servicios servicios_;
    std::unique_ptr<Ventanas_Ejercicio> propias_;
    Ventanas_Ejercicio& ventanas_;
    Acciones_Sink sin_acciones_;
    Visor_Acciones_Sink sin_visor_acciones_;
    Anotador_Acciones anotador_{sin_acciones_};
    Visor_Acciones_Sink* visor_acciones_ = &sin_visor_acciones_;
    Resultados_Sink sin_resultados_;
    Resultados_Sink* resultados_ = &sin_resultados_;
    Alarmas_Sink sin_alarmas_;
    Alarmas_Sink* alarmas_ = &sin_alarmas_;
    Grabaciones_Sink sin_grabaciones_;
    Grabaciones_Sink* grabaciones_ = &sin_grabaciones_;
    Gestor_Frontales frontales_;
    std::unique_ptr<Ventana_Grafico> grafico_;
    std::unique_ptr<Caratula> caratula_;
    std::unique_ptr<Ventana_Ayuda> ayuda_;
    std::vector<std::unique_ptr<Sesion>> sesiones_{Catalogo_Ejercicios().size()};
    Reloj_Simulacion reloj_propio_{estado_.Hora};
};

}  // namespace talvek
