// SPDX-License-Identifier: GPL-3.0-or-later
// The controller faceplate without its window: what every button, box and
// option does to the bound Controlador record, and what the window shows.
// The five faceplate windows share this one class; their differences are a
// table (Rasgos), and what each exercise sets before showing one is another
// (Configuracion_Para). The window only renders this state and forwards the
// trainee's actions.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/controlador.h"
#include "logic/texto_numero.h"
#include "model/entrada_numerica.h"
#include "model/estado.h"
#include "model/plataforma.h"

namespace talvek {

// The five windows: f_LIC, f_FIC, f_XIC, f_x2ic, f_WIC.
enum class Tipo_Frontal : std::uint8_t { LIC, FIC, XIC, X2IC, WIC };
inline constexpr std::array<Tipo_Frontal, 5> Todos_Los_Frontales{Tipo_Frontal::LIC, Tipo_Frontal::FIC,
                                                                 Tipo_Frontal::XIC, Tipo_Frontal::X2IC,
                                                                 Tipo_Frontal::WIC};

// How the windows differ. Everything not here is the same for all five.
struct Rasgos_Frontal {
    std::string_view Ventana;       // "f_LIC" ...
    std::string_view Titulo_Diseno; // caption of a fresh window
    // Bias: true = 0..100 and stored apart from the four-box check (f_LIC,
    // f_WIC); false = 1..100 and part of it.
    bool Precarga_Aparte;
    bool Reescribe_Cortados;  // writes the stored band, reset and bias back
    bool Muestreo;            // has the sampling boxes T. Ciclo / T. ON
};
const Rasgos_Frontal& Rasgos(Tipo_Frontal t);

// Widths of the window in twips.
inline constexpr int Ancho_Compacto = 2355;
inline constexpr int Ancho_Extendido = 5970;
inline constexpr int Ancho_Diseno = 5835;
inline constexpr int Alto_Frontal = 3465;
inline constexpr int Ancho_Panel_Operacion = 2325;

// What an exercise sets on a faceplate before showing it. An empty caption
// or view leaves the window's own.
struct Configuracion_Frontal {
    std::optional<std::string> Titulo;
    bool Tracking_Visible = true;
    bool Precarga_Visible = true;
    bool Check_Visible = true;
    bool RL_Habilitado = true;
    std::optional<int> Ancho;  // twips
};

// The settings of faceplate `t` when exercise `ejercicio` shows it
// (Prepara_Lic, Prepara_Fic ...); nullopt when that exercise does not use
// that window.
std::optional<Configuracion_Frontal> Configuracion_Para(Tipo_Frontal t, int ejercicio);

// The text boxes Text1(0..6).
enum Caja : int {
    Caja_Medida = 0,
    Caja_Consigna = 1,
    Caja_Salida = 2,
    Caja_Avance = 3,    // Tiempo_Avance
    Caja_Reajuste = 4,  // Tiempo_Reajuste
    Caja_Banda = 5,     // Banda_Proporcional
    Caja_Precarga = 6,
};
inline constexpr int Num_Cajas = 7;


// The tuning presets "Set 1" (oscillatory) and "Set 2" (satisfactory) on a
// record. Returns false when this window has no preset for this exercise
// and must leave its boxes alone as well.
bool Aplica_Preset(Tipo_Frontal t, int ejercicio, int set, Controlador& c);

// The record and the display record a faceplate of this type shows.
Controlador& Controlador_De(Estado_Programa& estado, Tipo_Frontal t);
Display_Controlador& Display_De(Estado_Programa& estado, Tipo_Frontal t);

class Frontal {
public:
    Frontal(Tipo_Frontal tipo, Controlador& c, const Display_Controlador& p, const std::int16_t& ejercicio_activo,
            Formato_Numero formato);

    Tipo_Frontal Tipo() const { return tipo_; }
    const Controlador& Lazo() const { return c_; }

    // Exercise settings, before showing.
    void Configura(const Configuracion_Frontal& cfg);

    // The window is shown or becomes the active window.
    void Activa();
    // After a controller step: boxes the step wrote and the gauges.
    void Refresca();
    // What a change of the record made elsewhere (a scenario, a task, a
    // situation opened, another window) rewrites. Bits of Sigue_Registro.
    static constexpr unsigned Bit_Caja(int caja) { return 1u << caja; }
    static constexpr unsigned Bit_Muestreo(int i) { return 1u << (Num_Cajas + i); }
    static constexpr unsigned Bit_Modos = 1u << (Num_Cajas + 2);  // A/M, R/L, tracking, action
    // Rewrites the boxes and captions whose field of the record changed
    // since they last showed it, except the boxes in `escribiendo` (typed
    // text waiting for Enter), and returns what it rewrote.
    unsigned Sigue_Registro(unsigned escribiendo = 0);
    // The window's own action has run: the record as it stands is what the
    // faceplate shows (a typed text kept in its box included).
    void Recuerda_Registro();

    void Pulsa_AM();
    void Pulsa_RL();
    void Pulsa_Tracking();
    void Marca_Check(bool marcado);
    void Elige_Accion(bool directa);
    void Pulsa_Ajust();
    void Pulsa_Menos();
    void Pulsa_Mas();
    void Pulsa_Set(int set);  // 1 or 2
    // Enter in Text1(caja) / in Text2(caja) of the sampling boxes, and the
    // tuning boxes taken together. What they return is the message the
    // window shows (nothing when the entry was taken).
    [[nodiscard]] Problema Enter(int caja);
    [[nodiscard]] Problema Enter_Muestreo(int caja);
    [[nodiscard]] Problema Update_Bandas();

    // What the window shows. The window writes the texts as the trainee types.
    std::array<std::string, Num_Cajas> Texto;
    std::array<std::string, 2> Texto_Muestreo{"888", "888"};
    std::string Titulo;
    std::string Rotulo_AM = "A", Rotulo_RL = "R", Rotulo_Tracking = "Trk.";
    bool Menos_Mas_Habilitados = true;
    bool Check = false;
    bool Opcion_Directa = true;
    double Barra_Medida = 0, Barra_Consigna = 0, Barra_Salida = 0;
    int Ancho = Ancho_Diseno;
    bool Tracking_Visible = true, Precarga_Visible = true, Check_Visible = true, RL_Habilitado = true;

    const Formato_Numero& Formato() const { return formato_; }

private:
    std::optional<double> Numero(int caja) const { return Lee_Numero(Texto[static_cast<std::size_t>(caja)], formato_); }
    // `mensaje`, for the first of `cajas` without a number (see Mensaje_Sin_Numero).
    std::string_view Mensaje_Sin_Numero(Id_Mensaje mensaje, std::initializer_list<int> cajas) const;
    std::string_view Mensaje_Sin_Numero_Muestreo(Id_Mensaje mensaje) const;
    void Mueve_Salida(double paso);
    void Escribe_Ajustes();
    void Recuerda_Escrituras();

    // The record's fields as the boxes and captions last showed them.
    struct Visto {
        double Consigna = 0, Salida = 0, Banda = 0, Reajuste = 0, Avance = 0, Precarga = 0, Ciclo = 0, On = 0;
        bool Automatico = false, Remoto = false, Tracking = false, Accion = false;
    };
    Visto visto_;

    Tipo_Frontal tipo_;
    Controlador& c_;
    const Display_Controlador& p_;
    const std::int16_t& ejercicio_;
    Formato_Numero formato_;
    std::uint64_t visto_medida_ = 0, visto_consigna_ = 0, visto_salida_ = 0;
};

}  // namespace talvek
