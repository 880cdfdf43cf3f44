// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/simulador.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>

#include <sys/stat.h>

#include "model/archivo.h"
#include "model/numero.h"
#include "model/sesion.h"
#include "model/situacion.h"
#include "model/tareas.h"
#include "runner/analisis.h"
#include "runner/clase_corrida.h"
#include "runner/consumidor_csv.h"
#include "runner/fila_csv.h"
#include "runner/grabadas.h"
#include "model/captura.h"
#include "store/almacen.h"

namespace talvek {
namespace {

// Numbers on the command line are read as a box on a screen reads them,
// with '.' as the decimal separator.
std::optional<double> Numero(std::string_view t) { return Lee_Numero(t, Formato_Numero{}); }

// The longest run: ten years of 365 days.
constexpr std::int64_t Segundos_Maximos = std::int64_t{10} * 365 * 86400;

struct Opciones {
    Idioma Idioma_Mensajes = Idioma::Espanol;
    int Ejercicio = 0;
    std::string Texto_Segundos = "60";
    std::optional<std::string> Escenario;
    std::vector<std::string> Sondas;
    bool Lista = false;
    std::optional<std::string> Archivo_Historia;
    bool Nueva_Historia = false;
    std::optional<std::string> Guardar_En, Archivo_Guardar, Cargar;  // --save-at T FILE, --load FILE
    std::vector<Pedido_Analisis> Analisis;  // --report, --step-test, --autotune, --margins, --relay
    Experimento_Sintonia Experimento = Experimento_Sintonia::Consigna_Y_Carga;  // --autotune-experiment
    double Ms_Maximo = Ajustes_Autosintonia{}.Ms_Maximo;                       // --autotune-ms-max
    std::optional<std::string> Tarea;       // --task FILE
    std::optional<std::string> Diario_Alarmas;  // --alarm-log FILE
    std::vector<std::string> Vistas;        // the options given, for --task's refusals
    bool Sesiones = false;                  // --sessions
    std::optional<std::string> Repetir;     // --replay ID
};

// In a class, each scenario action or instructor's order applied goes to
// the class's action log as the desktop program records a scenario's: window
// "Escenario", its origin, the simulated time of its scan. (A run with a
// history file records a replayable session instead, runner/grabadas.h.)
class Anotador_Escenario final : public Observador_Sesion {
public:
    Anotador_Escenario(Escritor_Acciones& diario, const Sesion& sesion) : diario_(diario), sesion_(sesion) {}
    void Accion_Aplicada(const Accion_Escenario& a, std::optional<double> antes,
                         std::optional<double> despues) override {
        Accion x;
        x.Tiempo_Simulado = 0.2 * static_cast<double>(sesion_.Ciclos());
        x.Ejercicio = sesion_.Numero();
        x.Ventana = "Escenario";
        x.Nombre = a.Destino->Nombre;
        x.Antes = antes;
        x.Despues = despues;
        x.Origen = a.Origen;
        diario_.Anota(x);
    }

private:
    Escritor_Acciones& diario_;
    const Sesion& sesion_;
};

// The history and its action log, when the run keeps them; the run is
// recorded as a session that can be replayed (runner/grabadas.h).
struct Historia_Corrida {
    std::unique_ptr<Almacen> Base;
    std::unique_ptr<Escritor_Historia> Datos;
    std::unique_ptr<Escritor_Acciones> Diario;
    std::optional<Sesion_Corrida> Grabada;
    std::optional<Anotador_Escenario> Anotador;
    Almacen* Usado = nullptr;
    // The store of the file (or the class's), its history writer with the rows' exercise.
    void Abre(const std::string& archivo, const Sesion& s, Almacen* clase = nullptr) {
        if (!clase) Base = Abre_Almacen(std::string(Esquema_Sqlite) + ":" + archivo);
        Usado = clase ? clase : Base.get();
        Datos = Usado->Nuevo_Escritor_Historia(s.Estado().Hora);
        Datos->Pon_Autor(s.Numero(), {});
    }
    Escritor_Historia* Puntero() { return Datos.get(); }
    // The action log opens once the history is open; the session's
    // recording starts here, from the session as it stands.
    void Abre_Diario(Sesion& s, const std::vector<std::string>& sondas) {
        if (!Datos) return;
        Diario = Usado->Nuevo_Diario(s.Estado().Hora);
        if (Base) {
            Grabada.emplace(*Base, *Diario, s, sondas);
        } else {
            Anotador.emplace(*Diario, s);
            s.Observa(*Anotador);
        }
    }
    // The recording ends; returns the session's key (0 without one).
    std::int64_t Termina() {
        if (!Grabada) return 0;
        Grabada->Termina();
        return Grabada->Id();
    }
};

// --alarm-log: the alarm journal as CSV "t,alarma,estado,valor", one row
// per change of state, written to its file as the run goes (the file takes
// its name only when the whole run succeeded).
class Diario_Csv final : public Diario_Alarmas {
public:
    explicit Diario_Csv(Archivo_Atomico& archivo) : archivo_(archivo) { texto_ = "t,alarma,estado,valor\n"; }
    Diario_Csv(const Diario_Csv&) = delete;
    Diario_Csv& operator=(const Diario_Csv&) = delete;
    void Anota(const Transicion_Alarma& t) override {
        char b[Largo_Maximo_Numero];
        texto_.append(b, Escribe_Numero(b, t.T)).append(1, ',').append(t.Alarma).append(1, ',');
        texto_.append(Codigo_Isa(t.Estado)).append(1, ',').append(b, Escribe_Numero(b, t.Valor)).append(1, '\n');
        if (texto_.size() > (64u << 10)) Vacia();
    }
    void Vacia() {
        if (texto_.empty()) return;
        archivo_.Escribe(texto_);
        texto_.clear();
    }

private:
    Archivo_Atomico& archivo_;
    std::string texto_;
};

// Feeds the --report figures after every scan.
class Informes_Corrida final : public Observador_Sesion {
public:
    std::vector<std::optional<Informe_Lazo>> Informes;
    void Tras_Ciclo() override {
        for (auto& inf : Informes) {
            if (inf) inf->Ciclo();
        }
    }
};

// The shortest text that reads back to v, for messages.
std::string Texto_Corto(double v) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A word of the command line in a message: a short excerpt of it.
std::string Cita(std::string_view palabra) { return "'" + Extracto(palabra, 60) + "'"; }

// Error reporting: one line on `err`, then exit status 2.
struct Error_Uso {
    Mensaje Que;
};

// A situation that could not be written: one line on `err`, exit status 1.
struct Fallo_Guardar {
    Mensaje Que;
};

// Which file a path names, compared by the file and not by the text
// ("a/../b", links): an existing file by its device and inode, one not yet
// made by its directory's and its name.
struct Identidad {
    dev_t Dispositivo = 0;
    ino_t Nodo = 0;
    std::string Nombre;  // empty for an existing file
    bool operator==(const Identidad&) const = default;
};

std::optional<Identidad> Identidad_De(const std::string& ruta) {
    struct stat st {};
    if (::stat(ruta.c_str(), &st) == 0) return Identidad{st.st_dev, st.st_ino, {}};
    const std::filesystem::path p(ruta);
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    if (p.filename().empty() || ::stat(dir.c_str(), &st) != 0) return std::nullopt;
    return Identidad{st.st_dev, st.st_ino, p.filename().string()};
}

// Refuses, before anything runs, two outputs naming one file and an output
// naming an input or the history (or the journals SQLite keeps beside it).
void Revisa_Archivos(const Opciones& o) {
    struct Uso {
        std::string Ruta, Opcion;
    };
    std::vector<Uso> salidas, entradas;
    if (o.Archivo_Guardar) salidas.push_back({*o.Archivo_Guardar, "--save-at"});
    if (o.Diario_Alarmas) salidas.push_back({*o.Diario_Alarmas, "--alarm-log"});
    for (const auto& p : o.Analisis) {
        salidas.push_back({p.Archivo, Opcion_Analisis(p.Clase)});
    }
    if (o.Archivo_Historia) {
        for (const char* cola : {"", "-wal", "-shm", "-journal"}) {
            entradas.push_back({*o.Archivo_Historia + cola, "--history"});
        }
    }
    if (o.Escenario) entradas.push_back({*o.Escenario, "--scenario"});
    if (o.Cargar) entradas.push_back({*o.Cargar, "--load"});
    if (o.Tarea) entradas.push_back({*o.Tarea, "--task"});
    std::vector<std::optional<Identidad>> vistas;
    for (std::size_t i = 0; i < salidas.size(); ++i) {
        const auto id = Identidad_De(salidas[i].Ruta);
        vistas.push_back(id);
        if (!id) continue;
        for (std::size_t k = 0; k < i; ++k) {
            if (vistas[k] == id) {
                throw Error_Uso{{Id_Mensaje::Sim_Dos_Salidas, {salidas[i].Ruta, salidas[k].Opcion, salidas[i].Opcion}}};
            }
        }
        for (const Uso& e : entradas) {
            if (Identidad_De(e.Ruta) == id) {
                throw Error_Uso{{Id_Mensaje::Sim_Salida_Es_Entrada, {salidas[i].Ruta, salidas[i].Opcion, e.Opcion, e.Ruta}}};
            }
        }
    }
    // The history is written too: never one of the inputs.
    if (o.Archivo_Historia) {
        const auto h = Identidad_De(*o.Archivo_Historia);
        for (std::size_t k = 4; h && k < entradas.size(); ++k) {
            if (Identidad_De(entradas[k].Ruta) == h) {
                throw Error_Uso{{Id_Mensaje::Sim_Historia_Es_Entrada, {*o.Archivo_Historia, entradas[k].Opcion}}};
            }
        }
    }
}

// An output file: a temporary file beside the destination from before the
// run (so a file that cannot be made stops the run before it starts),
// renamed over the destination only after the whole run succeeded.
std::unique_ptr<Archivo_Atomico> Abre_Salida(const std::string& ruta) {
    // Nothing can be renamed over a directory: refused now, not after the run.
    if (std::error_code ec; std::filesystem::is_directory(ruta, ec)) throw Error_Uso{{Id_Mensaje::Sim_Es_Directorio, {ruta}}};
    try {
        return std::make_unique<Archivo_Atomico>(ruta);
    } catch (const Fallo_Archivo& e) {
        throw Error_Uso{e.Que};
    }
}

// --sessions and --replay read the history: nothing else runs.
void Revisa_Grabadas(const Opciones& o) {
    const std::string_view cual = o.Sesiones ? "--sessions" : "--replay";
    if (o.Sesiones && o.Repetir) throw Error_Uso{{Id_Mensaje::Sim_Sesiones_Y_Replay}};
    for (const auto& a : o.Vistas) {
        if (a != cual && a != "--history" && !(o.Repetir && a == "--task")) {
            throw Error_Uso{{Id_Mensaje::Sim_No_Con_Grabadas, {a, std::string(cual)}}};
        }
    }
    if (!o.Archivo_Historia) throw Error_Uso{{Id_Mensaje::Sim_Grabadas_Sin_Historia, {std::string(cual)}}};
    if (o.Repetir && !Lee_Id_Sesion(*o.Repetir)) throw Error_Uso{{Id_Mensaje::Sim_Sesion_No_Valida, {Cita(*o.Repetir)}}};
}

Opciones Lee_Opciones(const std::vector<std::string>& args) {
    Opciones o;
    bool con_ejercicio = false;
    auto valor = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) throw Error_Uso{{Id_Mensaje::Opcion_Sin_Valor, {args[i]}}};
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--exercise") {
            const std::string& v = valor(i);
            const auto n = Numero(v);
            const std::size_t ultimo = Catalogo_Ejercicios().size();
            if (!n || *n != std::floor(*n) || *n < 1 || *n > static_cast<double>(ultimo))
                throw Error_Uso{{Id_Mensaje::Sim_Ejercicio_Desconocido, {Cita(v), std::to_string(ultimo)}}};
            o.Ejercicio = static_cast<int>(*n);
            con_ejercicio = true;
        } else if (a == "--seconds") {
            const std::string& v = valor(i);
            const auto q = Quintos(v, false);
            const auto c = Forma_C(v, Formato_Numero{});
            if (!q || *q < 0 || c->starts_with('-')) throw Error_Uso{{Id_Mensaje::Sim_Segundos_No_Validos, {Cita(v)}}};
            if (*q > 5 * Segundos_Maximos) {
                throw Error_Uso{{Id_Mensaje::Sim_Demasiados_Segundos, {Cita(v), std::to_string(Segundos_Maximos)}}};
            }
            o.Texto_Segundos = v;
        } else if (a == "--scenario") {
            o.Escenario = valor(i);
        } else if (a == "--probe") {
            o.Sondas.push_back(valor(i));
        } else if (a == "--task") {
            o.Tarea = valor(i);
        } else if (a == "--list") {
            o.Lista = true;
        } else if (a == "--history") {
            // A store's URI (sqlite:PATH) or a plain path: the file is what
            // the checks below compare.
            const std::string uri = valor(i);
            const Lectura_Uri l = Lee_Uri(uri);
            if (!l.Uri) throw Error_Uso{{Id_Mensaje::Sim_Historia_Uri, {Cita(uri)}, {Id_Mensaje::Texto_Libre, {l.Error}}}};
            o.Archivo_Historia = l.Uri->Ruta;
        } else if (a == "--sessions") {
            o.Sesiones = true;
        } else if (a == "--replay") {
            o.Repetir = valor(i);
        } else if (a == "--new-history") {
            o.Nueva_Historia = true;
        } else if (a == "--save-at") {
            if (i + 2 >= args.size()) throw Error_Uso{Mensaje{Id_Mensaje::Sim_Save_At_Falta}};
            o.Guardar_En = valor(i);
            o.Archivo_Guardar = valor(i);
        } else if (a == "--load") {
            o.Cargar = valor(i);
        } else if (a == "--alarm-log") {
            o.Diario_Alarmas = valor(i);
        } else if (a == "--report" || a == "--step-test" || a == "--autotune" || a == "--margins" || a == "--relay") {
            Pedido_Analisis p;
            p.Clase = a == "--report" ? Pedido_Analisis::Tipo::Informe
                      : a == "--step-test" ? Pedido_Analisis::Tipo::Prueba_Escalon
                      : a == "--margins"   ? Pedido_Analisis::Tipo::Margenes
                      : a == "--relay"     ? Pedido_Analisis::Tipo::Rele
                                           : Pedido_Analisis::Tipo::Autosintonia;
            p.Tag = valor(i);
            if (p.Clase != Pedido_Analisis::Tipo::Informe) {
                const std::string& v = valor(i);
                const auto n = Numero(v);
                if (!n || *n == 0 || std::fabs(*n) > Tope_Nombre) throw Error_Uso{{Id_Mensaje::Sim_Escalon_No_Valido, {Cita(v), a}}};
                if (a == "--relay" && !(*n > 0 && *n <= 50)) throw Error_Uso{{Id_Mensaje::Sim_Rele_No_Valido, {Cita(v)}}};
                p.Tamano = *n;
            }
            p.Archivo = valor(i);
            o.Analisis.push_back(p);
        } else if (a == "--autotune-experiment") {
            const std::string& v = valor(i);
            const auto e = Experimento_De(v);
            if (!e) throw Error_Uso{{Id_Mensaje::Sim_Experimento_No_Valido, {Cita(v)}}};
            o.Experimento = *e;
        } else if (a == "--autotune-ms-max") {
            const std::string& v = valor(i);
            const auto n = Numero(v);
            if (!n || !(*n == 0 || (*n >= 1 && *n <= 10)))
                throw Error_Uso{{Id_Mensaje::Sim_Ms_No_Valida, {Cita(v)}}};
            o.Ms_Maximo = *n;
        } else {
            throw Error_Uso{{Id_Mensaje::Sim_Opcion_Desconocida, {Cita(a)}}};
        }
    }
    for (auto& p : o.Analisis) {
        p.Experimento = o.Experimento;
        p.Ms_Maximo = o.Ms_Maximo;
    }
    for (const auto& a : args) {
        if (a.starts_with("--")) o.Vistas.push_back(a);
    }
    if (o.Sesiones || o.Repetir) {
        Revisa_Grabadas(o);
        return o;
    }
    if (o.Tarea) {
        // A task says its exercise, start and length; the trainee's actions
        // are the scenario, and the output is the assessment.
        for (const auto& a : o.Vistas) {
            if (a != "--task" && a != "--scenario" && a != "--history" && a != "--new-history" &&
                a != "--exercise") {
                throw Error_Uso{{Id_Mensaje::Sim_No_Con_Task, {a}}};
            }
        }
        if (o.Nueva_Historia && !o.Archivo_Historia) throw Error_Uso{Mensaje{Id_Mensaje::Sim_New_History}};
        return o;
    }
    if (!con_ejercicio && !o.Cargar) throw Error_Uso{{Id_Mensaje::Sim_Falta_Ejercicio, {std::to_string(Catalogo_Ejercicios().size())}}};
    if (o.Nueva_Historia && !o.Archivo_Historia) throw Error_Uso{Mensaje{Id_Mensaje::Sim_New_History}};
    return o;
}

