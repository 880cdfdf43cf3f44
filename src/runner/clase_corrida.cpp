// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/clase_corrida.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "model/numero.h"

namespace talvek {

namespace {

// A backlog longer than this is dropped (the pace starts again from now).
constexpr double Atraso_Maximo_s = 1;

}  // namespace

// Takes the class's options out of `args` and returns them. Without --clase it returns nullopt and
// leaves `args` as they are, so --speed stays for the runner. With --clase, each of --clase,
// --alumno, --speed and --buzon takes the next argument as its value, and a repeated option keeps
// its last value. Every other argument is kept in order.
std::optional<Opciones_Clase> Quita_Opciones_Clase(std::vector<std::string>& args, std::string& error) {
    // Without --clase, --speed is left to the runner's own options.
    if (std::find(args.begin(), args.end(), "--clase") == args.end()) {
        // Only the first stray option found is named in `error`; the result is still nullopt.
        for (const char* a : {"--alumno", "--buzon"}) {
            if (std::find(args.begin(), args.end(), a) != args.end()) {
                error = std::string(a) + " necesita --clase URL";
                break;
            }
        }
        return std::nullopt;
    }
    Opciones_Clase o;
    bool alumno = false;
    std::vector<std::string> resto;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--clase" && a != "--alumno" && a != "--speed" && a != "--buzon") {
            resto.push_back(a);
            continue;
        }
        // An option given as the last argument has no value to take.
        if (i + 1 >= args.size()) {
            error = "la opción " + a + " necesita un valor";
            return std::nullopt;
        }
        const std::string& v = args[++i];
        if (a == "--clase") {
            o.Url = v;
        } else if (a == "--alumno") {
            o.Alumno = v;
            alumno = true;
        } else if (a == "--speed") {
            const auto n = Lee_Numero(v, Formato_Numero{});
            // The negated test also rejects NaN, because every comparison with NaN is false. The
            // accepted range is (0, 1000]: "0" fails and "1000" passes.
            if (!n || !(*n > 0 && *n <= 1000)) {
                error = "velocidad no válida '" + v + "' en --speed (más de 0 y hasta 1000)";
                return std::nullopt;
            }
            o.Velocidad = *n;
        } else {
            o.Buzon = v;
        }
    }
    // Only the presence of --alumno is checked here, not whether its name is empty.
    if (!alumno) {
        error = "--clase necesita --alumno NOMBRE";
        return std::nullopt;
    }
    // The URI and outbox that Prepara_Alumno resolves replace the ones given on the command line.
    const Lugar_Alumno l = Prepara_Alumno(o.Url, o.Alumno, o.Buzon, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!l.Error.empty()) {
        error = "--clase: " + l.Error;
        return std::nullopt;
    }
    o.Url = l.Uri;
    o.Buzon = l.Buzon;
    // `args` is replaced only after every check has passed, so on any error the caller still has
    // the full list.
    args = std::move(resto);
    return o;
}

Corrida_Clase::Corrida_Clase(const Opciones_Clase& o, std::ostream& err)
    : err_(err), velocidad_(o.Velocidad) {
    almacen_ = std::make_unique<Almacen_Clase>(o.Url, o.Buzon);
}

// The session (which only points at its observers) has ended before this.
Corrida_Clase::~Corrida_Clase() = default;

// The orders object is built with the store's link, the session and this object as its controls.
// The pace origin is then set at the session's current scan, so scans made before joining are not
// owed time.
void Corrida_Clase::Une(Sesion& s) {
    sesion_ = &s;
    alumno_.emplace(almacen_->Enlace(), s, *this);
    s.Observa(*alumno_);
    s.Observa(*this);
    Rebasa();
}

// Before Une there is no session, so the origin scan is 0.
void Corrida_Clase::Rebasa() {
    origen_ = std::chrono::steady_clock::now();
    ciclo_origen_ = sesion_ ? sesion_->Ciclos() : 0;
}

// A new origin makes the pace count from now rather than from the old origin.
void Corrida_Clase::Congela(bool congelado) {
    congelado_ = congelado;
    Rebasa();
}

// Without the rebase, scans made at the old speed would be re-timed at the new one, and the run
// would sleep or jump.
void Corrida_Clase::Velocidad(double factor) {
    velocidad_ = factor;
    Rebasa();
}

void Corrida_Clase::Mensaje(const std::string& texto) { err_ << "talvek-sim: mensaje del instructor: " << texto << '\n'; }

// Reports only changes of state. conectado_dicho_ starts empty, so the first state after an
// attempt is always said.
void Corrida_Clase::Dice_Estado() {
    const Estado_Enlace e = almacen_->Enlace().Estado();
    if (conectado_dicho_ == e.Conectado) return;
    if (!e.Conectado && e.Error.empty()) return;  // not tried yet
    conectado_dicho_ = e.Conectado;
    if (e.Conectado) err_ << "talvek-sim: conectado al servidor de la clase\n";
    else err_ << "talvek-sim: sin servidor de la clase (" << e.Error << "); las filas esperan en el buzón\n";
}

void Corrida_Clase::Tras_Ciclo() {
    // Every fifth scan, which at 0.2 s a scan is once a simulated second.
    if (sesion_->Ciclos() % 5 == 0) Dice_Estado();
    // Frozen: no scan runs; the orders are still heard and the live row
    // still says where the run stands.
    auto ultimo_vivo = std::chrono::steady_clock::now();
    // Blocks the scan thread until congelado_ turns false, which only Congela does. Congela also
    // rebases the pace, so the frozen time is not owed.
    while (congelado_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        alumno_->Atiende();
        if (std::chrono::steady_clock::now() - ultimo_vivo >= std::chrono::seconds(1)) {
            ultimo_vivo = std::chrono::steady_clock::now();
            // The live row's time is the scan count times 0.2 s.
            almacen_->Enlace().Vivo({sesion_->Numero(), 0.2 * static_cast<double>(sesion_->Ciclos()),
                                     Datos_Vivo(*sesion_, *this, almacen_->Enlace().Estado())});
            Dice_Estado();
        }
    }
    // Speed 0, the default, runs unpaced.
    if (velocidad_ <= 0) return;
    // Scan k after the origin is due k x 0.2 s / speed after it.
    const double debido = static_cast<double>(sesion_->Ciclos() - ciclo_origen_) * 0.2 / velocidad_;
    const double ahora = std::chrono::duration<double>(std::chrono::steady_clock::now() - origen_).count();
    // Due at 1.0 s but now at 2.5 s is more than 1 s behind. The pace restarts instead of running
    // scans back to back to catch up.
    if (ahora - debido > Atraso_Maximo_s) {
        Rebasa();
        return;
    }
    if (debido > ahora) std::this_thread::sleep_for(std::chrono::duration<double>(debido - ahora));
}

// Returns silently once the outbox is sent within `tope`; otherwise it reports how many rows
// remain.
void Corrida_Clase::Termina(std::chrono::milliseconds tope) {
    Enlace_Clase& e = almacen_->Enlace();
    if (e.Espera_Envio(tope)) return;
    err_ << "talvek-sim: " << e.Estado().Pendientes
         << " filas esperan en el buzón; se enviarán cuando el alumno vuelva a entrar con el servidor en marcha\n";
}

}  // namespace talvek
