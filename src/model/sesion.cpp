// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sesion.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "model/catalogo.h"
#include "model/ciclo.h"

namespace talvek {

// The clock of a session given none: a moment that never moves, the same
// on every thread.
class Sesion::Fijo final : public Reloj {
public:
    Fecha_Hora Ahora() override { return {}; }
};

struct Sesion::Propio {
    explicit Propio(Reloj* hora) : Estado(Azar, hora ? *hora : fijo) {}
    Generador_Uniforme Azar;
    Fijo fijo;
    Estado_Programa Estado;
};

// The scan's sample handed to every observer, the samples counted.
class Sesion::Salida final : public Consumidor_Muestras {
public:
    explicit Salida(Sesion& s) : s_(s) {}
    void Registro_Tendencia(const std::array<std::int16_t, 4>& v, bool redib) override {
        for (Observador_Sesion* o : s_.observadores_) o->Registro_Tendencia(v, redib);
    }
    void Registro(const std::array<std::int16_t, 4>& v, bool redib) override {
        for (Observador_Sesion* o : s_.observadores_) o->Registro(v, redib);
    }
    void Anotar_Historia(const std::array<double, 4>& v) override {
        ++s_.muestras_;
        for (Observador_Sesion* o : s_.observadores_)
            o->Anotar_Historia(v, s_.contador_captura_, s_.estado_.Periodo_Captura);
    }
    void Abrir_Historia() override {
        for (Observador_Sesion* o : s_.observadores_) o->Abrir_Historia();
    }
    bool Con_Graficos() const override {
        return std::any_of(s_.observadores_.begin(), s_.observadores_.end(),
                           [](const Observador_Sesion* o) { return o->Con_Graficos(); });
    }

private:
    Sesion& s_;
};

Sesion::Sesion(std::unique_ptr<Propio> propio, Estado_Programa& estado, Reloj_Simulacion* reloj, int ejercicio)
    : propio_(std::move(propio)), estado_(estado),
      reloj_propio_(reloj ? nullptr : std::make_unique<Reloj_Simulacion>(estado.Hora)),
      reloj_(reloj ? reloj : reloj_propio_.get()), ejercicio_(Crea_Ejercicio(ejercicio, estado)),
      aplicada_([this](const Accion_Escenario& a, std::optional<double> antes, std::optional<double> despues) {
          Aplicada(a, antes, despues);
      }),
      salida_(std::make_unique<Salida>(*this)) {
    if (ejercicio_) ejercicio_->Nombres(nombres_);
}

Sesion::~Sesion() = default;

std::unique_ptr<Sesion> Sesion::Crea(int ejercicio, Reloj* hora) {
    auto propio = std::make_unique<Propio>(hora);
    Estado_Programa& estado = propio->Estado;
    std::unique_ptr<Sesion> s(new Sesion(std::move(propio), estado, nullptr, ejercicio));
    return s->ejercicio_ ? std::move(s) : nullptr;
}

std::unique_ptr<Sesion> Sesion::Crea(int ejercicio, Estado_Programa& estado, Reloj_Simulacion* reloj) {
    std::unique_ptr<Sesion> s(new Sesion(nullptr, estado, reloj, ejercicio));
    return s->ejercicio_ ? std::move(s) : nullptr;
}

void Sesion::Abre() {
    ciclos_ = 0;
    muestras_ = 0;
    programa_.Vacia();
    tarea_.reset();
    evaluador_.reset();
    Abre_Ejercicio(estado_, *ejercicio_, *salida_);
}

void Sesion::Abre(const Fecha_Hora& origen, int milisegundos) {
    reloj_->Abre(origen, milisegundos);
    Abre();
}

void Sesion::Cierra() { Cierra_Ejercicio(estado_); }

void Sesion::Deja_Alarmas_Tarea() {
    if (alarmas_tarea_) ejercicio_->Alarmas_Control().Deja(*alarmas_tarea_);
    alarmas_tarea_.reset();
}

void Sesion::Aplicada(const Accion_Escenario& a, std::optional<double> antes, std::optional<double> despues) {
    for (Observador_Sesion* o : observadores_) o->Accion_Aplicada(a, antes, despues);
}

void Sesion::Ciclo() {
    // Most scans have no action due: the first pending one is later.
    const auto& pendientes = programa_.Pendientes();
    if (!pendientes.empty() && pendientes.front().Que.Ciclo <= ciclos_ + 1) {
        programa_.Aplica_Debidas(ciclos_ + 1, aplicada_);
    }
    // A history row written in this scan is stamped with the simulated time
    // at its end.
    reloj_->Pon_Ciclos(ciclos_ + 1);
    Ejecuta_Ciclo(*ejercicio_, *salida_);
    ++ciclos_;
    if (evaluador_) evaluador_->Ciclo();
    for (Observador_Sesion* o : observadores_) o->Tras_Ciclo();
}

Situacion Sesion::Toma() const {
    return Toma_Situacion(estado_, *ejercicio_, {ciclos_, muestras_, contador_captura_});
}

void Sesion::Pon(const Situacion& s) {
    if (s.Ejercicio != Numero()) throw std::invalid_argument("a situation of another exercise");
    Pon_Situacion(s, estado_, *ejercicio_);
    ciclos_ = s.Ciclos;
    muestras_ = s.Muestras;
    contador_captura_ = s.Contador_Captura;
    reloj_->Vuelve_A(ciclos_);
    salida_->Registro_Tendencia({0, 0, 0, 0}, true);
    salida_->Registro({0, 0, 0, 0}, true);
    for (Observador_Sesion* o : observadores_) o->Restaurada();
}

std::unique_ptr<Sesion> Sesion::Copia(Reloj* hora) const {
    auto c = Crea(Numero(), hora);
    c->Abre();
    c->Pon(Toma());
    c->programa_ = programa_;
    c->programa_.Reata(c->nombres_);
    if (tarea_) {
        c->tarea_ = *tarea_;
        c->evaluador_ = *evaluador_;
        c->evaluador_->Reata(*c->tarea_, c->nombres_);
        if (alarmas_tarea_) {
            c->alarmas_tarea_ = std::make_unique<Registro_Alarmas>(*alarmas_tarea_);
            c->inicio_alarmas_tarea_ = inicio_alarmas_tarea_;
            c->ejercicio_->Alarmas_Control().Observa(*c->alarmas_tarea_);
        }
    }
    return c;
}

namespace {

Escenario_Leido Perturbaciones(const Tarea& t, const Tabla_Nombres& nombres) {
    std::istringstream in(t.Perturbaciones);
    return Lee_Escenario(in, t.Archivo, nombres);
}

}  // namespace

std::optional<Mensaje> Sesion::Revisa_Tarea_Mensaje(const Tarea& t) const {
    if (const Escenario_Leido l = Perturbaciones(t, nombres_); !l.Error.empty()) return l.Motivo;
    Mensaje error;
    if (!Evaluador_Tarea::Crea(t, nombres_, error)) return error;
    return std::nullopt;
}

std::optional<std::string> Sesion::Revisa_Tarea(const Tarea& t) const {
    if (auto m = Revisa_Tarea_Mensaje(t)) return Texto(*m);
    return std::nullopt;
}

std::optional<std::string> Sesion::Empieza_Tarea(Tarea t, const Situacion* inicio) {
    if (auto e = Revisa_Tarea(t)) return e;
    Escenario_Leido l = Perturbaciones(t, nombres_);
    for (Accion_Escenario& a : l.Acciones) a.Origen = Origen_Accion::Tarea;
    programa_.Vacia();
    if (inicio) Pon(*inicio);
    tarea_ = std::move(t);
    std::string error;
    evaluador_ = Evaluador_Tarea::Crea(*tarea_, nombres_, error);
    Aplica_Poner(*tarea_, nombres_);
    programa_.Programa(l.Acciones, ciclos_);
    Deja_Alarmas_Tarea();
    alarmas_tarea_ = std::make_unique<Registro_Alarmas>();
    inicio_alarmas_tarea_ = ejercicio_->Alarmas_Control().Segundos();
    ejercicio_->Alarmas_Control().Observa(*alarmas_tarea_);
    return std::nullopt;
}

std::optional<std::string> Sesion::Vigila_Tarea(Tarea t) {
    std::string error;
    auto evaluador = Evaluador_Tarea::Crea(t, nombres_, error);
    if (!evaluador) return error;
    tarea_ = std::move(t);
    // The assessor holds the task's criteria by address: bound again to the
    // copy the session keeps.
    evaluador_ = std::move(evaluador);
    evaluador_->Reata(*tarea_, nombres_);
    return std::nullopt;
}

std::optional<Sesion::Tarea_Terminada> Sesion::Termina_Tarea() {
    if (!evaluador_) return std::nullopt;
    Resultado_Tarea resultado = evaluador_->Final();
    if (alarmas_tarea_) {
        resultado.Carga = Calcula_Carga(alarmas_tarea_->Filas(), inicio_alarmas_tarea_,
                                        ejercicio_->Alarmas_Control().Segundos());
        Deja_Alarmas_Tarea();
    }
    Tarea_Terminada r{std::move(*tarea_), std::move(resultado)};
    evaluador_.reset();
    tarea_.reset();
    return r;
}

void Sesion::Observa(Observador_Sesion& o) {
    if (std::find(observadores_.begin(), observadores_.end(), &o) == observadores_.end()) observadores_.push_back(&o);
}

void Sesion::Deja(Observador_Sesion& o) { std::erase(observadores_, &o); }

Situacion Situacion_Inicial(int ejercicio, Reloj* hora) {
    const auto s = Sesion::Crea(ejercicio, hora);
    s->Abre();
    return s->Toma();
}

}  // namespace talvek
