// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/simulador.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>

#include <sys/stat.h>

#include "model/archivo.h"
#include "model/catalogo.h"
#include "model/ciclo.h"
#include "model/numero.h"
#include "model/situacion.h"
#include "model/tareas.h"
#include "runner/analisis.h"
#include "runner/fila_csv.h"
#include "store/acciones.h"
#include "store/historia.h"

namespace talvek {
namespace {

// Numbers on the command line are read as a box on a screen reads them,
// with '.' as the decimal separator.
std::optional<double> Numero(std::string_view t) { return Lee_Numero(t, Formato_Numero{}); }

// The longest run: ten years of 365 days.
constexpr std::int64_t Segundos_Maximos = std::int64_t{10} * 365 * 86400;

struct Opciones {
    int Ejercicio = 0;
    std::string Texto_Segundos = "60";
    std::optional<std::string> Escenario;
    std::vector<std::string> Sondas;
    bool Lista = false;
    std::optional<std::string> Archivo_Historia;
    bool Nueva_Historia = false;
    std::optional<std::string> Guardar_En, Archivo_Guardar, Cargar;  // --save-at T FILE, --load FILE
    std::vector<Pedido_Analisis> Analisis;  // --report, --step-test, --autotune
    Experimento_Sintonia Experimento = Experimento_Sintonia::Consigna_Y_Carga;  // --autotune-experiment
    std::optional<std::string> Tarea;       // --task FILE
    std::vector<std::string> Vistas;        // the options given, for --task's refusals
};

// Writes the CSV: one row each time the scan hands its values to the
// history; with a history file, also records into it as the desktop program
// does, with the screen's capture counter and the shared capture period.
class Consumidor_Csv final : public Consumidor_Muestras {
public:
    // The question "Quiere iniciar una nueva historia ?" is answered by
    // `nueva_historia` (--new-history).
    Consumidor_Csv(std::ostream& out, std::vector<const Entrada_Nombre*> sondas, Historia* historia,
                   const std::int16_t& periodo, bool nueva_historia)
        : out_(out), sondas_(std::move(sondas)), historia_(historia), periodo_(periodo), nueva_(nueva_historia),
          filas_(out, 4 + sondas_.size()) {}

    void Registro_Tendencia(const std::array<std::int16_t, 4>&, bool) override {}
    void Registro(const std::array<std::int16_t, 4>&, bool) override {}
    bool Con_Graficos() const override { return false; }
    void Anotar_Historia(const std::array<double, 4>& v) override {
        ++segundo_;
        if (out_.rdbuf()) {
            filas_.Empieza(segundo_);
            for (double x : v) filas_.Columna(x);
            for (const auto* s : sondas_) filas_.Columna(s->Lee());
            filas_.Termina();
        }
        if (historia_) historia_->Anotar_Historia(Contador_Captura, periodo_, v);
    }
    void Abrir_Historia() override {
        if (historia_ && historia_->Abrir_Historia() && nueva_) historia_->Nueva_Historia();
    }
    // The rows made so far go to the stream (they also go when the consumer
    // ends, as when a failure ends the run).
    void Vacia() { filas_.Vacia(); }

    std::int32_t Contador_Captura = 0;
    std::int64_t segundo_ = 0;  // rows written, or the samples of a loaded situation

private:
    std::ostream& out_;
    std::vector<const Entrada_Nombre*> sondas_;
    Historia* historia_;
    const std::int16_t& periodo_;
    bool nueva_;
    Filas_Csv filas_;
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
    std::string Texto;
};

// A situation that could not be written: one line on `err`, exit status 1.
struct Fallo_Guardar {
    std::string Texto;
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
    for (const auto& p : o.Analisis) {
        salidas.push_back({p.Archivo, p.Clase == Pedido_Analisis::Tipo::Informe          ? "--report"
                                      : p.Clase == Pedido_Analisis::Tipo::Prueba_Escalon ? "--step-test"
                                                                                         : "--autotune"});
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
                throw Error_Uso{salidas[i].Ruta + ": el mismo archivo para dos salidas (" + salidas[k].Opcion + " y " +
                                salidas[i].Opcion + ")"};
            }
        }
        for (const Uso& e : entradas) {
            if (Identidad_De(e.Ruta) == id) {
                throw Error_Uso{salidas[i].Ruta + ": la salida de " + salidas[i].Opcion + " es el archivo de " +
                                e.Opcion + " (" + e.Ruta + ")"};
            }
        }
    }
    // The history is written too: never one of the inputs.
    if (o.Archivo_Historia) {
        const auto h = Identidad_De(*o.Archivo_Historia);
        for (std::size_t k = 4; h && k < entradas.size(); ++k) {
            if (Identidad_De(entradas[k].Ruta) == h) {
                throw Error_Uso{*o.Archivo_Historia + ": el archivo de --history es el de " + entradas[k].Opcion};
            }
        }
    }
}