// A situation file read for --load or a task's start; its refusal ends the
// run with status 2.
Situacion Lee_Inicio(const std::string& archivo) {
    auto leida = Lee_Situacion_Archivo_Mensaje(archivo);
    if (auto* e = std::get_if<Mensaje>(&leida)) throw Error_Uso{*e};
    return std::move(std::get<Situacion>(leida));
}

// --task: the task's start, its disturbances and the trainee's scenario,
// run for the task's limit; the assessment as JSON on `out`.
int Ejecuta_Tarea(const Opciones& o, Reloj& reloj, std::ostream& out) {
    Tarea_Leida leida = Lee_Tarea(*o.Tarea);
    if (!leida.Que) throw Error_Uso{leida.Motivo};
    Tarea& t = *leida.Que;
    if (o.Ejercicio != 0 && o.Ejercicio != t.Ejercicio) {
        throw Error_Uso{{Id_Mensaje::Sim_Tarea_De_Otro, {*o.Tarea, std::to_string(t.Ejercicio), std::to_string(o.Ejercicio)}}};
    }
    std::optional<Situacion> inicial;
    if (t.Inicio) inicial = Lee_Inicio(*t.Inicio);
    const std::int64_t inicio = inicial ? inicial->Ciclos : 0;
    const auto sesion = Sesion::Crea(t.Ejercicio, &reloj);
    if (auto e = sesion->Revisa_Tarea_Mensaje(t)) throw Error_Uso{*e};
    std::vector<Accion_Escenario> alumno;
    if (o.Escenario) {
        // The trainee's times count from the task's start.
        Escenario_Leido l = Lee_Escenario(*o.Escenario, sesion->Nombres());
        if (!l.Error.empty()) throw Error_Uso{l.Motivo};
        alumno = std::move(l.Acciones);
    }

    Historia_Corrida historia;
    if (o.Archivo_Historia) historia.Abre(*o.Archivo_Historia, *sesion);
    std::ostream nada(nullptr);  // no CSV: the rows go nowhere
    Consumidor_Csv csv(nada, {}, *sesion, historia.Puntero(), o.Nueva_Historia);
    sesion->Observa(csv);
    sesion->Abre();
    (void)sesion->Empieza_Tarea(std::move(t), inicial ? &*inicial : nullptr);
    sesion->Programa().Programa(alumno, inicio);
    if (o.Archivo_Historia) historia.Abre_Diario(*sesion, {});
    for (std::int64_t k = 0; k < sesion->Tarea_En_Curso()->Ciclos; ++k) sesion->Ciclo();
    if (historia.Datos) historia.Datos->Cerrar_Historia();
    const std::int64_t grabada = historia.Termina();
    const auto fin = sesion->Termina_Tarea();
    if (grabada != 0) Guarda_Resultado_Grabado(*historia.Base, grabada, *fin, reloj);
    out << Json_Resultado(fin->Que, fin->Resultado, nullptr, Forma_Resultado::Texto);
    out.flush();
    return 0;
}

