// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/resultados.h"

#include <algorithm>
#include <cmath>

#include "store/esquema.h"
#include "store/historia.h"

namespace talvek {

namespace {
double Finito(double v) { return std::isfinite(v) ? v : 0.0; }
}  // namespace

void Guarda_Resultado(const std::string& ruta, const Registro_Tarea& r, int espera_ms) {
    bd::Conexion_Almacen c(ruta, bd::Uso::Escritura, espera_ms);
    bd::Sentencia s(c,
                    "INSERT INTO resultados_tareas (alumno, ejercicio, titulo, archivo, inicio, fin, segundos, "
                    "puntuacion, informe, sesion, segmento) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    s.Liga(1, r.Alumno)
        .Liga(2, static_cast<std::int64_t>(r.Ejercicio))
        .Liga(3, r.Titulo)
        .Liga(4, r.Archivo)
        .Liga(5, Texto_Fecha(r.Inicio))
        .Liga(6, Texto_Fecha(r.Fin))
        .Liga(7, Finito(r.Segundos))
        .Liga(8, Finito(r.Puntuacion))
        .Liga(9, r.Informe);
    if (r.Sesion != 0) s.Liga(10, r.Sesion).Liga(11, r.Segmento);
    s.Ejecuta();  // autocommit
}

std::vector<Fila_Resultado> Lee_Resultados(const std::string& ruta, int n, int espera_ms) {
    bd::Conexion_Almacen c(ruta, bd::Uso::Lectura_Migrada, espera_ms);
    bd::Sentencia s(c,
                    "SELECT id, alumno, ejercicio, titulo, archivo, inicio, fin, segundos, puntuacion, informe, "
                    "coalesce(sesion, 0), coalesce(segmento, 0) "
                    "FROM resultados_tareas ORDER BY inicio DESC, id DESC LIMIT ?1");
    s.Liga(1, static_cast<std::int64_t>(std::max(n, 0)));
    std::vector<Fila_Resultado> v;
    while (s.Paso()) {
        Fila_Resultado f;
        f.Id = s.Entero(0);
        Registro_Tarea& r = f.Datos;
        r.Alumno = s.Texto(1);
        r.Ejercicio = static_cast<int>(std::clamp<std::int64_t>(s.Entero(2), 0, 1000));
        r.Titulo = s.Texto(3);
        r.Archivo = s.Texto(4);
        r.Inicio = Lee_Fecha(s.Texto(5));
        r.Fin = Lee_Fecha(s.Texto(6));
        r.Segundos = s.Real(7);
        r.Puntuacion = s.Real(8);
        r.Informe = s.Texto(9);
        r.Sesion = s.Entero(10);
        r.Segmento = s.Entero(11);
        v.push_back(std::move(f));
    }
    s.Reinicia();
    return v;
}

std::vector<Registro_Tarea> Resultados_Sqlite::Lista(int n) {
    std::vector<Registro_Tarea> v;
    for (auto& f : Lee_Resultados(ruta_, n, espera_ms_)) v.push_back(std::move(f.Datos));
    return v;
}

}  // namespace talvek