// An output file: a temporary file beside the destination from before the
// run (so a file that cannot be made stops the run before it starts),
// renamed over the destination only after the whole run succeeded.
std::unique_ptr<Archivo_Atomico> Abre_Salida(const std::string& ruta) {
    // Nothing can be renamed over a directory: refused now, not after the run.
    if (std::error_code ec; std::filesystem::is_directory(ruta, ec)) throw Error_Uso{ruta + ": es un directorio"};
    try {
        return std::make_unique<Archivo_Atomico>(ruta);
    } catch (const Fallo_Archivo& e) {
        throw Error_Uso{e.what()};
    }
}

Opciones Lee_Opciones(const std::vector<std::string>& args) {
    Opciones o;
    bool con_ejercicio = false;
    auto valor = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) throw Error_Uso{"la opción " + args[i] + " necesita un valor"};
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--exercise") {
            const std::string& v = valor(i);
            const auto n = Numero(v);
            if (!n || *n != std::floor(*n) || *n < 1 || *n > 6) throw Error_Uso{"ejercicio desconocido " + Cita(v) + " (1 a 6)"};
            o.Ejercicio = static_cast<int>(*n);
            con_ejercicio = true;
        } else if (a == "--seconds") {
            const std::string& v = valor(i);
            const auto q = Quintos(v, false);
            const auto c = Forma_C(v, Formato_Numero{});
            if (!q || *q < 0 || c->starts_with('-')) throw Error_Uso{"número de segundos no válido " + Cita(v)};
            if (*q > 5 * Segundos_Maximos) {
                throw Error_Uso{"demasiados segundos " + Cita(v) + " (como mucho " + std::to_string(Segundos_Maximos) + ")"};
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
            o.Archivo_Historia = valor(i);
        } else if (a == "--new-history") {
            o.Nueva_Historia = true;
        } else if (a == "--save-at") {
            if (i + 2 >= args.size()) throw Error_Uso{"la opción --save-at necesita un tiempo y un archivo"};
            o.Guardar_En = valor(i);
            o.Archivo_Guardar = valor(i);
        } else if (a == "--load") {
            o.Cargar = valor(i);
        } else if (a == "--report" || a == "--step-test" || a == "--autotune") {
            Pedido_Analisis p;
            p.Clase = a == "--report" ? Pedido_Analisis::Tipo::Informe
                      : a == "--step-test" ? Pedido_Analisis::Tipo::Prueba_Escalon
                                           : Pedido_Analisis::Tipo::Autosintonia;
            p.Tag = valor(i);
            if (p.Clase != Pedido_Analisis::Tipo::Informe) {
                const std::string& v = valor(i);
                const auto n = Numero(v);
                if (!n || *n == 0 || std::fabs(*n) > Tope_Nombre) throw Error_Uso{"tamaño de escalón no válido " + Cita(v) + " en " + a};
                p.Tamano = *n;
            }
            p.Archivo = valor(i);
            o.Analisis.push_back(p);
        } else if (a == "--autotune-experiment") {
            const std::string& v = valor(i);
            const auto e = Experimento_De(v);
            if (!e) throw Error_Uso{"experimento no válido " + Cita(v) + " en --autotune-experiment (both, setpoint o load)"};
            o.Experimento = *e;
        } else {
            throw Error_Uso{"opción desconocida " + Cita(a) + " (talvek-sim --help las muestra)"};
        }
    }
    for (auto& p : o.Analisis) p.Experimento = o.Experimento;
    for (const auto& a : args) {
        if (a.starts_with("--")) o.Vistas.push_back(a);
    }
    if (o.Tarea) {
        // A task says its exercise, start and length; the trainee's actions
        // are the scenario, and the output is the assessment.
        for (const auto& a : o.Vistas) {
            if (a != "--task" && a != "--scenario" && a != "--history" && a != "--new-history" &&
                a != "--exercise") {
                throw Error_Uso{"la opción " + a + " no se puede usar con --task"};
            }
        }
        if (o.Nueva_Historia && !o.Archivo_Historia) throw Error_Uso{"--new-history necesita --history ARCHIVO"};
        return o;
    }
    if (!con_ejercicio && !o.Cargar) throw Error_Uso{"falta --exercise N (1 a 6)"};
    if (o.Nueva_Historia && !o.Archivo_Historia) throw Error_Uso{"--new-history necesita --history ARCHIVO"};
    return o;
}