// --probe: each name must be one with a value.
std::vector<const Entrada_Nombre*> Sondas(const Opciones& o, const Tabla_Nombres& tabla) {
    std::vector<const Entrada_Nombre*> sondas;
    for (const auto& n : o.Sondas) {
        const Entrada_Nombre* e = tabla.Busca(n);
        if (!e) {
            throw Error_Uso{{Id_Mensaje::Sim_Sonda_Desconocida, {Cita(n), std::to_string(o.Ejercicio)}}};
        }
        if (e->Tipo == Tipo_Nombre::Boton) throw Error_Uso{{Id_Mensaje::Sim_Sonda_Boton, {Cita(n)}}};
        sondas.push_back(e);
    }
    return sondas;
}

// --scenario: its actions, none before the loaded situation's moment.
std::vector<Accion_Escenario> Escenario_Corrida(const Opciones& o, const Tabla_Nombres& tabla,
                                                const std::optional<Situacion>& inicial) {
    if (!o.Escenario) return {};
    Escenario_Leido l = Lee_Escenario(*o.Escenario, tabla);
    if (!l.Error.empty()) throw Error_Uso{l.Motivo};
    const std::int64_t inicio = inicial ? inicial->Ciclos : 0;
    const bool temprana = std::any_of(l.Acciones.begin(), l.Acciones.end(),
                                      [inicio](const Accion_Escenario& a) { return a.Quintos_Tiempo < inicio; });
    if (inicial && temprana) {
        throw Error_Uso{{Id_Mensaje::Sim_Escenario_Antes, {*o.Escenario, Texto_Corto(inicial->Segundos())}}};
    }
    return std::move(l.Acciones);
}

