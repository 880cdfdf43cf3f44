// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/grabadas.h"

#include <charconv>
#include <ostream>

#include <nlohmann/json.hpp>

#include "model/repeticion.h"
#include "model/tareas.h"
#include "runner/consumidor_csv.h"
#include "store/historia.h"

namespace talvek {

using nlohmann::json;

// Members are built in declaration order, so id_ exists before destino_ and grabador_ use it. The
// session's row is opened with the generator seed, the probes and the session's present time.
Sesion_Corrida::Sesion_Corrida(Almacen& base, Escritor_Acciones& diario, Sesion& s,
                               const std::vector<std::string>& sondas)
    : base_(base), s_(s),
      id_(base.Sesiones().Abre_Grabada(s.Numero(), {}, Semilla_Generador, sondas, s.Estado().Hora)),
      destino_(base.Sesiones(), diario, id_), grabador_(s, id_, destino_, true) {
    // The recorder observes the session before segment 0 starts, so it sees every scan from here
    // on.
    s_.Observa(grabador_);
    grabador_.Segmento();
}

// Removes the recorder so the session never calls an observer that has been destroyed.
Sesion_Corrida::~Sesion_Corrida() { s_.Deja(grabador_); }

// The recorder ends its last segment before the row is closed at the session's present time.
void Sesion_Corrida::Termina() {
    grabador_.Termina();
    base_.Sesiones().Cierra(id_, s_.Estado().Hora);
}

// The start and the end are both the clock's present time, and the result is tied to segment 0.
void Guarda_Resultado_Grabado(Almacen& base, std::int64_t id, const Sesion::Tarea_Terminada& fin, Reloj& reloj) {
    Registro_Tarea r;
    r.Ejercicio = fin.Que.Ejercicio;
    r.Titulo = fin.Que.Titulo;
    r.Archivo = fin.Que.Archivo;
    r.Inicio = r.Fin = reloj.Ahora();
    r.Segundos = fin.Resultado.Segundos;
    r.Puntuacion = fin.Resultado.Puntuacion;
    r.Informe = Json_Resultado(fin.Que, fin.Resultado);
    r.Sesion = id;
    r.Segmento = 0;
    base.Resultados().Guarda(r);
}

// The whole text must be a number greater than 0. "12" gives 12, while "12a", "0", "-3" and ""
// give nullopt.
std::optional<std::int64_t> Lee_Id_Sesion(std::string_view texto) {
    std::int64_t v = 0;
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    if (r.ec != std::errc() || r.ptr != texto.data() + texto.size() || v <= 0) return std::nullopt;
    return v;
}

namespace {

// Fields that are absent become JSON null: an unclosed session or a missing seed.
json Json_Sesion(const Sesion_Grabada& s) {
    json j;
    j["id"] = s.Id;
    j["ejercicio"] = s.Ejercicio;
    j["alumno"] = s.Alumno;
    j["abierta"] = Texto_Fecha(s.Abierta);
    j["cerrada"] = s.Cerrada ? json(Texto_Fecha(*s.Cerrada)) : json(nullptr);
    j["semilla"] = s.Semilla ? json(*s.Semilla) : json(nullptr);
    j["sondas"] = s.Sondas;
    j["segmentos"] = s.Segmentos;
    j["acciones"] = s.Acciones;
    return j;
}

// The whole list: a class's store holds thousands, not millions.
constexpr int Maximo_Lista = 1'000'000;

std::string Sin_Sesion(std::int64_t id) { return "no hay ninguna sesión " + std::to_string(id); }

// The segment a task result was assessed on (the latest stored for the
// session), as an index into the recording's segments.
std::int64_t Segmento_Tarea(const Grabacion& g) {
    if (g.Tareas.empty()) return 0;
    // The latest task's segment number is mapped to its index; a number found in no segment gives
    // 0.
    const std::int64_t numero = g.Tareas.back().Segmento;
    for (std::size_t k = 0; k < g.Segmentos.size(); ++k) {
        if (g.Segmentos[k].Numero == numero) return static_cast<std::int64_t>(k);
    }
    return 0;
}

// Replays from the task's segment until the evaluator reaches the task's scan count or the
// recording runs out, then writes the result as text.
std::optional<std::string> Reevalua(const Grabacion& g, const std::string& archivo, std::ostream& out) {
    Tarea_Leida leida = Lee_Tarea(archivo);
    if (!leida.Que) return leida.Error;
    Tarea& t = *leida.Que;
    // A task of another exercise is refused before any replay work is done.
    if (t.Ejercicio != g.Datos.Ejercicio) {
        return archivo + ": es una tarea del ejercicio " + std::to_string(t.Ejercicio) + ", no del ejercicio " +
               std::to_string(g.Datos.Ejercicio) + " de la sesión " + std::to_string(g.Datos.Id);
    }
    auto preparada = Repeticion::Prepara(g);
    if (auto* e = std::get_if<std::string>(&preparada)) return *e;
    Repeticion& r = std::get<Repeticion>(preparada);
    const auto sesion = Sesion::Crea(r.Ejercicio());
    sesion->Abre();
    r.Empieza(*sesion, Segmento_Tarea(g));
    const std::int64_t limite = t.Ciclos;
    if (auto e = sesion->Vigila_Tarea(std::move(t))) return *e;
    while (sesion->Evaluador()->Ciclos() < limite && r.Ciclo(*sesion)) {
    }
    const auto fin = sesion->Termina_Tarea();
    out << Json_Resultado(fin->Que, fin->Resultado, nullptr, Forma_Resultado::Texto);
    out.flush();
    return std::nullopt;
}

}  // namespace

// Each probe must name an entry that has a value; a button has none.
std::optional<std::string> Escribe_Repeticion(const Grabacion& g, std::ostream& out) {
    auto preparada = Repeticion::Prepara(g);
    if (auto* e = std::get_if<std::string>(&preparada)) return *e;
    Repeticion& r = std::get<Repeticion>(preparada);
    const auto sesion = Sesion::Crea(r.Ejercicio());
    if (!sesion) return "la sesión " + std::to_string(g.Datos.Id) + " es de un ejercicio desconocido";
    std::vector<const Entrada_Nombre*> sondas;
    for (const auto& n : g.Datos.Sondas) {
        const Entrada_Nombre* e = sesion->Nombres().Busca(n);
        if (!e || e->Tipo == Tipo_Nombre::Boton) return "la sesión " + std::to_string(g.Datos.Id) + " sondea '" + n + "', que no tiene valor";
        sondas.push_back(e);
    }
    // No history file and no new history: the replay only writes the CSV.
    Consumidor_Csv csv(out, std::move(sondas), *sesion, nullptr, false);
    sesion->Observa(csv);
    sesion->Abre();
    r.Empieza(*sesion);
    // The header is written straight to `out` before the loop's scans, whose rows are held in the
    // CSV buffer.
    out << Cabecera(sesion->Modelo(), g.Datos.Sondas) << '\n';
    while (r.Ciclo(*sesion)) {
    }
    // Pushes the buffered rows out before the flush; otherwise they would reach the stream only
    // when `csv` is destroyed.
    csv.Vacia();
    out.flush();
    return std::nullopt;
}

// Opens the store through the SQLite scheme. When not listing, p.Id must be set, because it is
// dereferenced without a check.
int Ejecuta_Grabadas(const Pedido_Grabadas& p, std::ostream& out, std::ostream& err) {
    const auto base = Abre_Almacen(std::string(Esquema_Sqlite) + ":" + p.Archivo);
    if (p.Lista) {
        json lista = json::array();
        for (const auto& s : base->Sesiones().Lista({}, Maximo_Lista)) lista.push_back(Json_Sesion(s));
        // The replace error handler turns invalid UTF-8 in stored text into replacement characters
        // instead of throwing.
        out << lista.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
        out.flush();
        return 0;
    }
    const auto g = base->Sesiones().Carga(*p.Id);
    std::optional<std::string> error;
    if (!g) {
        error = Sin_Sesion(*p.Id);
    } else if (!g->Datos.Semilla || g->Segmentos.empty()) {
        error = "la sesión " + std::to_string(*p.Id) + " no se grabó para repetirla";
    } else {
        error = p.Tarea ? Reevalua(*g, *p.Tarea, out) : Escribe_Repeticion(*g, out);
    }
    // Every failure is reported on `err` and gives exit status 2.
    if (error) {
        err << "talvek-sim: " << *error << '\n';
        return 2;
    }
    return 0;
}

}  // namespace talvek