// With a history file, each scenario action applied goes to its action log
// too, as the desktop program records a scenario's: window "Escenario",
// origin escenario, the simulated time of its scan.
Programa_Acciones::Observador Anota_Escenario(std::optional<Diario_Acciones>& diario, int ejercicio,
                                              const std::int64_t& ciclo) {
    if (!diario) return nullptr;
    return [&diario, ejercicio, &ciclo](const Accion_Escenario& a, std::optional<double> antes,
                                        std::optional<double> despues) {
        Accion x;
        x.Tiempo_Simulado = 0.2 * static_cast<double>(ciclo - 1);
        x.Ejercicio = ejercicio;
        x.Ventana = "Escenario";
        x.Nombre = a.Destino->Nombre;
        x.Antes = antes;
        x.Despues = despues;
        x.Origen = Origen_Accion::Escenario;
        diario->Anota(x);
    };
}

// --task: the task's start, its disturbances and the trainee's scenario,
// run for the task's limit; the assessment as JSON on `out`.
int Ejecuta_Tarea(const Opciones& o, Estado_Programa& estado, std::ostream& out) {
    const Tarea_Leida leida = Lee_Tarea(*o.Tarea);
    if (!leida.Que) throw Error_Uso{leida.Error};
    const Tarea& t = *leida.Que;
    if (o.Ejercicio != 0 && o.Ejercicio != t.Ejercicio) {
        throw Error_Uso{*o.Tarea + ": es una tarea del ejercicio " + std::to_string(t.Ejercicio) +
                        ", no del ejercicio " + std::to_string(o.Ejercicio)};
    }
    std::optional<Situacion> inicial;
    if (t.Inicio) {
        auto s = Lee_Situacion_Archivo(*t.Inicio);
        if (auto* e = std::get_if<std::string>(&s)) throw Error_Uso{*e};
        inicial = std::move(std::get<Situacion>(s));
    }
    const std::int64_t inicio = inicial ? inicial->Ciclos : 0;
    const auto ejercicio = Crea_Ejercicio(t.Ejercicio, estado);
    Tabla_Nombres tabla;
    ejercicio->Nombres(tabla);

    Programa_Acciones programa;
    {
        std::istringstream in(t.Perturbaciones);
        const Escenario_Leido l = Lee_Escenario(in, *o.Tarea, tabla);
        if (!l.Error.empty()) throw Error_Uso{l.Error};
        programa.Programa(l.Acciones, inicio);
    }
    if (o.Escenario) {
        // The trainee's times count from the task's start.
        const Escenario_Leido l = Lee_Escenario(*o.Escenario, tabla);
        if (!l.Error.empty()) throw Error_Uso{l.Error};
        programa.Programa(l.Acciones, inicio);
    }
    std::string error;
    auto evaluador = Evaluador_Tarea::Crea(t, tabla, error);
    if (!evaluador) throw Error_Uso{error};

    std::optional<Historia> historia;
    if (o.Archivo_Historia) historia.emplace(*o.Archivo_Historia, estado.Hora);
    std::ostream nada(nullptr);  // no CSV: the rows go nowhere
    Consumidor_Csv csv(nada, {}, historia ? &*historia : nullptr, estado.Periodo_Captura, o.Nueva_Historia);
    Abre_Ejercicio(estado, *ejercicio, csv);
    if (inicial) {
        Pon_Situacion(*inicial, estado, *ejercicio);
        csv.segundo_ = inicial->Muestras;
        csv.Contador_Captura = inicial->Contador_Captura;
    }
    Aplica_Poner(t, tabla);
    std::optional<Diario_Acciones> diario;
    if (historia) diario.emplace(*o.Archivo_Historia, estado.Hora);
    std::int64_t k = inicio + 1;
    const auto anota = Anota_Escenario(diario, t.Ejercicio, k);
    for (; k <= inicio + t.Ciclos; ++k) {
        programa.Aplica_Debidas(k, anota);
        Ejecuta_Ciclo(*ejercicio, csv);
        evaluador->Ciclo();
    }
    if (historia) historia->Cerrar_Historia();
    out << Json_Resultado(t, evaluador->Final());
    out.flush();
    return 0;
}

}  // namespace

std::string Texto_Maquina(double v) {
    char buf[Largo_Maximo_Numero];
    return std::string(buf, Escribe_Numero(buf, v));
}