// The scans the run ends at (--seconds), and the scan a situation is saved
// before (--save-at T: scan ceil(5 T) + 1, the first that begins at or
// after T; the moment the run ends is one too), -1 for none.
struct Tramo_Corrida {
    std::int64_t Ciclos = 0;
    std::int64_t Ciclo_Guardar = -1;
};
Tramo_Corrida Tramo_De(const Opciones& o, const std::optional<Situacion>& inicial) {
    const std::int64_t inicio = inicial ? inicial->Ciclos : 0;  // scans already run
    Tramo_Corrida r;
    r.Ciclos = *Quintos(o.Texto_Segundos, false);
    if (r.Ciclos < inicio) {
        throw Error_Uso{{Id_Mensaje::Sim_Segundos_Antes, {Cita(o.Texto_Segundos), Texto_Corto(inicial->Segundos())}}};
    }
    if (o.Guardar_En) {
        const auto q = Quintos(*o.Guardar_En, true);
        if (!q || *q < inicio || *q > r.Ciclos) {
            throw Error_Uso{{Id_Mensaje::Sim_Save_At_No_Momento, {Cita(*o.Guardar_En)}}};
        }
        r.Ciclo_Guardar = *q + 1;
    }
    return r;
}

// The analysis: each controller must exist before anything is simulated.
std::vector<std::optional<Informe_Lazo>> Informes_De(const Opciones& o, const Tabla_Nombres& tabla) {
    std::vector<std::optional<Informe_Lazo>> informes;
    for (const Pedido_Analisis& p : o.Analisis) {
        const auto lazo = Lazo::Busca(tabla, p.Tag);
        if (!lazo) throw Error_Uso{{Id_Mensaje::Sim_Controlador_Desconocido, {Cita(p.Tag)}}};
        informes.emplace_back();
        if (p.Clase == Pedido_Analisis::Tipo::Informe) informes.back().emplace(*lazo);
    }
    return informes;
}

