// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/resultados_clase.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "logic/exportar.h"

namespace talvek {

namespace {

auto Clave_Fecha(const Fecha_Hora& f) { return std::tie(f.Anio, f.Mes, f.Dia, f.Hora, f.Minuto, f.Segundo); }

}  // namespace

std::vector<Resumen_Tarea> Resume_Resultados(const std::vector<Registro_Tarea>& resultados) {
    std::map<std::pair<std::string, std::string>, Resumen_Tarea> porte;
    for (const Registro_Tarea& r : resultados) {
        const std::string tarea = r.Archivo.empty() ? r.Titulo : r.Archivo;
        Resumen_Tarea& s = porte[{r.Alumno, tarea}];
        if (s.Intentos == 0) {
            s.Alumno = r.Alumno;
            s.Tarea = r.Titulo;
            s.Archivo = r.Archivo;
            s.Mejor = r.Puntuacion;
        }
        ++s.Intentos;
        s.Mejor = std::max(s.Mejor, r.Puntuacion);
        if (s.Intentos == 1 || !(Clave_Fecha(r.Inicio) < Clave_Fecha(s.Fecha_Ultima))) {
            s.Ultima = r.Puntuacion;
            s.Fecha_Ultima = r.Inicio;
            s.Tarea = r.Titulo;
        }
    }
    std::vector<Resumen_Tarea> v;
    v.reserve(porte.size());
    for (auto& [k, s] : porte) v.push_back(std::move(s));
    return v;
}

std::string Csv_Resumen(const std::vector<Resumen_Tarea>& v) {
    std::string t = "alumno,tarea,archivo,intentos,mejor,ultima,fecha_ultima\r\n";
    for (const Resumen_Tarea& s : v) {
        Agrega_Campo_Csv(t, s.Alumno);
        t += ',';
        Agrega_Campo_Csv(t, s.Tarea);
        t += ',';
        Agrega_Campo_Csv(t, s.Archivo);
        t += ',';
        t += std::to_string(s.Intentos);
        t += ',';
        Agrega_Numero_Csv(t, s.Mejor);
        t += ',';
        Agrega_Numero_Csv(t, s.Ultima);
        t += ',';
        t += Fecha_Iso(s.Fecha_Ultima);
        t += "\r\n";
    }
    return t;
}

}  // namespace talvek