int Ejecuta_Simulador(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Generador_Uniforme azar;
    Reloj_Sistema reloj;
    Estado_Programa estado(azar, reloj);
    try {
        Opciones o = Lee_Opciones(args);
        Revisa_Archivos(o);
        if (o.Tarea) return Ejecuta_Tarea(o, estado, out);
        // A loaded situation says which exercise runs and from which scan.
        std::optional<Situacion> inicial;
        if (o.Cargar) {
            auto leida = Lee_Situacion_Archivo(*o.Cargar);
            if (auto* e = std::get_if<std::string>(&leida)) throw Error_Uso{*e};
            inicial = std::move(std::get<Situacion>(leida));
            if (o.Ejercicio != 0 && o.Ejercicio != inicial->Ejercicio) {
                throw Error_Uso{*o.Cargar + ": es una situación del ejercicio " + std::to_string(inicial->Ejercicio) +
                                ", no del ejercicio " + std::to_string(o.Ejercicio)};
            }
            o.Ejercicio = inicial->Ejercicio;
        }
        const std::int64_t inicio = inicial ? inicial->Ciclos : 0;  // scans already run

        const auto ejercicio = Crea_Ejercicio(o.Ejercicio, estado);
        if (!ejercicio) throw Error_Uso{"el ejercicio " + std::to_string(o.Ejercicio) + " no existe (1 a 6)"};
        Tabla_Nombres tabla;
        ejercicio->Nombres(tabla);

        std::vector<const Entrada_Nombre*> sondas;
        for (const auto& n : o.Sondas) {
            const Entrada_Nombre* e = tabla.Busca(n);
            if (!e) {
                throw Error_Uso{"nombre desconocido " + Cita(n) + " en --probe (--list muestra los del ejercicio " +
                                std::to_string(o.Ejercicio) + ")"};
            }
            if (e->Tipo == Tipo_Nombre::Boton) throw Error_Uso{Cita(n) + " es un botón y no tiene valor que sondear"};
            sondas.push_back(e);
        }
        Programa_Acciones programa;
        if (o.Escenario) {
            const Escenario_Leido l = Lee_Escenario(*o.Escenario, tabla);
            if (!l.Error.empty()) throw Error_Uso{l.Error};
            const bool temprana = std::any_of(l.Acciones.begin(), l.Acciones.end(),
                                              [inicio](const Accion_Escenario& a) { return a.Quintos_Tiempo < inicio; });
            if (inicial && temprana) {
                throw Error_Uso{*o.Escenario + ": una acción tiene un tiempo anterior al momento de la situación cargada (" +
                                Texto_Corto(inicial->Segundos()) + " s)"};
            }
            programa.Programa(l.Acciones, 0);
        }
        const std::int64_t ciclos = *Quintos(o.Texto_Segundos, false);
        if (ciclos < inicio) {
            throw Error_Uso{"--seconds " + Cita(o.Texto_Segundos) + " termina antes del momento de la situación cargada (" +
                            Texto_Corto(inicial->Segundos()) + " s)"};
        }
        // --save-at T: before scan ceil(5 T) + 1, the first that begins at
        // or after T; the moment the run ends is one too.
        std::int64_t ciclo_guardar = -1;
        if (o.Guardar_En) {
            const auto q = Quintos(*o.Guardar_En, true);
            if (!q || *q < inicio || *q > ciclos) {
                throw Error_Uso{"el tiempo " + Cita(*o.Guardar_En) + " de --save-at no es un momento de la ejecución"};
            }
            ciclo_guardar = *q + 1;
        }

        // The analysis: each controller must exist, each output file must
        // be possible, before anything is simulated.
        std::vector<std::optional<Informe_Lazo>> informes;
        for (const Pedido_Analisis& p : o.Analisis) {
            const auto lazo = Lazo::Busca(tabla, p.Tag);
            if (!lazo) throw Error_Uso{"controlador desconocido " + Cita(p.Tag)};
            informes.emplace_back();
            if (p.Clase == Pedido_Analisis::Tipo::Informe) informes.back().emplace(*lazo);
        }
        std::unique_ptr<Archivo_Atomico> archivo_guardar;
        std::vector<std::unique_ptr<Archivo_Atomico>> archivos;
        if (!o.Lista) {
            if (o.Archivo_Guardar) archivo_guardar = Abre_Salida(*o.Archivo_Guardar);
            for (const Pedido_Analisis& p : o.Analisis) archivos.push_back(Abre_Salida(p.Archivo));
        }

        // --list only reads the names: it never opens, let alone empties, a
        // history.
        std::optional<Historia> historia;
        if (o.Archivo_Historia && !o.Lista) historia.emplace(*o.Archivo_Historia, estado.Hora);
        Consumidor_Csv csv(out, sondas, historia ? &*historia : nullptr, estado.Periodo_Captura, o.Nueva_Historia);
        Abre_Ejercicio(estado, *ejercicio, csv);
        if (inicial) {
            Pon_Situacion(*inicial, estado, *ejercicio);
            csv.segundo_ = inicial->Muestras;
            csv.Contador_Captura = inicial->Contador_Captura;
        }

        if (o.Lista) {
            for (const auto& e : tabla.Todas()) {
                out << e.Nombre << ' ' << (e.Tipo == Tipo_Nombre::Boton ? std::string("button") : Texto_Maquina(e.Lee()))
                    << '\n';
            }
            return 0;
        }

        std::string cabecera = "t";
        const auto plumas = ejercicio->Nombres_Plumas();
        for (std::size_t k = 0; k < 4; ++k) {
            cabecera += ',';
            cabecera += (k == 3 && plumas[k].empty()) ? std::string_view("pen4") : plumas[k];
        }
        for (const auto& n : o.Sondas) cabecera += "," + n;
        out << cabecera << '\n';

        auto guarda = [&](std::int64_t hechos) {
            const Situacion s = Toma_Situacion(estado, *ejercicio, {hechos, csv.segundo_, csv.Contador_Captura});
            std::string texto;
            if (auto e = Texto_Para_Guardar(s, texto)) throw Fallo_Guardar{*o.Archivo_Guardar + ": " + *e};
            try {
                archivo_guardar->Escribe(texto);
            } catch (const Fallo_Archivo& e) {
                throw Fallo_Guardar{e.what()};
            }
        };
        std::optional<Diario_Acciones> diario;
        if (historia) diario.emplace(*o.Archivo_Historia, estado.Hora);
        std::int64_t ciclo = inicio + 1;
        const auto anota = Anota_Escenario(diario, o.Ejercicio, ciclo);
        for (; ciclo <= ciclos; ++ciclo) {
            if (ciclo == ciclo_guardar) guarda(ciclo - 1);
            programa.Aplica_Debidas(ciclo, anota);
            Ejecuta_Ciclo(*ejercicio, csv);
            for (auto& inf : informes) {
                if (inf) inf->Ciclo();
            }
        }
        if (ciclo_guardar == ciclos + 1) guarda(ciclos);
        if (historia) historia->Cerrar_Historia();
        csv.Vacia();
        out.flush();
        const Fabrica_Copias fabrica = [&o, &inicial, inicio, ciclos]() -> std::unique_ptr<Copia_Simulacion> {
            // The run replayed on a copy of its own (see analysis/copia.h),
            // from the loaded situation when there is one.
            auto c = std::make_unique<Copia_Simulacion>();
            c->Modelo = Crea_Ejercicio(o.Ejercicio, c->Estado);
            c->Modelo->Nombres(c->Nombres);
            Programa_Acciones acciones;
            if (o.Escenario) {
                const Escenario_Leido l = Lee_Escenario(*o.Escenario, c->Nombres);
                if (!l.Error.empty()) return nullptr;
                acciones.Programa(l.Acciones, 0);
            }
            Abre_Ejercicio(c->Estado, *c->Modelo, c->Muestras);
            if (inicial) Pon_Situacion(*inicial, c->Estado, *c->Modelo);
            for (std::int64_t k = inicio + 1; k <= ciclos; ++k) {
                acciones.Aplica_Debidas(k);
                c->Ciclo();
            }
            return c;
        };
        try {
            for (std::size_t i = 0; i < o.Analisis.size(); ++i) {
                const Pedido_Analisis& p = o.Analisis[i];
                archivos[i]->Escribe(informes[i] ? informes[i]->Json(p.Tag, o.Ejercicio)
                                     : p.Clase == Pedido_Analisis::Tipo::Prueba_Escalon
                                         ? Json_Prueba(p, fabrica, o.Ejercicio)
                                         : Json_Autosintonia(p, fabrica, o.Ejercicio));
            }
            // Everything is written: now, and only now, the files take their
            // names.
            if (archivo_guardar) archivo_guardar->Confirma();
            for (auto& a : archivos) a->Confirma();
        } catch (const Fallo_Archivo& e) {
            err << "talvek-sim: " << e.what() << '\n';
            return 1;
        }
        return 0;
    } catch (const Fallo_Guardar& e) {
        err << "talvek-sim: " << e.Texto << '\n';
        out.flush();
        return 1;
    } catch (const Error_Uso& e) {
        err << "talvek-sim: " << e.Texto << '\n';
        return 2;
    } catch (const Fallo_Base_Datos& e) {
        err << "talvek-sim: " << e.what() << '\n';
        out.flush();
        return 1;
    }
}

}  // namespace talvek