// The output files, each possible before anything is simulated.
struct Salidas_Corrida {
    std::unique_ptr<Archivo_Atomico> Situacion;
    std::unique_ptr<Archivo_Atomico> Diario_Alarmas;
    std::vector<std::unique_ptr<Archivo_Atomico>> Analisis;
};
Salidas_Corrida Abre_Salidas(const Opciones& o) {
    Salidas_Corrida r;
    if (o.Lista) return r;
    if (o.Archivo_Guardar) r.Situacion = Abre_Salida(*o.Archivo_Guardar);
    if (o.Diario_Alarmas) r.Diario_Alarmas = Abre_Salida(*o.Diario_Alarmas);
    for (const Pedido_Analisis& p : o.Analisis) r.Analisis.push_back(Abre_Salida(p.Archivo));
    return r;
}

// --list: every name and its value now.
void Lista_Nombres(const Tabla_Nombres& tabla, std::ostream& out) {
    for (const auto& e : tabla.Todas()) {
        out << e.Nombre << ' ' << (e.Tipo == Tipo_Nombre::Boton ? std::string("button") : Texto_Maquina(e.Lee()))
            << '\n';
    }
}

// --save-at: the session as it stands, into its file (renamed into place
// only when the whole run succeeded).
void Guarda(const Sesion& s, const Opciones& o, Archivo_Atomico& archivo) {
    std::string texto;
    if (auto e = Motivo_Para_Guardar(s.Toma(), texto)) throw Fallo_Guardar{En_Archivo(*o.Archivo_Guardar, *e)};
    try {
        archivo.Escribe(texto);
    } catch (const Fallo_Archivo& e) {
        throw Fallo_Guardar{e.Que};
    }
}

