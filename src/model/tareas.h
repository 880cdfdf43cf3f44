// SPDX-License-Identifier: GPL-3.0-or-later
// Guided tasks ("Tareas"): a task file gives an exercise, its start, the
// disturbances, a time limit and the criteria that assess the trainee's run;
// the assessor follows the criteria scan by scan and gives the result.
//
// The file, one statement a line ('#' starts a comment line, blank lines are
// skipped; keys are written in lower case, accents optional):
//
//   titulo: TEXT                  required, once
//   ejercicio: N                  required, once, before any name is used (1..6)
//   limite: SECONDS               required, once (0 < SECONDS <= 86400)
//   final: SECONDS                the final window of `al final` (at most the
//                                 limit); without it, the last scan
//   instrucciones: TEXT           the lines make one paragraph; an empty one
//                                 starts a new paragraph
//   inicio: FILE                  a saved situation of the same exercise
//                                 (relative to the task file's folder)
//   poner NAME VALUE              a value set over the start, before the first scan
//   perturbacion: TIME NAME [VALUE]  a scenario line (the runner's format)
//   perturbaciones: FILE          a scenario file (the runner's format)
//   criterio: CRITERION [peso W] [requiere N]
//                                 one criterion; W > 0, default 1. With
//                                 `requiere N` it is met only when criterion
//                                 N (1 the first) is met too; no circles
//
// A criterion is either a condition on a runner name:
//
//   NAME OP VALUE WHEN            OP: < <= > >= == !=
//   NAME entre A y B WHEN         A <= value <= B, A <= B
//   nunca NAME                    the same as NAME == 0 siempre
//
// WHEN is `siempre` (every scan of the task), `al final` (every scan of the
// task's final window: the last `final:` seconds, or the last scan),
// `alguna vez` (at least one scan), `durante los ultimos N s` (the last N
// seconds: the task's end comes after a run of scans of at least N s, all
// meeting the condition; N <= limit) or `tras la falla` (every scan from
// the fault on: the first scan ending with a name "Falla.*" other than 0;
// failed when no fault came);
//
// or the response to that fault on the loop of controller TAG:
//
//   respuesta TAG OP SECONDS      the time from the fault to the first action
//                                 on the loop: its mode, its set point (while
//                                 local), its tuning, or its output in manual
//                                 (OP: < <= > >= or entre A y B)
//   manual TAG tras la falla      the loop was in manual at some scan after
//                                 the fault
//
// or a loop figure of a controller TAG (the names TAG.Medida, TAG.Consigna
// and TAG.Salida), see core/figuras.h:
//
//   FIGURE TAG OP VALUE [SINCE]   OP: < <= > >=; or FIGURE TAG entre A y B [SINCE]
//
// FIGURE: IAE, ISE, ITAE, recorrido, inversiones (over the span) and
// sobreimpulso (%), subida, pico, establecimiento (s), decaimiento,
// error_remanente (the step figures). SINCE is `desde el inicio` (one span
// from the task's first scan) or `desde el escalon` (the span of the last
// set-point change); the default is `desde el inicio` for the span figures
// and `desde el escalon` for the step figures, which only exist there.
//
// Any error gives one Spanish message "FILE:LINE: ..." and no task.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/figuras.h"
#include "model/alarmas_isa.h"
#include "model/escenario.h"
#include "model/mensajes.h"
#include "model/nombres.h"
#include "model/plataforma.h"

