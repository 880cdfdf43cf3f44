// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/almacen_clase.h"

#include <filesystem>

#include "store/almacen_pg.h"
#include "store/esquema_pg.h"
#include "store/historia.h"
#include "store/pg.h"

namespace talvek {

namespace {

// History writer that never talks to the server itself: each row goes to the shared link, stamped
// with the clock's current time and the exercise last given to Pon_Autor. It holds references
// only, so it must not outlive the Almacen_Clase that owns the link.
class Historia_Clase final : public Escritor_Historia {
public:
    Historia_Clase(Enlace_Clase& enlace, Reloj& reloj) : enlace_(enlace), reloj_(reloj) {}
    // Returns false without querying anything, and nothing here or in Nueva_Historia deletes rows,
    // so the trainee's history on the server carries over between runs.
    bool Abrir_Historia() override {
        abierta_ = true;
        return false;
    }
    void Nueva_Historia() override {}
    // The author text is ignored; only the exercise number travels with each row.
    void Pon_Autor(int ejercicio, std::string) override { ejercicio_ = ejercicio; }
    bool Anota(const std::array<double, 4>& valores) override {
        // Rows offered before Abrir_Historia, or after Cerrar_Historia, are dropped and reported
        // with false.
        if (!abierta_) return false;
        enlace_.Historia(Texto_Fecha(reloj_.Ahora()), valores, ejercicio_);
        return true;
    }
    void Cerrar_Historia() override { abierta_ = false; }
    bool Abierta() const override { return abierta_; }

private:
    Enlace_Clase& enlace_;
    Reloj& reloj_;
    int ejercicio_ = 0;
    bool abierta_ = false;
};

// Action writer that stamps each action with the clock's time and hands it to the link. Cerrar
// does nothing because this writer opens no connection of its own; like Historia_Clase it must not
// outlive the link it refers to.
class Diario_Clase final : public Escritor_Acciones {
public:
    Diario_Clase(Enlace_Clase& enlace, Reloj& reloj) : enlace_(enlace), reloj_(reloj) {}
    void Anota(const Accion& a) override { enlace_.Accion(Texto_Fecha(reloj_.Ahora()), a); }
    void Cerrar() override {}

private:
    Enlace_Clase& enlace_;
    Reloj& reloj_;
};

}  // namespace

// Only absolute paths count, and XDG_DATA_HOME wins over HOME. Example: XDG unset and home
// "/home/u" with trainee "a1" gives "/home/u/.local/share/talvek/buzon-a1.sqlite". A relative or
// empty value is skipped as if unset.
std::string Ruta_Buzon(const char* xdg_data_home, const char* home, const std::string& alumno) {
    std::string base;
    if (xdg_data_home && *xdg_data_home == '/') base = xdg_data_home;
    else if (home && *home == '/') base = std::string(home) + "/.local/share";
    else return {};
    return base + "/talvek/buzon-" + alumno + ".sqlite";
}

// The checks run in order and stop at the first failure. On failure only Error is set and Uri and
// Buzon stay empty, so callers test Error first.
Lugar_Alumno Prepara_Alumno(const std::string& url, const std::string& alumno, std::string buzon,
                            const char* xdg_data_home, const char* home) {
    Lugar_Alumno l;
    if (const std::string p = pg::Problema_Uri(url); !p.empty()) {
        l.Error = pg::Nombre_Seguro(url) + ": " + p;
        return l;
    }
    if (const std::string p = pg::Problema_Nombre_Rol(alumno); !p.empty()) {
        l.Error = "'" + alumno + "': " + p;
        return l;
    }
    std::string problema;
    const auto uri = Uri_De_Alumno(url, alumno, problema);
    if (!uri) {
        l.Error = url + ": " + problema;
        return l;
    }
    // A path given by the caller is used as it is; only an empty one is derived from the
    // environment.
    if (buzon.empty()) buzon = Ruta_Buzon(xdg_data_home, home, alumno);
    if (buzon.empty()) {
        l.Error = "no se sabe dónde poner el buzón del alumno: no se conoce el directorio del usuario (HOME)";
        return l;
    }
    l.Uri = *uri;
    l.Buzon = std::move(buzon);
    return l;
}

namespace {

// Parent folders are made with an error_code, so a failure to create them is silent here and the
// path comes back unchanged either way. A bare file name has an empty parent, and nothing is
// created for it.
std::string Con_Carpeta(std::string buzon) {
    std::error_code ec;
    const std::filesystem::path carpeta = std::filesystem::path(buzon).parent_path();
    if (!carpeta.empty()) std::filesystem::create_directories(carpeta, ec);
    return buzon;
}

}  // namespace

// servidor_ is declared before enlace_, so it is built first from a copy of uri, before enlace_'s
// initializer moves uri away.
Almacen_Clase::Almacen_Clase(std::string uri, std::string buzon, int espera_ms)
    : servidor_(std::make_unique<Almacen_Pg>(uri, espera_ms)),
      enlace_(std::make_unique<Enlace_Clase>(std::move(uri), Con_Carpeta(std::move(buzon)), espera_ms)) {}

Almacen_Clase::~Almacen_Clase() = default;

// Identity and every read go to the server store; only the two writers below go through the link.
const std::string& Almacen_Clase::Identidad() const { return servidor_->Identidad(); }
std::unique_ptr<Escritor_Historia> Almacen_Clase::Nuevo_Escritor_Historia(Reloj& reloj) {
    return std::make_unique<Historia_Clase>(*enlace_, reloj);
}
std::unique_ptr<Lector_Historia> Almacen_Clase::Nuevo_Cursor_Historia() { return servidor_->Nuevo_Cursor_Historia(); }
std::unique_ptr<Recorrido<Fila_Historia>> Almacen_Clase::Nuevo_Recorrido_Historia(std::optional<Fecha_Hora> desde,
                                                                                   std::optional<Fecha_Hora> hasta) {
    return servidor_->Nuevo_Recorrido_Historia(desde, hasta);
}
std::unique_ptr<Escritor_Acciones> Almacen_Clase::Nuevo_Diario(Reloj& reloj) {
    return std::make_unique<Diario_Clase>(*enlace_, reloj);
}
std::unique_ptr<Lector_Acciones> Almacen_Clase::Nuevo_Cursor_Acciones() { return servidor_->Nuevo_Cursor_Acciones(); }
std::unique_ptr<Recorrido<Fila_Accion>> Almacen_Clase::Nuevo_Recorrido_Acciones(const Filtro_Acciones& f) {
    return servidor_->Nuevo_Recorrido_Acciones(f);
}
Almacen_Resultados& Almacen_Clase::Resultados() { return servidor_->Resultados(); }
Almacen_Claves& Almacen_Clase::Acceso() { return servidor_->Acceso(); }
Almacen_Sesiones& Almacen_Clase::Sesiones() { return servidor_->Sesiones(); }

}  // namespace talvek