// The step tests and tuning searches run on copies of the session where
// the run ended; every file is written before any takes its name.
int Escribe_Analisis(const Opciones& o, const Sesion& s, const Informes_Corrida& informes, Salidas_Corrida& salidas,
                     const Carga_Alarmas& carga, std::ostream& err) {
    const Fabrica_Copias fabrica = [&s] { return s.Copia(); };
    try {
        for (std::size_t i = 0; i < o.Analisis.size(); ++i) {
            const Pedido_Analisis& p = o.Analisis[i];
            const auto& informe = informes.Informes[i];
            salidas.Analisis[i]->Escribe(informe ? informe->Json(p.Tag, o.Ejercicio, &carga)
                                                 : Json_Copias(p, fabrica, o.Ejercicio));
        }
        if (salidas.Situacion) salidas.Situacion->Confirma();
        if (salidas.Diario_Alarmas) salidas.Diario_Alarmas->Confirma();
        for (auto& a : salidas.Analisis) a->Confirma();
    } catch (const Fallo_Archivo& e) {
        err << "talvek-sim: " << Texto(e.Que, o.Idioma_Mensajes) << '\n';
        return 1;
    }
    return 0;
}

// A run: the exercise (or the loaded situation's) for --seconds, its CSV on
// `out`, with the scenario, the history, --save-at, --list and the analysis.
int Ejecuta_Corrida(Opciones& o, Reloj& reloj, std::ostream& out, std::ostream& err, Corrida_Clase* clase) {
    // A loaded situation says which exercise runs and from which scan.
    std::optional<Situacion> inicial;
    if (o.Cargar) {
        inicial = Lee_Inicio(*o.Cargar);
        if (o.Ejercicio != 0 && o.Ejercicio != inicial->Ejercicio) {
            throw Error_Uso{{Id_Mensaje::Sim_Situacion_De_Otro, {*o.Cargar, std::to_string(inicial->Ejercicio), std::to_string(o.Ejercicio)}}};
        }
        o.Ejercicio = inicial->Ejercicio;
    }
    const auto sesion = Sesion::Crea(o.Ejercicio, &reloj);
    if (!sesion) throw Error_Uso{{Id_Mensaje::Sim_Ejercicio_No_Existe, {std::to_string(o.Ejercicio), std::to_string(Catalogo_Ejercicios().size())}}};
    const Tabla_Nombres& tabla = sesion->Nombres();
    const auto sondas = Sondas(o, tabla);
    const auto escenario = Escenario_Corrida(o, tabla, inicial);
    const Tramo_Corrida tramo = Tramo_De(o, inicial);
    Informes_Corrida informes;
    informes.Informes = Informes_De(o, tabla);
    Salidas_Corrida salidas = Abre_Salidas(o);

    // --list only reads the names: it never opens, let alone empties, a
    // history.
    Historia_Corrida historia;
    if (o.Archivo_Historia && !o.Lista) historia.Abre(*o.Archivo_Historia, *sesion);
    if (clase && !o.Lista) historia.Abre({}, *sesion, &clase->Base());
    Consumidor_Csv csv(out, sondas, *sesion, historia.Puntero(), o.Nueva_Historia);
    sesion->Observa(csv);
    sesion->Abre();
    if (inicial) sesion->Pon(*inicial);
    if (o.Lista) {
        Lista_Nombres(tabla, out);
        return 0;
    }
    sesion->Programa().Programa(escenario, 0);
    if (!informes.Informes.empty()) sesion->Observa(informes);
    // The alarm journal from this moment: to its file, and kept for the
    // alarm-load figures of --report.
    Alarmas_Isa& alarmas = sesion->Modelo().Alarmas_Control();
    const double desde = alarmas.Segundos();
    Registro_Alarmas registro;
    if (!o.Analisis.empty()) alarmas.Observa(registro);
    std::optional<Diario_Csv> diario;
    if (salidas.Diario_Alarmas) alarmas.Observa(diario.emplace(*salidas.Diario_Alarmas));
    out << Cabecera(sesion->Modelo(), o.Sondas) << '\n';
    if (o.Archivo_Historia || clase) historia.Abre_Diario(*sesion, o.Sondas);
    if (clase) clase->Une(*sesion);
    while (sesion->Ciclos() < tramo.Ciclos) {
        if (sesion->Ciclos() + 1 == tramo.Ciclo_Guardar) Guarda(*sesion, o, *salidas.Situacion);
        sesion->Ciclo();
    }
    if (tramo.Ciclo_Guardar == tramo.Ciclos + 1) Guarda(*sesion, o, *salidas.Situacion);
    if (historia.Datos) historia.Datos->Cerrar_Historia();
    if (clase) clase->Termina(std::chrono::seconds(60));
    historia.Termina();
    csv.Vacia();
    out.flush();
    try {
        if (diario) diario->Vacia();
    } catch (const Fallo_Archivo& e) {
        err << "talvek-sim: " << Texto(e.Que, o.Idioma_Mensajes) << '\n';
        return 1;
    }
    const Carga_Alarmas carga = Calcula_Carga(registro.Filas(), desde, alarmas.Segundos());
    return Escribe_Analisis(o, *sesion, informes, salidas, carga, err);
}

}  // namespace

