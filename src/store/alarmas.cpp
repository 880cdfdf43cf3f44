// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/alarmas.h"

#include <algorithm>
#include <cmath>

#include "store/esquema.h"
#include "store/historia.h"

namespace talvek {

struct Diario_Alarmas_Sqlite::Abierta {
    Abierta(const std::string& ruta, int espera_ms)
        : c(ruta, bd::Uso::Escritura, espera_ms),
          inserta(c,
                  "INSERT INTO alarmas (fecha, tiempo_sim, ejercicio, alarma, estado, valor, prioridad, detalle, "
                  "alumno) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)") {}
    bd::Conexion_Almacen c;
    bd::Sentencia inserta;
};

Diario_Alarmas_Sqlite::Diario_Alarmas_Sqlite(std::string ruta, Reloj& reloj, int espera_ms)
    : ruta_(std::move(ruta)), reloj_(reloj), espera_ms_(espera_ms) {}

Diario_Alarmas_Sqlite::~Diario_Alarmas_Sqlite() = default;

void Diario_Alarmas_Sqlite::Anota(const Fila_Alarma& f) {
    if (!a_) a_ = std::make_unique<Abierta>(ruta_, espera_ms_);
    a_->c.Comprueba_Archivo();
    bd::Sentencia& s = a_->inserta;
    s.Reinicia();  // no value of an earlier row stays bound
    s.Liga(1, Texto_Fecha(reloj_.Ahora()));
    s.Liga(2, std::isfinite(f.Tiempo_Simulado) ? f.Tiempo_Simulado : 0.0);
    s.Liga(3, static_cast<std::int64_t>(f.Ejercicio));
    s.Liga(4, f.Alarma);
    s.Liga(5, f.Estado);
    if (std::isfinite(f.Valor)) s.Liga(6, f.Valor);
    s.Liga(7, static_cast<std::int64_t>(f.Prioridad));
    s.Liga(8, f.Detalle);
    s.Liga(9, f.Alumno);
    s.Ejecuta();  // autocommit
}

void Diario_Alarmas_Sqlite::Cerrar() { a_.reset(); }

std::vector<Fila_Alarma> Lee_Alarmas(const std::string& ruta, int ejercicio, int n, int espera_ms) {
    bd::Conexion_Almacen c(ruta, bd::Uso::Lectura_Migrada, espera_ms);
    bd::Sentencia s(c,
                    "SELECT fecha, tiempo_sim, ejercicio, alarma, estado, valor, prioridad, detalle, alumno "
                    "FROM alarmas WHERE ?1 = 0 OR ejercicio = ?1 ORDER BY id DESC LIMIT ?2");
    s.Liga(1, static_cast<std::int64_t>(ejercicio));
    s.Liga(2, static_cast<std::int64_t>(std::max(n, 0)));
    std::vector<Fila_Alarma> v;
    while (s.Paso()) {
        Fila_Alarma f;
        f.Fecha = Lee_Fecha(s.Texto(0));
        f.Tiempo_Simulado = s.Real(1);
        f.Ejercicio = static_cast<int>(std::clamp<std::int64_t>(s.Entero(2), 0, 1000));
        f.Alarma = s.Texto(3);
        f.Estado = s.Texto(4);
        f.Valor = s.Nulo(5) ? 0.0 : s.Real(5);  // stored missing: it was no number
        f.Prioridad = static_cast<int>(std::clamp<std::int64_t>(s.Entero(6), 0, 9));
        f.Detalle = s.Texto(7);
        f.Alumno = s.Texto(8);
        v.push_back(std::move(f));
    }
    s.Reinicia();
    return v;
}

void Anotador_Alarmas::Anota(const Transicion_Alarma& t) {
    Fila_Alarma f;
    f.Tiempo_Simulado = t.T;
    f.Ejercicio = ejercicio_;
    f.Alarma = t.Alarma;
    f.Estado = Codigo_Isa(t.Estado);
    f.Valor = t.Valor;
    f.Prioridad = t.Prioridad;
    f.Detalle = t.Detalle;
    f.Alumno = alumno_;
    escritor_.Anota(f);
}

}  // namespace talvek