namespace talvek {

enum class Comparacion_Tarea : std::uint8_t { Menor, Menor_Igual, Mayor, Mayor_Igual, Igual, Distinto, Entre };
enum class Cuando_Tarea : std::uint8_t { Siempre, Al_Final, Ultimos, Alguna_Vez, Tras_Falla };
// The criteria on the response to a fault (Criterio_Tarea::Falla).
enum class Criterio_Falla : std::uint8_t { Ninguno, Respuesta, Manual };
enum class Figura_Tarea : std::uint8_t {
    IAE, ISE, ITAE, Recorrido, Inversiones,
    Sobreimpulso, Subida, Pico, Establecimiento, Decaimiento, Error_Remanente
};

struct Criterio_Tarea {
    std::string Texto;  // as written after "criterio:"
    int Linea = 0;
    double Peso = 1;
    int Requiere = 0;  // the criterion (1 the first) this one needs met; 0 none
    bool Es_Figura = false;
    std::string Nombre;  // a condition's name, or a figure's controller tag
    Comparacion_Tarea Op = Comparacion_Tarea::Menor;
    double A = 0, B = 0;  // the bound; Entre: A..B
    Cuando_Tarea Cuando = Cuando_Tarea::Siempre;
    double Segundos = 0;  // Ultimos
    Figura_Tarea Figura = Figura_Tarea::IAE;
    bool Desde_Escalon = false;
    Criterio_Falla Falla = Criterio_Falla::Ninguno;  // Nombre: the loop's TAG
};

struct Tarea {
    std::string Archivo;
    std::string Titulo;
    int Ejercicio = 0;
    std::string Instrucciones;  // paragraphs ended by '\n'
    // The same in English ("titulo[en]:", "instrucciones[en]:"), empty when
    // the file has none: Titulo_En_Idioma and Instrucciones_En_Idioma fall
    // back to the Spanish.
    std::string Titulo_En;
    std::string Instrucciones_En;
    double Limite = 0;          // s
    double Final = 0;           // s: the window of "al final"; 0 the last scan
    std::int64_t Ciclos = 0;    // scans in the limit: floor(5 limit)
    std::optional<std::string> Inicio;  // situation file, resolved
    struct Valor {
        std::string Nombre;
        double Valor = 0;
    };
    std::vector<Valor> Poner;
    // The disturbances as one scenario text in the runner's format (the file's
    // and the inline lines, already checked).
    std::string Perturbaciones;
    std::vector<Criterio_Tarea> Criterios;
};

// The task's title and instructions in `idioma`, the Spanish ones where the
// file gives no translation.
const std::string& Titulo_En_Idioma(const Tarea& t, Idioma idioma);
const std::string& Instrucciones_En_Idioma(const Tarea& t, Idioma idioma);

struct Tarea_Leida {
    std::optional<Tarea> Que;
    std::string Error;  // "FILE:LINE: ..." when there is no task: Motivo's text
    Mensaje Motivo;     // the same as a message, for a screen to render
};

// Which exercise (1..6) has a name, 0 if none: lets a message say that a
// name belongs to another exercise.
using Ejercicio_De_Nombre = std::function<int(std::string_view)>;

// Reads a task. `tablas(n)` gives exercise n's names table (nullptr for no
// such exercise); the names of every line are checked against it.
using Tablas_Ejercicios = std::function<const Tabla_Nombres*(int)>;
Tarea_Leida Lee_Tarea(std::istream& in, const std::string& archivo, const Tablas_Ejercicios& tablas);
Tarea_Leida Lee_Tarea(const std::string& archivo, const Tablas_Ejercicios& tablas);
// The same with the six exercises' own tables, made on a scratch state.
Tarea_Leida Lee_Tarea(const std::string& archivo);
Tarea_Leida Lee_Tarea(std::istream& in, const std::string& archivo);

// The figure's key word as written in a task file and in the JSON.
std::string_view Nombre_Figura(Figura_Tarea f);

enum class Estado_Criterio : std::uint8_t { Pendiente, Cumplido, No_Cumplido };

struct Resultado_Criterio {
    Estado_Criterio Estado = Estado_Criterio::Pendiente;
    std::optional<double> Valor;  // the figure, or the name's latest value
    Mensaje Motivo;               // what decided it, as a message
    std::string Detalle;          // its text, one line

    void Pon_Motivo(Mensaje m) {
        Detalle = Texto(m);
        Motivo = std::move(m);
    }
};

struct Resultado_Tarea {
    std::vector<Resultado_Criterio> Criterios;
    double Puntuacion = 0;  // percent of the weights passed
    double Segundos = 0;    // task time assessed
    // The alarm load over the task's time (EEMUA 191), when the session
    // kept the task's alarm journal.
    std::optional<Carga_Alarmas> Carga;
};

// Follows the criteria of a task over an exercise's live names. Built on the
// open exercise's table (the task's exercise); Ciclo() after each scan.
class Evaluador_Tarea {
public:
    // nullopt and `error` set when a name is not in `tabla`.
    static std::optional<Evaluador_Tarea> Crea(const Tarea& t, const Tabla_Nombres& tabla, Mensaje& error);
    // The same, the message as its Spanish text.
    static std::optional<Evaluador_Tarea> Crea(const Tarea& t, const Tabla_Nombres& tabla, std::string& error);

