// SPDX-License-Identifier: GPL-3.0-or-later
// Alarms with the lifecycle of a control room (ISA-18.2 / IEC 62682),
// beside each exercise's own lamps and alarm lines, which stay as they are.
//
// Each alarm of an exercise's table watches a value against a limit (high:
// value >= limit; low: value <= limit) with its rationalisation settings: a
// priority (1 high, 2 medium, 3 low), a dead band (a high alarm returns to
// normal only below limit - band, a low one above limit + band) and an
// on-delay (the condition must hold that many seconds before it counts).
// The table is checked once a simulated second. A condition of the plant
// may suppress an alarm by design (the reactor's alarms while it stands
// still); the instructor may take one out of service, the operator shelve
// one for a time with a reason, and acknowledge one or all.
//
// States (codes as the journal writes them) and the transitions table
// (Transicion_Isa; `activa` is the alarm's condition now):
//   NORM   normal          Activa -> UNACK
//   UNACK  unacknowledged  Reconoce -> ACKED, Normal -> RTNUN
//   ACKED  acknowledged    Normal -> NORM
//   RTNUN  returned, unack Reconoce -> NORM, Activa -> UNACK
//   the four above: Archiva -> SHLVD, Suprime -> DSUPR
//   SHLVD  shelved         Desarchiva (or its time up) -> activa ? UNACK : NORM
//   DSUPR  suppressed      Libera -> activa ? UNACK : NORM
//   any state              Fuera_Servicio -> OOSRV
//   OOSRV  out of service  En_Servicio -> activa ? UNACK : NORM
// Any other pair leaves the state as it is.
//
// Every change of state goes to the journal's observers (Diario_Alarmas):
// the simulated time, the alarm, the state entered and the value watched.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/controlador.h"

namespace talvek {

class Tabla_Nombres;

enum class Estado_Isa : std::uint8_t { NORM, UNACK, ACKED, RTNUN, SHLVD, DSUPR, OOSRV };
enum class Evento_Isa : std::uint8_t {
    Activa,
    Normal,
    Reconoce,
    Archiva,
    Desarchiva,
    Suprime,
    Libera,
    Fuera_Servicio,
    En_Servicio
};

// "NORM", "UNACK", ...
std::string_view Codigo_Isa(Estado_Isa e);
// Whether the alarm is standing in the control room (UNACK or ACKED).
inline bool Esta_Activa(Estado_Isa e) { return e == Estado_Isa::UNACK || e == Estado_Isa::ACKED; }

Estado_Isa Transicion_Isa(Estado_Isa s, Evento_Isa e, bool activa);

struct Definicion_Alarma {
    std::string Nombre;            // tag and kind, "LIC1001.ALTO"
    std::int16_t Prioridad = 2;    // 1 high, 2 medium, 3 low
    bool Alta = true;              // value >= limit; false: value <= limit
    // What it watches: a value of the plant read in place (Valor_En), or
    // worked out (Valor) when it is no single field.
    const double* Valor_En = nullptr;
    std::function<double()> Valor{};
    // The limit from the plant (the exercise's own alarm limit), in place or
    // worked out; neither: the alarm's own limit, set by the name
    // "<alarma>.Limite".
    const double* Limite_En = nullptr;
    std::function<double()> Limite{};
    double Limite_Inicial = 0;
    double Banda_Muerta = 0;       // units of the value
    double Retardo_s = 0;          // on-delay, seconds
    std::function<bool()> Suprimida{};  // by design; nullptr: never
};

// One alarm as it stands; situations carry it.
struct Situacion_Alarma {
    std::int16_t Estado = 0;        // Estado_Isa
    bool Condicion = false;         // the condition after dead band and on-delay
    double Pendiente_s = 0;         // seconds the raw condition has held towards the on-delay
    double Limite = 0;              // the own limit (Definicion_Alarma::Limite nullptr)
    double Archivada_Hasta = 0;     // s, while SHLVD
    std::string Motivo;             // why it was shelved
    double Entrada = -1;            // s it last went UNACK from normal, -1 never
    double Salida = -1;             // s it last returned to normal, -1 not since
    std::string Reconocida_Por;
};

template <class V>
void Campos(V& v, Situacion_Alarma& a) {
    v.Campo("Estado", a.Estado, std::int16_t{0}, std::int16_t{6});
    v.Campo("Condicion", a.Condicion);
    v.Campo("Pendiente_s", a.Pendiente_s, Limites{0, 1e12});
    v.Campo("Limite", a.Limite, Nombrado);
    v.Campo("Archivada_Hasta", a.Archivada_Hasta, Limites{0, 1e12});
    v.Campo("Motivo", a.Motivo);
    v.Campo("Entrada", a.Entrada, Limites{-1, 1e12});
    v.Campo("Salida", a.Salida, Limites{-1, 1e12});
    v.Campo("Reconocida_Por", a.Reconocida_Por);
}

// One change of state, as the journal records it.
struct Transicion_Alarma {
    double T = 0;               // simulated seconds since the exercise opened
    std::string_view Alarma;
    Estado_Isa Estado = Estado_Isa::NORM;
    double Valor = 0;
    std::int16_t Prioridad = 2;
    std::string_view Detalle;   // the reason of a shelving, who acknowledged
};

// What keeps the journal: the runner's --alarm-log, the EEMUA figures, a
// store's table.
class Diario_Alarmas {
public:
    virtual ~Diario_Alarmas() = default;
    virtual void Anota(const Transicion_Alarma& t) = 0;
};

class Alarmas_Isa {
public:
    // The exercise's table, made once with the exercise.
    void Define(Definicion_Alarma d);
    // A deviation alarm of controller `tag`: |Medida - Consigna| >= limit,
    // suppressed while the controller is in manual (and whenever
    // `suprimida` says so).
    void Desviacion(std::string_view tag, const Controlador& c, double limite,
                    std::function<bool()> suprimida = nullptr);

