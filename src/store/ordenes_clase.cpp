// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ordenes_clase.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "store/almacen_pg.h"
#include "store/esquema_pg.h"
#include "store/historia.h"

namespace talvek {

std::vector<Alumno_Vivo> Lee_Vivos(pg::Conexion& c) {
    const pg::Resultado r = c.Ejecuta(
        "SELECT alumno, ejercicio, tiempo_sim, datos::text, "
        "extract(epoch FROM clock_timestamp() - recibida)::float8, "
        "extract(epoch FROM recibida - muestra)::float8 FROM vivo ORDER BY alumno");
    std::vector<Alumno_Vivo> v;
    for (int i = 0; i < r.Filas(); ++i) {
        Alumno_Vivo a;
        a.Alumno = r.Texto(i, 0);
        a.Ejercicio = static_cast<int>(std::clamp<std::int64_t>(r.Entero(i, 1), 0, 1000));
        a.Tiempo_Simulado = r.Real(i, 2);
        a.Datos = r.Texto(i, 3);
        a.Edad_s = r.Real(i, 4);
        a.Retraso_s = r.Real(i, 5);
        a.Conectado = a.Edad_s < Edad_Desconectado_s;
        v.push_back(std::move(a));
    }
    return v;
}

std::string Json_Vivos(const std::vector<Alumno_Vivo>& v) {
    nlohmann::json j = nlohmann::json::array();
    for (const Alumno_Vivo& a : v) {
        nlohmann::json datos = nlohmann::json::parse(a.Datos, nullptr, false);
        if (datos.is_discarded()) datos = nlohmann::json::object();
        j.push_back({{"alumno", a.Alumno},
                     {"ejercicio", a.Ejercicio},
                     {"tiempo_simulado", a.Tiempo_Simulado},
                     {"conectado", a.Conectado},
                     {"edad_s", a.Edad_s},
                     {"retraso_s", a.Retraso_s},
                     {"datos", std::move(datos)}});
    }
    return j.dump(1);
}

std::string Problema_Linea_Orden(std::string_view linea) {
    if (linea.find_first_not_of(" \t") == std::string_view::npos) return "la orden está vacía";
    if (linea.size() > Largo_Orden) return "la orden tiene más de " + std::to_string(Largo_Orden) + " bytes";
    for (char ch : linea) {
        if ((static_cast<unsigned char>(ch) < 0x20 && ch != '\t') || ch == 0x7f) {
            return "la orden lleva caracteres de control";
        }
    }
    return {};
}

std::vector<std::int64_t> Da_Orden(pg::Conexion& c, const std::string& alumno, const std::string& linea) {
    if (const std::string p = Problema_Linea_Orden(linea); !p.empty()) c.Falla(p);
    const bool todos = alumno == "todos";
    if (!todos) {
        if (const std::string p = pg::Problema_Nombre_Rol(alumno); !p.empty()) c.Falla("'" + alumno + "': " + p);
    }
    const pg::Resultado r =
        todos ? c.Ejecuta("INSERT INTO ordenes (alumno, linea) SELECT alumno, $1 FROM vivo ORDER BY alumno RETURNING id",
                          {linea})
              : c.Ejecuta("INSERT INTO ordenes (alumno, linea) VALUES ($1, $2) RETURNING id", {alumno, linea});
    std::vector<std::int64_t> ids;
    for (int i = 0; i < r.Filas(); ++i) ids.push_back(r.Entero(i, 0));
    return ids;
}

std::vector<Orden_Dada> Lee_Ordenes(pg::Conexion& c, int n) {
    const pg::Resultado r = c.Ejecuta(
        "SELECT id, alumno, linea, coalesce(resultado, ''), hecha IS NOT NULL FROM ordenes ORDER BY id DESC LIMIT $1",
        {std::max(n, 0)});
    std::vector<Orden_Dada> v;
    for (int i = 0; i < r.Filas(); ++i) {
        v.push_back({r.Entero(i, 0), r.Texto(i, 1), r.Texto(i, 2), r.Texto(i, 3), r.Texto(i, 4) == "t"});
    }
    return v;
}

std::vector<Fila_Historia> Ultima_Historia_De(pg::Conexion& c, const std::string& alumno, int filas) {
    const pg::Resultado r = c.Ejecuta(
        "SELECT fecha, valor1, valor2, valor3, valor4 FROM (SELECT * FROM datos WHERE alumno = $1 "
        "ORDER BY id DESC LIMIT $2) u ORDER BY id",
        {alumno, std::max(filas, 0)});
    std::vector<Fila_Historia> v;
    for (int i = 0; i < r.Filas(); ++i) {
        Fila_Historia h;
        h.Fecha = Lee_Fecha(r.Texto(i, 0));
        for (int k = 0; k < 4; ++k) h.Valor[static_cast<std::size_t>(k)] = r.Real(i, 1 + k);
        v.push_back(h);
    }
    return v;
}

std::vector<Accion_Vista> Acciones_De(pg::Conexion& c, const std::string& alumno, int n) {
    const pg::Resultado r = c.Ejecuta(
        "SELECT fecha, tiempo_sim, ejercicio, ventana, nombre, antes, despues, boton, origen FROM acciones "
        "WHERE alumno = $1 ORDER BY id DESC LIMIT $2",
        {alumno, std::max(n, 0)});
    std::vector<Accion_Vista> v;
    for (int i = 0; i < r.Filas(); ++i) {
        Accion_Vista a;
        a.Fecha = r.Texto(i, 0);
        a.Datos.Tiempo_Simulado = r.Real(i, 1);
        a.Datos.Ejercicio = static_cast<int>(std::clamp<std::int64_t>(r.Entero(i, 2), 0, 1000));
        a.Datos.Ventana = r.Texto(i, 3);
        a.Datos.Nombre = r.Texto(i, 4);
        if (!r.Nulo(i, 5)) a.Datos.Antes = r.Real(i, 5);
        if (!r.Nulo(i, 6)) a.Datos.Despues = r.Real(i, 6);
        a.Datos.Boton = r.Texto(i, 7);
        a.Datos.Origen = Lee_Origen(r.Texto(i, 8)).value_or(Origen_Accion::Alumno);
        a.Datos.Alumno = alumno;
        v.push_back(std::move(a));
    }
    return v;
}

std::vector<Registro_Tarea> Todos_Resultados(pg::Conexion& c) {
    const pg::Resultado f = c.Ejecuta(
        "SELECT alumno, ejercicio, titulo, archivo, inicio, fin, segundos, puntuacion, informe "
        "FROM resultados_tareas ORDER BY inicio, id");
    return Registros_Tarea_Pg(f);
}

}  // namespace talvek