std::string Texto_Maquina(double v) {
    char buf[Largo_Maximo_Numero];
    return std::string(buf, Escribe_Numero(buf, v));
}

int Ejecuta_Simulador(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Idioma idioma) {
    Reloj_Sistema reloj;
    try {
        std::vector<std::string> resto = args;
        std::string error_clase;
        const std::optional<Opciones_Clase> en_clase = Quita_Opciones_Clase(resto, error_clase);
        if (!error_clase.empty()) throw Error_Uso{{Id_Mensaje::Texto_Libre, {error_clase}}};
        Opciones o = Lee_Opciones(resto);
        if (en_clase && (o.Tarea || o.Archivo_Historia)) {
            throw Error_Uso{{Id_Mensaje::Sim_Clase_No_Con, {o.Tarea ? "--task" : "--history"}}};
        }
        o.Idioma_Mensajes = idioma;
        Revisa_Archivos(o);
        if (o.Sesiones || o.Repetir) {
            return Ejecuta_Grabadas({*o.Archivo_Historia, o.Sesiones,
                                     o.Repetir ? Lee_Id_Sesion(*o.Repetir) : std::nullopt, o.Tarea},
                                    out, err);
        }
        if (o.Tarea) return Ejecuta_Tarea(o, reloj, out);
        std::optional<Corrida_Clase> clase;
        if (en_clase) clase.emplace(*en_clase, err);
        return Ejecuta_Corrida(o, reloj, out, err, clase ? &*clase : nullptr);
    } catch (const Fallo_Guardar& e) {
        err << "talvek-sim: " << Texto(e.Que, idioma) << '\n';
        out.flush();
        return 1;
    } catch (const Error_Uso& e) {
        err << "talvek-sim: " << Texto(e.Que, idioma) << '\n';
        return 2;
    } catch (const Fallo_Base_Datos& e) {
        err << "talvek-sim: " << e.Texto(idioma) << '\n';
        out.flush();
        return 1;
    }
}

}  // namespace talvek
