// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/exportar.h"

#include <charconv>
#include <cmath>

namespace talvek {

void Agrega_Campo_Csv(std::string& linea, std::string_view campo) {
    if (campo.find_first_of(",\"\r\n") == std::string_view::npos) {
        linea += campo;
        return;
    }
    linea += '"';
    for (char c : campo) {
        if (c == '"') linea += '"';
        linea += c;
    }
    linea += '"';
}

void Agrega_Numero_Csv(std::string& linea, double v) {
    if (!std::isfinite(v)) return;
    char b[32];
    // Shortest round trip, always with '.' whatever the locale.
    const auto r = std::to_chars(b, b + sizeof b, v);
    linea.append(b, r.ptr);
}

namespace {
void Cifras(std::string& t, int v, int ancho) {
    if (v < 0) v = 0;
    char b[8];
    for (int i = ancho; i-- > 0;) {
        b[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    t.append(b, static_cast<std::size_t>(ancho));
}

void Agrega_Fecha(std::string& t, const Fecha_Hora& f) {
    Cifras(t, f.Anio, 4);
    t += '-';
    Cifras(t, f.Mes, 2);
    t += '-';
    Cifras(t, f.Dia, 2);
    t += 'T';
    Cifras(t, f.Hora, 2);
    t += ':';
    Cifras(t, f.Minuto, 2);
    t += ':';
    Cifras(t, f.Segundo, 2);
}
}  // namespace

std::string Fecha_Iso(const Fecha_Hora& f) {
    std::string t;
    Agrega_Fecha(t, f);
    return t;
}

std::string Cabecera_Historia(const std::array<std::string, 4>& plumas) {
    std::string t = "fecha";
    for (std::size_t k = 0; k < 4; ++k) {
        t += ',';
        Agrega_Campo_Csv(t, plumas[k].empty() ? "valor" + std::to_string(k + 1) : plumas[k]);
    }
    t += "\r\n";
    return t;
}

void Linea_Historia(std::string& salida, const Fila_Historia& f) {
    Agrega_Fecha(salida, f.Fecha);
    for (double v : f.Valor) {
        salida += ',';
        Agrega_Numero_Csv(salida, v);
    }
    salida += "\r\n";
}

std::string Cabecera_Acciones() {
    return "fecha,tiempo_simulado,ejercicio,ventana,nombre,antes,despues,boton,origen\r\n";
}

void Linea_Accion(std::string& salida, const Fila_Accion& f) {
    const Accion& a = f.Datos;
    Agrega_Fecha(salida, f.Fecha);
    salida += ',';
    Agrega_Numero_Csv(salida, a.Tiempo_Simulado);
    salida += ',';
    salida += std::to_string(a.Ejercicio);
    salida += ',';
    Agrega_Campo_Csv(salida, a.Ventana);
    salida += ',';
    Agrega_Campo_Csv(salida, a.Nombre);
    salida += ',';
    if (a.Antes) Agrega_Numero_Csv(salida, *a.Antes);
    salida += ',';
    if (a.Despues) Agrega_Numero_Csv(salida, *a.Despues);
    salida += ',';
    Agrega_Campo_Csv(salida, a.Boton);
    salida += ',';
    salida += Texto_Origen(a.Origen);
    salida += "\r\n";
}

std::string Cabecera_Resultados() { return "alumno,ejercicio,tarea,archivo,inicio,fin,segundos,puntuacion\r\n"; }

void Linea_Resultado(std::string& salida, const Registro_Tarea& r) {
    Agrega_Campo_Csv(salida, r.Alumno);
    salida += ',';
    salida += std::to_string(r.Ejercicio);
    salida += ',';
    Agrega_Campo_Csv(salida, r.Titulo);
    salida += ',';
    Agrega_Campo_Csv(salida, r.Archivo);
    salida += ',';
    Agrega_Fecha(salida, r.Inicio);
    salida += ',';
    Agrega_Fecha(salida, r.Fin);
    salida += ',';
    Agrega_Numero_Csv(salida, r.Segundos);
    salida += ',';
    Agrega_Numero_Csv(salida, r.Puntuacion);
    salida += "\r\n";
}

namespace {

template <class Fila, class Linea>
Fin_Exportacion Exporta(const std::function<bool(Fila&)>& siguiente, std::int64_t total, std::string cabecera,
                        Linea linea, Salida_Texto& salida, const Progreso_Exportacion& progreso) {
    std::string bufer = std::move(cabecera);
    bufer.reserve(Tamano_Bufer + 512);
    std::int64_t hechas = 0;
    if (progreso && !progreso(0, total)) return Fin_Exportacion::Cancelada;
    Fila f;
    while (siguiente(f)) {
        linea(bufer, f);
        if (bufer.size() >= Tamano_Bufer) {
            salida.Escribe(bufer);
            bufer.clear();
        }
        if (++hechas % Filas_Por_Aviso == 0 && progreso && !progreso(hechas, total)) return Fin_Exportacion::Cancelada;
    }
    salida.Escribe(bufer);
    if (progreso && !progreso(hechas, total)) return Fin_Exportacion::Cancelada;
    return Fin_Exportacion::Hecha;
}

}  // namespace

Fin_Exportacion Exporta_Historia(const std::function<bool(Fila_Historia&)>& siguiente, std::int64_t total,
                                 const std::array<std::string, 4>& plumas, Salida_Texto& salida,
                                 const Progreso_Exportacion& progreso) {
    return Exporta<Fila_Historia>(siguiente, total, Cabecera_Historia(plumas), Linea_Historia, salida, progreso);
}

Fin_Exportacion Exporta_Acciones(const std::function<bool(Fila_Accion&)>& siguiente, std::int64_t total,
                                 Salida_Texto& salida, const Progreso_Exportacion& progreso) {
    return Exporta<Fila_Accion>(siguiente, total, Cabecera_Acciones(), Linea_Accion, salida, progreso);
}

}  // namespace talvek