    // One scan done: reads the names and updates every criterion.
    void Ciclo();
    // Live states (Pendiente while undecided).
    std::vector<Resultado_Criterio> Estados() const;
    // The assessment at the end: every criterion passed or failed.
    Resultado_Tarea Final() const;
    std::int64_t Ciclos() const { return ciclos_; }
    // The same assessment, its live state kept, over another copy of the
    // task and another table of the same exercise's names (a copied
    // session's).
    void Reata(const Tarea& t, const Tabla_Nombres& tabla);
    double Segundos() const { return static_cast<double>(ciclos_) * 0.2; }

private:
    struct Vivo {
        const Criterio_Tarea* C = nullptr;
        const Entrada_Nombre* N = nullptr;  // condition
        const Entrada_Nombre *Medida = nullptr, *Consigna = nullptr, *Salida = nullptr;
        Medidor_Figuras Medidor;
        bool Roto = false;         // Siempre: failed at some scan
        bool Visto = false;        // Alguna_Vez: met at some scan
        double T_Visto = 0;
        double T_Rotura = 0, V_Rotura = 0;
        std::int64_t Racha = 0;    // consecutive scans meeting the condition
        std::int64_t Necesarios = 0;
        double Final = 0;          // Al_Final: the task's final window, s
        bool Ultimo = false;       // the latest scan met the condition
        double Valor = 0;          // latest value
        // Respuesta and Manual: the loop's fields that an action changes
        // (Campos_Lazo order) and their values at the previous scan; when
        // the action or the manual mode came, seconds after the fault.
        std::vector<const Entrada_Nombre*> Lazo;
        std::vector<double> Previos;
        std::optional<double> T_Respuesta;
    };
    Evaluador_Tarea() = default;
    Resultado_Criterio Evalua(const Vivo& v, bool final) const;
    // A criterion met whose required one is not waits (live) or fails.
    void Aplica_Requisitos(std::vector<Resultado_Criterio>& r, bool final) const;

    // Seconds from the fault to now (-1 before it); the fault names are
    // read only while a criterion waits for one.
    void Mira_Fallas(double t);
    void Sigue_Lazo(Vivo& v, double t);

    std::vector<Vivo> vivos_;
    std::int64_t ciclos_ = 0;
    std::vector<const Entrada_Nombre*> fallas_;
    std::optional<double> t_falla_;
};

// The response a result's report plots: one name's value each simulated
// second of the task.
struct Traza_Tarea {
    std::string Nombre;
    std::vector<double> Valores;
    // The task's loop, when it has one (Nombre is then TAG.Medida): its set
    // point and output, each simulated second beside Valores.
    std::vector<double> Consigna, Salida;
};
// The name a task's response is best seen on: the measurement of the
// task's loop (TAG.Medida): the first criterion's controller (a figure's
// TAG, or the TAG of a name "TAG.field"), else the exercise's main loop
// (LIC1001, LIC1001, WIC1001, TIC1001, TIC1001, C1001); the first
// criterion's name when the table has no such loop.
std::string Nombre_Traza(const Tarea& t, const Tabla_Nombres& tabla);

// How a criterion's "detalle" is written: as the message's code and
// arguments ({"codigo": ..., "argumentos": [...], "causa": {...}}), the form
// the store keeps and Lee_Informe renders; or as the user's text, the
// runner's output.
enum class Forma_Resultado : std::uint8_t { Codigos, Texto };

// The assessment as JSON text (one object, keys in Spanish, figures as
// numbers); with a trace, its values under "traza". The stored form
// (Codigos) carries the alarm load under "carga_alarmas" when the result
// has it; the runner's text keeps the keys it always had.
std::string Json_Resultado(const Tarea& t, const Resultado_Tarea& r, const Traza_Tarea* traza = nullptr,
                           Forma_Resultado forma = Forma_Resultado::Codigos);

// A stored assessment read back for a report: each criterion as written,
// met or not, and what decided it (a stored code rendered by the message
// catalogue; the text itself in rows stored as text); the trace when it has
// one. Anything unreadable gives an empty report.
struct Informe_Tarea {
    struct Linea {
        std::string Criterio, Detalle;
        bool Cumplido = false;
    };
    std::vector<Linea> Criterios;
    Traza_Tarea Traza;
    std::optional<Carga_Alarmas> Carga;
};
Informe_Tarea Lee_Informe(std::string_view json);

// A task's result as it is stored: who, which task, when, the score and the
// whole assessment (Json_Resultado's text).
struct Registro_Tarea {
    std::string Alumno;
    int Ejercicio = 0;
    std::string Titulo, Archivo;
    Fecha_Hora Inicio, Fin;
    double Segundos = 0, Puntuacion = 0;
    std::string Informe;  // JSON
    // The recorded session and segment it was assessed on (0 and 0: none).
    std::int64_t Sesion = 0, Segmento = 0;
};

// The task's "poner" values, written through `tabla` over the start.
void Aplica_Poner(const Tarea& t, const Tabla_Nombres& tabla);

}  // namespace talvek