    // Every alarm back to NORM, the clock to 0 (the exercise opens).
    void Reinicia();
    // One scan gone by (0.2 s); every fifth the scan checks the table.
    void Cuenta_Ciclo() { ++ciclos_; }
    void Evalua();
    double Segundos() const { return static_cast<double>(ciclos_) / 5; }

    // false when no alarm has that name.
    bool Reconoce(std::string_view alarma, std::string_view quien = {});
    void Reconoce_Todas(std::string_view quien = {});
    // Shelved for `segundos` (> 0) with its reason; 0 takes it off the shelf.
    bool Archiva(std::string_view alarma, double segundos, std::string_view motivo);
    bool Fuera_De_Servicio(std::string_view alarma, bool fuera);

    // The journal's observers, told in the order added; not owned.
    void Observa(Diario_Alarmas& d);
    void Deja(Diario_Alarmas& d);

    // "ACK" (button: all), and per alarm "ACK.<a>" (button), "SHLV.<a>"
    // (seconds on the shelf; 0 back), "OOS.<a>" (0/1), and "<a>.Limite"
    // for the alarms with a limit of their own.
    void Nombres(Tabla_Nombres& t);

    const std::vector<Definicion_Alarma>& Definiciones() const { return definiciones_; }
    const std::vector<Situacion_Alarma>& Alarmas() const { return alarmas_; }
    std::optional<std::size_t> Indice(std::string_view alarma) const;
    Estado_Isa Estado(std::size_t k) const { return static_cast<Estado_Isa>(alarmas_[k].Estado); }

    template <class V>
    friend void Campos(V& v, Alarmas_Isa& a) {
        double ciclos = static_cast<double>(a.ciclos_);
        v.Campo("Ciclos", ciclos, Limites{0, 9e15});
        a.ciclos_ = static_cast<std::int64_t>(ciclos);
        for (std::size_t k = 0; k < a.alarmas_.size(); ++k) {
            v.Objeto(a.definiciones_[k].Nombre.c_str(), [&] { Campos(v, a.alarmas_[k]); });
        }
    }

private:
    double Valor(std::size_t k) const;
    double Limite_De(std::size_t k) const;
    void Pasa(std::size_t k, Evento_Isa e, std::string_view detalle = {});

    std::vector<Definicion_Alarma> definiciones_;
    std::vector<Situacion_Alarma> alarmas_;
    std::vector<Diario_Alarmas*> diarios_;
    std::int64_t ciclos_ = 0;
};

// Alarm-load figures (EEMUA 191) over a span of the journal: annunciations
// are the entries into UNACK.
//   por_10_min_media  annunciations per 10 minutes over the span
//   por_10_min_pico   most annunciations in one 10-minute interval (from the
//                     span's start)
//   avalanchas        10-minute intervals with 10 or more
//   repetitivas       alarms annunciated 3 or more times within 60 s
//   permanentes       alarms standing (UNACK or ACKED) over 24 h on end
struct Carga_Alarmas {
    std::int64_t Anunciadas = 0;
    double Por_10_Min_Media = 0;
    std::int64_t Por_10_Min_Pico = 0;
    std::int64_t Avalanchas = 0;
    std::int64_t Repetitivas = 0;
    std::int64_t Permanentes = 0;
};

// The journal kept in memory, for the figures.
class Registro_Alarmas final : public Diario_Alarmas {
public:
    struct Fila {
        double T;
        std::string Alarma;
        Estado_Isa Estado;
    };
    void Anota(const Transicion_Alarma& t) override { filas_.push_back({t.T, std::string(t.Alarma), t.Estado}); }
    const std::vector<Fila>& Filas() const { return filas_; }

private:
    std::vector<Fila> filas_;
};

// The figures over [desde, hasta] (simulated seconds) of `filas`, in time order.
Carga_Alarmas Calcula_Carga(const std::vector<Registro_Alarmas::Fila>& filas, double desde, double hasta);

}  // namespace talvek
